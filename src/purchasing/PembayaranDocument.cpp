/*
 * Defines the debt payment document and the checks around saving it. The definition built once in
 * MakeDef sets the header, then the settlement and means line tables in that order, which
 * SettlementTable and MeansTable rely on, and delete hooks that remember the settled orders. The
 * window edits two datasets opened on the working tables, and several methods also read those
 * tables by SQL, so pending edits are posted first. Saving runs PrepareSave on the working lines,
 * LockAndCheck under row locks, and AfterLines to refresh the paid marks of every order the
 * payment settles now or settled before.
 */
#include "purchasing/PembayaranDocument.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "purchasing/PurchaseDebt.h"
#include "util/KwFunctions.h"

const char* const TPembayaranDocument::MsgTotalsDiffer =
    "Maaf, total hutang yang akan dibayarkan dan Nominal pembayaran tidak sama, Silakan Isi data kembali "
    "dengan benar";
const char* const TPembayaranDocument::MsgAboveMaximum = "Jumlah bayar anda melebihi jumlah sisa hutang anda";

namespace {

const QString Money = QStringLiteral("decimal(19,4) DEFAULT '0.0000'");
// Lines are numbered 1, 2, 3 ... in the order of the working table when they are written.
const QString Renumbered = QStringLiteral("ROW_NUMBER() OVER (ORDER BY nourut)");
const char* const MsgNoBank = "Metode bayar ini tidak memerlukan bank";

TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text)
{
    return {name, kind, TDocumentColumn::Input, false};
}

TLineTableDef MakeSettlements()
{
    TLineTableDef def;
    def.table = "pembayaran_penyelesaian";
    def.link = "idpembayaran";
    def.workingTable = "pembayaranPenyelesaianTemp";
    def.columns = {
        {"nourut", "int(11) NOT NULL AUTO_INCREMENT", true, false, Renumbered},
        {"tipetransaksi", "enum(\"Invoice\",\"A/P C/N\") DEFAULT \"Invoice\"", true, false, "'Invoice'"},
        {"nofaktur", "varchar(20) DEFAULT NULL", true, true, QString()},
        {"saldo", Money, true, true, QString()},
        {"bayar", Money, true, false, "saldo"},
        {"MaksimalBayar", Money, false, false, QString()}};
    // A line without an amount settles nothing; one with an amount and no order is refused.
    def.keepRows = "COALESCE(nofaktur,'')<>'' AND saldo<>0";
    return def;
}

TLineTableDef MakeMeans()
{
    TLineTableDef def;
    def.table = "pembayaran_terbayar";
    def.link = "idpembayaran";
    def.workingTable = "pembayaranTerbayarTemp";
    def.columns = {{"nourut", "int(11) NOT NULL AUTO_INCREMENT", true, false, Renumbered},
                   {"saldo", Money, true, true, QString()},
                   // Checked against the methods on save (a file may write them in any case).
                   {"metodebayar", "varchar(10) DEFAULT NULL", true, true, QString()},
                   {"nomordokumen", "varchar(30) DEFAULT NULL", true, true, QString()},
                   {"tgldokumen", "date DEFAULT NULL", true, true, QString()},
                   {"idbank", "int(11) DEFAULT NULL", true, true, QString()},
                   {"namabank", "varchar(30) DEFAULT NULL", false, false, QString()}};
    // Only means lines with a non-zero amount are kept rows; PrepareSave applies the same
    // condition to its method and bank checks.
    def.keepRows = "saldo<>0";
    return def;
}

// Gives a parenthesised list of quoted values for IN. An empty list would give (), which is why
// LockOrders returns before calling it.
QString QuotedList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << QuotedSQL(v);
    return "(" + quoted.join(",") + ")";
}

