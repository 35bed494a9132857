/*
 * Implements the goods exchange document for both customers and suppliers, each side driven by one
 * TExchangeConfig built once. An exchange has a returned ("bs") list and a replacement
 * ("standart") list, each edited as a dataset over its own working table. Pickers fill lines with
 * a base unit and a price, and readLimits caps returned quantities by what the source sale or
 * purchase left. The save hooks validate and normalise the lines (PrepareSave), check limits and
 * stock again (LockAndCheck), set the header flags and choose the stock steps. The replacement
 * list is saved only once penukaran is 1, and m_mode records whether the replacement is being
 * added to a stored exchange.
 */
#include "trade/ExchangeDocument.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/DocumentStore.h"
#include "outgoing/OutgoingLines.h"
#include "stock/StockLines.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

// MsgQtyOver is both returned by LineChanged and used as the prefix of the error that checkLimits
// raises.
const char* const TExchangeDocument::MsgQtyOver = "Qty melebihi qty yg dijual";
const char* const TExchangeDocument::MsgReturnedEmpty =
    "Maaf, data barang yang ingin ditukar masih kosong.silakan inputkan data terlebih dahulu";
const char* const TExchangeDocument::MsgReplacedEmpty =
    "Maaf, data barang pengganti kosong.silakan inputkan data terlebih dahulu";
const char* const TExchangeDocument::MsgAlreadyReplaced = "Penukaran data ini sudah dicatat";

namespace {

// emptyLines and checkUnique pick between these two tables by comparing the dataset's address with
// m_returned.
const QString ReturnedWork = QStringLiteral("gudangbstemp");
const QString ReplacementWork = QStringLiteral("gudangstandardtemp");
// The same type is used for qty, qtymaks, harga and total.
const QString Quantity = QStringLiteral("decimal(19,4)");

// In marks a header column the user enters (text by default); Out marks a computed one (integer by
// default).
TDocumentColumn In(const QString& name, TColumnKind kind = TColumnKind::Text)
{
    return {name, kind, TDocumentColumn::Input, false};
}
TDocumentColumn Out(const QString& name, TColumnKind kind = TColumnKind::Integer)
{
    return {name, kind, TDocumentColumn::Computed, false};
}

// The lines of one list: stored in the item's base unit, numbered 1, 2, 3 ... in the order of
// the working table, the price rounded to a whole number.
TLineTableDef MakeLines(const QString& table, const QString& link, const QString& working, bool limited,
                        bool pricesTyped)
{
    TLineTableDef def;
    def.table = table;
    def.link = link;
    def.workingTable = working;
    def.columns = {
        {"nourut", "int(11) NOT NULL AUTO_INCREMENT", true, false, "ROW_NUMBER() OVER (ORDER BY nourut)"},
        {"kodebarang", "varchar(20) NOT NULL DEFAULT ''", true, true, QString()},
        {"kode", "varchar(20) NOT NULL DEFAULT ''", false, false, QString()},
        {"namabarang", "varchar(50)", false, false, QString()},
        {"idsatuan", "int(11)", true, false, QString()},
        {"satuan", "varchar(30)", false, false, QString()},
        {"qty", Quantity, true, true, QString()}};
    // Only the returned list is built with limited set, so only it carries qtymaks, which
    // readLimits fills.
    if (limited) // null: no limit
        def.columns.append({"qtymaks", Quantity + " DEFAULT NULL", false, false, QString()});
    def.columns.append({"harga", Quantity, true, pricesTyped, "round(harga)"});
    def.columns.append({"total", Quantity, false, false, QString()});
    def.columns.append({"memo", "varchar(100)", true, true, QString()});
    // Each working row is identified by nourut, which checkUnique uses to leave the row itself out
    // of its count.
    def.workingKeys = "PRIMARY KEY (`nourut`)";
    def.orderBy = "nourut";
    return def;
}

TDocumentDef MakeDef(const QString& kind, const QString& key, const QString& caption, const QString& source,
                     const QString& party, bool supplier)
{
    TDocumentDef def;
    def.kind = kind;
    def.keyField = key;
    def.caption = caption;
    def.dateField = "tglpengembalian";
    def.header = {{key, TColumnKind::Text, TDocumentColumn::Key, false},
                  In(source),
                  In(party, TColumnKind::Integer),
                  Out("pengembalian"),
                  In("tglpengembalian", TColumnKind::Date),
                  Out("penukaran"),
                  In("tglpenukaran", TColumnKind::Date),
                  In("idgudangstandart", TColumnKind::Integer),
                  In("idgudangbs", TColumnKind::Integer),
                  In("catatan"),
                  In("idkaryawan", TColumnKind::Integer),
                  Out("iduser"),
                  Out("tgledit", TColumnKind::DateTime),
                  Out("posting")};
    // The code relies on these positions throughout: lines[0] is the returned list with limits,
    // and lines[1] is the replacement.
    def.lines = {MakeLines(kind + "_bs", key, ReturnedWork, true, supplier),
                 MakeLines(kind + "_standart", key, ReplacementWork, false, supplier)};
    def.numberKind = supplier ? dkTukarSupplier : dkTukarPelanggan;
    def.stockProcedure = "sp_kartu_stok_" + kind;
    def.cardKinds = supplier ? QList<int>{7, 8} : QList<int>{9, 10};
    // This gives the same step names as StockSteps does for a save that does not extend a posted
    // exchange.
    def.stockSteps = [](const QVariantMap& header) {
        return header.value("penukaran").toInt() == 1 ? QStringLiteral("semua")
                                                      : QStringLiteral("pengembalian");
    };
    def.menuId = supplier ? 30 : 29;
    def.menuAction = supplier ? "_PenukaranBarangSupplier" : "_PenukaranBarangPembeli";
    def.notaKind = supplier ? dkTukarSupplier : dkTukarPelanggan;
    return def;
}

TExchangeConfig MakeCustomer()
{
    TExchangeConfig c;
    c.def = MakeDef("penukaran_pelanggan", "nopenukaranpelanggan", "Penukaran Barang Pelanggan",
                    "nopenjualan", "idpelanggan", false);
    c.partyColumn = "idpelanggan";
    c.partyTable = "pelanggan";
    c.partyCaption = "Pelanggan";
    c.sourceColumn = "nopenjualan";
    c.sourceTable = "keluar";
    c.sourceKey = "nonota";
    // SourceShown displays this column and falls back to sourceKey when it is empty.
    c.sourceShown = "nofaktur";
    c.sourceLines = "keluardetail";
    c.sourcePrice = "hargajual";
    c.sourceCaption = "No Order";
    c.withoutSource = "Pengembalian barang dilakukan tanpa mengambil no order";
    return c;
}

TExchangeConfig MakeSupplier()
{
    TExchangeConfig c;
    c.def = MakeDef("penukaran_supplier", "nopenukaransupplier", "Penukaran Barang Supplier", "nopembelian",
                    "idsupplier", true);
    c.partyColumn = "idsupplier";
    c.partyTable = "supplier";
    c.partyCaption = "Supplier";
    c.sourceColumn = "nopembelian";
    c.sourceTable = "terima";
    c.sourceKey = "nofaktur";
    c.sourceShown = "nonota";
    c.sourceLines = "terimadetail";
    c.sourcePrice = "hargabeli";
    c.sourceCaption = "No Faktur";
    c.withoutSource = "Pegembelian barang dilakukan tanpa mengambil no faktur";
    c.supplier = true;
    return c;
}

bool IsSet(const QVariant& id)
{
    bool ok = false;
    // Both zero and text that is not a number count as unset; for example, "abc" fails the
    // conversion and "0" gives 0.
    return id.toLongLong(&ok) != 0 && ok;
}

QString Id(const QVariant& id)
{
    return SqlLiteral(TColumnKind::Integer, id);
}

} // namespace

