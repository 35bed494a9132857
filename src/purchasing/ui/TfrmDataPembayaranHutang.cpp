/*
 * Builds the debt payment register. The list shows each payment with its settled total, the lines
 * show the settled entries, and the report gets a second dataset holding the current payment's
 * means of payment. Opening, editing and viewing a payment all go through ShowPembayaranHutang.
 */
#include "purchasing/ui/TfrmDataPembayaranHutang.h"

#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "printing/KwReportTable.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "purchasing/PembayaranDocument.h"
#include "purchasing/ui/TfrmPembayaranHutangDetail.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>

namespace {
const int MenuPembayaran = 23;
}

TRegisterDef TfrmDataPembayaranHutang::Register()
{
    TRegisterDef def;
    def.caption = "Data Pembayaran Hutang";
    def.menuId = MenuPembayaran;
    def.menuAction = "_PembayaranHutang";
    // The LEFT JOIN with SUM, grouped by idpembayaran, keeps one row per payment, and a payment
    // with no settlement rows totals 0. Example: settlement rows of 100 and 250 give 350.
    def.query.select = "pemb.*, s.`nama`, COALESCE(SUM(pp.`saldo`),0) AS total";
    def.query.from = "pembayaran pemb LEFT JOIN supplier s ON s.idsupplier=pemb.idsupplier "
                     "LEFT JOIN pembayaran_penyelesaian pp ON pp.idpembayaran=pemb.idpembayaran";
    def.query.groupBy = "pemb.`idpembayaran`";
    def.query.orderBy = "pemb.tanggal desc, pemb.idpembayaran desc";
    def.dateColumn = "pemb.tanggal";
    def.columns = {
        {"idpembayaran", "No.Pembayaran", 120},    {"tanggal", "Tanggal", 90}, {"nama", "Nama Supplier", 200},
        {"noreferensi", "No Referensi", 120},      {"memo", "Memo", 200},      {"total", "Total Bayar", 120},
        TKwColumn::Check("posting", "Posting", 60)};
    def.keyField = "idpembayaran";
    // The settled orders, one row per receipt of the order.
    def.lines.select = "pembpeny.*, b.`tanggal`, b.`nonota`";
    // An order with two receipts shows twice, with the same saldo on each row.
    def.lines.from = "pembayaran_penyelesaian pembpeny LEFT JOIN terima b ON b.noorder=pembpeny.nofaktur";
    def.lines.orderBy = "pembpeny.nourut, b.tanggal, b.nofaktur";
    def.linesLink = "pembpeny.idpembayaran";
    def.lineColumns = {TKwColumn::Hidden("nourut"),       TKwColumn::Hidden("tipetransaksi"),
                       {"nofaktur", "No.Pembelian", 130}, {"nonota", "No.Referensi", 130},
                       {"tanggal", "Tanggal", 100},       {"saldo", "Saldo", 130}};
    def.reportFile = "DataPembayaranHutang.fr3";
    def.reportAlias = "LaporanPembayaranHutang";
    def.notaKind = dkPembayaranHutang;
    def.document = &TPembayaranDocument::Def();
    def.insertCaption = "PEMBAYARAN";
    def.onNew = [](TfrmDataDtlOpt* w) { ShowPembayaranHutang(QString(), w->_Filter, w); };
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowPembayaranHutang(w->CurrentKey().toString(), w->_Filter, w); };
    def.onLihat = [](TfrmDataDtlOpt* w) {
        ShowPembayaranHutang(w->CurrentKey().toString(), nullptr, w, true);
    };
    return def;
}

TfrmDataPembayaranHutang::TfrmDataPembayaranHutang(QWidget* parent) : TfrmDataDtlOpt(Register(), parent) {}

QString TfrmDataPembayaranHutang::ReportSQL() const
{
    // Uses a correlated subquery instead of GROUP BY, so pemb.* stays one row per payment and the
    // total matches the list's sum.
    return "SELECT pemb.*, s.nama, COALESCE((SELECT SUM(pp.saldo) FROM pembayaran_penyelesaian pp WHERE "
           "pp.idpembayaran=pemb.idpembayaran),0) total FROM pembayaran pemb LEFT JOIN supplier s ON "
           "s.idsupplier=pemb.idsupplier WHERE " +
           PeriodCondition("pemb.tanggal", Period()) + " ORDER BY pemb.tanggal, pemb.idpembayaran";
}

// Runs only if the base class created a report. It adds the current payment's pembayaran_terbayar
// rows as "DetailTerbayar", ordered by nourut. With no current key the condition compares against
// NULL, which matches no row, so the dataset is empty.
void TfrmDataPembayaranHutang::PrepareReport()
{
    TfrmDataDtlOpt::PrepareReport();
    if (!FReport)
        return;
    const QVariant key = CurrentKey();
    QSqlQuery means = RunQuery(
        "SELECT pemb.*, pt.nourut, pt.saldo, pt.metodebayar, pt.nomordokumen, pt.tgldokumen, pt.idbank, "
        "b.namabank FROM pembayaran_terbayar pt LEFT JOIN pembayaran pemb ON "
        "pemb.idpembayaran=pt.idpembayaran "
        "LEFT JOIN bank b ON b.idbank=pt.idbank WHERE pt.idpembayaran=" +
        (key.isNull() ? QStringLiteral("NULL") : QuotedSQL(key.toString())) + " ORDER BY pt.nourut");
    FReport->AddDataset(TKwReportTable::fromQuery(means), "DetailTerbayar");
}

TfrmDataPembayaranHutang* ShowDataPembayaranHutang(QAction* action)
{
    return ShowRegister<TfrmDataPembayaranHutang>(MenuPembayaran, action);
}