// The orders a stored payment settles.
QStringList SettledOrders(const QString& number)
{
    QStringList orders;
    // DISTINCT because one payment may settle the same order on several lines; rows without an
    // order are skipped.
    for (const QVariantMap& row : GetRows("SELECT DISTINCT nofaktur FROM pembayaran_penyelesaian WHERE "
                                          "idpembayaran=" +
                                          QuotedSQL(number) + " AND nofaktur IS NOT NULL"))
        orders << row.value("nofaktur").toString();
    return orders;
}

// The orders locked in number order (so that two payments lock them one after the other),
// as they are stored.
QList<QVariantMap> LockOrders(QStringList orders)
{
    // Duplicates and empty numbers are dropped, so each order is locked once and an empty list
    // runs no query at all.
    orders.removeDuplicates();
    orders.removeAll(QString());
    if (orders.isEmpty())
        return {};
    return GetRows("SELECT noorder, idsupplier, idtermin FROM orderbeli WHERE noorder IN " +
                   QuotedList(orders) + " ORDER BY noorder FOR UPDATE");
}

void BeforeDelete(TStoredDocument& payment)
{
    // Runs before the payment's rows go, since afterwards its settlements can no longer say which
    // orders it touched; the list rides in extra to AfterDelete.
    const QStringList orders = SettledOrders(payment.number);
    LockOrders(orders);
    payment.extra.insert("orders", orders);
}

void AfterDelete(const TStoredDocument& payment)
{
    // Recomputes the marks of those orders now that this payment's settlements no longer count.
    PurchaseDebt::UpdatePaidMarks(payment.extra.value("orders").toStringList());
}

TDocumentDef MakeDef()
{
    TDocumentDef def;
    def.kind = "pembayaran";
    def.keyField = "idpembayaran";
    def.caption = "Pembayaran Hutang";
    def.header = {{"idpembayaran", TColumnKind::Text, TDocumentColumn::Key, false},
                  In("tanggal", TColumnKind::Date),
                  In("idsupplier", TColumnKind::Integer),
                  In("noreferensi"),
                  In("memo"),
                  {"posting", TColumnKind::Integer, TDocumentColumn::Computed, false},
                  {"tgledit", TColumnKind::DateTime, TDocumentColumn::Computed, false}};
    // The order matters: SettlementTable reads lines[0] and MeansTable reads lines[1].
    def.lines = {MakeSettlements(), MakeMeans()};
    def.numberKind = dkPembayaranHutang;
    def.menuId = 23;
    def.menuAction = "_PembayaranHutang";
    def.notaKind = dkPembayaranHutang;
    def.beforeDelete = BeforeDelete;
    def.afterDelete = AfterDelete;
    return def;
}

} // namespace

const TDocumentDef& TPembayaranDocument::Def()
{
    static const TDocumentDef def = MakeDef();
    return def;
}

const TLineTableDef& TPembayaranDocument::SettlementTable()
{
    return Def().lines[0];
}

const TLineTableDef& TPembayaranDocument::MeansTable()
{
    return Def().lines[1];
}

const QStringList& TPembayaranDocument::Methods()
{
    // The spellings PrepareSave turns any case of a method into; any other method is refused
    // there.
    static const QStringList methods{"B/G", "Cash", "Cek", "Transfer"};
    return methods;
}

TPembayaranDocument::TPembayaranDocument()
    : TDocument(Def()), m_settlements(std::make_unique<TKwDataset>()), m_means(std::make_unique<TKwDataset>())
{
    // Keeps bayar equal to saldo each time a settlement line is posted.
    m_settlements->beforePost = [](TKwDataset& d) { d["bayar"].setValue(d["saldo"].value()); };
    // Cash (or no method) is paid without a bank.
    m_means->beforePost = [](TKwDataset& d) {
        const QString method = d["metodebayar"].asString();
        // Both bank fields are cleared together, so namabank never names a bank the line no longer
        // has.
        if ((method.isEmpty() || method == "Cash") && !d["idbank"].isNull()) {
            d["idbank"].setValue(QVariant());
            d["namabank"].setValue(QVariant());
        }
    };
}

TPembayaranDocument::~TPembayaranDocument() = default;

