/*
 * Builds the user-maintenance window on TfrmDataDtl: the list dataset gets TUserAdmin's
 * statements, and the detail panel binds the username, name, level, employee name and active
 * fields. The password edit is not bound. showPassword resets it on every state change, BeforePost
 * turns the typed text into pwd only when Ganti Password is checked, and PostExecute copies the
 * saved values into TUser when the logged-in user saved his own row. Before an edit or delete, any
 * refusal text from TUserAdmin goes to ShowWarning. The level list is re-read whenever the list
 * enters insert or edit.
 */
#include "access/ui/TfrmDataUser.h"

#include "access/TUser.h"
#include "access/UserAdmin.h"
#include "access/ui/TfrmDataUserLevel.h"
#include "db/KwDBModule.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/TKwLookupEdit.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSqlQuery>
#include <QToolButton>

namespace {
const int MenuUser = 1;

// Draws each character of a password edit as "#".
class THashPasswordStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Every other hint goes to the base style, so only the mask character changes.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Fills a list with (text, id) pairs read by a query, keeping the chosen id.
void FillLookup(QComboBox* box, const QString& sql, bool withEmpty)
{
    // The id is read before clear, since clearing drops the selection. If that id is missing after
    // the refill, findData gives -1 and the list shows no choice.
    const QVariant chosen = box->currentData();
    // Signals are blocked so that clearing and refilling emit no index-change signals.
    box->blockSignals(true);
    box->clear();
    if (withEmpty)
        box->addItem(QString(), 0);
    QSqlQuery q = RunQuery(sql);
    while (q.next())
        box->addItem(q.value(1).toString(), q.value(0).toInt());
    box->setCurrentIndex(box->findData(chosen));
    box->blockSignals(false);
}
} // namespace

TfrmDataUser::TfrmDataUser(QWidget* parent) : TfrmDataDtl(parent)
{
    setWindowTitle("Data User");
    setObjectName("frmDataUser");
    ShowTitle(windowTitle());
    qryDaftar->setSQL(TUserAdmin::UserListSQL());
    qryDaftar->setInsertSQL(TUserAdmin::UserInsertSQL());
    qryDaftar->setModifySQL(TUserAdmin::UserModifySQL());
    qryDaftar->setDeleteSQL(TUserAdmin::UserDeleteSQL());
    qryDaftar->setKeyFields({"iduser"});
    SetWriteTable("user");
    // New users start out active.
    qryDaftar->onNewRecord = [](TKwDataset& ds) { ds["aktif"].setValue(1); };
    buildDetail();
    SetMenuRights(MenuUser);
    dbgDaftar->setColumns({{"uname", "Username", 120}, {"nama", "Nama"}});
    RunAction(this, [this] { LoadLookups(); });
}

