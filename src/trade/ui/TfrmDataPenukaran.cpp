/*
 * Lists supplier or customer exchange documents, as chosen by TExchangeConfig, and shows two line
 * lists for the current one. The "Penukaran" list reads the "_standart" line table through the
 * base register. The "Pengembalian" list reads the "_bs" table through qryDetailBS, which
 * reloadReturned re-queries whenever the current exchange changes. Register builds the
 * TRegisterDef that the base TfrmDataDtlOpt runs on: list query, columns, line query and report
 * names. Its actions open TfrmPenukaran through ShowPenukaran in New or Change mode, and the
 * "P&ENUKARAN" action opens it in Replacement mode. The category panel's conditions narrow both
 * the list query and the report query, which use matching table aliases.
 */
#include "trade/ui/TfrmDataPenukaran.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/KwDBGrid.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TRegisterCategoryPanel.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataPelanggan.h"
#include "master/ui/TfrmDataSupplier.h"
#include "outgoing/ui/OutgoingCategories.h"
#include "trade/ui/TfrmPenukaran.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

namespace {

QString KeyOf(const TExchangeConfig& c)
{
    return c.def.keyField;
}

// Each condition is a prefix such as "m.idmerk = " that the panel completes with the chosen key.
// The aliases pp, m, t and pps exist only through the joins of AdjustListQuery, and ReportSQL
// translates them. The party pick looks the typed text up as a supplier or a customer and returns
// false when nothing is found.
QVector<TRegisterCategory> Categories(const TExchangeConfig& c)
{
    using namespace OutgoingCategories;
    TRegisterCategory standard = Gudang("pp.idgudangstandart = ");
    standard.caption = "Per Gudang Standard";
    TRegisterCategory party{"Per " + c.partyCaption, "pp." + c.partyColumn + " = ", nullptr};
    if (c.supplier)
        party.pick = [](const QString& k, QVariant& key, QString& name) {
            TDataSupplier d;
            if (!CariSupplier(k, d))
                return false;
            key = d.idsupplier;
            name = d.nama;
            return true;
        };
    else
        party.pick = [](const QString& k, QVariant& key, QString& name) {
            TDataPelanggan d;
            if (!CariPelanggan(k, d))
                return false;
            key = d.idpelanggan;
            name = d.nama;
            return true;
        };
    return {standard, Merk("m.idmerk = "), Tipe("t.idtipe = "), party, Barang("pps.kodebarang = ")};
}

// The lines of one list of an exchange, for the register's line grids.
TRegisterQuery LinesOf(const QString& table)
{
    // Left joins keep a line visible, with NULL name or unit, when its item or unit row is
    // missing. Lines come in nourut order.
    TRegisterQuery q;
    q.select = "l.*, b.kodebarang, b.nama, s.satuan";
    q.from = table +
             " l LEFT JOIN barang b ON b.kodebarang=l.kodebarang LEFT JOIN satuan s ON s.idsatuan=l.idsatuan";
    q.orderBy = "l.nourut";
    return q;
}

QVector<TKwColumn> LineColumns(const QString& group, bool prices)
{
    // Only supplier exchanges get a "Harga" column. Every column shares the group passed in, which
    // gives the list its two-line titles.
    QVector<TKwColumn> columns{{"kodebarang", "Kode", 90},
                               {"nama", "Nama Barang", 200},
                               {"qty", "Qty", 70},
                               {"satuan", "Satuan", 70}};
    if (prices)
        columns << TKwColumn("harga", "Harga", 90);
    for (TKwColumn& c : columns)
        c.group = group;
    return columns;
}

} // namespace

