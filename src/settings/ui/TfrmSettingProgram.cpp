/*
 * Builds and runs the program-settings dialog: a tab with the company profile fields and a
 * clickable logo, and a tab with a grid over the document-number rows in which only the prefix
 * column can be edited. The constructor calls SeedCounters before the grid's dataset is opened.
 * Each show started by the program reloads the profile from TProgramSettings into the fields and
 * m_logo. The logo lives in m_logo and is drawn only through SetLogo and showLogo, and it becomes
 * JPEG bytes only when OK saves. A prefix edit is posted when focus leaves the grid, and again at
 * the start of OK.
 */
#include "settings/ui/TfrmSettingProgram.h"

#include "access/HakAkses.h"
#include "db/KwDataset.h"
#include "db/Numbering.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwDBGrid.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwCellDelegate.h"
#include "settings/ProgramSettings.h"
#include "util/KwExceptions.h"
#include "util/MessageService.h"
#include "util/ui/KwComponents.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The menu number that ShowSettingProgram passes to CekHakAkses together with haStatus.
const int MenuSettingProgram = 3;

// The hourglass and a disabled OK for the length of a save.
class TBusy
{
public:
    // The constructor sets the cursor and disables the button, and the destructor undoes both. If
    // Save throws out of the scope, the cursor and the button still come back.
    explicit TBusy(QWidget* button) : m_button(button)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_button->setEnabled(false);
    }
    ~TBusy()
    {
        m_button->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    QWidget* m_button;
};
} // namespace

TfrmSettingProgram::TfrmSettingProgram(QWidget* parent) : TfrmDialog(parent)
{
    setWindowTitle("Setting Program");
    setObjectName("frmSettingProgram");
    // Uses the title of the main window's "_Setting" action when that action exists, and otherwise
    // the window title.
    if (QAction* action = TMdiFrame::MainAction("_Setting"))
        ShowTitleOfAction(action);
    else
        ShowTitle(windowTitle());
    resize(560, 420);

    pgcSetting = new QTabWidget(pnlData);
    auto* layout = new QVBoxLayout(pnlData);
    layout->addWidget(pgcSetting);
    buildPerusahaan();
    buildNota();

    // Runs before the query gets its SQL and is opened, so anything it writes is already there on
    // the first read.
    SeedCounters();
    qryNota->setSQL(TProgramSettings::CountersSQL());
    // Only the prefix is written; rows are neither added nor removed here.
    qryNota->setModifySQL(TProgramSettings::PrefixModifySQL());
    qryNota->open();
    // The id stays in the dataset but is hidden. Name and number are shown read-only, which leaves
    // the prefix as the only column a user can change.
    TKwColumn tabel("tabel", "Nama Nota", 180);
    tabel.readOnly = true;
    TKwColumn noakhir("noakhir", "Nomor Nota", 100);
    noakhir.readOnly = true;
    dbgNota->setDataset(qryNota,
                        {TKwColumn::Hidden("idnomor"), tabel, noakhir, {"prefix", "Awalan Nota", 100}});
    dbgNota->gridModel()->setEditable(true);
    dbgNota->setItemDelegate(new TKwCellDelegate(dbgNota));
    // A prefix is typed straight into its cell (or after F2); leaving the grid writes it.
    dbgNota->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Lets eventFilter see the grid losing focus, so that a pending prefix edit is posted then.
    dbgNota->installEventFilter(this);
    // Switching tabs moves the focus to that tab's main control: the grid on "Nota", the name
    // field on every other tab.
    connect(pgcSetting, &QTabWidget::currentChanged, this, [this] {
        if (pgcSetting->currentWidget() == tsNota)
            dbgNota->setFocus(Qt::OtherFocusReason);
        else
            edtNama->setFocus(Qt::OtherFocusReason);
    });
}

TfrmSettingProgram::~TfrmSettingProgram() = default;

