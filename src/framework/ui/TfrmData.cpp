/*
 * Implements the list window: one TKwDataset, qryDaftar, drives a grid with a footer, a search as
 * the user types, actions gated by rights, and a report preview inside the window. Typing in the
 * search box restarts a 300 ms single-shot timer; when it fires, RunSearch stores the upper-cased
 * text in a finder and re-reads the list, and the dataset's record filter asks RecordMatches about
 * each row. Dataset signals for reset, row changes, state changes and reading keep the footer
 * total and the enabled actions current. Each action handler runs inside Run, which ends an EAbort
 * silently and shows other std::exceptions. ExecPick turns the window into a modal chooser and
 * reports whether a row was accepted.
 */
#include "framework/ui/TfrmData.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "printing/KwCompanyDataset.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// Only ASCII a to z change, by subtracting 32, so 'b' (98) becomes 'B' (66); every other
// character, accented letters included, is left as it is.
QString KwSearchUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

void CenterOnMainWindow(QWidget* window)
{
    // Does nothing without a main window or a window. The window's current width and height decide
    // the offset, so the window should already have its final size, as ExecPick ensures by
    // resizing first.
    QWidget* main = TMdiFrame::MainWindow();
    if (!main || !window)
        return;
    const QRect r = main->frameGeometry();
    window->move(r.center() - QPoint(window->width() / 2, window->height() / 2));
}

TfrmData::TfrmData(QWidget* parent) : TfrmBase(parent)
{
    qryDaftar = new TKwDataset(this);
    qryDaftar->setObjectName("qryDaftar");
    qryDaftar->setKeepSearchTexts(true); // the search scans ready texts
    // The search filter: each row the dataset reads goes through RecordMatches, which uses the
    // finder and m_searchAll set by RunSearch, RefreshExecute, ExecPick or ClearSearchText.
    qryDaftar->setRecordFilter([this](const TKwRecord& r) { return RecordMatches(r); });
    tmrCari = new QTimer(this);
    tmrCari->setObjectName("tmrCari");
    // Each restart of the single-shot timer delays it again, so only a 300 ms pause after the last
    // key triggers RunSearch. RunSearch is wrapped in Run, so its errors are shown instead of
    // leaving the timer slot.
    tmrCari->setInterval(300);
    tmrCari->setSingleShot(true);
    connect(tmrCari, &QTimer::timeout, this, [this]() { Run([this]() { RunSearch(); }); });

    // Each action gets its shortcut, icon and handler from MakeAction; _Lihat is given no handler
    // here.
    _Refresh = MakeAction("_Refresh", "Refresh", "", Qt::Key_F5, biRefresh, &TfrmData::RefreshExecute);
    _Insert = MakeAction("_Insert", "&Tambah", "", Qt::Key_Insert, biTambah, &TfrmData::InsertExecute);
    _Edit = MakeAction("_Edit", "&Ubah", "Ubah", Qt::Key_F2, biUbah, &TfrmData::EditExecute);
    _Delete = MakeAction("_Delete", "&Hapus", "Hapus", QKeySequence(Qt::SHIFT + Qt::Key_Delete), biHapus,
                         &TfrmData::DeleteExecute);
    _Cetak = MakeAction("_Cetak", "Pratinjau", "Pratinjau Laporan", QKeySequence(Qt::CTRL + Qt::Key_P),
                        biPratinjau, &TfrmData::CetakExecute);
    _Lihat = MakeAction("_Lihat", "Lihat Detail", "Lihat Detail", QKeySequence(), biLihatDetail, nullptr);
    _Layout =
        MakeAction("_Layout", "Layout", "Atur Layout Laporan",
                   QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F12), biLayout, &TfrmData::LayoutExecute);
    _Pilih = MakeAction("_Pilih", "&Pilih", "", QKeySequence(Qt::CTRL + Qt::Key_Return), biOK,
                        &TfrmData::PilihExecute);
    // Ctrl with either the main Enter key or the keypad Enter key chooses; this replaces the
    // single shortcut that MakeAction set.
    _Pilih->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_Return), QKeySequence(Qt::CTRL + Qt::Key_Enter)});
    // Pratinjau becomes visible once SetReport binds a report, and Pilih becomes visible through
    // SetPickMode.
    _Cetak->setVisible(false);
    _Pilih->setVisible(false);

    // Built after the actions exist, because the buttons and the popup menu are made from them.
    buildLayout();

    // After a re-read, afterReset records the base SQL, formats new fields and redoes the total;
    // row moves, inserts and removals only recompute which actions are enabled.
    connect(qryDaftar, &TKwDataset::reset, this, &TfrmData::afterReset);
    connect(qryDaftar, &TKwDataset::currentRowChanged, this, [this]() { UpdateActions(); });
    connect(qryDaftar, &TKwDataset::rowRemoved, this, [this]() { UpdateActions(); });
    connect(qryDaftar, &TKwDataset::rowInserted, this, [this]() { UpdateActions(); });
    connect(qryDaftar, &TKwDataset::stateChanged, this, [this](TKwDataset::State s) { ListStateChanged(s); });
    connect(qryDaftar, &TKwDataset::readingChanged, this, &TfrmData::showReading);
    // Read errors that come by signal arrive outside Run, so they are shown here.
    connect(qryDaftar, &TKwDataset::readFailed, this,
            [this](int code, const QString& message) { ShowDBError(this, EDatabaseError(code, message)); });
}

