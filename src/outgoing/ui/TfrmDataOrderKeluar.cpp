/*
 * Builds the register of outgoing orders. Register() fills a TRegisterDef with the list query, its
 * columns, the lines shown under each order, the report and note settings, the row states and the
 * handlers that open the order window. The constructor adds a category panel to the option panel
 * and reruns Filter() whenever the panel asks. AdjustListQuery and ReportSQL both read that
 * panel's conditions: the first joins the detail, item, brand and type tables so the conditions
 * can name them, and the second maps them onto the note query's aliases. PickOrderKeluar reuses
 * the same window in pick mode with fixed conditions.
 */
#include "outgoing/ui/TfrmDataOrderKeluar.h"

#include "db/TypeUnit.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TRegisterCategoryPanel.h"
#include "outgoing/OrderKeluarDocument.h"
#include "outgoing/ui/OutgoingCategories.h"
#include "outgoing/ui/TfrmOrderKeluar.h"
#include "printing/NotaQuery.h"

#include <QMap>

namespace {

// Menu id that Register() stores and that ShowDataOrderKeluar passes to ShowRegister.
const int MenuOrderKeluar = 27;

// SQL total of the document behind alias a: subtotal minus the three discount amounts plus tax,
// and 0 when any part is NULL. For a = "j" it yields
// "COALESCE((j.subtotal-j.disknominal-j.disknilai-j.diskabcnominal+j.pajaknominal),0)".
QString Total(const QString& a)
{
    return "COALESCE((" + a + ".subtotal-" + a + ".disknominal-" + a + ".disknilai-" + a +
           ".diskabcnominal+" + a + ".pajaknominal),0)";
}

// The document's lines under the register, as goods out show theirs.
void SetLines(TRegisterDef& def)
{
    // The line subtotal takes the percent discount off the price, then the fixed discount,
    // multiplies by qty and rounds. For example, hargajual 10000, diskpersen 10, disknilai 500 and
    // qty 3 give (10000-1000-500)*3 = 25500. diskabc is shown as a column but is not part of this
    // subtotal.
    def.lines.select =
        "jd.nourut, jd.kodebarang, b.nama, jd.qty, s.satuan, jd.memo, "
        "ROUND(jd.hargajual) AS roundhargajual, jd.diskpersen, jd.disknilai, jd.diskabc, "
        "ROUND((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) AS subtotal";
    def.lines.from = "orderkeluardetail jd LEFT JOIN satuan s ON s.idsatuan=jd.idsatuan "
                     "LEFT JOIN barang b ON b.kodebarang=jd.kodebarang LEFT JOIN merk m ON m.idmerk=b.idmerk "
                     "LEFT JOIN tipe t ON t.idtipe=b.idtipe";
    def.lines.orderBy = "jd.nourut";
    // Lines are tied to an order through this column, which holds the same value as the register's
    // keyField.
    def.linesLink = "jd.noorderkeluar";
    TKwColumn harga("roundhargajual", "Harga Jual", 90), persen("diskpersen", "%", 50),
        nilai("disknilai", "Nilai", 70), abc("diskabc", "(a+b+c)", 70), subtotal("subtotal", "Subtotal", 100);
    // The three discount columns share the header group "Diskon". The price, discount and subtotal
    // columns start hidden.
    for (TKwColumn* c : {&persen, &nilai, &abc})
        c->group = "Diskon";
    for (TKwColumn* c : {&harga, &persen, &nilai, &abc, &subtotal})
        c->visible = false;
    def.lineColumns = {{"nourut", "No.", 35},
                       {"kodebarang", "Kode", 100},
                       {"nama", "Barang", 240},
                       {"qty", "Qty", 80},
                       {"satuan", "Satuan", 80},
                       {"memo", "Memo", 200},
                       harga,
                       persen,
                       nilai,
                       abc,
                       subtotal};
}

// Each category carries the condition prefix it adds for a chosen value. The aliases m, t, j and
// jd are the ones that AdjustListQuery joins and that ReportSQL's map translates.
QVector<TRegisterCategory> Categories()
{
    using namespace OutgoingCategories;
    return {Merk("m.idmerk = "), Tipe("t.idtipe = "), Pemohon("j.idpemohon = "), Barang("jd.kodebarang = ")};
}

} // namespace