void TPembayaranDocument::openLines()
{
    // The same steps run for both datasets; the pointer tells which line table's definition
    // applies.
    for (auto* pair : {&m_settlements, &m_means}) {
        TKwDataset& ds = **pair;
        const TLineTableDef& def = pair == &m_settlements ? SettlementTable() : MeansTable();
        // An open dataset drops any unposted edit and rereads its working table, so it shows what
        // the table now holds.
        if (ds.isActive()) {
            ds.cancel();
            ds.refresh();
        } else {
            // On first use, the dataset edits the working table directly, with rows identified by
            // nourut.
            ds.setSQL("select * from " + def.workingTable);
            ds.setUpdateTable(def.workingTable);
            ds.setKeyFields({"nourut"});
            ds.open();
        }
        // Amounts of a document window show two decimals, dates their month's name.
        QStringList names, formats;
        for (int i = 0; i < ds.fieldCount(); ++i)
            if (ds.field(i)->type() == TKwFieldType::Decimal) {
                names << ds.field(i)->fieldName();
                formats << ",0.00";
            } else if (ds.field(i)->type() == TKwFieldType::Date) {
                names << ds.field(i)->fieldName();
                formats << "dd mmmm yyyy";
            }
        SetFieldFormats(&ds, names, formats);
    }
}

void TPembayaranDocument::New()
{
    TDocument::New();
    openLines();
}

void TPembayaranDocument::Load(const QString& number)
{
    TDocument::Load(number);
    openLines();
}

void TPembayaranDocument::LoadLines(const QString& number)
{
    // Once the base call has loaded the lines, the update below works out each settlement line's
    // MaksimalBayar. The join counts only credit orders (idtermin not 1, a missing one counting as
    // credit), and a cash or unknown order owes 0 through COALESCE. Example: an order owing 300
    // that this payment as stored pays 200 on gets a maximum of 500.
    TDocument::LoadLines(number);
    // A stored line may pay what its order owes plus what this payment already pays on it.
    ExecSQL(
        "UPDATE " + SettlementTable().workingTable + " w LEFT JOIN orderbeli o ON o.noorder=w.nofaktur AND " +
        "COALESCE(o.idtermin,0)<>1 SET w.MaksimalBayar=COALESCE(" + PurchaseDebt::OrderOutstandingSQL("o") +
        ",0)+COALESCE((SELECT SUM(own.saldo) FROM pembayaran_penyelesaian own WHERE own.idpembayaran=" +
        QuotedSQL(number) + " AND own.nofaktur=w.nofaktur),0)");
    // Fills each means line's bank name from the bank table; a line whose bank is missing or
    // unknown gets NULL through the LEFT JOIN.
    ExecSQL("UPDATE " + MeansTable().workingTable +
            " w LEFT JOIN bank b ON b.idbank=w.idbank SET w.namabank=b.namabank");
}

Decimal TPembayaranDocument::SettlementTotal() const
{
    // Sums every working line, zero-amount ones included; an empty table gives 0.
    return KwDB->GetDecimal("SELECT COALESCE(SUM(saldo),0) FROM " + SettlementTable().workingTable);
}

Decimal TPembayaranDocument::MeansTotal() const
{
    return KwDB->GetDecimal("SELECT COALESCE(SUM(saldo),0) FROM " + MeansTable().workingTable);
}