TfrmData::~TfrmData() = default;

QAction* TfrmData::MakeAction(const QString& name, const QString& caption, const QString& hint,
                              const QKeySequence& shortcut, int image, void (TfrmData::*handler)())
{
    // The action belongs to the window and is added to it; with WidgetWithChildrenShortcut its
    // shortcut fires only while the focus is inside the window.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!hint.isEmpty())
        a->setToolTip(hint);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A negative image means no icon.
    if (image >= 0)
        a->setIcon(ButtonImages::icon(image));
    addAction(a);
    // A null handler leaves the action unconnected. A non-null one is called through the member
    // pointer inside Run, so an override in a derived window is what runs, and its exceptions are
    // reported.
    if (handler)
        connect(a, &QAction::triggered, this,
                [this, handler]() { Run([this, handler]() { (this->*handler)(); }); });
    return a;
}

namespace {
// Mirrors an action in a push button. A click triggers the action, and every change signal from
// the action copies its enabled state, visibility and text to the button, so code changes the
// actions and the buttons follow.
QPushButton* actionButton(QWidget* parent, QAction* action, const QString& name)
{
    auto* b = new QPushButton(action->text(), parent);
    b->setObjectName(name);
    b->setIcon(action->icon());
    b->setToolTip(action->toolTip());
    b->setVisible(action->isVisible());
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action]() {
        b->setEnabled(action->isEnabled());
        b->setVisible(action->isVisible());
        b->setText(action->text());
    });
    return b;
}
} // namespace