void TfrmSettingProgram::buildPerusahaan()
{
    tsPerusahaan = new QWidget;
    pgcSetting->addTab(tsPerusahaan, "&Perusahaan");
    auto* row = new QHBoxLayout(tsPerusahaan);
    auto* form = new QFormLayout;
    edtNama = new QLineEdit(tsPerusahaan);
    edtNama->setMaxLength(100);
    memAlamat = new QPlainTextEdit(tsPerusahaan);
    // With this set, Tab leaves the address box instead of typing a tab character, so keyboard
    // movement through the form keeps working.
    memAlamat->setTabChangesFocus(true);
    edtTelp = new QLineEdit(tsPerusahaan);
    edtFax = new QLineEdit(tsPerusahaan);
    form->addRow("Nama Perusahaan", edtNama);
    form->addRow("Alamat", memAlamat);
    form->addRow("Telp", edtTelp);
    form->addRow("Fax", edtFax);
    row->addLayout(form, 1);

    auto* logoBox = new QVBoxLayout;
    imgLogo = new QLabel(tsPerusahaan);
    imgLogo->setFixedSize(160, 160);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setCursor(Qt::PointingHandCursor);
    // The picture and its hint are both watched, so a mouse release on either one opens the
    // chooser.
    imgLogo->installEventFilter(this);
    lblLogo = new QLabel("Klik disini \r\nuntuk mengganti logo", tsPerusahaan);
    lblLogo->setAlignment(Qt::AlignCenter);
    lblLogo->setCursor(Qt::PointingHandCursor);
    lblLogo->installEventFilter(this);
    // The picture and its hint open the chooser on a click; the keyboard has its own button.
    btnGantiLogo = new QPushButton("Ganti &logo", tsPerusahaan);
    btnGantiLogo->setObjectName("btnGantiLogo");
    // With auto-default off, the button does not become the default button when it has focus, so
    // Enter keeps going to the dialog's default button.
    btnGantiLogo->setAutoDefault(false);
    // ChooseLogo can throw EKwError on a file it cannot read, so both ways into it (this button
    // and the click filter) go through RunAction.
    connect(btnGantiLogo, &QPushButton::clicked, this, [this] { RunAction(this, [this] { ChooseLogo(); }); });
    btnHapusLogo = new QPushButton("&Hapus logo", tsPerusahaan);
    btnHapusLogo->setAutoDefault(false);
    connect(btnHapusLogo, &QPushButton::clicked, this, [this] { ClearLogo(); });
    logoBox->addWidget(imgLogo);
    logoBox->addWidget(lblLogo);
    logoBox->addWidget(btnGantiLogo);
    logoBox->addWidget(btnHapusLogo);
    logoBox->addStretch();
    row->addLayout(logoBox);
}

void TfrmSettingProgram::buildNota()
{
    tsNota = new QWidget;
    pgcSetting->addTab(tsNota, "&Nota");
    qryNota = new TKwDataset(this);
    dbgNota = new TKwDBGrid(tsNota);
    dbgNota->setTitleSort(false);
    auto* layout = new QVBoxLayout(tsNota);
    layout->addWidget(dbgNota);
}

void TfrmSettingProgram::showEvent(QShowEvent* event)
{
    TfrmDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window. Only a show the program starts, such as the one from exec, reloads the fields, so a
    // restore does not overwrite what was typed.
    if (event->spontaneous())
        return;
    pgcSetting->setCurrentWidget(tsPerusahaan);
    edtNama->setFocus();
    RunAction(this, [this] {
        const TProgramSettings::Profile p = TProgramSettings::Load();
        edtNama->setText(p.nama);
        memAlamat->setPlainText(p.alamat);
        edtTelp->setText(p.telp);
        edtFax->setText(p.fax);
        QImage picture;
        // An empty blob, or bytes that do not decode, leave the image null, and showLogo then
        // shows the "(tanpa logo)" text.
        if (!p.logo.isEmpty())
            picture.loadFromData(p.logo, "JPG");
        SetLogo(picture);
    });
}