TRegisterQuery TPembayaranDocument::CreditOrdersQuery(const QVariant& idsupplier)
{
    // The order's total after its discounts plus tax; it is 0 when any part is NULL.
    const QString total =
        "COALESCE((b.`subtotal`-b.`disknominal`-b.`disknilai`-b.`diskabcnominal`+b.`pajaknominal`),0)";
    TRegisterQuery q;
    q.select = "b.`noorder`, b.`nonota`, b.`idsupplier`, b.`tanggal`, b.`diskpersen`, "
               "((b.diskpersen/100)*b.subtotal) disknominal, b.`disknilai`, "
               "(b.`disknominal`+b.`disknilai`+b.`diskabcnominal`) disktotal, " +
               total +
               " total, s.`nama` namasuplier, s.`alamat` alamatsup, s.`telp` telpsupplier, b.`posting`, "
               "b.`pembayaran`, b.`idgudang`, g.`asalgudang`, COALESCE((SELECT SUM(pp.`saldo`) FROM "
               "pembayaran_penyelesaian pp WHERE pp.`nofaktur`=b.`noorder`),0) AS totalygdibayarkan, " +
               PurchaseDebt::OrderOutstandingSQL("b") +
               " AS sisaHutang, b.`kirimke`, b.`diterimasebagian`, b.`diterimapenuh`, b.`produksi`";
    q.from = "orderbeli b LEFT JOIN supplier s ON s.idsupplier=b.idsupplier "
             "LEFT JOIN gudang g ON g.idgudang=b.idgudang";
    // A missing idtermin counts as credit; only terms 1 are left out as cash.
    q.where("COALESCE(b.`idtermin`,0)<>1");
    // The supplier is written as a number, so a value that is not one filters on 0.
    q.where("b.`idsupplier`=" + QString::number(idsupplier.toLongLong()));
    q.orderBy = "b.tanggal, b.noorder";
    return q;
}

Decimal TPembayaranDocument::ownStoredAmount(const QString& noorder) const
{
    // A new payment has nothing stored, so its own share is zero.
    if (IsNew())
        return Decimal();
    return KwDB->GetDecimal("SELECT COALESCE(SUM(saldo),0) FROM pembayaran_penyelesaian WHERE idpembayaran=" +
                            QuotedSQL(Number()) + " AND nofaktur=" + QuotedSQL(noorder));
}

Decimal TPembayaranDocument::MaximumFor(const QString& noorder) const
{
    // Adding back what this payment already pays on the order lets an edit keep its stored amount:
    // an order owing 300 with 200 stored gives a maximum of 500.
    return PurchaseDebt::OrderOutstanding(noorder) + ownStoredAmount(noorder);
}

void TPembayaranDocument::ChooseOrder(const QString& noorder)
{
    TKwDataset& ds = *m_settlements;
    // With no lines and no pending insert, a new line is appended. Otherwise the current line is
    // edited, so picking an order on an existing line replaces its order.
    if (ds.isEmpty() && ds.state() != TKwDataset::dsInsert)
        ds.append();
    else if (!ds.isEditing())
        ds.edit();
    // A line not yet stored has no nourut, so 0 is used in its place when the other lines are
    // summed.
    const QString current = ds["nourut"].isNull() ? QStringLiteral("0") : ds["nourut"].asString();
    const Decimal maximum = MaximumFor(noorder);
    const Decimal others =
        KwDB->GetDecimal("SELECT COALESCE(SUM(saldo),0) FROM " + SettlementTable().workingTable +
                         " WHERE nofaktur=" + QuotedSQL(noorder) + " AND nourut<>" + current);
    // Takes what the other lines of the order leave, never below zero: a maximum of 500 with 350
    // on other lines gives 150, and with 600 it gives 0.
    const Decimal left = maximum - others > Decimal() ? maximum - others : Decimal();
    ds["nofaktur"].setValue(noorder);
    ds["MaksimalBayar"].setValue(maximum.toString());
    ds["saldo"].setValue(left.toString());
    // Posting runs beforePost, so bayar follows the new saldo.
    ds.post();
}

bool TPembayaranDocument::StoreSettlement()
{
    // Posts any pending edit first, since the check reads the working table by SQL.
    m_settlements->checkBrowseMode();
    return SettlementAboveMaximum();
}

