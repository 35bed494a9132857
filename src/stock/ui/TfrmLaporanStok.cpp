/*
 * Builds the stock report window: each stock report gets its caption, template and a way to
 * produce its data, and two of them get a roll-out panel of filters. Each filter row pairs a check
 * box with a lookup field. Its pick function, built by chooser or written out for items, runs the
 * master search and hands back a key and a name. When a report is prepared, checkFilters insists
 * that every ticked filter has a key, and Filter() then passes only the keys of ticked rows to
 * Reading or SQL.
 */
#include "stock/ui/TfrmLaporanStok.h"

#include "framework/TDataBarang.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TKwRollOut.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataKategoriBarang.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataSupplier.h"
#include "master/ui/TfrmDataTipe.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The master choosers, each handing back key and name.
template <class TData, class TCari, class TRead>
std::function<bool(const QString&, QVariant&, QString&)> chooser(TCari cari, TRead read)
{
    // Fails when the search returns false or leaves the record's key null. For example, a
    // warehouse search that ends without a selection leaves idgudang null, so the lookup keeps its
    // old value.
    return [cari, read](const QString& text, QVariant& key, QString& name) {
        TData data;
        if (!cari(text, data))
            return false;
        read(data, key, name);
        return !key.isNull();
    };
}

} // namespace

TfrmLaporanStok::TfrmLaporanStok(QWidget* parent) : TfrmLap(parent)
{
    setObjectName("frmLaporanStok");
    setWindowTitle("Laporan Stok Barang");
    SetMenuRights(MenuId);

    // TData is named explicitly because the compiler cannot deduce it from the two lambdas,
    // whereas TCari and TRead are deduced.
    fGudang.pick = chooser<TDataGudang>([](const QString& t, TDataGudang& d) { return CariGudang(t, d); },
                                        [](const TDataGudang& d, QVariant& k, QString& n) {
                                            k = d.idgudang;
                                            n = d.asalgudang;
                                        });
    fMerk.pick = chooser<TDataMerk>([](const QString& t, TDataMerk& d) { return CariMerk(t, d); },
                                    [](const TDataMerk& d, QVariant& k, QString& n) {
                                        k = d.idmerk;
                                        n = d.merk;
                                    });
    fTipe.pick = chooser<TDataTipe>([](const QString& t, TDataTipe& d) { return CariTipe(t, d); },
                                    [](const TDataTipe& d, QVariant& k, QString& n) {
                                        k = d.idtipe;
                                        n = d.tipe;
                                    });
    // The category search takes one more argument, which is passed empty here.
    fKategori.pick = chooser<TDataKategoriBarang>(
        [](const QString& t, TDataKategoriBarang& d) { return CariKategori(t, QString(), d); },
        [](const TDataKategoriBarang& d, QVariant& k, QString& n) {
            k = d.idkategori;
            n = d.kategori;
        });
    fSupplier.pick =
        chooser<TDataSupplier>([](const QString& t, TDataSupplier& d) { return CariSupplier(t, d); },
                               [](const TDataSupplier& d, QVariant& k, QString& n) {
                                   k = d.idsupplier;
                                   n = d.nama;
                               });
    // Items are not built with chooser because CariBarang reports no boolean. An empty kodebarang
    // is what marks a search that found nothing.
    fBarang.pick = [](const QString& text, QVariant& key, QString& name) {
        TDataBarang item;
        CariBarang(text, QStringLiteral(" group by kodebarang"), item);
        if (item.kodebarang.isEmpty())
            return false;
        key = item.kodebarang;
        name = item.nama;
        return true;
    };

    // The first panel holds the five filters of the stock-per-date report. The second panel holds
    // only the supplier filter.
    pnlSortir = new TKwRollOut("Sortir >>", this);
    pnlSortir->setObjectName("pnlSortir");
    addFilter(pnlSortir, fGudang, "Gudang", "Per Gudang");
    addFilter(pnlSortir, fMerk, "Merk", "Per Merk");
    addFilter(pnlSortir, fTipe, "Tipe", "Per Tipe");
    addFilter(pnlSortir, fBarang, "Barang", "Per Barang");
    addFilter(pnlSortir, fKategori, "Kategori", "Per Kategori");
    pnlSortirSupplier = new TKwRollOut("Sortir >>", this);
    pnlSortirSupplier->setObjectName("pnlSortirSupplier");
    addFilter(pnlSortirSupplier, fSupplier, "Supplier", "Per Supplier");

    using namespace StockReport;
    // Registers every report from 0 to Count-1. Only srStokPertanggal and srPOvsDiterima get a
    // filter panel; the other reports get nullptr.
    for (int number = 0; number < Count; ++number) {
        TLapReport r;
        r.caption = Caption(number);
        r.fileName = TemplateName(number);
        r.alias = Alias();
        r.usesStartDate = UsesStartDate(number);
        r.options = number == srStokPertanggal ? pnlSortir
                    : number == srPOvsDiterima ? pnlSortirSupplier
                                               : nullptr;
        // The stock per date is produced through Reading, which gets the period and the filters.
        // Every other report is produced from an SQL text.
        if (number == srStokPertanggal)
            r.read = [this, number](const TRegisterPeriod& period) {
                // Runs before the data is read, so that a ticked filter with no value stops the
                // report.
                checkFilters({&fGudang, &fMerk, &fTipe, &fBarang, &fKategori});
                return Reading(number, period, Filter());
            };
        else
            r.sql = [this, number](const TRegisterPeriod& period) {
                // Only the orders-against-receipts report checks the supplier filter. The
                // remaining SQL reports take Filter() as it stands.
                if (number == srPOvsDiterima)
                    checkFilters({&fSupplier});
                return SQL(number, period, Filter());
            };
        AddLaporan(r);
    }
}