void TfrmData::buildLayout()
{
    auto* outer = new QVBoxLayout(clientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlData = new QWidget(clientArea());
    pnlData->setObjectName("pnlData");
    // The stack holds two pages: pnlMain with the grid and footer, and the preview host.
    // CetakExecute and btnCloseClick switch between them, and PreviewShown tests which page is
    // current.
    m_dataStack = new QStackedLayout(pnlData);
    pnlMain = new QWidget(pnlData);
    pnlMain->setObjectName("pnlMain");
    auto* mainLayout = new QHBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    pnlGrid = new QWidget(pnlMain);
    pnlGrid->setObjectName("pnlGrid");
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    dbgDaftar = new TKwDBGrid(pnlGrid);
    dbgDaftar->setObjectName("dbgDaftar");
    dbgDaftar->setDataset(qryDaftar);
    SetReceivesEnter(dbgDaftar);
    dbgDaftar->setContextMenuPolicy(Qt::CustomContextMenu);
    ftrDaftar = new TKwGridFooter(pnlGrid);
    ftrDaftar->setObjectName("ftrDaftar");
    ftrDaftar->setGrid(dbgDaftar);
    gridLayout->addWidget(dbgDaftar, 1);
    gridLayout->addWidget(ftrDaftar);
    mainLayout->addWidget(pnlGrid, 1);
    m_dataStack->addWidget(pnlMain);
    // The list preview fills pnlData in place of the grid while it is open.
    m_previewHost = new QWidget(pnlData);
    m_previewHost->setObjectName("pnlPreview");
    auto* previewLayout = new QVBoxLayout(m_previewHost);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_dataStack->addWidget(m_previewHost);
    outer->addWidget(pnlData, 1);

    pnlBottom = new QWidget(clientArea());
    pnlBottom->setObjectName("pnlBottom");
    pnlBottom->setFixedHeight(41);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    pnlCari = new QWidget(pnlBottom);
    pnlCari->setObjectName("pnlCari");
    auto* cari = new QHBoxLayout(pnlCari);
    cari->setContentsMargins(0, 0, 0, 0);
    lblCari = new QLabel("Pencarian", pnlCari);
    lblCari->setObjectName("lblCari");
    QFont bold = lblCari->font();
    bold.setBold(true);
    lblCari->setFont(bold);
    lblCari->setStyleSheet("color: maroon;");
    edtKeyword = new QLineEdit(pnlCari);
    edtKeyword->setObjectName("edtKeyword");
    edtKeyword->setMinimumWidth(180);
    // The window filters the keys of the search box: Down moves to the grid, Ctrl+Enter chooses,
    // and other key releases restart the search timer (see eventFilter).
    edtKeyword->installEventFilter(this);
    lblCari->setBuddy(edtKeyword);
    // Ctrl+F: to the search box from anywhere in the window.
    auto* find = new QAction(this);
    find->setObjectName("_Cari");
    find->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F));
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        edtKeyword->setFocus(Qt::ShortcutFocusReason);
        edtKeyword->selectAll();
    });
    edtKeyword->setPlaceholderText("Ctrl+F");
    pnlMemuat = new QWidget(pnlCari);
    pnlMemuat->setObjectName("pnlMemuat");
    auto* memuat = new QHBoxLayout(pnlMemuat);
    memuat->setContentsMargins(0, 0, 0, 0);
    auto* lblMemuat = new QLabel("Memuat data...", pnlMemuat);
    lblMemuat->setObjectName("lblMemuat");
    auto* pbMemuat = new QProgressBar(pnlMemuat);
    pbMemuat->setObjectName("pbMemuat");
    pbMemuat->setRange(0, 0); // moving without an end
    pbMemuat->setTextVisible(false);
    pbMemuat->setFixedSize(80, 12);
    memuat->addWidget(lblMemuat);
    memuat->addWidget(pbMemuat);
    QSizePolicy keepPlace = pnlMemuat->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true); // the search box keeps its width while it comes and goes
    pnlMemuat->setSizePolicy(keepPlace);
    pnlMemuat->setVisible(false);
    // Refresh and Pilih sit in the search strip; SetPickMode hides Refresh and shows Pilih, or the
    // reverse.
    btnRefresh = actionButton(pnlCari, _Refresh, "btnRefresh");
    btnRefresh->setFocusPolicy(Qt::ClickFocus); // not reached with Tab
    btnPilih = actionButton(pnlCari, _Pilih, "btnPilih");
    btnPilih->setFocusPolicy(Qt::ClickFocus);
    cari->addWidget(lblCari);
    cari->addWidget(edtKeyword, 1);
    cari->addWidget(pnlMemuat);
    cari->addWidget(btnRefresh);
    cari->addWidget(btnPilih);
    bottom->addWidget(pnlCari, 1);
    pnlButton = new QWidget(pnlBottom);
    pnlButton->setObjectName("pnlButton");
    // This 330 minimum is raised below to whatever the four buttons need.
    pnlButton->setMinimumWidth(330);
    pnlButton->setFixedHeight(37);
    auto* buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    btnTambah = actionButton(pnlButton, _Insert, "btnTambah");
    btnUbah = actionButton(pnlButton, _Edit, "btnUbah");
    btnHapus = actionButton(pnlButton, _Delete, "btnHapus");
    btnCetak = actionButton(pnlButton, _Cetak, "btnCetak");
    for (QPushButton* b : {btnTambah, btnUbah, btnHapus, btnCetak})
        buttons->addWidget(b);
    pnlButton->setMinimumWidth(qMax(330, buttons->minimumSize().width()));
    bottom->addWidget(pnlButton);
    outer->addWidget(pnlBottom);

    // The grid's right-click menu; _Lihat, _Layout and _Pilih are not on it.
    pmDaftar = new QMenu(this);
    pmDaftar->setObjectName("pmDaftar");
    pmDaftar->addAction(_Refresh);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Insert);
    pmDaftar->addAction(_Edit);
    pmDaftar->addAction(_Delete);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Cetak);

    connect(dbgDaftar, &QWidget::customContextMenuRequested, this, &TfrmData::showPopup);
    connect(dbgDaftar, &QAbstractItemView::doubleClicked, this, &TfrmData::gridDoubleClicked);
    // Enter in the grid goes through ChooseNow, so a search still waiting on its timer runs before
    // the current row is chosen.
    connect(dbgDaftar, &TKwDBGrid::enterPressed, this, [this]() { Run([this]() { ChooseNow(); }); });
    // After each model reset, such as new columns, ResetFooter rebuilds the panels if their count
    // no longer fits.
    connect(dbgDaftar->gridModel(), &QAbstractItemModel::modelReset, this, &TfrmData::ResetFooter);
}