bool TPembayaranDocument::SettlementAboveMaximum() const
{
    const TKwDataset& ds = *m_settlements;
    if (ds.isEmpty())
        return false;
    const QString noorder = ds["nofaktur"].asString();
    if (noorder.isEmpty())
        return false;
    // The current line is inside this sum, so all lines of the order are set against the current
    // line's one MaksimalBayar: 150 here plus 400 elsewhere against 500 gives true.
    const Decimal lines =
        KwDB->GetDecimal("SELECT COALESCE(SUM(saldo),0) FROM " + SettlementTable().workingTable +
                         " WHERE nofaktur=" + QuotedSQL(noorder));
    return lines > Decimal::fromVariant(ds["MaksimalBayar"].value());
}

QString TPembayaranDocument::BankRefusal() const
{
    const TKwDataset& ds = *m_means;
    if (ds.isEmpty() || Decimal::fromVariant(ds["saldo"].value()).isZero())
        return "Silakan isi jumlah saldo terlebih dahulu";
    const QString method = ds["metodebayar"].asString();
    if (method.isEmpty() || method == "Cash")
        return MsgNoBank;
    return QString();
}

void TPembayaranDocument::ChooseBank(const QVariant& idbank, const QString& namabank)
{
    TKwDataset& ds = *m_means;
    // beforePost clears the bank again when the line's method is empty or Cash, so a chosen bank
    // only stays where BankRefusal allows one.
    if (!ds.isEditing())
        ds.edit();
    ds["idbank"].setValue(idbank);
    ds["namabank"].setValue(namabank);
    ds.post();
}

void TPembayaranDocument::PrepareSave()
{
    // Pending edits are posted first, since every check below reads the working tables by SQL.
    m_settlements->checkBrowseMode();
    m_means->checkBrowseMode();
    if (Value("idsupplier").toString().trimmed().isEmpty())
        throw EKwError("Supplier harus diisi");
    if (!Value("tanggal").toDate().isValid())
        throw EKwError("Tanggal Pembayaran harus diisi");
    SetValue("noreferensi", Value("noreferensi").toString().trimmed());
    SetValue("memo", Value("memo").toString().trimmed());

    const QString settlements = SettlementTable().workingTable;
    const QString means = MeansTable().workingTable;
    // The first negative settlement is reported with its order number when it has one.
    const QVariantMap negative =
        GetRow("SELECT COALESCE(nofaktur,'') nofaktur FROM " + settlements + " WHERE saldo<0 LIMIT 1");
    if (!negative.isEmpty()) {
        const QString noorder = negative.value("nofaktur").toString();
        throw EKwError("Tagihan " + (noorder.isEmpty() ? QString() : "order " + noorder + " ") +
                       "tidak boleh negatif");
    }
    // Only lines with an amount are refused, matching keepRows; an empty line without an order is
    // simply not kept.
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + settlements + " WHERE COALESCE(nofaktur,'')='' AND saldo<>0") >
        0)
        throw EKwError("Tagihan tanpa No.Order tidak bisa disimpan: pilih No.Order-nya atau hapus barisnya");
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + means + " WHERE saldo<0") > 0)
        throw EKwError("Nominal pembayaran tidak boleh negatif");

    // The method as the program writes it; an unknown one is refused.
    ExecSQL("UPDATE " + means + " SET metodebayar=NULL WHERE TRIM(COALESCE(metodebayar,''))=''");
    // Blank methods have just become NULL. Any case or spacing of a known method now gives its
    // spelling in Methods, while an unknown one stays as typed for the check below.
    ExecSQL("UPDATE " + means +
            " SET metodebayar=CASE LOWER(TRIM(metodebayar)) WHEN 'b/g' THEN 'B/G' WHEN 'cash' THEN 'Cash' "
            "WHEN 'cek' THEN 'Cek' WHEN 'transfer' THEN 'Transfer' ELSE metodebayar END");
    // Only kept lines are checked, so a zero-amount line with an odd method does not block the
    // save.
    const QString unknown = KwDB->GetString(
        "SELECT metodebayar FROM " + means + " WHERE " + MeansTable().keepRows +
        " AND metodebayar IS NOT NULL AND metodebayar NOT IN ('B/G','Cash','Cek','Transfer') LIMIT 1");
    if (!unknown.isEmpty())
        throw EKwError("Metode bayar " + unknown + " tidak dikenal (B/G, Cash, Cek, Transfer)");
    // A NULL method counts as Cash here, matching the means dataset's beforePost.
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + means + " WHERE " + MeansTable().keepRows +
                     " AND idbank IS NOT NULL AND COALESCE(metodebayar,'Cash')='Cash'") > 0)
        throw EKwError(MsgNoBank);
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + means + " w LEFT JOIN bank b ON b.idbank=w.idbank WHERE " +
                     MeansTable().keepRows + " AND w.idbank IS NOT NULL AND b.idbank IS NULL") > 0)
        throw EKwError("Bank tidak ditemukan");

    // Both totals cover every working line and zero lines add nothing, so two empty tables pass.
    if (SettlementTotal() != MeansTotal())
        throw EKwError(MsgTotalsDiffer);
}