void TfrmLaporanStok::MenuWindowCreated()
{
    // The stock-per-date report is selected when the window opens.
    PilihLaporan(StockReport::srStokPertanggal);
}

// Builds one filter row inside the panel's content and fills in the TFilter widgets. The
// objectName values follow the pattern "chk"/"lkp"/"edt"/"btn" plus the name, for example
// "chkGudang".
void TfrmLaporanStok::addFilter(TKwRollOut* panel, TFilter& filter, const QString& name,
                                const QString& caption)
{
    filter.caption = name;
    auto* row = new QWidget(panel->Content());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    filter.chk = new QCheckBox(caption, row);
    filter.chk->setObjectName("chk" + name);
    filter.chk->setMinimumWidth(92);
    filter.lkp = new TKwLookupEdit(row);
    filter.lkp->setObjectName("lkp" + name);
    filter.edt = filter.lkp->edit();
    filter.edt->setObjectName("edt" + name);
    filter.btn = filter.lkp->button();
    filter.btn->setObjectName("btn" + name);
    // The picker button stays disabled until the box is ticked.
    filter.btn->setEnabled(false);
    layout->addWidget(filter.chk);
    layout->addWidget(filter.lkp, 1);
    panel->ContentLayout()->addWidget(row);

    // The pointer refers to a member of this window, so it stays valid for as long as the
    // connections that capture it.
    TFilter* f = &filter;
    connect(filter.chk, &QCheckBox::toggled, this, [f](bool on) {
        f->btn->setEnabled(on);
        // Unticking a filter clears its lookup, so ticking it again starts without the old key.
        if (!on)
            f->lkp->clear();
    });
    filter.lkp->OnSearch = [this, f] { pickFilter(*f); };
}

void TfrmLaporanStok::pickFilter(TFilter& filter)
{
    QVariant key;
    QString name;
    // When the picker fails or no pick function is set, the lookup keeps its old key and name.
    if (filter.pick && filter.pick(filter.edt->text(), key, name))
        filter.lkp->setKey(key, name);
    // Focus goes back to the button whether or not a value was chosen.
    filter.btn->setFocus();
}

void TfrmLaporanStok::checkFilters(const QVector<TFilter*>& filters)
{
    for (TFilter* f : filters) {
        if (f->chk->isChecked())
            CheckRequired(f->btn, f->caption, f->lkp->key().isNull());
    }
}

TStockReportFilter TfrmLaporanStok::Filter() const
{
    // A filter that is not ticked yields a null QVariant whatever its lookup holds. For example,
    // with Gudang ticked on key 3 and Merk unticked, idgudang is 3 and idmerk is null.
    auto value = [](const TFilter& f) { return f.chk->isChecked() ? f.lkp->key() : QVariant(); };
    TStockReportFilter filter;
    filter.idgudang = value(fGudang);
    filter.idmerk = value(fMerk);
    filter.idtipe = value(fTipe);
    filter.kodebarang = value(fBarang);
    filter.idkategori = value(fKategori);
    filter.idsupplier = value(fSupplier);
    return filter;
}