void TfrmData::ResetFooter()
{
    // The footer should have one panel per grid column plus one, so 5 columns need 6 panels. When
    // the count is off, the panels are rebuilt, and a single line that was showing, such as "120
    // data", is put back afterwards.
    if (ftrDaftar->panelCount() != dbgDaftar->gridModel()->columnCount() + 1) {
        const bool single = ftrDaftar->isSingle();
        const QString text = ftrDaftar->singleText();
        ftrDaftar->resetPanels();
        if (single)
            ftrDaftar->setSingleText(text);
    }
}

void TfrmData::Run(const std::function<void()>& action)
{
    // An EAbort ends the action without a message (DeleteExecute throws one when the user
    // declines); a std::exception is shown through ShowDBError.
    try {
        action();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowDBError(this, e);
    }
}

// --- set-up ----------------------------------------------------------------------------------------

void TfrmData::SetMenuRights(int menuId)
{
    // The rights are read here and cached; UpdateActions and the Execute handlers test only the
    // cached flags.
    FMenuId = menuId;
    FCanView = CekHakAkses(menuId, THakSet{haStatus});
    FCanAdd = CekHakAkses(menuId, THakSet{haTambah});
    FCanEdit = CekHakAkses(menuId, THakSet{haUbah});
    FCanDelete = CekHakAkses(menuId, THakSet{haHapus});
    FCanPrint = CekHakAkses(menuId, THakSet{haCetak});
    UpdateActions();
}

void TfrmData::SetReport(const QString& fileName, const QString& alias)
{
    // An empty file name leaves the report unbound and Pratinjau hidden.
    if (fileName.isEmpty())
        return;
    _Cetak->setVisible(true);
    FReportFile = fileName;
    // The report is created only on the first call with a file name; later calls update
    // FReportFile and the actions but not the report's setup.
    if (!FReport) {
        TKwListReport::Setup setup;
        setup.fileName = fileName;
        setup.alias = alias;
        setup.dataset = qryDaftar;
        setup.previewIn = m_previewHost;
        // The report calls back into PrepareReport, a virtual hook, to get its variables and
        // datasets.
        setup.onPrepare = [this]() { PrepareReport(); };
        FReport = TKwListReport::Create(setup);
    }
    UpdateActions();
}

bool TfrmData::PreviewShown() const
{
    return m_dataStack->currentWidget() == m_previewHost;
}

void TfrmData::SetPickMode(bool on)
{
    m_pickMode = on;
    _Pilih->setVisible(on);
    // In pick mode Pilih can be reached with Tab and Refresh is hidden; outside pick mode it is
    // the other way round.
    btnPilih->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    _Refresh->setVisible(!on);
    btnRefresh->setVisible(!on);
}

void TfrmData::SetListFilter(const QString& expression)
{
    // The expression is also kept in FFilterText, and the footer total is redone at once.
    qryDaftar->setFilterExpression(expression);
    FFilterText = expression;
    OnGetTotal();
}

void TfrmData::ShowFooter(const QStringList& fieldNames, const QStringList& texts,
                          const QList<Qt::Alignment>& alignments, bool single)
{
    // Lists of different sizes change nothing.
    if (fieldNames.size() != texts.size() || texts.size() != alignments.size())
        return;
    if (single) {
        // With single, only texts[0] is shown, as one line; the names and alignments are not used
        // beyond the size check.
        ftrDaftar->setSingleText(texts.value(0));
        return;
    }
    ResetFooter();
    for (int i = 0; i < fieldNames.size(); ++i) {
        // Names without a grid column are skipped.
        const int c = dbgDaftar->columnOfField(fieldNames[i]);
        if (c >= 0)
            ftrDaftar->setPanel(c, texts[i], alignments[i], true);
    }
}