const TExchangeConfig& TExchangeDocument::WithCustomer()
{
    // Built on first use and kept for the program's lifetime, so the reference handed out stays
    // valid.
    static const TExchangeConfig config = MakeCustomer();
    return config;
}

const TExchangeConfig& TExchangeDocument::WithSupplier()
{
    static const TExchangeConfig config = MakeSupplier();
    return config;
}

TExchangeDocument::TExchangeDocument(const TExchangeConfig& config)
    : TDocument(config.def), m_config(config), m_returned(std::make_unique<TKwDataset>()),
      m_replacement(std::make_unique<TKwDataset>())
{
    // An item appears once in each list; total = qty x harga on every stored change.
    for (TKwDataset* lines : {m_returned.get(), m_replacement.get()})
        lines->beforePost = [this](TKwDataset& d) {
            // A second line with an item already in the same list throws here, so the post fails.
            checkUnique(d, d["kodebarang"].asString());
            const Decimal total =
                Decimal::fromVariant(d["qty"].value()) * Decimal::fromVariant(d["harga"].value());
            d["total"].setValue(total.toString());
        };
}

TExchangeDocument::~TExchangeDocument() = default;

void TExchangeDocument::openLines()
{
    StockLines::Open(*m_returned, Def().lines[0]);
    StockLines::Open(*m_replacement, Def().lines[1]);
}

void TExchangeDocument::emptyLines(TKwDataset& lines)
{
    // A pending edit is cancelled first so that an unposted row is not written back after the
    // truncate.
    if (lines.isActive())
        lines.cancel();
    ExecSQL("TRUNCATE " + (&lines == m_returned.get() ? ReturnedWork : ReplacementWork));
    // This reopens both datasets, not only the one that was emptied.
    openLines();
}

void TExchangeDocument::New()
{
    TDocument::New();
    m_mode = Mode::New;
    // The dates come from the server clock, not the local one.
    const QDate today = KwDB->ServerTime().date();
    SetValue("tglpengembalian", today);
    SetValue("tglpenukaran", today);
    // A new exchange starts as a return only; the replacement is added by setting penukaran.
    SetValue("penukaran", 0);
    openLines();
}

void TExchangeDocument::Load(const QString& number)
{
    TDocument::Load(number);
    m_mode = Mode::Change;
    // An exchange without a replacement gets today's replacement date and no standard warehouse,
    // ready to have one added.
    if (!Replacing()) {
        SetValue("penukaran", 0);
        SetValue("tglpenukaran", KwDB->ServerTime().date());
        SetValue("idgudangstandart", QVariant());
    }
    openLines();
}