void TfrmDataUser::buildDetail()
{
    auto* form = new QFormLayout(pnlDtl);
    edtUName = new QLineEdit(pnlDtl);
    edtUName->setMaxLength(20);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setMaxLength(40);
    edtPassword = new QLineEdit(pnlDtl);
    auto* hashStyle = new THashPasswordStyle;
    // setStyle does not take ownership, so the style is parented to the edit and is deleted along
    // with it.
    hashStyle->setParent(edtPassword);
    edtPassword->setStyle(hashStyle);
    edtPassword->setEchoMode(QLineEdit::Password);
    chkGantiPassword = new QCheckBox("Ganti Password", pnlDtl);
    // The password edit is enabled only while Ganti Password is checked.
    connect(chkGantiPassword, &QCheckBox::toggled, edtPassword, &QLineEdit::setEnabled);
    cbLevel = new QComboBox(pnlDtl);
    btnLevel = new QToolButton(pnlDtl);
    btnLevel->setText("...");
    btnLevel->setToolTip("Pilih level");
    // Enter walks from the list of levels past its button (reached with Tab).
    cbLevel->setProperty("kwLookup", true);
    btnLevel->setProperty("kwLookupButton", true);
    connect(btnLevel, &QToolButton::clicked, this, [this] { RunAction(this, [this] { PickLevel(); }); });
    // The employee is chosen with the employee picker: F4, Alt+Down or the search button.
    edtKaryawan = new QLineEdit(pnlDtl);
    edtKaryawan->setObjectName("edtKaryawan");
    // The edit is read-only, so the name changes only through PickKaryawan or the Delete key in
    // eventFilter, and each of these sets idkaryawan along with it.
    edtKaryawan->setReadOnly(true);
    edtKaryawan->setToolTip("F4: pilih karyawan, Delete: kosongkan");
    btnKaryawan = new QToolButton(pnlDtl);
    btnKaryawan->setObjectName("btnKaryawan");
    btnKaryawan->setToolTip("Pencarian");
    TfrmBase::SetGlyph(btnKaryawan, biCari);
    connect(btnKaryawan, &QToolButton::clicked, this,
            [this] { RunAction(this, [this] { PickKaryawan(); }); });
    InstallLookupKeys(edtKaryawan, btnKaryawan);
    // Lets this window catch Delete and Backspace on the employee edit.
    edtKaryawan->installEventFilter(this);
    chkAktif = new QCheckBox("Aktif", pnlDtl);

    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(cbLevel, 1);
    levelRow->addWidget(btnLevel);
    auto* karyawanRow = new QHBoxLayout;
    karyawanRow->addWidget(edtKaryawan, 1);
    karyawanRow->addWidget(btnKaryawan);
    form->addRow("Username", edtUName);
    form->addRow("Nama", edtNama);
    lblPassword = new QLabel("Password", pnlDtl);
    form->addRow(lblPassword, edtPassword);
    form->addRow(QString(), chkGantiPassword);
    form->addRow("Level Akses", levelRow);
    form->addRow("Karyawan", karyawanRow);
    form->addRow(QString(), chkAktif);

    Bind(edtUName, "uname");
    Bind(edtNama, "nama");
    Bind(cbLevel, "idlevel");
    Bind(edtKaryawan, "namakaryawan");
    Bind(chkAktif, "aktif");
    AddTabCompanion(edtNama, edtPassword);
    AddTabCompanion(edtNama, chkGantiPassword);
    AddTabCompanion(cbLevel, btnLevel);
    AddTabCompanion(edtKaryawan, btnKaryawan);
    // The window starts with the password hidden, as in browsing.
    showPassword(TKwDataset::dsBrowse);
}

void TfrmDataUser::LoadLookups()
{
    FillLookup(cbLevel, "select idlevel, namalevel from user_level order by idlevel", false);
    // After the refill the bound controls are refreshed, so the combo selects the current row's
    // idlevel again.
    Binder()->refreshControls();
}

void TfrmDataUser::PickKaryawan()
{
    // Without an edit or insert in progress, the picker is not opened.
    if (!qryDaftar->isEditing())
        return;
    TDataKaryawan k;
    // A cancelled pick, or one with a null id, leaves the row unchanged.
    if (!CariKaryawan(edtKaryawan->text(), k) || k.idkaryawan.isNull())
        return;
    // Both fields are set: the id is written by the insert and update statements, and the name is
    // what the read-only edit shows.
    qryDaftar->fieldByName("idkaryawan")->setValue(k.idkaryawan);
    qryDaftar->fieldByName("namakaryawan")->setValue(k.nama);
}

bool TfrmDataUser::eventFilter(QObject* watched, QEvent* event)
{
    // Delete takes the employee off the user while the row is edited.
    if (watched == edtKaryawan && event->type() == QEvent::KeyPress && qryDaftar->isEditing()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Only a plain Delete or Backspace clears the employee; with a modifier the key goes on to
        // the base filter.
        if ((k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) &&
            k->modifiers() == Qt::NoModifier) {
            RunAction(this, [this] {
                qryDaftar->fieldByName("idkaryawan")->setValue(QVariant());
                qryDaftar->fieldByName("namakaryawan")->setValue(QVariant());
            });
            // Returning true keeps the key from reaching the edit.
            return true;
        }
    }
    return TfrmDataDtl::eventFilter(watched, event);
}

void TfrmDataUser::PickLevel()
{
    if (!qryDaftar->isEditing())
        return;
    TfrmDataUserLevel picker;
    if (!picker.ExecPick(QString()))
        return;
    // The chosen level is read from the picker's current row after it closes.
    const int level = picker.qryDaftar->fieldByName("idlevel")->asInteger();
    // The list is re-read before assigning, so a level added in the picker is already in the combo
    // when the row points at it.
    LoadLookups();
    qryDaftar->fieldByName("idlevel")->setValue(level);
}