void TfrmData::MenuWindowCreated()
{
    Run([this]() { ReadList(2); });
}

void TfrmData::ReadList(int mode)
{
    // In the background the rows arrive while the window stays usable, and readingChanged drives
    // the loading indicator; otherwise RefreshData reads them before it returns.
    if (m_backgroundReading)
        qryDaftar->readInBackground(mode);
    else
        RefreshData(qryDaftar, mode);
}

void TfrmData::showReading(bool reading)
{
    // The indicator keeps its space when hidden (see buildLayout), so the search box keeps the
    // same width.
    pnlMemuat->setVisible(reading);
    if (reading)
        dbgDaftar->viewport()->setCursor(Qt::BusyCursor);
    else
        dbgDaftar->viewport()->unsetCursor();
}

// --- list events ---------------------------------------------------------------------------------------

void TfrmData::afterReset()
{
    // FBaseSQL keeps the first SQL seen after a reset; later changes to the SQL do not replace it.
    if (FBaseSQL.isEmpty())
        FBaseSQL = qryDaftar->sql();
    // Formats and AfterListOpen run only when the field list differs from the last one, so a
    // re-read with the same columns, as each search does, does not format again.
    if (qryDaftar->isActive() && qryDaftar->fieldNames() != m_knownFields) {
        m_knownFields = qryDaftar->fieldNames();
        SetFieldFormats(qryDaftar);
        AfterListOpen();
    }
    OnGetTotal();
    UpdateActions();
}

void TfrmData::OnGetTotal()
{
    // A list that is not open leaves the footer text as it was.
    if (qryDaftar->isActive())
        ftrDaftar->setSingleText(QString::number(qryDaftar->recordCount()) + " data");
}

void TfrmData::UpdateActions()
{
    // A hidden window skips this; showEvent calls it again when the window appears.
    if (!isVisible())
        return;
    // Each action needs to be visible and needs its right. All but Insert also need an open,
    // non-empty list, and Pratinjau also needs a report file.
    const bool filled = qryDaftar->isActive() && !qryDaftar->isEmpty();
    _Insert->setEnabled(_Insert->isVisible() && FCanAdd);
    _Lihat->setEnabled(_Lihat->isVisible() && FCanView && filled);
    _Edit->setEnabled(_Edit->isVisible() && FCanEdit && filled);
    _Delete->setEnabled(_Delete->isVisible() && FCanDelete && filled);
    _Cetak->setEnabled(_Cetak->isVisible() && FCanPrint && !FReportFile.isEmpty() && filled);
}

void TfrmData::ListStateChanged(TKwDataset::State state)
{
    // While a row is inserted or edited, Pilih is off, so a half-edited row cannot be chosen; when
    // the edit ends, a search that RunSearch put off is started.
    const bool editing = state == TKwDataset::dsInsert || state == TKwDataset::dsEdit;
    _Pilih->setEnabled(!editing);
    if (!editing && m_searchPending)
        tmrCari->start();
}

void TfrmData::showEvent(QShowEvent* event)
{
    TfrmBase::showEvent(event);
    // The bottom strip is hidden only when both the button panel and the search strip are
    // explicitly hidden.
    pnlBottom->setVisible(!pnlButton->isHidden() || !pnlCari->isHidden());
    UpdateActions();
    // Reapplies Pilih's enabled state for the list's current state.
    ListStateChanged(qryDaftar->state());
}

// --- search ---------------------------------------------------------------------------------------------

bool TfrmData::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtKeyword) {
        if (event->type() == QEvent::KeyRelease) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Any other released key counts as typing: Pilih is disabled until the search runs and
            // the timer restarts. Typing "sab" quickly therefore gives one search, 300 ms after
            // the "b".
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Tab &&
                k->key() != Qt::Key_Escape) {
                _Pilih->setEnabled(false);
                tmrCari->start();
            }
        } else if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Down without modifiers moves to the grid and is consumed; with a modifier it stays
            // with the box.
            if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier) {
                dbgDaftar->setFocus();
                return true;
            }
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            // Ctrl+Enter in the box chooses only while Pilih is visible, and it is consumed so the
            // box does not see it.
            if (enter && (k->modifiers() & Qt::ControlModifier) && _Pilih->isVisible()) {
                Run([this]() { ChooseNow(); });
                return true;
            }
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