void TExchangeDocument::LoadFor(const QString& number, Mode mode)
{
    Load(number);
    if (mode == Mode::Replacement) {
        // Replacement mode needs an exchange that has not been replaced yet.
        if (Replacing())
            throw EKwError(MsgAlreadyReplaced);
        SetReplacing(true);
    }
    // The document is loaded by now, so a requested Mode::New becomes Mode::Change.
    m_mode = mode == Mode::New ? Mode::Change : mode;
}

void TExchangeDocument::LoadLines(const QString& number)
{
    TDocument::LoadLines(number);
    // "true" as the WHERE reads the limits of every returned line.
    completeLines();
    readLimits("true");
}

// Names, base units and totals of the working lines, as the pickers fill them.
void TExchangeDocument::completeLines()
{
    for (const QString& work : {ReturnedWork, ReplacementWork}) {
        // The existing idsatuan is kept; only a missing one falls back to the item's base unit.
        ExecSQL("UPDATE " + work +
                " w SET w.kode=w.kodebarang, w.namabarang=(SELECT b.nama FROM barang b WHERE "
                "b.kodebarang=w.kodebarang), w.idsatuan=COALESCE(w.idsatuan,(SELECT b.idsatuan FROM barang b "
                "WHERE b.kodebarang=w.kodebarang))");
        // This is a separate statement so that satuan follows the idsatuan the first update just
        // set.
        ExecSQL("UPDATE " + work +
                " w SET w.satuan=(SELECT s.satuan FROM satuan s WHERE s.idsatuan=w.idsatuan), "
                "w.total=w.qty*w.harga");
    }
}

QString TExchangeDocument::SourceShown() const
{
    if (Source().isEmpty())
        return QString();
    // For example, a sale with an empty nofaktur is shown by its nonota.
    return KwDB->GetString("SELECT COALESCE(NULLIF(" + m_config.sourceShown + ",''), " + m_config.sourceKey +
                           ") FROM " + m_config.sourceTable + " WHERE " + m_config.sourceKey + "=" +
                           QuotedSQL(Source()));
}

QString TExchangeDocument::PartyName() const
{
    const QVariant party = Value(m_config.partyColumn);
    if (!IsSet(party))
        return QString();
    return KwDB->GetString("SELECT nama FROM " + m_config.partyTable + " WHERE " + m_config.partyColumn +
                           "=" + Id(party));
}

QString TExchangeDocument::SetSource(const QString& number)
{
    const QVariantMap row = GetRow("SELECT " + m_config.partyColumn + " FROM " + m_config.sourceTable +
                                   " WHERE " + m_config.sourceKey + "=" + QuotedSQL(number));
    // An unknown number throws before anything on the document changes.
    if (row.isEmpty())
        throw EKwError(m_config.sourceCaption + " " + number + " tidak ditemukan");
    SetValue(m_config.sourceColumn, number);
    SetParty(row.value(m_config.partyColumn));
    // Both lists are emptied because their prices and limits depend on the source document.
    emptyLines(*m_returned);
    emptyLines(*m_replacement);
    return PartyName();
}

void TExchangeDocument::ClearSource()
{
    SetValue(m_config.sourceColumn, QVariant());
    SetParty(QVariant());
    emptyLines(*m_returned);
    emptyLines(*m_replacement);
}

void TExchangeDocument::SetBSWarehouse(const QVariant& idgudang)
{
    // The returned picker on the supplier side filters by this warehouse's stock, so the returned
    // lines are emptied.
    SetValue("idgudangbs", idgudang);
    emptyLines(*m_returned);
}

void TExchangeDocument::SetStandardWarehouse(const QVariant& idgudang)
{
    // The customer's replacement picker filters by this warehouse's stock, so the replacement
    // lines are emptied.
    SetValue("idgudangstandart", idgudang);
    emptyLines(*m_replacement);
}

void TExchangeDocument::SetReplacing(bool replacing)
{
    SetValue("penukaran", replacing ? 1 : 0);
}

QString TExchangeDocument::ReturnedPickerSQL() const
{
    // The fragment assumes the picker's query uses alias b for the item and, on stock-filtered
    // sides, bs with a totalstok column.
    const QString notListed = " AND b.kodebarang NOT IN (select x.kodebarang from " + ReturnedWork + " x)";
    if (m_config.supplier)
        return " and bs.idgudang=" + Id(Value("idgudangbs")) + " and b.grup='Stok'" + notListed +
               " group by b.kodebarang having totalstok>0 ";
    return " and b.grup='Stok'" + notListed + " group by b.kodebarang";
}

QString TExchangeDocument::SourcePickerSQL() const
{
    // This offers the source document's lines (alias jd) for its stock items that are not yet in
    // the returned list.
    return " LEFT JOIN " + m_config.sourceTable + " j ON j." + m_config.sourceKey + "=jd." +
           m_config.sourceKey + "  WHERE jd." + m_config.sourceKey + "=" + QuotedSQL(Source()) +
           " AND b.grup='Stok' AND b.kodebarang NOT IN (select x.kodebarang from " + ReturnedWork + " x)";
}

