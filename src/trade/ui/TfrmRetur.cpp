/*
 * Base entry window for a return. The derived window builds the header and supplies the source
 * picker, header display, gather and field lookup. This code owns the TReturnDocument, builds the
 * line grid with its footer and memo, and routes the clerk's actions into the document. A return
 * starts with NewReturn or LoadReturn, both of which fill the header through showHeader. Choosing
 * the returned document goes through applySource, picking an item fills a line, and a typed
 * quantity is checked after the grid has stored it. Saving gathers the header, checks required
 * values and calls the document's Save, after which the nota may be printed.
 */
#include "trade/ui/TfrmRetur.h"

#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/TDataBarang.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "trade/ReturnDocument.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"
#include "util/ui/KwInputs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// m_owned is declared before m_doc, so the reference binds to the document already moved in, and
// the window keeps that document alive for its whole life.
TfrmRetur::TfrmRetur(std::unique_ptr<TReturnDocument> doc, const QString& limitField,
                     const QString& limitCaption, int notaKind, QWidget* parent)
    : TfrmTransaksi(parent), m_owned(std::move(doc)), m_doc(*m_owned), m_limitField(limitField),
      m_limitCaption(limitCaption), m_notaKind(notaKind)
{
    FBatalCloses = true;
    resize(900, 560);
    // The document starts empty here so the grid built later has lines to show; NewReturn starts
    // it again with today's date and the employee.
    m_doc.New();

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    // Index 0 puts "Cetak Nota" left of the buttons; the cast needs pnlButton's layout to be a
    // QHBoxLayout.
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    // Runs after a save has gone through: the clerk is told first, and a printing failure only
    // warns, because the return is already stored under m_doc.Number().
    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        if (!chkCetakNota->isChecked())
            return;
        try {
            PrintNota(m_notaKind, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    });
}

TfrmRetur::~TfrmRetur() = default;

QDateEdit* TfrmRetur::DateField(QWidget* parent, const QString& name, const QString& format)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(format);
    d->setCalendarPopup(true);
    SetDateField(d);
    return d;
}

TKwLookupEdit* TfrmRetur::Lookup(QWidget* parent, const QString& name)
{
    auto* l = new TKwLookupEdit(parent);
    l->setObjectName(name);
    return l;
}