bool TfrmData::RecordMatches(const TKwRecord& record) const
{
    // A blank search lets every row through; otherwise the finder looks for the upper-cased text
    // in the row's prepared search text.
    return m_searchAll || m_finder.foundIn(record.searchText());
}

void TfrmData::ChooseNow()
{
    // A clerk who types and chooses at once gets the row of what was typed: the pending
    // search runs first instead of the choice being ignored.
    if (tmrCari->isActive())
        RunSearch();
    // Pilih is disabled while a row is being edited and while typed text waits for its search, so
    // both checks matter.
    if (_Pilih->isVisible() && _Pilih->isEnabled())
        _Pilih->trigger();
}

void TfrmData::RunSearch()
{
    tmrCari->stop();
    if (qryDaftar->isEditing()) {
        m_searchPending = true; // runs when the row is saved or cancelled
        return;
    }
    // Pilih is enabled again here after eventFilter disabled it on typing.
    m_searchPending = false;
    _Pilih->setEnabled(true);
    const QString text = edtKeyword->text();
    // Text made only of spaces counts as no search, but other text is searched with its spaces
    // kept, so " ab" becomes " AB".
    m_searchAll = text.trimmed().isEmpty();
    m_searchUpper = KwSearchUpper(text);
    m_finder = TKwTextFinder(m_searchUpper);
    ReadList(0);
    // While the list is re-read the rows already read are searched at once.
    if (qryDaftar->isReading())
        qryDaftar->applyFilter();
}

void TfrmData::ClearSearchText()
{
    // The timer is stopped, so a search pending for the old text cannot run against the cleared
    // box.
    tmrCari->stop();
    m_searchPending = false;
    edtKeyword->clear();
    m_searchAll = true;
    m_searchUpper.clear();
    m_finder = TKwTextFinder();
}

void TfrmData::RefreshExecute()
{
    // Like RunSearch, but it also runs during an edit and leaves m_searchPending and Pilih alone.
    // It then reselects the current row, so the grid's highlight matches qryDaftar's position.
    tmrCari->stop();
    const QString text = edtKeyword->text();
    m_searchAll = text.trimmed().isEmpty();
    m_searchUpper = KwSearchUpper(text);
    m_finder = TKwTextFinder(m_searchUpper);
    ReadList(0);
    if (qryDaftar->isReading())
        qryDaftar->applyFilter();
    dbgDaftar->clearSelection();
    dbgDaftar->selectRow(qryDaftar->recNo());
}

// --- actions
// -------------------------------------------------------------------------------------------------

void TfrmData::InsertExecute()
{
    if (!FCanAdd)
        ShowError(MsgTidakBerhak, true);
}

void TfrmData::EditExecute()
{
    // Refused only on an open, non-empty list without the right; with no row it passes silently.
    if (qryDaftar->isActive() && !qryDaftar->isEmpty() && !FCanEdit)
        ShowError(MsgTidakBerhak, true);
}

void TfrmData::DeleteExecute()
{
    // Nothing happens on an empty or closed list.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty())
        return;
    if (!FCanDelete)
        ShowError(MsgTidakBerhak, true);
    // Declining throws EAbort, which Run ends silently, so nothing is deleted.
    if (!ShowConfirm("Yakin ingin menghapus data?"))
        throw EAbort();
    // When set, OnDelete replaces qryDaftar->remove entirely; the total and the actions are redone
    // either way.
    if (OnDelete)
        OnDelete();
    else
        qryDaftar->remove();
    OnGetTotal();
    UpdateActions();
}