QString TExchangeDocument::ReplacementPickerSQL() const
{
    const QString notListed = " AND b.kodebarang NOT IN (select x.kodebarang from " + ReplacementWork + " x)";
    // Replacement goods come in from a supplier: every stock item may be one.
    if (m_config.supplier)
        return " and b.grup='Stok'" + notListed + " group by b.kodebarang";
    return " and bs.idgudang=" + Id(Value("idgudangstandart")) + " and b.grup='Stok'" + notListed +
           " group by b.kodebarang having totalstok>0 ";
}

void TExchangeDocument::checkUnique(TKwDataset& lines, const QString& kodebarang) const
{
    if (kodebarang.isEmpty())
        return;
    const QString work = &lines == m_returned.get() ? ReturnedWork : ReplacementWork;
    const TKwField* nourut = lines.isActive() ? lines.findField("nourut") : nullptr;
    // A row not yet posted has no nourut; "null" with MySQL's null-safe <=> then excludes nothing,
    // so any row with the code counts. For example, editing nourut 3 to an item already on nourut
    // 5 counts 1 and throws.
    const QString self =
        nourut && !nourut->value().isNull() ? nourut->value().toString() : QStringLiteral("null");
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + work + " WHERE kodebarang=" + QuotedSQL(kodebarang) +
                     " AND NOT (nourut <=> " + self + ")") > 0)
        throw EKwError("Barang " + kodebarang + " sudah ada pada baris lain");
}

// The limit of the returned lines that match `where` (alias w): the source document's
// quantity of the item less what the other exchanges of that document took, in base units;
// null without a source document.
void TExchangeDocument::readLimits(const QString& where)
{
    if (Source().isEmpty()) {
        // Without a source document every limit is null, meaning no cap.
        ExecSQL("UPDATE " + ReturnedWork + " w SET w.qtymaks=NULL WHERE " + where);
        return;
    }
    const QString source = QuotedSQL(Source());
    const QString& key = Def().keyField;
    const QString sold = "COALESCE((SELECT SUM(" +
                         ItemUnits::BaseQtySQL("sd.qty", "sd.idsatuan", "sd.kodebarang") + ") FROM " +
                         m_config.sourceLines + " sd WHERE sd." + m_config.sourceKey + "=" + source +
                         " AND sd.kodebarang=w.kodebarang),0)";
    // This sums the returned quantities of other exchanges against the same source document,
    // leaving out this one by its number.
    const QString taken =
        "COALESCE((SELECT SUM(" + ItemUnits::BaseQtySQL("eb.qty", "eb.idsatuan", "eb.kodebarang") +
        ") FROM " + Def().lines[0].table + " eb JOIN " + Def().kind + " eh ON eh." + key + "=eb." + key +
        " WHERE eh." + m_config.sourceColumn + "=" + source + " AND eb.kodebarang=w.kodebarang AND eh." +
        key + "<>" + QuotedSQL(Number()) + "),0)";
    // For example, 10 sold and 4 taken gives 6; 10 sold and 12 taken is clamped to 0.
    ExecSQL("UPDATE " + ReturnedWork + " w SET w.qtymaks=GREATEST(" + sold + "-" + taken + ",0) WHERE " +
            where);
}

// The price per base unit of a returned item (an SQL expression of the item): from a source
// document its lines' net price (less their three discount amounts); without one the
// customer's price level (the lowest level when the item has no price there), or the
// supplier's cost price.
QString TExchangeDocument::returnedPriceSQL(const QString& item) const
{
    if (!Source().isEmpty()) {
        const QString base = ItemUnits::BaseQtySQL("sd.qty", "sd.idsatuan", "sd.kodebarang");
        // This is the average net price per base unit over the item's source lines, weighted by
        // quantity. For example, 2 pcs at 100 and 1 box of 12 pcs at 1000 give (200 + 1000) / 14 =
        // 85.7143. NULLIF makes a zero base quantity give null instead of an error.
        return "ROUND((SELECT SUM(sd.qty*(sd." + m_config.sourcePrice +
               "-COALESCE(sd.disknominal,0)-COALESCE(sd.disknilai,0)-COALESCE(sd.diskabcnominal,0)))/"
               "NULLIF(SUM(" +
               base + "),0) FROM " + m_config.sourceLines + " sd WHERE sd." + m_config.sourceKey + "=" +
               QuotedSQL(Source()) + " AND sd.kodebarang=" + item + "),4)";
    }
    if (m_config.supplier)
        return "(SELECT pb.hargapokok FROM barang pb WHERE pb.kodebarang=" + item + ")";
    // A price level set in a converted unit is divided by that unit's jumlahasli to get a price
    // per base unit.
    return "ROUND(COALESCE((SELECT IF(pb.idsatuan=ph.idsatuan, ph.hargajual, ph.hargajual/pt.jumlahasli) "
           "FROM "
           "barang pb JOIN barang_harga ph ON ph.kodebarang=pb.kodebarang LEFT JOIN barang_satuan pt ON "
           "pt.kodebarang=ph.kodebarang AND pt.idsatuan_konv=ph.idsatuan WHERE pb.kodebarang=" +
           item + " AND ph.idharga=(SELECT pl.idharga FROM pelanggan pl WHERE pl.idpelanggan=" +
           Id(Value("idpelanggan")) + ") LIMIT 1), " + OutgoingLines::BasePriceSQL(item) + "),4)";
}

