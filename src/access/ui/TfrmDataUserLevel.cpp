/*
 * Builds the level-maintenance window: the list shows user_level rows, and a second read-only
 * dataset, qryHak, fills the rights grid from TUserAdmin::RightsSQL for the selected level.
 * m_shownLevel records which level the grid holds. levelChanged reloads the grid when the selected
 * level differs and switches rights editing off. SettingHakExecute switches editing on only for
 * levels that RightsEditable allows. While editing, clicks, double clicks and title clicks write
 * user_hakakses through ExecSQL and then re-read qryHak.
 */
#include "access/ui/TfrmDataUserLevel.h"

#include "access/EnsureRights.h"
#include "access/TUser.h"
#include "access/UserAdmin.h"
#include "db/KwDBModule.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int MenuUserLevel = 2;
}

TfrmDataUserLevel::TfrmDataUserLevel(QWidget* parent) : TfrmDataDtl(parent)
{
    setWindowTitle("Data Level Akses");
    setObjectName("frmDataUserLevel");
    ShowTitle(windowTitle());
    qryDaftar->setSQL(TUserAdmin::LevelListSQL());
    qryDaftar->setKeyFields({"idlevel"});

    auto* form = new QFormLayout;
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setMaxLength(30);
    form->addRow("Nama", edtNama);
    Bind(edtNama, "namalevel");
    auto* layout = new QVBoxLayout(pnlDtl);
    layout->addLayout(form);
    buildRights();
    layout->addWidget(lblHak);
    layout->addWidget(dbgHak, 1);
    layout->addWidget(btnSettingHak);

    SetMenuRights(MenuUserLevel);
    dbgDaftar->setColumns({TKwColumn::Hidden("idlevel"), {"namalevel", "Nama"}});
    // There is one switch per right, all starting off, so the first title click on a right writes
    // 1.
    m_columnSwitch.fill(false, TUserAdmin::RightColumns().size());

    // Both a row move and a reset call levelChanged, which does nothing when the level is already
    // the one shown.
    connect(qryDaftar, &TKwDataset::currentRowChanged, this, [this] { levelChanged(); });
    connect(qryDaftar, &TKwDataset::reset, this, [this] { levelChanged(); });
}

void TfrmDataUserLevel::buildRights()
{
    lblHak = new QLabel("Hak Klik pada header data untuk mencentang / menghilangkan semua centang  ", pnlDtl);
    lblHak->setWordWrap(true);
    // Room for the menu names and the five rights side by side, without a horizontal scroll.
    pnlDetail->setFixedWidth(560);
    qryHak = new TKwDataset(this);
    // Changes go through ExecSQL statements followed by a re-read, never through the grid itself.
    qryHak->setReadOnly(true);
    dbgHak = new TKwDBGrid(pnlDtl);
    dbgHak->setTitleSort(false);
    dbgHak->setMinimumHeight(200);
    QVector<TKwColumn> columns{{"menuname", "Nama Menu", 180}};
    for (const QString& right : TUserAdmin::RightColumns())
        columns << TKwColumn::Check(right, right, 64);
    // The hidden idmenu column lets menuAt find the menu id of a grid row.
    columns << TKwColumn::Hidden("idlevel") << TKwColumn::Hidden("idmenu");
    dbgHak->setDataset(qryHak, columns);

    _SettingHak = new QAction("Setting Hak Akses", this);
    connect(_SettingHak, &QAction::triggered, this, [this] { Run([this] { SettingHakExecute(); }); });
    btnSettingHak = new QPushButton(pnlDtl);
    btnSettingHak->setText(_SettingHak->text());
    connect(btnSettingHak, &QPushButton::clicked, _SettingHak, &QAction::trigger);
    // The button mirrors the action's text and enabled state each time the action changes.
    connect(_SettingHak, &QAction::changed, btnSettingHak, [this] {
        btnSettingHak->setText(_SettingHak->text());
        btnSettingHak->setEnabled(_SettingHak->isEnabled());
    });

    connect(dbgHak, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { Run([this, i] { ClickRight(i.row(), i.column()); }); });
    // Seen on the viewport: the row under the mouse, whatever the click before it re-read.
    dbgHak->viewport()->installEventFilter(this);
    connect(dbgHak, &TKwDBGrid::titleClicked, this, [this](int c) { Run([this, c] { ClickTitle(c); }); });
}

int TfrmDataUserLevel::CurrentLevel() const
{
    // A row being inserted has no saved id yet, so it counts as no level.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty() || qryDaftar->state() == TKwDataset::dsInsert)
        return 0;
    return qryDaftar->fieldByName("idlevel")->asInteger();
}

void TfrmDataUserLevel::levelChanged()
{
    const int level = CurrentLevel();
    if (level == m_shownLevel)
        return;
    // Editing never carries over to another level (level 1 and the user's own stay locked).
    setRightsEditing(false);
    // The title switches restart at off for the new level.
    m_columnSwitch.fill(false);
    Run([this] { LoadRights(); });
    // The name of the logged-in user's own level cannot be edited; 0 (no level) keeps the edit
    // enabled.
    edtNama->setEnabled(level == 0 || level != TUser.IdLevel);
    UpdateActions();
}

void TfrmDataUserLevel::LoadRights()
{
    // The level is recorded here, so levelChanged compares against what the grid really holds; a
    // value of 0 closes the grid.
    m_shownLevel = CurrentLevel();
    if (m_shownLevel == 0) {
        qryHak->close();
        return;
    }
    qryHak->setSQL(TUserAdmin::RightsSQL(m_shownLevel));
    RefreshData(qryHak, 0);
}