TRegisterDef TfrmDataOrderKeluar::Register()
{
    TRegisterDef def;
    def.caption = "Data Permintaan Barang Keluar";
    def.menuId = MenuOrderKeluar;
    def.menuAction = "_OrderBarangKeluar";
    def.query.select = "j.noorderkeluar, j.nofaktur, j.idpemohon, j.tanggal, j.diskpersen, j.disknominal, "
                       "j.disknilai, j.diskabc, j.diskabcnominal, "
                       "(j.disknominal+j.disknilai+j.diskabcnominal) disktotal, " +
                       Total("j") +
                       " total, k.nama pemohon, d.namadepartemen, j.posting, j.penerimaan, j.retur, "
                       "j.keluarsebagian, j.keluarpenuh, 0 sisaHutang, j.idkaryawan, k2.nama namakaryawan, "
                       "d2.namadepartemen deptKepada";
    def.query.from = "orderkeluar j LEFT JOIN karyawan k ON k.idkaryawan=j.idpemohon "
                     "LEFT JOIN jabatan jab ON jab.id=k.idjabatan "
                     "LEFT JOIN departemen d ON d.iddepartemen=jab.iddepartemen "
                     "LEFT JOIN karyawan k2 ON k2.idkaryawan=j.idkaryawan "
                     "LEFT JOIN jabatan jab2 ON jab2.id=k2.idjabatan "
                     "LEFT JOIN departemen d2 ON d2.iddepartemen=jab2.iddepartemen";
    def.query.orderBy = "j.tanggal desc, j.noorderkeluar desc";
    def.dateColumn = "j.tanggal";
    // These two helpers return a modified copy of a column, so each entry of the column list stays
    // a single expression.
    auto group = [](TKwColumn c, const QString& g) {
        c.group = g;
        return c;
    };
    auto hidden = [](TKwColumn c) {
        c.visible = false;
        return c;
    };
    // sisaHutang is always the constant 0 from the select, and the column is hidden.
    def.columns = {{"noorderkeluar", "No.Order", 120},
                   {"nofaktur", "No.Referensi", 120},
                   {"tanggal", "Tanggal", 100},
                   {"pemohon", "Pemohon", 200},
                   TKwColumn::Check("posting", "Posting", 60),
                   group(TKwColumn::Check("keluarsebagian", "Sebagian", 65), "Keluar"),
                   group(TKwColumn::Check("keluarpenuh", "Penuh", 55), "Keluar"),
                   hidden({"disktotal", "Disk Total", 100}),
                   hidden({"total", "Total", 110}),
                   hidden(TKwColumn::Check("penerimaan", "Penerimaan", 75)),
                   hidden(TKwColumn::Check("retur", "Retur", 55)),
                   hidden({"sisaHutang", "Sisa Hutang", 100})};
    def.keyField = "noorderkeluar";
    SetLines(def);
    def.reportFile = "DataOrderKeluar.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = dkOrderBarangKeluar;
    def.document = &TOrderKeluarDocument::Def();
    def.insertCaption = "ORDER KELUAR";
    // The row state is {!posted, !posted, posted, !posted || free}, where free means that both
    // retur and penerimaan are 0. For example, a posted order with retur 1 gives {false, false,
    // true, false}, while an unposted order gives {true, true, false, true} whatever its flags.
    def.rowState = [](const TKwDataset& list) {
        const bool posted = list["posting"].asInteger() == 1;
        const bool free = list["retur"].asInteger() == 0 && list["penerimaan"].asInteger() == 0;
        return TRegisterRowState{!posted, !posted, posted, !posted || free};
    };
    // New and edit pass the register's _Filter action as the refresh argument. View passes nullptr
    // and true.
    def.onNew = [](TfrmDataDtlOpt* w) { ShowOrderKeluar(QString(), w->_Filter, w); };
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowOrderKeluar(w->CurrentKey().toString(), w->_Filter, w); };
    def.onLihat = [](TfrmDataDtlOpt* w) { ShowOrderKeluar(w->CurrentKey().toString(), nullptr, w, true); };
    return def;
}