// The price of a replacement: the item's selling price per base unit.
QString TExchangeDocument::replacementPriceSQL(const QString& item) const
{
    return "ROUND(" + OutgoingLines::BasePriceSQL(item) + ",4)";
}

void TExchangeDocument::fillLine(TKwDataset& ds, const QString& kodebarang, const QString& priceSQL)
{
    checkUnique(ds, kodebarang);
    const QVariantMap row = GetRow("SELECT b.nama, b.idsatuan, s.satuan, " + priceSQL +
                                   " harga FROM barang b LEFT JOIN satuan s ON s.idsatuan=b.idsatuan WHERE "
                                   "b.kodebarang=" +
                                   QuotedSQL(kodebarang));
    if (row.isEmpty())
        throw EKwError("Barang " + kodebarang + " tidak ditemukan");
    // When nothing is being edited, an empty list gets a new row; otherwise the current row is
    // overwritten.
    if (!ds.isEditing())
        ds.isEmpty() ? ds.append() : ds.edit();
    ds["kodebarang"].setValue(kodebarang);
    ds["kode"].setValue(kodebarang);
    ds["namabarang"].setValue(row.value("nama"));
    ds["idsatuan"].setValue(row.value("idsatuan"));
    ds["satuan"].setValue(row.value("satuan"));
    ds["qty"].setValue("1");
    ds["harga"].setValue(Decimal::fromVariant(row.value("harga")).toString());
    // The post runs beforePost, which checks uniqueness again and sets the total.
    ds.post();
}

void TExchangeDocument::FillReturned(const QString& kodebarang)
{
    TKwDataset& ds = *m_returned;
    // With a source document, the item must appear on that document's lines.
    if (!Source().isEmpty() &&
        KwDB->GetInt("SELECT COUNT(*) FROM " + m_config.sourceLines + " sd WHERE sd." + m_config.sourceKey +
                     "=" + QuotedSQL(Source()) + " AND sd.kodebarang=" + QuotedSQL(kodebarang)) == 0)
        throw EKwError("Barang " + kodebarang + " tidak ada pada " + m_config.sourceCaption + " " +
                       SourceShown());
    fillLine(ds, kodebarang, returnedPriceSQL(QuotedSQL(kodebarang)));
    // nourut exists only after the post. openLines reloads the dataset so that the qtymaks written
    // by readLimits shows, and locate returns to the row.
    const QString nourut = ds["nourut"].asString();
    readLimits("w.nourut=" + nourut);
    openLines();
    ds.locate("nourut", nourut);
    // From a source document the line starts with all that is left of the item.
    if (!ds["qtymaks"].value().isNull()) {
        const Decimal left = Decimal::fromVariant(ds["qtymaks"].value());
        // For example, 5 sold and 5 taken on other exchanges leaves 0, so the line is removed.
        if (left <= Decimal()) {
            ds.remove();
            throw EKwError("Barang " + kodebarang + " pada " + m_config.sourceCaption + " " + SourceShown() +
                           " sudah ditukar seluruhnya");
        }
        ds.edit();
        ds["qty"].setValue(left.toString());
        ds.post();
    }
}

void TExchangeDocument::FillReplacement(const QString& kodebarang)
{
    fillLine(*m_replacement, kodebarang, replacementPriceSQL(QuotedSQL(kodebarang)));
}

QString TExchangeDocument::CheckReturned()
{
    // The first call posts the pending edit; LineChanged may edit the row again, and the second
    // call posts that.
    m_returned->checkBrowseMode();
    const QString message = LineChanged(*m_returned);
    m_returned->checkBrowseMode();
    return message;
}

void TExchangeDocument::CheckReplacement()
{
    m_replacement->checkBrowseMode();
}

QString TExchangeDocument::LineChanged(TKwDataset& ds)
{
    if (!ds.isActive() || ds.isEmpty() || ds["kodebarang"].asString().isEmpty())
        return QString();
    QString message;
    // The limit was read when the line took its item (or the exchange was loaded); the save
    // reads it again under the items' locks.
    const TKwField* limitField = ds.findField("qtymaks");
    const QVariant limit = limitField ? limitField->value() : QVariant();
    Decimal qty = Decimal::fromVariant(ds["qty"].value());
    // For example, qty 8 against a limit of 6 becomes 6 and returns MsgQtyOver.
    if (!limit.isNull() && qty > Decimal::fromVariant(limit)) {
        qty = Decimal::fromVariant(limit);
        if (!ds.isEditing())
            ds.edit();
        ds["qty"].setValue(qty.toString());
        message = MsgQtyOver;
    }
    const Decimal total = qty * Decimal::fromVariant(ds["harga"].value());
    if (Decimal::fromVariant(ds["total"].value()) != total) {
        if (!ds.isEditing())
            ds.edit();
        ds["total"].setValue(total.toString());
    }
    return message;
}