void TPembayaranDocument::LockAndCheck(TDocumentSave& save)
{
    // The supplier is taken as a number, the same form the order rows are compared in below.
    const QString idsupplier = QString::number(Value("idsupplier").toLongLong());
    // A shared lock keeps the supplier row from being changed or deleted by others until the
    // transaction ends.
    if (GetRow("SELECT idsupplier FROM supplier WHERE idsupplier=" + idsupplier + " LOCK IN SHARE MODE")
            .isEmpty())
        throw EKwError("Supplier tidak ditemukan");

    QStringList settled;
    for (const QVariantMap& row : GetRows("SELECT DISTINCT nofaktur FROM " + SettlementTable().workingTable +
                                          " WHERE " + SettlementTable().keepRows))
        settled << row.value("nofaktur").toString();
    QStringList orders = settled;
    // A stored payment also locks the orders it settled before, so an order dropped from it has
    // its paid marks recomputed too.
    if (!save.isNew)
        orders << SettledOrders(save.number);

    // What the picker offers, checked again under the orders' locks: a file names orders
    // directly.
    QMap<QString, QVariantMap> locked;
    // Keyed in upper case, so an order typed in a different case still matches the row the IN
    // query found.
    for (const QVariantMap& row : LockOrders(orders))
        locked.insert(row.value("noorder").toString().toUpper(), row);
    // Only the orders settled now are checked; orders of the stored version need only their lock.
    for (const QString& noorder : settled) {
        const QVariantMap order = locked.value(noorder.toUpper());
        if (order.isEmpty())
            throw EKwError("Order " + noorder + " tidak ditemukan");
        if (order.value("idsupplier").toString() != idsupplier)
            throw EKwError("Order " + noorder + " bukan order dari supplier ini");
        if (order.value("idtermin").toInt() == 1)
            throw EKwError("Order " + noorder + " dibayar tunai, tidak ada hutang yang bisa dibayar");
    }
    orders.removeDuplicates();
    save.extra.insert("orders", orders);
}

void TPembayaranDocument::AfterLines(const TDocumentSave& save)
{
    // Runs after the lines are written, so the marks count this payment's new settlements and no
    // longer its old ones.
    PurchaseDebt::UpdatePaidMarks(save.extra.value("orders").toStringList());
}

void TPembayaranDocument::CompleteFromFile(const QJsonObject&)
{
    // A file without a valid date gets the server's date.
    if (!Value("tanggal").toDate().isValid())
        SetValue("tanggal", KwDB->ServerTime().date());
    ExecSQL("UPDATE " + MeansTable().workingTable +
            " w LEFT JOIN bank b ON b.idbank=w.idbank SET w.namabank=b.namabank");
    // bayar follows saldo here, as the settlement dataset's beforePost makes it for lines edited
    // in the window.
    ExecSQL("UPDATE " + SettlementTable().workingTable + " SET bayar=saldo");
    // Reopened so the datasets show the rows as just updated.
    openLines();
}
