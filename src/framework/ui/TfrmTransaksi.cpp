/*
 * Builds the document entry window: a scrolling entry panel above a Simpan/Batal strip, Ctrl+S
 * routed to Simpan, and a focus watch that marks the window as entered once focus first moves into
 * the panel. A derived window calls SetUpDocumentWindow to get the panel's layout, gives the hook
 * actions their handlers, and opens through ExecDocument, which runs its load step, focuses the
 * field it returns and shows the window modally. Its Simpan handler wraps the write in RunSave,
 * which validates, writes, then closes through _OnAfterSaved or clears through _OnClearForm,
 * calling the register's refresh either way.
 */
#include "framework/ui/TfrmTransaksi.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "util/ui/TKwFitScrollArea.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

THookAction::THookAction(const QString& name, const QString& caption, QObject* parent)
    : QAction(caption, parent)
{
    setObjectName(name);
}

// A hook with no handler does nothing and reports false, so callers can run every hook without
// checking it first.
bool THookAction::Execute()
{
    if (!m_handler)
        return false;
    m_handler();
    return true;
}

bool MayOpenDocument(int menuId, const QString& number, bool viewOnly)
{
    // viewOnly wins over the number: opening a stored document view-only checks haStatus, an empty
    // number checks haTambah, and any other number checks haUbah.
    const NHakAction right = viewOnly ? haStatus : number.isEmpty() ? haTambah : haUbah;
    if (CekHakAkses(menuId, THakSet{right}))
        return true;
    // The refusal is shown here, so the caller only has to stop on false.
    ShowTidakBerhak();
    return false;
}

// With no parent given, the main window becomes the parent.
TfrmTransaksi::TfrmTransaksi(QWidget* parent) : TfrmBase(parent ? parent : TMdiFrame::MainWindow())
{
    setMinimumSize(700, 450);
    resize(700, 450);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The document's panel scrolls only where the screen is too small for the window; the
    // title with the total and the Simpan/Batal strip stay in view.
    auto* scroll = new TKwFitScrollArea(clientArea());
    pnlTrans = new QFrame;
    pnlTrans->setObjectName("pnlTrans");
    pnlTrans->setFrameStyle(QFrame::NoFrame);
    scroll->SetContent(pnlTrans);
    layout->addWidget(scroll, 1);

    pnlButton = new QFrame(clientArea());
    pnlButton->setObjectName("pnlButton");
    pnlButton->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlButton->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch();
    btnSimpan = new QPushButton("Simpan", pnlButton);
    btnSimpan->setObjectName("btnSimpan");
    // Neither button is auto-default, so focusing one does not make it the button that Enter
    // presses.
    btnSimpan->setAutoDefault(false);
    btnBatal = new QPushButton("Batal", pnlButton);
    btnBatal->setObjectName("btnBatal");
    btnBatal->setAutoDefault(false);
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnBatal);
    layout->addWidget(pnlButton);

    SetGlyph(btnSimpan, biSimpan);
    SetGlyph(btnBatal, biBatal);

    _DoSave = new QAction("Simpan", this);
    _DoSave->setObjectName("_DoSave");
    _DoSave->setShortcut(QKeySequence("Ctrl+S"));
    // The action is added to the window so Ctrl+S works wherever focus is inside it, but only
    // while this window is active.
    _DoSave->setShortcutContext(Qt::WindowShortcut);
    addAction(_DoSave);
    // The hooks start without handlers, so their Execute returns false until a derived window sets
    // one.
    _OnValidasiInput = new THookAction("_OnValidasiInput", "_OnValidasiInput", this);
    _OnClearForm = new THookAction("_OnClearForm", "On Get Total", this);
    _OnAfterSaved = new THookAction("_OnAfterSaved", "On Delete", this);
    _OnLoad = new THookAction("_OnLoad", "_OnLoad", this);

    connect(_DoSave, &QAction::triggered, this, [this] { _DoSaveExecute(); });
    connect(btnSimpan, &QPushButton::clicked, this,
            [this] { RunAction(this, [this] { btnSimpanClick(); }); });
    connect(btnBatal, &QPushButton::clicked, this, [this] { RunAction(this, [this] { btnBatalClick(); }); });
    // focusChanged fires for the whole application; pnlTransEnter keeps only the moves that
    // concern this window's panel.
    connect(qApp, &QApplication::focusChanged, this, &TfrmTransaksi::pnlTransEnter);
}