TExchangeDocument::Totals TExchangeDocument::ComputeTotals() const
{
    // Over the lines as they stand, the one being typed included.
    auto sum = [this](const TKwDataset& ds) {
        Decimal total;
        if (!ds.isActive())
            return total;
        const int qty = ds.fieldIndex("qty"), harga = ds.fieldIndex("harga"),
                  code = ds.fieldIndex("kodebarang");
        for (int row = 0; row < ds.recordCount(); ++row) {
            if (ds.valueAt(row, code).toString().isEmpty())
                continue;
            const Decimal q = Decimal::fromVariant(ds.valueAt(row, qty));
            // The supplier side sums value (qty x harga), the customer side only quantities. For
            // example, a customer returning 3 and receiving 2 gives selisih 1.
            total += m_config.supplier ? q * Decimal::fromVariant(ds.valueAt(row, harga)) : q;
        }
        return total;
    };
    Totals t;
    t.bs = sum(*m_returned);
    t.standard = sum(*m_replacement);
    t.selisih = t.bs - t.standard;
    return t;
}

QString TExchangeDocument::MissingField() const
{
    // The checks run in this order, so the first missing field is the one reported; the standard
    // warehouse is needed only when replacing.
    if (!IsSet(Value(m_config.partyColumn)))
        return m_config.partyCaption;
    if (!IsSet(Value("idkaryawan")))
        return "Karyawan";
    if (!IsSet(Value("idgudangbs")))
        return "Gudang BS";
    if (Replacing() && !IsSet(Value("idgudangstandart")))
        return "Gudang Standard";
    return QString();
}

void TExchangeDocument::checkLines(const TLineTableDef& lines) const
{
    const QString& w = lines.workingTable;
    // Each check reports only the first offending item; rows with a blank code are ignored
    // throughout.
    auto first = [&](const QString& sql) { return KwDB->GetString(sql + " LIMIT 1"); };
    QString code = first("SELECT w.kodebarang FROM " + w +
                         " w LEFT JOIN barang b ON b.kodebarang=w.kodebarang WHERE w.kodebarang<>'' AND "
                         "b.kodebarang IS NULL");
    if (!code.isEmpty())
        throw EKwError("Barang " + code + " tidak ditemukan");
    code = first("SELECT w.kodebarang FROM " + w +
                 " w JOIN barang b ON b.kodebarang=w.kodebarang WHERE w.kodebarang<>'' AND "
                 "COALESCE(b.grup,'')<>'Stok'");
    if (!code.isEmpty())
        throw EKwError("Barang " + code + " bukan barang stok");
    code =
        first("SELECT kodebarang FROM " + w + " WHERE kodebarang<>'' GROUP BY kodebarang HAVING COUNT(*)>1");
    if (!code.isEmpty())
        throw EKwError("Barang " + code + " ada lebih dari satu baris");
    code = first("SELECT kodebarang FROM " + w + " WHERE kodebarang<>'' AND (qty IS NULL OR qty<=0)");
    if (!code.isEmpty())
        throw EKwError("Qty barang " + code + " harus lebih dari 0");
    code = first("SELECT kodebarang FROM " + w + " WHERE kodebarang<>'' AND harga<0");
    if (!code.isEmpty())
        throw EKwError("Harga barang " + code + " tidak boleh kurang dari 0");
}

void TExchangeDocument::PrepareSave()
{
    // Pending edits are posted so the working tables hold them before the SQL checks.
    m_returned->checkBrowseMode();
    m_replacement->checkBrowseMode();
    // An exchange against a source document belongs to that document's party.
    if (!Source().isEmpty()) {
        const QVariantMap source = GetRow("SELECT " + m_config.partyColumn + " FROM " + m_config.sourceTable +
                                          " WHERE " + m_config.sourceKey + "=" + QuotedSQL(Source()));
        if (source.isEmpty())
            throw EKwError(m_config.sourceCaption + " " + Source() + " tidak ditemukan");
        SetParty(source.value(m_config.partyColumn));
    }
    const QString missing = MissingField();
    if (!missing.isEmpty())
        throw EKwError(missing + " harus diisi");
    if (!StockLines::DateOf(Value("tglpengembalian")).isValid())
        throw EKwError("Tgl Pengembalian harus diisi");
    if (Replacing() && !StockLines::DateOf(Value("tglpenukaran")).isValid())
        throw EKwError("Tgl Penukaran harus diisi");
    const struct
    {
        const char* column;
        QString table, key, caption;
    } references[] = {{"idkaryawan", "karyawan", "idkaryawan", "Karyawan"},
                      {"idgudangbs", "gudang", "idgudang", "Gudang BS"},
                      {"idgudangstandart", "gudang", "idgudang", "Gudang Standard"}};
    // Only ids that are set are checked; the karyawan and BS warehouse ids are already required by
    // MissingField.
    for (const auto& r : references)
        if (IsSet(Value(r.column)) && KwDB->GetInt("SELECT COUNT(*) FROM " + r.table + " WHERE " + r.key +
                                                   "=" + Id(Value(r.column))) == 0)
            throw EKwError(r.caption + " tidak ditemukan");
    if (KwDB->GetInt("SELECT COUNT(*) FROM " + m_config.partyTable + " WHERE " + m_config.partyColumn + "=" +
                     Id(Value(m_config.partyColumn))) == 0)
        throw EKwError(m_config.partyCaption + " tidak ditemukan");

    // keptCountSQL counts the list's rows that will be stored; zero means the list is empty.
    if (KwDB->GetInt(Def().lines[0].keptCountSQL()) == 0)
        throw EKwError(MsgReturnedEmpty);
    if (Replacing() && KwDB->GetInt(Def().lines[1].keptCountSQL()) == 0)
        throw EKwError(MsgReplacedEmpty);
    checkLines(Def().lines[0]);
    if (Replacing())
        checkLines(Def().lines[1]);
    // Lines are kept in the item's base unit.
    completeLines();
    // Every line with a code is given its item's base unit before saving.
    ExecSQL("UPDATE " + ReturnedWork +
            " w SET w.idsatuan=(SELECT b.idsatuan FROM barang b WHERE b.kodebarang=w.kodebarang) WHERE "
            "w.kodebarang<>''");
    ExecSQL("UPDATE " + ReplacementWork +
            " w SET w.idsatuan=(SELECT b.idsatuan FROM barang b WHERE b.kodebarang=w.kodebarang) WHERE "
            "w.kodebarang<>''");
}