TRegisterDef TfrmDataPenukaran::Register(const TExchangeConfig& c,
                                         const std::function<TfrmPenukaran*()>& createWindow)
{
    // The onNew and onEdit actions keep a pointer to c, so the config passed in must outlive the
    // register built here.
    TRegisterDef def;
    def.caption = c.supplier ? "Data Penukaran Barang Supplier" : "Data Penukaran Barang Pelanggan";
    def.menuId = c.def.menuId;
    def.menuAction = c.def.menuAction;
    // The warehouse names come from per-row subqueries, one for the standard warehouse and one for
    // the BS warehouse.
    def.query.select =
        "pp.*, p.nama, (SELECT asalgudang FROM gudang WHERE idgudang = pp.idgudangstandart) AS "
        "gudangstandard, (SELECT asalgudang FROM gudang WHERE idgudang = pp.idgudangbs) AS gudangbs";
    def.query.from =
        c.def.kind + " pp LEFT JOIN " + c.partyTable + " p ON p." + c.partyColumn + " = pp." + c.partyColumn;
    def.query.orderBy = "pp.tglpengembalian desc, pp.tglpenukaran desc";
    def.dateColumn = "pp.tglpengembalian";
    auto grouped = [](TKwColumn col, const QString& group) {
        col.group = group;
        return col;
    };
    def.columns = {grouped({KeyOf(c), "Penukaran", 130}, "Nomor"),
                   grouped({c.sourceColumn, c.supplier ? "Pembelian" : "Penjualan", 130}, "Nomor"),
                   grouped({"tglpengembalian", "Pengembalian", 110}, "Tanggal"),
                   grouped({"tglpenukaran", "Penukaran", 110}, "Tanggal"),
                   {"nama", "Nama " + c.partyCaption, 220},
                   grouped({"gudangbs", "BS", 130}, "Gudang"),
                   grouped({"gudangstandard", "Standard", 130}, "Gudang"),
                   TKwColumn::Check("posting", "Posting", 60)};
    def.keyField = KeyOf(c);
    // The base register's detail grid shows the "_standart" lines of the current exchange, linked
    // by its key column.
    def.lines = LinesOf(c.def.kind + "_standart");
    def.linesLink = "l." + KeyOf(c);
    def.lineColumns = LineColumns("Penukaran", c.supplier);
    def.reportFile = c.supplier ? "DataPenukaranBarangSupplier.fr3" : "DataPenukaranBarangPelanggan.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = c.def.notaKind;
    def.document = &c.def;
    def.insertCaption = "&PENGEMBALIAN";
    const TExchangeConfig* config = &c;
    def.onNew = [config, createWindow](TfrmDataDtlOpt* w) {
        ShowPenukaran(*config, QString(), TExchangeDocument::Mode::New, w->_Filter, createWindow);
    };
    def.onEdit = [config, createWindow](TfrmDataDtlOpt* w) {
        ShowPenukaran(*config, w->CurrentKey().toString(), TExchangeDocument::Mode::Change, w->_Filter,
                      createWindow);
    };
    return def;
}

TfrmDataPenukaran::TfrmDataPenukaran(const TExchangeConfig& config,
                                     const std::function<TfrmPenukaran*()>& createWindow, QWidget* parent)
    : TfrmDataDtlOpt(Register(config, createWindow), parent), m_config(config), m_createWindow(createWindow)
{
    // "&PENGEMBALIAN" keeps Insert; Ctrl+F1 records the replacement.
    _Insert->setShortcuts({QKeySequence(Qt::Key_Insert)});
    // Limited to this window and its children, so Ctrl+F1 does not fire from other windows.
    _Penukaran = new QAction("P&ENUKARAN", this);
    _Penukaran->setObjectName("_Penukaran");
    _Penukaran->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F1));
    _Penukaran->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(_Penukaran);
    connect(_Penukaran, &QAction::triggered, this, [this] { Run([this] { penukaran(); }); });
    AddOptionButton(_Penukaran);

    pnlSortir = new TRegisterCategoryPanel(Categories(config), OptionPanel()->Content());
    OptionPanel()->AddToContent(pnlSortir);
    connect(pnlSortir, &TRegisterCategoryPanel::filterRequested, this, [this] { Filter(); });

    // The returned lines beside the replacement lines, each at half the width.
    qryDetailBS = new TKwDataset(this);
    qryDetailBS->setObjectName("qryDetailBS");
    qryDetailBS->setReadOnly(true);
    // The holder takes dbgDetail's place in the parent's layout, which is assumed to be a
    // QVBoxLayout, so both line grids can sit side by side. Adding dbgDetail to the holder's
    // layout below reparents it.
    auto* holder = new QWidget(dbgDetail->parentWidget());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* gridLayout = static_cast<QVBoxLayout*>(dbgDetail->parentWidget()->layout());
    gridLayout->replaceWidget(dbgDetail, holder);
    dbgDetailBS = new TKwDBGrid(holder);
    dbgDetailBS->setObjectName("dbgDetailBS");
    dbgDetailBS->setDataset(qryDetailBS, LineColumns("Pengembalian", config.supplier));
    dbgDetailBS->setTitleSort(false);
    // Both grids keep a height between 120 and 200 and an equal stretch, so each takes half the
    // width.
    for (TKwDBGrid* grid : {dbgDetail, dbgDetailBS}) {
        // Each list with its footer: "Total" under the unit, the sums of quantity (and price).
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        grid->setMinimumHeight(120);
        grid->setMaximumHeight(200);
        column->addWidget(grid);
        auto* footer = new TKwGridFooter(holder);
        footer->setObjectName(grid == dbgDetail ? "ftrDetail" : "ftrDetailBS");
        footer->setGrid(grid);
        column->addWidget(footer);
        row->addLayout(column, 1);
        (grid == dbgDetail ? ftrDetail : ftrDetailBS) = footer;
    }
    // Footers are rebuilt whenever a line dataset is reset, which covers each re-query.
    connect(qryDetail, &TKwDataset::reset, this, [this] { showLineTotals(qryDetail, ftrDetail, dbgDetail); });
    connect(qryDetailBS, &TKwDataset::reset, this,
            [this] { showLineTotals(qryDetailBS, ftrDetailBS, dbgDetailBS); });
    // The returned lines follow both a move to another exchange and a re-read of the list.
    connect(qryDaftar, &TKwDataset::currentRowChanged, this, [this] { Run([this] { reloadReturned(); }); });
    connect(qryDaftar, &TKwDataset::reset, this, [this] { Run([this] { reloadReturned(); }); });
}