void TfrmTransaksi::pnlTransEnter(QWidget* previous, QWidget* now)
{
    // Only a move from outside the panel into it counts; moves between fields inside the panel
    // change nothing, and FEntered is never cleared here.
    if (now && pnlTrans->isAncestorOf(now) && !(previous && pnlTrans->isAncestorOf(previous)))
        FEntered = true;
}

void TfrmTransaksi::btnBatalClick()
{
    // A window set up by SetUpDocumentWindow (FBatalCloses) always rejects; other windows close
    // only when view-only or never entered, and their overrides handle the rest.
    if (FViewOnly || !FEntered || FBatalCloses)
        reject();
}

void TfrmTransaksi::_DoSaveExecute()
{
    // Ctrl+S goes through the button, so it does nothing while Simpan is disabled (as during
    // RunSave) or hidden.
    if (btnSimpan->isEnabled() && btnSimpan->isVisible())
        btnSimpan->click();
}

void TfrmTransaksi::showEvent(QShowEvent* event)
{
    // Simpan and Batal (or Tutup) are pressed with Alt and their letter too.
    AssignAccelerators(this, {btnSimpan, btnBatal});
    TfrmBase::showEvent(event);
}

QWidget* TfrmTransaksi::EscapeButton() const
{
    return btnBatal;
}

void TfrmTransaksi::RunSave(const std::function<void()>& writeDocument)
{
    // Simpan stays disabled while the document is written, so a second press can't save it twice.
    struct KeepSimpanDisabled
    {
        QPointer<QPushButton> button;
        bool wasEnabled;
        ~KeepSimpanDisabled()
        {
            // The guard restores the state Simpan had before, not simply enabled, on every exit,
            // including an exception from the validation hook or the write; the QPointer skips a
            // button already destroyed.
            if (button)
                button->setEnabled(wasEnabled);
        }
    } keep{btnSimpan, btnSimpan->isEnabled()};
    btnSimpan->setEnabled(false);
    _OnValidasiInput->Execute();
    writeDocument();
    // With _OnAfterSaved set the order is hook, refresh, accept, so the register re-reads before
    // the window closes; without it the form is cleared and stays open for the next document.
    if (_OnAfterSaved->HasHandler()) {
        _OnAfterSaved->Execute();
        if (m_registerRefresh)
            m_registerRefresh->trigger();
        accept();
        return;
    }
    _OnClearForm->Execute();
    if (m_registerRefresh)
        m_registerRefresh->trigger();
}

QVBoxLayout* TfrmTransaksi::SetUpDocumentWindow(const QString& name, const QString& caption,
                                                const QString& ribbonAction, const QSize& size)
{
    // Document windows let Batal close them without the entered check in btnBatalClick.
    FBatalCloses = true;
    if (!name.isEmpty())
        setObjectName(name);
    setWindowTitle(caption);
    ShowTitleOfAction(TMdiFrame::MainAction(ribbonAction));
    resize(size);
    auto* layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(6, 6, 6, 6);
    return layout;
}

bool TfrmTransaksi::ExecDocument(QAction* refresh, const std::function<QWidget*()>& load)
{
    QWidget* first = nullptr;
    try {
        first = load();
    } catch (const std::exception& e) {
        ShowDBError(this, e);
        return false;
    }
    if (first)
        first->setFocus();
    // The refresh is stored before exec so that saves during the modal run can trigger it.
    SetRegisterRefresh(refresh);
    return exec() == QDialog::Accepted;
}