// Display-only field: read-only and skipped by Tab, so focus moving on never lands on it.
QLineEdit* TfrmRetur::ReadOnly(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void TfrmRetur::buildLines(QVBoxLayout* layout)
{
    TKwColumn nama("namabarang", "Nama Barang", 240), limit(m_limitField, m_limitCaption, 90),
        satuan("satuan", "Satuan", 80);
    // Name, limit and unit come from the item and the returned document, so only code, quantity
    // and memo can be typed.
    nama.readOnly = limit.readOnly = satuan.readOnly = true;
    dbgLines = new TDocumentLineGrid(
        m_doc.Lines(),
        {{"kodebarang", "Kode", 110}, nama, {"qty", "Qty Retur", 90}, limit, satuan, {"memo", "Memo", 200}},
        pnlTrans);
    dbgLines->pickItem = [this](const QString& keyword) { pickLine(keyword); };
    // A new row starts with quantity 0, so the footer sum and the quantity check see a number
    // rather than null.
    dbgLines->onNewLine = [](TKwDataset& d) { d["qty"].setValue("0"); };
    layout->addWidget(dbgLines, 1);
    pnlFooter = new TKwGridFooter(pnlTrans);
    pnlFooter->setObjectName("pnlFooter");
    pnlFooter->setGrid(dbgLines);
    layout->addWidget(pnlFooter);
    connect(dbgLines, &TDocumentLineGrid::linesChanged, this, [this] { refreshFooter(); });
    // A typed quantity is checked once the grid has stored it.
    connect(m_doc.Lines(), &TKwDataset::fieldChanged, this, [this](int field) {
        TKwDataset& lines = *m_doc.Lines();
        // The index is range-checked before field() is used, and only "qty" (matched without case)
        // triggers a check. The zero timer queues the check for the event loop, after the edit has
        // finished.
        if (field >= 0 && field < lines.fieldCount() &&
            lines.field(field)->fieldName().compare("qty", Qt::CaseInsensitive) == 0)
            QTimer::singleShot(0, this, [this] { checkQuantity(); });
    });

    auto* memoRow = new QFormLayout;
    edtMemo = new QLineEdit(pnlTrans);
    edtMemo->setObjectName("edtMemo");
    SetTextLimit(edtMemo, 255);
    memoRow->addRow("Memo", edtMemo);
    layout->addLayout(memoRow);

    edtSource->OnSearch = [this] { RunAction(this, [this] { chooseSource(); }); };
    edtKaryawan->OnSearch = [this] { RunAction(this, [this] { chooseEmployee(); }); };
}

QWidget* TfrmRetur::FirstField() const
{
    // Only a new return with no document chosen yet starts at the document field; a loaded return,
    // or one started from its document's register, starts at the date.
    if (m_doc.IsNew() && m_doc.SourceNumber().isEmpty())
        return edtSource->edit();
    return dtpTanggal;
}

void TfrmRetur::focusAfter(TKwLookupEdit* field)
{
    // Chosen: the clerk goes on with the next field.
    field->button()->setFocus();
    // The lookup's button gets focus first so that focusNextPrevChild moves past the whole lookup
    // instead of onto its button.
    focusNextPrevChild(true);
}

void TfrmRetur::chooseEmployee()
{
    TDataKaryawan d;
    // The field and the document change only when the picker returned a record with an id;
    // cancelling keeps the previous employee.
    if (CariKaryawan(edtKaryawan->text(), d) && !d.idkaryawan.isNull()) {
        edtKaryawan->setKey(d.idkaryawan, d.nama);
        m_doc.SetValue("idkaryawan", d.idkaryawan);
        focusAfter(edtKaryawan);
    }
}

void TfrmRetur::chooseSource()
{
    if (!m_doc.IsNew())
        return; // a stored return keeps its document
    // An empty pick changes nothing. Focus moves on only when applySource took the document, so
    // after a refusal the clerk stays on the field.
    const QString number = pickSource();
    if (number.isEmpty())
        return;
    if (applySource(number, true))
        focusAfter(edtSource);
}

bool TfrmRetur::applySource(const QString& number, bool ask)
{
    TKwDataset& lines = *m_doc.Lines();
    // A line still in edit is posted first so that the count query sees it.
    lines.checkBrowseMode();
    const bool hasLines = KwDB->GetInt(m_doc.Def().lines.first().keptCountSQL()) > 0;
    // Lines of one document are never returned against another.
    if (ask && hasLines && number != m_doc.SourceNumber() &&
        !ShowConfirm("Tindakan ini akan menghapus detail. Yakin akan melanjutkan?"))
        return false; // the clerk stays on the field, nothing changed
    // Re-choosing the same number, or a call with ask false as from NewReturn, skips the question;
    // ChooseSource then takes the number and the header and sum are redrawn from the document.
    m_doc.ChooseSource(number);
    showHeader();
    refreshFooter();
    return true;
}

void TfrmRetur::pickLine(const QString& keyword)
{
    TKwDataset& lines = *m_doc.Lines();
    // With no returned document there is nothing to pick from: the blank row the grid inserted is
    // cancelled and the clerk is sent to the "No.Nota" field.
    if (m_doc.SourceNumber().isEmpty()) {
        if (lines.state() == TKwDataset::dsInsert)
            lines.cancel();
        CheckRequired(edtSource->edit(), "No.Nota", true);
        return;
    }
    TDataBarang item;
    // The picker lists only what ItemPickerSQL yields. An empty code means nothing was chosen, and
    // the inserted row is dropped so no empty line stays behind.
    CariBarang(keyword, m_doc.ItemPickerSQL(), item);
    if (item.kodebarang.isEmpty()) {
        if (lines.state() == TKwDataset::dsInsert)
            lines.cancel();
        return;
    }
    m_doc.FillLine(item.kodebarang);
    // On to the quantity of the line.
    dbgLines->setCurrentIndex(dbgLines->model()->index(lines.recNo(), dbgLines->columnOfField("qty")));
}

void TfrmRetur::checkQuantity()
{
    // m_checking blocks a nested check while this one runs; an inactive dataset has no line to
    // check.
    if (m_checking || !m_doc.Lines()->isActive())
        return;
    m_checking = true;
    RunAction(this, [this] {
        // CheckLine judges the current line. A negative quantity becomes 0 with a warning, and one
        // above LineLimit is cut to the limit with a notice: with a limit of 10, a typed 12 leaves
        // 10. Setting the quantity fires fieldChanged again, which only queues another check.
        switch (m_doc.CheckLine()) {
        case TReturnDocument::LineCheck::Ok:
            break;
        case TReturnDocument::LineCheck::Negative:
            m_doc.SetLineQty(Decimal());
            ShowWarning(TReturnDocument::MsgNegative);
            break;
        case TReturnDocument::LineCheck::OverLimit:
            m_doc.SetLineQty(m_doc.LineLimit());
            ShowInfo(TReturnDocument::MsgOverLimit);
            break;
        }
    });
    m_checking = false;
    // The sum is refreshed in every case so that it shows a clamped quantity.
    refreshFooter();
}

void TfrmRetur::refreshFooter()
{
    // Does nothing until buildLines has made the footer.
    if (!pnlFooter)
        return;
    TKwDataset& lines = *m_doc.Lines();
    pnlFooter->resetPanels();
    Decimal sum;
    const int qty = lines.fieldIndex("qty");
    // Sums every record's qty in Decimal, so there is no float drift; a missing "qty" field gives
    // 0. For example, 2 and 3.5 give 5.5, shown as "5,50" under "Qty Retur", with the label under
    // "Nama Barang".
    for (int r = 0; qty >= 0 && r < lines.recordCount(); ++r)
        sum += Decimal::fromVariant(lines.valueAt(r, qty));
    const int name = dbgLines->columnOfField("namabarang");
    const int column = dbgLines->columnOfField("qty");
    if (name >= 0)
        pnlFooter->setPanel(name, "Total Qty Retur =", Qt::AlignRight | Qt::AlignVCenter, false);
    if (column >= 0)
        pnlFooter->setPanel(column, FormatDecimal(sum, 2), Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmRetur::NewReturn(const QString& source)
{
    m_doc.New();
    // Dates come from the server's clock, not the workstation's.
    const QDate today = KwDB->ServerTime().date();
    dtpTanggal->setDate(today);
    dtpSourceDate->setDate(today);
    edtMemo->clear();
    TDataKaryawan self;
    // The user's own employee is preset only when the user has one and it can be read; the
    // document then takes whatever key the field holds.
    if (TUser.IdKaryawan > 0 && BacaKaryawan(TUser.IdKaryawan, self))
        edtKaryawan->setKey(self.idkaryawan, self.nama);
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    // A document given by the caller is applied without the confirmation.
    if (!source.isEmpty())
        applySource(source, false);
    showHeader();
    refreshFooter();
}

void TfrmRetur::LoadReturn(const QString& number)
{
    m_doc.Load(number);
    dtpTanggal->setDate(m_doc.Value("tanggal").toDate());
    edtMemo->setText(m_doc.Value("memo").toString());
    // A stored return keeps its returned document, so the lookup is hidden and disabled;
    // chooseSource also refuses for a stored return.
    edtSource->button()->setVisible(false);
    edtSource->setEnabled(false);
    showHeader();
    refreshFooter();
}

void TfrmRetur::SetReadOnly()
{
    SetViewOnly(true);
    btnSimpan->setVisible(false);
    btnBatal->setText("Tutup");
    for (QWidget* w : {static_cast<QWidget*>(edtSource), static_cast<QWidget*>(dtpTanggal),
                       static_cast<QWidget*>(edtKaryawan), static_cast<QWidget*>(edtMemo)})
        w->setEnabled(false);
    // Besides disabling the header inputs, the grid stops editing and loses its item picker, and
    // "Cetak Nota" is hidden because no save happens.
    dbgLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLines->pickItem = nullptr;
    chkCetakNota->setVisible(false);
}

void TfrmRetur::gather()
{
    // Copies the base header inputs into the document; a derived gather adds its own fields.
    m_doc.SetValue("tanggal", dtpTanggal->date());
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    m_doc.SetValue("memo", edtMemo->text());
}

void TfrmRetur::save()
{
    // Header values go into the document first, so that MissingField judges what is on screen;
    // fieldOf maps the missing caption back to its widget.
    gather();
    const QString missing = m_doc.MissingField();
    if (!missing.isEmpty())
        CheckRequired(fieldOf(missing), missing, true);
    // A line still being edited is posted before Save so it is stored with the rest.
    m_doc.Lines()->checkBrowseMode();
    m_doc.Save();
}

void TfrmRetur::btnSimpanClick()
{
    RunSave([this] { save(); });
}
