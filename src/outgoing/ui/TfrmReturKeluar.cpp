/*
 * The return-of-goods-out window, built on the shared return window. The base is given a return
 * document, the "qtyjual" column captioned "Qty Keluar" and the print kind, and it calls back into
 * this class's overrides: pickSource chooses the goods out, showHeader fills the fields from the
 * document, gather copies them back, and fieldOf maps a required caption to its field. The
 * warehouse lookup writes into the document as soon as a warehouse is chosen.
 */
#include "outgoing/ui/TfrmReturKeluar.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwLookupEdit.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataGudang.h"
#include "outgoing/ReturKeluarDocument.h"
#include "outgoing/TDataKeluar.h"
#include "outgoing/ui/TfrmDataKeluar.h"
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
// The menu entry whose rights MayOpenDocument checks for this window.
const int MenuReturKeluar = 21;
} // namespace

TfrmReturKeluar::TfrmReturKeluar(QWidget* parent)
    : TfrmRetur(std::make_unique<TReturKeluarDocument>(), "qtyjual", "Qty Keluar", dkReturKeluar, parent)
{
    setObjectName("frmReturKeluar");
    setWindowTitle("Retur Barang Keluar");
    ShowTitleOfAction(TMdiFrame::MainAction("_ReturBarangKeluar"));

    // The header is laid out here, and buildLines then adds the base's line grid below it in the
    // same layout.
    auto* layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* grpData = new QGroupBox("Data Retur Pengeluaran", header);
    auto* dataForm = new QFormLayout(grpData);
    edtSource = Lookup(grpData, "edtNoNota");
    dtpSourceDate = DateField(grpData, "dtpTanggalKeluar", "dd MMMM yyyy");
    // The goods-out date comes from the chosen goods out, so it can be neither edited nor focused.
    dtpSourceDate->setReadOnly(true);
    dtpSourceDate->setFocusPolicy(Qt::NoFocus);
    dtpTanggal = DateField(grpData, "dtpTanggal", "dd MMMM yyyy");
    dataForm->addRow("No. Nota", edtSource);
    dataForm->addRow("Tgl Barang Keluar", dtpSourceDate);
    dataForm->addRow("Tanggal Retur", dtpTanggal);
    row->addWidget(grpData, 1);

    auto* grpOther = new QGroupBox(header);
    auto* otherForm = new QFormLayout(grpOther);
    edtKaryawan = Lookup(grpOther, "edtKaryawan");
    edtGudangRetur = Lookup(grpOther, "edtGudangRetur");
    edtPemohon = ReadOnly(grpOther, "edtPemohon");
    edtDeptPemohon = ReadOnly(grpOther, "edtDeptPemohon");
    otherForm->addRow("Karyawan", edtKaryawan);
    otherForm->addRow("Gudang Retur", edtGudangRetur);
    otherForm->addRow("Pemohon", edtPemohon);
    otherForm->addRow("Dept.", edtDeptPemohon);
    row->addWidget(grpOther, 1);
    layout->addWidget(header);
    buildLines(layout);
    edtGudangRetur->OnSearch = [this] { RunAction(this, [this] { chooseWarehouse(); }); };
}

QString TfrmReturKeluar::pickSource()
{
    TDataKeluar goodsOut;
    // Goods come back only of a posted goods out (the save checks it again).
    if (!PickKeluar(edtSource->text(), goodsOut, {"j.posting = 1"}))
        return QString();
    // An empty number tells the base that nothing was picked.
    return goodsOut.nonota;
}

void TfrmReturKeluar::chooseWarehouse()
{
    TDataGudang d;
    // A cancelled search, or a record with no id, leaves both the field and the document
    // unchanged.
    if (!CariGudang(edtGudangRetur->text(), d) || d.idgudang.isNull())
        return;
    edtGudangRetur->setKey(d.idgudang, d.asalgudang);
    // The value is written now as well as in gather, so the document already holds it before the
    // save.
    ReturnDocument().SetValue("idgudangretur", d.idgudang);
    focusAfter(edtGudangRetur);
}

void TfrmReturKeluar::showHeader()
{
    // The cast holds because the constructor gave the base a TReturKeluarDocument.
    auto& doc = static_cast<TReturKeluarDocument&>(ReturnDocument());
    const QVariantMap shown = doc.Shown();
    const QString number = doc.SourceNumber();
    // An empty source number clears the key to null rather than storing an empty text.
    edtSource->setKey(number.isEmpty() ? QVariant() : QVariant(number), number);
    // The date is set only when it is valid, so a return without a source keeps the date already
    // shown.
    if (shown.value("tanggaljual").toDate().isValid())
        dtpSourceDate->setDate(shown.value("tanggaljual").toDate());
    edtPemohon->setText(shown.value("pemohon").toString());
    edtDeptPemohon->setText(shown.value("deptpemohon").toString());
    const QVariant gudang = doc.Value("idgudangretur");
    // The warehouse and the employee are shown only when their value is neither null nor empty
    // text.
    if (!gudang.isNull() && gudang.toString() != "")
        edtGudangRetur->setKey(gudang, shown.value("asalgudang").toString());
    if (!doc.Value("idkaryawan").isNull() && doc.Value("idkaryawan").toString() != "")
        edtKaryawan->setKey(doc.Value("idkaryawan"), shown.value("namakaryawan").toString());
}

void TfrmReturKeluar::gather()
{
    TfrmRetur::gather();
    // After the base has gathered its fields, the warehouse key is written; it is null when the
    // field was cleared.
    ReturnDocument().SetValue("idgudangretur", edtGudangRetur->key());
}

QWidget* TfrmReturKeluar::fieldOf(const QString& caption) const
{
    // Any caption other than these two maps to the goods-out number field.
    if (caption == "Karyawan")
        return edtKaryawan->edit();
    if (caption == "Gudang Retur")
        return edtGudangRetur->edit();
    return edtSource->edit();
}

// nonota is used only for a new return. A stored return takes its goods out from the document.
bool ShowReturKeluar(const QString& number, const QString& nonota, QAction* refresh, bool viewOnly)
{
    if (!MayOpenDocument(MenuReturKeluar, number, viewOnly))
        return false;
    TfrmReturKeluar window;
    return window.ExecDocument(refresh, [&] {
        if (number.isEmpty())
            window.NewReturn(nonota);
        else
            window.LoadReturn(number);
        if (viewOnly)
            window.SetReadOnly();
        return window.FirstField();
    });
}