void TfrmDataPenukaran::reloadReturned()
{
    // While the list row is being edited, its key may not be stored yet, so the returned lines are
    // left as they are.
    if (qryDaftar->isEditing())
        return;
    const QVariant key = CurrentKey();
    TRegisterQuery q = LinesOf(m_config.def.kind + "_bs");
    // With no current exchange the condition is "=null", which matches no row in SQL, so the
    // returned list empties.
    q.where("l." + KeyOf(m_config) + "=" +
            (key.isNull() ? QStringLiteral("null") : QuotedSQL(key.toString())));
    const QString sql = q.SQL();
    // The SQL is reassigned only when it differs, so moving back to the same exchange just
    // refreshes the data.
    if (qryDetailBS->sql() != sql)
        qryDetailBS->setSQL(sql);
    RefreshData(qryDetailBS, 2);
    QStringList names, formats;
    // Every decimal column of the returned lines is shown with thousands grouping and two
    // decimals.
    for (int i = 0; i < qryDetailBS->fieldCount(); ++i)
        if (qryDetailBS->field(i)->type() == TKwFieldType::Decimal) {
            names << qryDetailBS->field(i)->fieldName();
            formats << ",0.00";
        }
    SetFieldFormats(qryDetailBS, names, formats);
}

void TfrmDataPenukaran::showLineTotals(TKwDataset* lines, TKwGridFooter* footer, TKwDBGrid* grid)
{
    footer->resetPanels();
    if (!lines->isActive())
        return;
    // Customer exchanges have no price column, so only qty is summed. A field or column that is
    // absent is skipped.
    const QStringList summed = m_config.supplier ? QStringList{"qty", "harga"} : QStringList{"qty"};
    for (const QString& name : summed) {
        const int field = lines->fieldIndex(name);
        const int column = grid->columnOfField(name);
        if (field < 0 || column < 0)
            continue;
        Decimal sum;
        // Sums every record by index without moving the current line. For example, quantities 2
        // and 3 show 5 with two decimals.
        for (int r = 0; r < lines->recordCount(); ++r)
            sum += Decimal::fromVariant(lines->valueAt(r, field));
        footer->setPanel(column, FormatDecimal(sum, 2), Qt::AlignRight | Qt::AlignVCenter);
    }
    const int unit = grid->columnOfField("satuan");
    if (unit >= 0)
        footer->setPanel(unit, "Total", Qt::AlignLeft | Qt::AlignVCenter);
}

void TfrmDataPenukaran::AdjustListQuery(TRegisterQuery& query) const
{
    // Without category conditions the list query stays unjoined.
    const QStringList conditions = pnlSortir->Conditions();
    if (conditions.isEmpty())
        return;
    // Joining the replacement lines repeats an exchange once per line. Grouping by its key brings
    // it back to one row, kept when any of its lines meets the conditions.
    query.join("LEFT JOIN " + m_config.def.kind + "_standart pps ON pps." + KeyOf(m_config) + "=pp." +
               KeyOf(m_config));
    query.join("LEFT JOIN barang b ON b.kodebarang=pps.kodebarang");
    query.join("LEFT JOIN merk m ON m.idmerk=b.idmerk");
    query.join("LEFT JOIN tipe t ON t.idtipe=b.idtipe");
    for (const QString& c : conditions)
        query.where(c);
    query.groupBy = "pp." + KeyOf(m_config);
}