void TfrmData::CetakExecute()
{
    // Read through RefreshData rather than ReadList, so the rows are there before the empty test
    // even when background reading is on.
    RefreshData(qryDaftar, 0);
    if (qryDaftar->isEmpty())
        return;
    if (!FCanPrint)
        ShowError(MsgTidakBerhak, true);
    if (!FReport)
        throw EKwError("Laporan belum tersedia");
    // The grid page is current while Preview runs; the preview page is switched in only if the
    // report reports its preview as showing.
    m_dataStack->setCurrentWidget(pnlMain);
    FReport->Preview();
    if (FReport->IsShowing()) {
        m_dataStack->setCurrentWidget(m_previewHost);
        // The pages take the keys (scrolling; Esc closes them and goes back to the list).
        if (auto* pages = m_previewHost->findChild<QAbstractScrollArea*>())
            pages->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmData::LayoutExecute()
{
    if (!FReport)
        throw EKwError("Laporan belum tersedia");
    FReport->Design();
}

void TfrmData::PilihExecute()
{
    // accept ends the modal exec in ExecPick; with no rows, the focus goes back to the search box
    // instead.
    if (qryDaftar->isActive() && !qryDaftar->isEmpty()) {
        accept();
        return;
    }
    edtKeyword->setFocus();
}

void TfrmData::PrepareReport()
{
    if (!FReport)
        return;
    // The two lists pair by position: the names first, the values in the same order.
    FReport->SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser"},
                          {Company[cpNama], Company[cpAlamat], Company[cpTelp], windowTitle(), TUser.Nama});
    // The datasets are cleared first, so each preparation adds the "Company" dataset once.
    FReport->ClearDatasets();
    FReport->AddDataset(TKwCompanyDataset::Open({{"NamaPerusahaan", Company[cpNama]},
                                                 {"AlamatPerusahaan", Company[cpAlamat]},
                                                 {"TelpPerusahaan", Company[cpTelp]}}),
                        "Company");
}

// --- keys, mouse, closing
// -----------------------------------------------------------------------------------

void TfrmData::gridDoubleClicked()
{
    // A double-click chooses when Pilih is visible and enabled, otherwise it edits when Edit is.
    if (_Pilih->isVisible() && _Pilih->isEnabled())
        _Pilih->trigger();
    else if (_Edit->isVisible() && _Edit->isEnabled())
        _Edit->trigger();
}

void TfrmData::showPopup(const QPoint& pos)
{
    focusNextChild();
    pmDaftar->popup(dbgDaftar->viewport()->mapToGlobal(pos));
}

bool TfrmData::FormKeyPress(QKeyEvent* event)
{
    return TfrmBase::FormKeyPress(event);
}

void TfrmData::btnCloseClick()
{
    // Closing works in steps: an edit is cancelled first, then an open preview is closed and the
    // grid is shown again. After that, modal pick mode rejects, so ExecPick returns false; only
    // when none of these apply is the window closed.
    if (qryDaftar->isEditing()) {
        qryDaftar->cancel();
        return;
    }
    if (FReport && FReport->IsShowing()) {
        FReport->ClosePreview();
        m_dataStack->setCurrentWidget(pnlMain);
        dbgDaftar->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_pickMode && isModal()) {
        reject();
        return;
    }
    CloseWindow();
}

bool TfrmData::ExecPick(const QString& searchText)
{
    // The button strip shows only with the view right of the menu entry; a picker whose menu id
    // was never set asks about id 0.
    pnlButton->setVisible(CekHakAkses(FMenuId, THakSet{haStatus}));
    SetPickMode(true);
    bool ok = true;
    // Any text but "NewData" starts the search, and the finder is set before RefreshData, so the
    // first read is already filtered; "sab" is searched as "SAB".
    if (searchText != "NewData") {
        edtKeyword->setText(searchText);
        m_searchAll = searchText.trimmed().isEmpty();
        m_searchUpper = KwSearchUpper(searchText);
        m_finder = TKwTextFinder(m_searchUpper);
        Run([this, &ok]() {
            RefreshData(qryDaftar, 2);
            ok = true;
        });
        edtKeyword->setFocus();
        edtKeyword->selectAll(); // typing replaces the text the search started from
    } else {
        edtKeyword->clear();
        m_searchAll = true;
        Run([this]() { RefreshData(qryDaftar, 2); });
        if (CekHakAkses(FMenuId, THakSet{haTambah}))
            Run([this]() {
                InsertExecute();
                FocusFirstField();
            });
    }
    // Every button shows, also where the chooser's own size is smaller than its strips need.
    if (layout())
        resize(size().expandedTo(layout()->totalMinimumSize()));
    CenterOnMainWindow(this);
    // exec returns after an accept (PilihExecute) or a reject (such as btnCloseClick); a pick
    // counts only with an open, non-empty list whose current row is the choice.
    const int result = exec();
    return result == QDialog::Accepted && qryDaftar->isActive() && !qryDaftar->isEmpty();
}