void TfrmDataUserLevel::setRightsEditing(bool on)
{
    m_rightsEditing = on;
    _SettingHak->setText(on ? "Selesai Setting" : "Setting Hak Akses");
}

void TfrmDataUserLevel::SettingHakExecute()
{
    const int level = CurrentLevel();
    if (level == 0)
        return;
    if (m_rightsEditing) {
        setRightsEditing(false);
        return;
    }
    if (TUserAdmin::RightsEditable(level)) {
        EnsureRights(level);
        LoadRights();
        setRightsEditing(true);
    } else {
        EnsureRights(TUserAdmin::AdminLevel);
        LoadRights();
    }
}

QString TfrmDataUserLevel::rightColumnAt(int gridColumn) const
{
    // Columns are matched by field name, so they keep their meaning wherever they sit in the grid,
    // and the spelling returned is the one from RightColumns.
    const QString field = dbgHak->gridModel()->column(gridColumn).fieldName;
    for (const QString& right : TUserAdmin::RightColumns())
        if (right.compare(field, Qt::CaseInsensitive) == 0)
            return right;
    return QString();
}

int TfrmDataUserLevel::menuAt(int row) const
{
    return qryHak->valueAt(row, qryHak->fieldIndex("idmenu")).toInt();
}

void TfrmDataUserLevel::ClickRight(int row, int gridColumn)
{
    const QString right = rightColumnAt(gridColumn);
    // Menuname and hidden columns give an empty right, so only right cells of existing rows act,
    // and only while editing.
    if (!m_rightsEditing || right.isEmpty() || row < 0 || row >= qryHak->recordCount())
        return;
    // Any nonzero value counts as set. Example: Tambah at 0 on menu 7 writes Tambah=1 for that
    // menu.
    const bool on = qryHak->valueAt(row, qryHak->fieldIndex(right)).toInt() != 0;
    ExecSQL(TUserAdmin::SetRightSQL(m_shownLevel, menuAt(row), right, !on));
    RefreshData(qryHak, 0);
}

bool TfrmDataUserLevel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgHak->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // indexAt gives row -1 below the last row, and FlipRow ignores it.
        const int row = dbgHak->indexAt(static_cast<QMouseEvent*>(event)->pos()).row();
        Run([this, row] { FlipRow(row); });
        return true;
    }
    return TfrmDataDtl::eventFilter(watched, event);
}

void TfrmDataUserLevel::FlipRow(int row)
{
    if (!m_rightsEditing || row < 0 || row >= qryHak->recordCount())
        return;
    ExecSQL(TUserAdmin::FlipRowSQL(m_shownLevel, menuAt(row)));
    RefreshData(qryHak, 0);
}

void TfrmDataUserLevel::ClickTitle(int gridColumn)
{
    const QString right = rightColumnAt(gridColumn);
    if (right.isEmpty()) {
        // Only non-right columns sort; right titles never do.
        SortByColumn(dbgHak, gridColumn);
        return;
    }
    if (!m_rightsEditing)
        return;
    const int i = TUserAdmin::RightColumns().indexOf(right);
    // Example: the first click on Hapus flips false to true and sets Hapus=1 on every menu of the
    // level; the next click sets 0.
    m_columnSwitch[i] = !m_columnSwitch[i];
    ExecSQL(TUserAdmin::SetColumnSQL(m_shownLevel, right, m_columnSwitch[i]));
    RefreshData(qryHak, 0);
}

void TfrmDataUserLevel::EditExecute()
{
    const QString refusal = TUserAdmin::EditLevelRefusal(CurrentLevel());
    if (!refusal.isEmpty())
        ShowWarning(refusal, true);
    TfrmDataDtl::EditExecute();
}

void TfrmDataUserLevel::DeleteExecute()
{
    if (qryDaftar->isActive() && !qryDaftar->isEmpty()) {
        const QString refusal = TUserAdmin::DeleteLevelRefusal(CurrentLevel());
        if (!refusal.isEmpty())
            ShowWarning(refusal, true);
    }
    TfrmDataDtl::DeleteExecute();
}

void TfrmDataUserLevel::BeforePost()
{
    RequireField("namalevel", "Nama Level");
    TfrmDataDtl::BeforePost();
}

void TfrmDataUserLevel::PostExecute()
{
    if (!qryDaftar->isEditing())
        return;
    TfrmDataDtl::PostExecute();
    // The idlevel is read after the base post, so a newly stored level gets its rights ensured at
    // once.
    EnsureRights(qryDaftar->fieldByName("idlevel")->asInteger());
    RefreshData(qryDaftar, 0);
    // -1 never equals a level id, so levelChanged reloads the grid even when the level is the
    // same.
    m_shownLevel = -1;
    levelChanged();
}

void TfrmDataUserLevel::UpdateActions()
{
    TfrmDataDtl::UpdateActions();
    // Setting rights is off while the row is being inserted or edited, and when no saved level is
    // selected.
    _SettingHak->setEnabled(CurrentLevel() > 0 && !qryDaftar->isEditing());
    // The detail panel's buttons follow the row's editing; this one follows its action.
    btnSettingHak->setEnabled(_SettingHak->isEnabled());
}

void TfrmDataUserLevel::ListStateChanged(TKwDataset::State state)
{
    TfrmDataDtl::ListStateChanged(state);
    if (state == TKwDataset::dsInsert)
        levelChanged();
    UpdateActions();
}