QString TfrmDataPenukaran::ReportSQL() const
{
    // One row per line number of an exchange: its returned line beside its replacement line of
    // the same number, so that neither list is repeated for the other's lines.
    const QString& k = KeyOf(m_config);
    const QString& kind = m_config.def.kind;
    const QMap<QString, QString> columns{
        {"pps.kodebarang", "ppb.kodebarang"}, {"m.idmerk", "b.idmerk"}, {"t.idtipe", "b.idtipe"}};
    return "SELECT pp.*, gb.asalgudang gudangbs, gs.asalgudang gudangstandard, p.nama nama" +
           QString(m_config.supplier ? "Supplier" : "pelanggan") +
           ", n.nourut, ppb.kodebarang kodebarangkembali, b.nama namabarangkembali, sb.satuan satuankembali, "
           "ppb.qty qtykembali, ppb.harga hargakembali, m.merk, t.tipe, pps.kodebarang kodebarangstandard, "
           "pps.kodebarang kodebarangtukar, bt.nama namabarangtukar, st.satuan satuantukar, pps.qty "
           "qtytukar, "
           "pps.harga hargatukar FROM " +
           kind + " pp JOIN (SELECT " + k + ", nourut FROM " + kind + "_bs UNION SELECT " + k +
           ", nourut FROM " + kind + "_standart) n ON n." + k + "=pp." + k + " LEFT JOIN " + kind +
           "_bs ppb ON ppb." + k + "=n." + k + " AND ppb.nourut=n.nourut LEFT JOIN " + kind +
           "_standart pps ON pps." + k + "=n." + k +
           " AND pps.nourut=n.nourut LEFT JOIN barang b ON b.kodebarang=ppb.kodebarang LEFT JOIN merk m ON "
           "m.idmerk=b.idmerk LEFT JOIN tipe t ON t.idtipe=b.idtipe LEFT JOIN satuan sb ON "
           "sb.idsatuan=ppb.idsatuan LEFT JOIN barang bt ON bt.kodebarang=pps.kodebarang LEFT JOIN satuan st "
           "ON "
           "st.idsatuan=pps.idsatuan LEFT JOIN gudang gb ON gb.idgudang=pp.idgudangbs LEFT JOIN gudang gs ON "
           "gs.idgudang=pp.idgudangstandart LEFT JOIN " +
           m_config.partyTable + " p ON p." + m_config.partyColumn + "=pp." + m_config.partyColumn +
           " WHERE " + PeriodCondition("pp.tglpengembalian", Period()) +
           OutgoingCategories::Translated(pnlSortir->Conditions(), columns) +
           " ORDER BY pp.idgudangstandart, pp." + m_config.partyColumn + ", pp." + k + ", n.nourut";
}

void TfrmDataPenukaran::UpdateActions()
{
    // The base actions are updated first; the replacement action below depends on the current list
    // row.
    TfrmDataDtlOpt::UpdateActions();
    if (!isVisible())
        return;
    // Recording the replacement counts as a change of the exchange, so it needs the change right,
    // a current row, and a "penukaran" value of zero.
    const bool filled = !CurrentKey().isNull();
    // The replacement is a change of the exchange: the change right, once, while not recorded.
    _Penukaran->setEnabled(FCanEdit && filled && (*qryDaftar)["penukaran"].asInteger() == 0);
}

void TfrmDataPenukaran::OnGetTotal()
{
    // The footer shows the row count under the key column and "DATA" under the source column.
    if (qryDaftar->isActive())
        ShowFooter({KeyOf(m_config), m_config.sourceColumn},
                   {QString::number(qryDaftar->recordCount()), "DATA"},
                   {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter});
}

void TfrmDataPenukaran::penukaran()
{
    // The same conditions as UpdateActions are checked again here. The action opens the current
    // exchange in Replacement mode.
    if (CurrentKey().isNull())
        return;
    if (!FCanEdit)
        ShowError(MsgTidakBerhak, true);
    if ((*qryDaftar)["penukaran"].asInteger() != 0)
        ShowError(TExchangeDocument::MsgAlreadyReplaced, true);
    ShowPenukaran(m_config, CurrentKey().toString(), TExchangeDocument::Mode::Replacement, _Filter,
                  m_createWindow);
}