bool TfrmSettingProgram::eventFilter(QObject* watched, QEvent* event)
{
    // The release is consumed (true is returned), so the label does nothing further with it.
    if ((watched == imgLogo || watched == lblLogo) && event->type() == QEvent::MouseButtonRelease) {
        RunAction(this, [this] { ChooseLogo(); });
        return true;
    }
    // When focus moves into the grid's own cell editor, the grid also gets FocusOut. The ancestor
    // test keeps that case from posting in the middle of an edit. In every case the event still
    // goes on to the base filter.
    if (watched == dbgNota && event->type() == QEvent::FocusOut && !dbgNota->isAncestorOf(focusWidget()))
        RunAction(this, [this] { PostPrefix(); });
    return TfrmDialog::eventFilter(watched, event);
}

void TfrmSettingProgram::SetLogo(const QImage& picture)
{
    // Every image, including a null one, passes through here, so m_logo and the label always
    // match.
    m_logo = picture;
    showLogo();
}

void TfrmSettingProgram::ChooseLogo()
{
    const QString file = MessageService::instance()->openFileName("Pilih logo", QString(),
                                                                  "JPEG Image File Only (*.jpg *.jpeg)");
    // An empty name means the chooser was cancelled, and the current logo is kept.
    if (file.isEmpty())
        return;
    QImage picture;
    if (!picture.load(file))
        throw EKwError("Gambar tidak dapat dibaca: " + file);
    SetLogo(picture);
}

void TfrmSettingProgram::ClearLogo()
{
    SetLogo(QImage());
}

void TfrmSettingProgram::showLogo()
{
    // For a null image the old pixmap is cleared and the placeholder text is shown instead.
    if (m_logo.isNull()) {
        imgLogo->setPixmap(QPixmap());
        imgLogo->setText("(tanpa logo)");
        return;
    }
    // The picture is scaled to 4 pixels less than the 160 by 160 label in each direction, which
    // leaves room for the box frame, and it keeps its aspect ratio. For example, an 800 by 400
    // picture becomes 156 by 78.
    imgLogo->setPixmap(QPixmap::fromImage(m_logo).scaled(imgLogo->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation));
}

void TfrmSettingProgram::PostPrefix()
{
    // With no edit pending, nothing is written. This lets the method be called on every focus
    // change and on OK.
    if (!qryNota->isEditing())
        return;
    qryNota->post();
}

void TfrmSettingProgram::btnOKClick()
{
    // Posted first, so the prefix is written even when a required-field check below stops OK.
    PostPrefix();
    // The checks use trimmed text, so a name made only of spaces counts as empty. The values saved
    // below are not trimmed.
    CheckRequired(edtNama, "Nama perusahaan", edtNama->text().trimmed().isEmpty());
    CheckRequired(memAlamat, "Alamat Kantor", memAlamat->toPlainText().trimmed().isEmpty());
    {
        // The busy scope closes before accept, so the button and cursor are restored before the
        // dialog closes. If Save throws, accept is never reached and the dialog stays open.
        TBusy busy(btnOK);
        TProgramSettings::Profile p;
        p.nama = edtNama->text();
        p.alamat = memAlamat->toPlainText();
        p.telp = edtTelp->text();
        p.fax = edtFax->text();
        // m_logo is turned into stored bytes only here; showEvent reads those bytes back as JPG.
        p.logo = TProgramSettings::ToJpeg(m_logo);
        TProgramSettings::Save(p);
    }
    accept();
}

int ShowSettingProgram(QWidget* parent)
{
    // When the rights test refuses, the function returns Rejected without building the dialog.
    if (!CekHakAkses(MenuSettingProgram, {haStatus})) {
        ShowTidakBerhak();
        return QDialog::Rejected;
    }
    TfrmSettingProgram dialog(parent);
    // The fields are cleared before exec. The non-spontaneous show that exec triggers then loads
    // the saved profile into them.
    dialog.edtNama->clear();
    dialog.memAlamat->clear();
    dialog.edtTelp->clear();
    dialog.edtFax->clear();
    return dialog.exec();
}