// A returned line above what the source document left of its item is refused. The items are
// locked already: two exchanges of the same item wait for each other, so the quantity the
// other exchanges took is the committed one.
void TExchangeDocument::checkLimits(const QString& number) const
{
    if (Source().isEmpty())
        return;
    const QString source = QuotedSQL(Source());
    const QString& key = Def().keyField;
    // This is the same sold-minus-taken as readLimits, but measured against the number being saved
    // and without clamping at 0; "ada" marks whether the item is on the source document at all.
    const QList<QVariantMap> rows = GetRows(
        "SELECT w.kodebarang, w.qty, COALESCE((SELECT SUM(" +
        ItemUnits::BaseQtySQL("sd.qty", "sd.idsatuan", "sd.kodebarang") + ") FROM " + m_config.sourceLines +
        " sd WHERE sd." + m_config.sourceKey + "=" + source +
        " AND sd.kodebarang=w.kodebarang),0) - COALESCE((SELECT SUM(" +
        ItemUnits::BaseQtySQL("eb.qty", "eb.idsatuan", "eb.kodebarang") + ") FROM " + Def().lines[0].table +
        " eb JOIN " + Def().kind + " eh ON eh." + key + "=eb." + key + " WHERE eh." + m_config.sourceColumn +
        "=" + source + " AND eb.kodebarang=w.kodebarang AND eh." + key + "<>" + QuotedSQL(number) +
        "),0) sisa, EXISTS(SELECT 1 FROM " + m_config.sourceLines + " se WHERE se." + m_config.sourceKey +
        "=" + source + " AND se.kodebarang=w.kodebarang) ada FROM " + ReturnedWork +
        " w WHERE w.kodebarang<>''");
    for (const QVariantMap& r : rows) {
        const QString code = r.value("kodebarang").toString();
        if (r.value("ada").toInt() != 1)
            throw EKwError("Barang " + code + " tidak ada pada " + m_config.sourceCaption + " " +
                           SourceShown());
        const Decimal left = Decimal::fromVariant(r.value("sisa"));
        // For example, qty 7 with sisa 6 throws and reports 6 left.
        if (Decimal::fromVariant(r.value("qty")) > left)
            throw EKwError(QString(MsgQtyOver) + ": barang " + code + " tersisa " +
                           OutgoingLines::ShownQty(left));
    }
}

// A posted exchange accepts its replacement only: its return (header and returned lines) stays
// as it was booked.
void TExchangeDocument::checkPostedStepUnchanged(const TDocumentSave& save) const
{
    for (const QString& column : {m_config.partyColumn, m_config.sourceColumn, QString("tglpengembalian"),
                                  QString("idgudangbs"), QString("idkaryawan")}) {
        const TColumnKind kind = Def().column(column)->kind;
        // Values are compared through SqlLiteral of the column's kind rather than as raw
        // QVariants.
        if (SqlLiteral(kind, Value(column)) != SqlLiteral(kind, save.stored.row.value(column)))
            throw EKwError(DocumentStore::MsgPostedNoChange);
    }
    const TLineTableDef& lines = Def().lines[0];
    const QString stored = lines.table + " d WHERE d." + lines.link + "=" + QuotedSQL(save.number);
    const int storedCount = KwDB->GetInt("SELECT COUNT(*) FROM " + stored);
    const int workingCount = KwDB->GetInt(lines.keptCountSQL());
    // A line counts as the same when its item matches a stored line with equal qty, equal rounded
    // price and a null-safe equal memo.
    const int same =
        KwDB->GetInt("SELECT COUNT(*) FROM " + ReturnedWork + " w JOIN " + lines.table +
                     " d ON d.kodebarang=w.kodebarang AND d." + lines.link + "=" + QuotedSQL(save.number) +
                     " WHERE w.qty=d.qty AND ROUND(w.harga)=d.harga AND w.memo <=> d.memo");
    // Any added, removed or changed returned line fails; for example, 3 stored, 3 working and 2
    // the same throws.
    if (storedCount != workingCount || same != storedCount)
        throw EKwError(DocumentStore::MsgPostedNoChange);
}