int TfrmDataUser::currentUser() const
{
    // Returns 0 when there is no row to read.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty())
        return 0;
    return qryDaftar->fieldByName("iduser")->asInteger();
}

void TfrmDataUser::EditExecute()
{
    const QString refusal = TUserAdmin::EditUserRefusal(currentUser());
    if (!refusal.isEmpty())
        ShowWarning(refusal, true);
    TfrmDataDtl::EditExecute();
}

void TfrmDataUser::DeleteExecute()
{
    // The refusal needs the row's idlevel, so the check is skipped when the list is closed or
    // empty.
    if (qryDaftar->isActive() && !qryDaftar->isEmpty()) {
        const QString refusal =
            TUserAdmin::DeleteUserRefusal(currentUser(), qryDaftar->fieldByName("idlevel")->asInteger());
        if (!refusal.isEmpty())
            ShowWarning(refusal, true);
    }
    TfrmDataDtl::DeleteExecute();
}

void TfrmDataUser::ListStateChanged(TKwDataset::State state)
{
    // Entering insert or edit re-reads the levels, so newly added levels can be chosen.
    if (state != TKwDataset::dsInactive && state != TKwDataset::dsBrowse)
        RunAction(this, [this] { LoadLookups(); });
    TfrmDataDtl::ListStateChanged(state);
    showPassword(state);
    if (state == TKwDataset::dsEdit) {
        const int user = currentUser();
        // User 1 stays active and an administrator; nobody moves his own row to another level.
        const bool levelFixed = user == TUserAdmin::AdminUser || user == TUser.IdUser;
        cbLevel->setEnabled(!levelFixed);
        btnLevel->setEnabled(!levelFixed);
        if (user == TUserAdmin::AdminUser)
            chkAktif->setEnabled(false);
    }
}

void TfrmDataUser::showPassword(TKwDataset::State state)
{
    const bool editing = state == TKwDataset::dsInsert || state == TKwDataset::dsEdit;
    // The edit is cleared on every state change, so typed text never carries into the next row or
    // state.
    edtPassword->clear();
    edtPassword->setReadOnly(false);
    edtPassword->setVisible(editing);
    lblPassword->setVisible(editing);
    // The checkbox shows only in edit. In insert it is hidden but checked, so every new user gets
    // a password.
    chkGantiPassword->setVisible(state == TKwDataset::dsEdit);
    chkGantiPassword->setEnabled(true);
    chkGantiPassword->setChecked(state == TKwDataset::dsInsert);
    // This is set directly because setChecked emits toggled only when the checked state actually
    // changes.
    edtPassword->setEnabled(chkGantiPassword->isChecked());
}

void TfrmDataUser::BeforePost()
{
    RequireField("uname", "Username");
    RequireField("nama", "Nama Pengguna");
    RequireField("idlevel", "Nama Level");
    if (chkGantiPassword->isChecked())
        qryDaftar->fieldByName("pwd")->setValue(TUserAdmin::PasswordHash(edtPassword->text()));
    else if (currentUser() == TUser.IdUser)
        edtPassword->setText(TUser.Password);
    TKwField* karyawan = qryDaftar->fieldByName("idkaryawan");
    // An id of 0 becomes null, so the row is saved with no employee.
    if (!karyawan->isNull() && karyawan->asInteger() == 0)
        karyawan->setValue(QVariant());
    TfrmDataDtl::BeforePost();
}

void TfrmDataUser::PostExecute()
{
    if (!qryDaftar->isEditing())
        return;
    // This is worked out before the base post, which ends the edit state.
    const bool own = qryDaftar->state() == TKwDataset::dsEdit && currentUser() == TUser.IdUser;
    // Read before saving: the password field is emptied when the row leaves editing.
    const QString password = chkGantiPassword->isChecked() ? edtPassword->text() : TUser.Password;
    TfrmDataDtl::PostExecute();
    // TUser follows the saved row: the new username and name, and either the newly typed password
    // or the one it already had.
    if (own) {
        TUser.UName = qryDaftar->fieldByName("uname")->asString();
        TUser.Nama = qryDaftar->fieldByName("nama")->asString();
        TUser.Password = password;
    }
}