TfrmDataOrderKeluar::TfrmDataOrderKeluar(QWidget* parent) : TfrmDataDtlOpt(Register(), parent)
{
    // The panel is parented to the option panel's content, and each filter request it emits reruns
    // the list.
    pnlSortir = new TRegisterCategoryPanel(Categories(), OptionPanel()->Content());
    OptionPanel()->AddToContent(pnlSortir);
    connect(pnlSortir, &TRegisterCategoryPanel::filterRequested, this, [this] { Filter(); });
}

void TfrmDataOrderKeluar::AdjustListQuery(TRegisterQuery& query) const
{
    const QStringList conditions = pnlSortir->Conditions();
    // With no category chosen the list stays a plain query over orderkeluar, with no joins and no
    // grouping.
    if (conditions.isEmpty())
        return;
    // These joins bring in the aliases jd, b, m and t that the category conditions name.
    query.join("LEFT JOIN orderkeluardetail jd ON jd.noorderkeluar=j.noorderkeluar");
    query.join("LEFT JOIN barang b ON b.kodebarang=jd.kodebarang");
    query.join("LEFT JOIN merk m ON m.idmerk=b.idmerk");
    query.join("LEFT JOIN tipe t ON t.idtipe=b.idtipe");
    for (const QString& c : conditions)
        query.where(c);
    // The detail join yields one row per order line. Grouping by the order number folds them back
    // into one row per order, so an order with three matching lines still shows once.
    query.groupBy = "j.noorderkeluar";
}

QString TfrmDataOrderKeluar::ReportSQL() const
{
    // The order note's rows of every order of the period, narrowed by the categories.
    TNotaQuery nota;
    // The note query of the order kind is the base of the report, limited to the register's period
    // on b.tanggal.
    NotaQuery::find(dkOrderBarangKeluar, nota);
    // Pairs each register column used by a category with the note query's column for the same
    // data, so one panel selection narrows both the list and the report.
    const QMap<QString, QString> columns{{"m.idmerk", "br.idmerk"},
                                         {"t.idtipe", "br.idtipe"},
                                         {"j.idpemohon", "b.idpemohon"},
                                         {"jd.kodebarang", "bd.kodebarang"}};
    return nota.select + " where " + PeriodCondition("b.tanggal", Period()) +
           OutgoingCategories::Translated(pnlSortir->Conditions(), columns) +
           " order by b.tanggal, b.noorderkeluar, bd.nourut";
}

TfrmDataOrderKeluar* ShowDataOrderKeluar(QAction* action)
{
    TfrmDataOrderKeluar* w = ShowRegister<TfrmDataOrderKeluar>(MenuOrderKeluar, action);
    // ShowRegister can return null, so the panel is touched only when a window came back. The
    // panel starts collapsed.
    if (w)
        w->pnlSortir->SetExpanded(false);
    return w;
}

bool PickOrderKeluar(const QString& searchText, TDataOrderKeluar& data)
{
    // data is reset first, so a cancelled pick leaves it empty.
    data = TDataOrderKeluar();
    TfrmDataOrderKeluar window;
    // Only posted orders that are not fully issued can be picked. The option panel is hidden, so
    // period and categories can't be changed in the picker.
    window.SetFixedConditions({"j.posting = 1", "j.keluarpenuh = 0"});
    window.pnlOption->setVisible(false);
    if (!window.ExecPick(searchText))
        return false;
    // The chosen order is read from the current row of qryDaftar.
    data = TDataOrderKeluar::FromRow(*window.qryDaftar);
    return !data.noorderkeluar.isEmpty();
}