void TExchangeDocument::LockAndCheck(TDocumentSave& save)
{
    // These checks apply only when a replacement is added to a stored exchange.
    if (!save.isNew && m_mode == Mode::Replacement) {
        // Checked against the stored row, so a replacement saved since this exchange was loaded is
        // refused.
        if (save.stored.row.value("penukaran").toInt() == 1)
            throw EKwError(MsgAlreadyReplaced);
        if (save.extendsPosted)
            checkPostedStepUnchanged(save);
    }
    checkLimits(save.number);
    // What the pickers offer: a return to a supplier without a receipt takes items with stock
    // in the BS warehouse; a replacement to a customer items with stock in the standard one.
    auto checkStock = [&](const QString& work, const QVariant& idgudang) {
        const QString code = KwDB->GetString(
            "SELECT w.kodebarang FROM " + work + " w WHERE w.kodebarang<>'' AND " +
            StockLines::StockSQL("w.kodebarang", Id(idgudang), QString(), QuotedSQL(save.number)) +
            "<=0 LIMIT 1");
        if (!code.isEmpty())
            throw EKwError("Barang " + code + " tidak ada stoknya di gudang");
    };
    // A save that extends a posted exchange skips this check, since its return was booked already.
    if (m_config.supplier && Source().isEmpty() && !save.extendsPosted)
        checkStock(ReturnedWork, Value("idgudangbs"));
    if (!m_config.supplier && Replacing())
        checkStock(ReplacementWork, Value("idgudangstandart"));
}

void TExchangeDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TDocument::FillHeader(row, save);
    row.integer("pengembalian", 1);
    row.integer("penukaran", Replacing() ? 1 : 0);
    // Without a replacement, the defaults that New and Load put on the date and the warehouse are
    // stored as null.
    if (!Replacing()) {
        row.null("tglpenukaran");
        row.null("idgudangstandart");
    }
    row.integer("posting", 1);
}

QString TExchangeDocument::StockSteps(const TDocumentSave& save) const
{
    // Extending a posted exchange books only the replacement step.
    if (save.extendsPosted)
        return QStringLiteral("penukaran");
    return Replacing() ? QStringLiteral("semua") : QStringLiteral("pengembalian");
}

bool TExchangeDocument::SavesLines(const TLineTableDef& lines) const
{
    // The returned list is always saved; the replacement list only when replacing.
    return lines.workingTable != ReplacementWork || Replacing();
}

void TExchangeDocument::Saved(const TDocumentSave& save)
{
    TDocument::Saved(save);
    m_mode = Mode::Change;
    openLines();
}

void TExchangeDocument::CompleteFromFile(const QJsonObject& file)
{
    TDocument::CompleteFromFile(file);
    // The stored flag is read before the file's lines overwrite it below.
    const bool storedReplaced = !IsNew() && Replacing();
    // A file records the replacement when it gives replacement lines.
    SetReplacing(KwDB->GetInt(Def().lines[1].keptCountSQL()) > 0);
    // A stored return to which the file adds replacement lines is handled as adding a replacement,
    // so LockAndCheck runs its checks.
    if (!IsNew() && !storedReplaced && Replacing())
        m_mode = Mode::Replacement;
    const QDate today = KwDB->ServerTime().date();
    if (!StockLines::DateOf(Value("tglpengembalian")).isValid())
        SetValue("tglpengembalian", today);
    if (!StockLines::DateOf(Value("tglpenukaran")).isValid())
        SetValue("tglpenukaran", today);
    // What the pickers put on the lines a file gives: the base unit and the price (the
    // customer's always, the supplier's when the file gives none).
    const QString keep = m_config.supplier ? QStringLiteral(" AND w.harga IS NULL") : QString();
    // Only the lists the file gives are repriced; idsatuan is cleared here and then set to the
    // base unit below.
    if (file.contains(Def().lines[0].table))
        ExecSQL("UPDATE " + ReturnedWork + " w SET w.idsatuan=NULL, w.harga=" +
                returnedPriceSQL("w.kodebarang") + " WHERE w.kodebarang<>''" + keep);
    if (file.contains(Def().lines[1].table))
        ExecSQL("UPDATE " + ReplacementWork + " w SET w.idsatuan=NULL, w.harga=" +
                replacementPriceSQL("w.kodebarang") + " WHERE w.kodebarang<>''" + keep);
    for (const QString& work : {ReturnedWork, ReplacementWork})
        ExecSQL("UPDATE " + work +
                " w SET w.idsatuan=(SELECT b.idsatuan FROM barang b WHERE b.kodebarang=w.kodebarang) WHERE "
                "w.kodebarang<>''");
    // Names, units, totals and limits are filled before the datasets reopen, so the grids show
    // complete lines.
    completeLines();
    readLimits("true");
    openLines();
}
