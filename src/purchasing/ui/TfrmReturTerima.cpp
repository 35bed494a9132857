/*
 * Builds the purchase-return window on top of the shared return window. The constructor lays out
 * the receipt and supplier boxes over the line grid, and three overrides give the shared code what
 * belongs to receipts. pickSource lets the user choose a posted receipt, showHeader copies the
 * return document's values into the fields, and fieldOf names the field to focus for a missing
 * caption. ShowReturTerima checks the rights for menu entry 22, then fills a modal window with a
 * new or stored return before it runs.
 */
#include "purchasing/ui/TfrmReturTerima.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwLookupEdit.h"
#include "purchasing/ReturTerimaDocument.h"
#include "purchasing/TDataTerima.h"
#include "purchasing/ui/TfrmDataTerima.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const int MenuReturTerima = 22;
} // namespace

// The document's source quantity column is "qtybeli", shown to the user under the caption "Qty
// Terima".
TfrmReturTerima::TfrmReturTerima(QWidget* parent)
    : TfrmRetur(std::make_unique<TReturTerimaDocument>(), "qtybeli", "Qty Terima", dkReturTerima, parent)
{
    setObjectName("frmReturTerima");
    setWindowTitle("Retur Penerimaan");
    ShowTitleOfAction(TMdiFrame::MainAction("_ReturPenerimaanBarang"));

    auto* layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* grpData = new QGroupBox("Data Retur Penerimaan", header);
    auto* dataForm = new QFormLayout(grpData);
    edtSource = Lookup(grpData, "edtNoPenerimaan");
    dtpSourceDate = DateField(grpData, "dtpTanggalTerima", "dd/MM/yyyy");
    // The receipt's date comes from the receipt and is only shown, so the field neither edits nor
    // takes focus.
    dtpSourceDate->setReadOnly(true);
    dtpSourceDate->setFocusPolicy(Qt::NoFocus);
    dtpTanggal = DateField(grpData, "dtpTanggal", "dd/MM/yyyy");
    dataForm->addRow("No. Penerimaan", edtSource);
    dataForm->addRow("Tanggal Terima", dtpSourceDate);
    dataForm->addRow("Tanggal Retur", dtpTanggal);
    row->addWidget(grpData, 1);

    auto* grpSupplier = new QGroupBox(header);
    auto* supplierForm = new QFormLayout(grpSupplier);
    edtSupplier = ReadOnly(grpSupplier, "edtSupplier");
    edtAlamat = ReadOnly(grpSupplier, "edtAlamat");
    edtKaryawan = Lookup(grpSupplier, "edtKaryawan");
    edtGudang = ReadOnly(grpSupplier, "edtGudang");
    supplierForm->addRow("Supplier", edtSupplier);
    supplierForm->addRow("Alamat", edtAlamat);
    supplierForm->addRow("Karyawan", edtKaryawan);
    supplierForm->addRow("Gudang", edtGudang);
    row->addWidget(grpSupplier, 1);
    layout->addWidget(header);
    buildLines(layout);
}

// Returns the chosen receipt's number, or an empty string when the picker finds nothing or is left
// without a choice.
QString TfrmReturTerima::pickSource()
{
    TDataTerima receipt;
    // Goods go back only from a posted receipt (the save checks it again).
    if (!CariTerima(edtSource->text(), receipt, {"bl.posting = 1"}))
        return QString();
    return receipt.nofaktur;
}

void TfrmReturTerima::showHeader()
{
    auto& doc = static_cast<TReturTerimaDocument&>(ReturnDocument());
    const QVariantMap shown = doc.Shown();
    const QString number = doc.SourceNumber();
    // An empty number is passed as a null key rather than an empty one, so the field holds no
    // receipt.
    edtSource->setKey(number.isEmpty() ? QVariant() : QVariant(number), number);
    // An invalid date, as on a return with no receipt yet, leaves the field's date as it was.
    if (shown.value("tanggalbeli").toDate().isValid())
        dtpSourceDate->setDate(shown.value("tanggalbeli").toDate());
    edtSupplier->setText(shown.value("namasupplier").toString());
    edtAlamat->setText(shown.value("alamat").toString());
    edtGudang->setText(shown.value("asalgudang").toString());
    // The employee is set only when the document holds a non-null, non-empty id; otherwise the
    // field keeps what it had.
    if (!doc.Value("idkaryawan").isNull() && doc.Value("idkaryawan").toString() != "")
        edtKaryawan->setKey(doc.Value("idkaryawan"), shown.value("namakaryawan").toString());
}

// Maps a caption from a missing-field check to the widget to focus. Every caption other than
// "Karyawan" lands on the receipt field.
QWidget* TfrmReturTerima::fieldOf(const QString& caption) const
{
    if (caption == "Karyawan")
        return edtKaryawan->edit();
    if (caption == "Gudang")
        return edtSource->edit(); // the warehouse is the receipt's
    return edtSource->edit();
}

bool ShowReturTerima(const QString& number, const QString& nofaktur, QAction* refresh, bool viewOnly)
{
    if (!MayOpenDocument(MenuReturTerima, number, viewOnly))
        return false;
    TfrmReturTerima window;
    return window.ExecDocument(refresh, [&] {
        // No number means a new return, started from the receipt nofaktur, which may be empty.
        if (number.isEmpty())
            window.NewReturn(nofaktur);
        else
            window.LoadReturn(number);
        if (viewOnly)
            window.SetReadOnly();
        return window.FirstField();
    });
}
