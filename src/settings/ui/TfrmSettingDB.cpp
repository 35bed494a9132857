/*
 * Builds and runs the database settings dialog: a form of connection fields with the
 * built-in-server check box, a fixed help text, a status list with a progress bar, and a backup
 * and restore box. Every button does its work through LongStep, which disables the button, shows
 * the wait cursor and reports errors. ErrorStep decides from the error code which buttons open
 * again. A successful test or creation opens Simpan, and backup and restore open only as the
 * connection steps allow. Test, create and Simpan all reconnect the live KwDB connection with the
 * fields; only Simpan writes the settings and the backup folder.
 */
#include "settings/ui/TfrmSettingDB.h"

#include "access/EnsureRights.h"
#include "access/TUser.h"
#include "db/BuiltinServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwBackup.h"
#include "db/KwDBModule.h"
#include "framework/ui/ButtonImages.h"
#include "settings/DatabaseSetup.h"
#include "util/KwFunctions.h"
#include "util/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Each entry is one display line; BuildKeterangan sizes the box from the widest entry and the
// number of entries, so editing these changes the box size.
const QStringList KeteranganLines = {"Bila menggunakan server bawaan, maka ",
                                     "USERNAME, PASSWORD dan PORT tidak perlu ",
                                     "diganti.",
                                     "",
                                     "Bila aplikasi berada di server, NAMA SERVER diisi ",
                                     "localhost, bila sebagai komputer klien, maka NAMA ",
                                     "SERVER diisi nama komputer yang sudah terinstall ",
                                     "server database."};

QString RestoreQuestion()
{
    return "Proses ini akan mengganti isi database dengan isi file backup." + CRLF +
           "Data yang sudah ditimpa tidak dapat dikembalikan" + CRLF +
           "Sebaiknya lakukan proses backup terlebih dahulu" + CRLF + "Anda yakin melanjutkan proses?";
}

// A field shown masked with "#".
void MaskWithHash(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet("lineedit-password-character: 35;");
}

// The wait cursor for the length of a step.
struct WaitCursor
{
    // The override cursor is restored in the destructor, so it comes back even when the step
    // throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfrmSettingDB::TfrmSettingDB(QWidget* parent) : TfrmDialog(parent)
{
    setWindowTitle("Setting Database");
    btnOK->setText("Simpan");
    SetGlyph(btnOK, biSimpan);

    auto* top = new QHBoxLayout;
    // The fields take spare width beside the fixed-size help box; in the bottom row status gets 3
    // parts to backup's 2, and that row takes the spare height.
    top->addWidget(BuildFields(), 1);
    top->addWidget(BuildKeterangan());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildStatus(), 3);
    bottom->addWidget(BuildBackupRestore(), 2);
    auto* column = new QVBoxLayout(pnlData);
    column->addLayout(top);
    column->addLayout(bottom, 1);

    connect(chkServerBawaan, &QCheckBox::toggled, this, [this] { ApplyServerBawaan(); });
    connect(btnTestKoneksi, &QPushButton::clicked, this, [this] { btnTestKoneksiClick(); });
    connect(btnBuatDatabase, &QPushButton::clicked, this, [this] { btnBuatDatabaseClick(); });
    // Backup, restore and folder clicks are also wrapped in RunAction, around LongStep's own error
    // handling.
    connect(btnBackup, &QPushButton::clicked, this,
            [this] { RunAction(this, [this] { btnBackupClick(); }); });
    connect(btnRestore, &QPushButton::clicked, this,
            [this] { RunAction(this, [this] { btnRestoreClick(); }); });
    connect(btnDirectory, &QPushButton::clicked, this,
            [this] { RunAction(this, [this] { btnDirectoryClick(); }); });

    // These stay disabled until a connection attempt opens them in btnTestKoneksiClick,
    // btnBuatDatabaseClick or ErrorStep.
    for (QPushButton* button : {btnOK, btnBuatDatabase, btnBackup, btnRestore})
        button->setEnabled(false);
    edtDirectory->setText(DatabaseSetup::BackupFolder());
    resize(860, 520);
    edtServer->setFocus(); // the first field when the dialog opens
}

QWidget* TfrmSettingDB::BuildFields()
{
    auto* box = new QWidget(pnlData);
    auto* form = new QFormLayout(box);
    edtServer = new QLineEdit(box);
    edtServer->setObjectName("edtServer");
    edtPort = new QLineEdit(box);
    edtPort->setObjectName("edtPort");
    // Up to five digits, empty allowed; ConnectWithFields turns an empty text into port 0 through
    // toInt().
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), edtPort));
    edtUsername = new QLineEdit(box);
    edtUsername->setObjectName("edtUsername");
    MaskWithHash(edtUsername);
    edtPassword = new QLineEdit(box);
    edtPassword->setObjectName("edtPassword");
    MaskWithHash(edtPassword);
    edtDatabase = new QLineEdit(box);
    edtDatabase->setObjectName("edtDatabase");
    chkServerBawaan = new QCheckBox("Menggunakan server bawaan dari aplikasi (Direkomendasikan)", box);
    chkServerBawaan->setObjectName("chkServerBawaan");
    form->addRow("Nama Server", edtServer);
    form->addRow("Port", edtPort);
    form->addRow("Username", edtUsername);
    form->addRow("Password", edtPassword);
    form->addRow("Nama Database", edtDatabase);
    form->addRow(chkServerBawaan);

    btnTestKoneksi = new QPushButton("Test Koneksi", box);
    btnTestKoneksi->setObjectName("btnTestKoneksi");
    btnBuatDatabase = new QPushButton("Buat Database", box);
    btnBuatDatabase->setObjectName("btnBuatDatabase");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTestKoneksi);
    buttons->addWidget(btnBuatDatabase);
    buttons->addStretch();
    form->addRow(buttons);
    // Without autoDefault, focusing these buttons does not make them the button Enter presses.
    for (QPushButton* button : {btnTestKoneksi, btnBuatDatabase})
        button->setAutoDefault(false);
    return box;
}

QWidget* TfrmSettingDB::BuildKeterangan()
{
    auto* box = new QGroupBox(" Keterangan ", pnlData);
    memKeterangan = new QPlainTextEdit(box);
    memKeterangan->setObjectName("memKeterangan");
    memKeterangan->setReadOnly(true);
    memKeterangan->setFocusPolicy(Qt::NoFocus);
    memKeterangan->setLineWrapMode(QPlainTextEdit::NoWrap);
    memKeterangan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memKeterangan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memKeterangan->setPlainText(KeteranganLines.join('\n'));
    // Room for the eight lines as written.
    const QFontMetrics metrics(memKeterangan->font());
    int widest = 0;
    for (const QString& line : KeteranganLines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // Both sides of the frame and document margin are counted, plus 12 pixels of slack in width
    // and one spare line in height: widest 300, margin 4, frame 1 gives margins 10 and width 322.
    const int margins =
        int(memKeterangan->document()->documentMargin()) * 2 + memKeterangan->frameWidth() * 2;
    memKeterangan->setFixedSize(widest + margins + 12,
                                metrics.lineSpacing() * (KeteranganLines.size() + 1) + margins);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(memKeterangan, 0, Qt::AlignTop);
    return box;
}

QWidget* TfrmSettingDB::BuildStatus()
{
    auto* box = new QGroupBox("Status ", pnlData);
    lstStatus = new QListWidget(box);
    lstStatus->setObjectName("lstStatus");
    lstStatus->setFocusPolicy(Qt::NoFocus);
    lstStatus->setSelectionMode(QAbstractItemView::NoSelection);
    lstStatus->setMinimumHeight(120);
    lblProses = new QLabel(box);
    lblProses->setObjectName("lblProses");
    pbProses = new QProgressBar(box);
    pbProses->setObjectName("pbProses");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(lstStatus, 1);
    layout->addWidget(lblProses);
    layout->addWidget(pbProses);
    // The progress row starts hidden; ShowProgress shows it for each step.
    HideProgress();
    return box;
}

QWidget* TfrmSettingDB::BuildBackupRestore()
{
    auto* box = new QGroupBox("Backup Restore ", pnlData);
    edtDirectory = new QLineEdit(box);
    edtDirectory->setObjectName("edtDirectory");
    btnDirectory = new QPushButton(box);
    btnDirectory->setObjectName("btnDirectory");
    btnDirectory->setIcon(ButtonImages::icon(biPilihFile));
    btnDirectory->setToolTip("Pilih folder backup");
    btnBackup = new QPushButton("Backup data", box);
    btnBackup->setObjectName("btnBackup");
    btnRestore = new QPushButton("Restore data", box);
    btnRestore->setObjectName("btnRestore");
    for (QPushButton* button : {btnDirectory, btnBackup, btnRestore})
        button->setAutoDefault(false);

    auto* folder = new QHBoxLayout;
    folder->addWidget(edtDirectory, 1);
    folder->addWidget(btnDirectory);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnRestore);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel("Directory", box));
    layout->addLayout(folder);
    layout->addLayout(buttons);
    layout->addStretch();
    return box;
}

void TfrmSettingDB::LoadFromModule()
{
    // KwDB may be null here; the fields then get empty texts and the built-in port.
    const QString host = KwDB ? KwDB->Host() : QString();
    const QString user = KwDB ? KwDB->User() : QString();
    const QString password = KwDB ? KwDB->Password() : QString();
    const QString database = KwDB ? KwDB->Database() : QString();
    const int port = KwDB ? KwDB->Port() : DatabaseSetup::BuiltinPort;
    // An empty host shows as localhost and an empty database as the default name.
    edtServer->setText(host.isEmpty() ? QStringLiteral("localhost") : host);
    edtPort->setText(QString::number(port));
    edtUsername->setText(user);
    edtPassword->setText(password);
    edtDatabase->setText(database.isEmpty() ? QString(DatabaseSetup::DefaultDatabase) : database);
    // Blocks toggled so setChecked does not run ApplyServerBawaan itself; it is called once below
    // even when the state did not change.
    const QSignalBlocker quiet(chkServerBawaan);
    chkServerBawaan->setChecked(DatabaseSetup::IsBuiltin(user, port, password));
    ApplyServerBawaan();
}

void TfrmSettingDB::ApplyServerBawaan()
{
    const bool builtin = chkServerBawaan->isChecked();
    // Unticking keeps the built-in values in the fields and only makes them editable again.
    if (builtin) {
        edtPort->setText(QString::number(DatabaseSetup::BuiltinPort));
        edtUsername->setText(DatabaseSetup::BuiltinUser);
        edtPassword->setText(DatabaseSetup::BuiltinPassword);
    }
    for (QLineEdit* edit : {edtPort, edtUsername, edtPassword})
        edit->setEnabled(!builtin);
}

QStringList TfrmSettingDB::StatusLines() const
{
    QStringList lines;
    for (int i = 0; i < lstStatus->count(); ++i)
        lines << lstStatus->item(i)->text();
    return lines;
}

void TfrmSettingDB::AddStatus(const QString& line)
{
    lstStatus->addItem(line);
    lstStatus->scrollToBottom();
    // Paints at once, because the long steps run on this thread before the event loop gets control
    // back.
    lstStatus->repaint();
}

void TfrmSettingDB::AppendStatus(const QString& text)
{
    // With an empty list the text becomes its own line; otherwise it extends the last line, as
    // "Mencoba terkoneksi dengan database.... Database terhubung.".
    if (lstStatus->count() == 0) {
        AddStatus(text);
        return;
    }
    QListWidgetItem* last = lstStatus->item(lstStatus->count() - 1);
    last->setText(last->text() + " " + text);
    lstStatus->repaint();
}

void TfrmSettingDB::ShowProgress(const QString& step, int percent)
{
    lblProses->setText(step);
    lblProses->show();
    // A negative percent shows a busy bar (range 0 to 0) for a step of unknown length.
    if (percent < 0) {
        pbProses->setRange(0, 0);
    } else {
        pbProses->setRange(0, 100);
        pbProses->setValue(percent);
    }
    pbProses->show();
    // Repaint (the tools' wait lets no user input through).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSettingDB::HideProgress()
{
    lblProses->hide();
    pbProses->hide();
    pbProses->reset();
}

void TfrmSettingDB::LongStep(QPushButton* button, const std::function<bool()>& step)
{
    // Remembered before disabling, since disabling the focused button moves the focus away.
    QWidget* focused = focusWidget();
    button->setEnabled(false);
    // Stays true when the step throws, so a failed step leaves its button usable.
    bool enabledAfter = true;
    {
        WaitCursor cursor;
        try {
            // EAbort ends the step without a message; other std::exception errors hide the
            // progress row and show the error; anything else leaves LongStep.
            enabledAfter = step();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            HideProgress();
            ShowDBError(this, e);
        }
    }
    HideProgress();
    // The button gets its final state before the focus check below reads isEnabled().
    button->setEnabled(enabledAfter);
    // The focus stays where the user was; a button that stays disabled hands it to Simpan.
    if (focused == button || !focused || !focused->isEnabled())
        (button->isEnabled()  ? static_cast<QWidget*>(button)
         : btnOK->isEnabled() ? static_cast<QWidget*>(btnOK)
                              : edtServer)
            ->setFocus(Qt::OtherFocusReason);
}

void TfrmSettingDB::ConnectWithFields(const QString& database)
{
    const QString host = edtServer->text().trimmed();
    // An empty or non-numeric port text gives 0.
    const int port = edtPort->text().toInt();
    BuiltinServer::ensureRunningFor(host, port);
    KwDB->Reconnect(host, edtUsername->text(), port,
                    database.isEmpty() ? edtDatabase->text().trimmed() : database, edtPassword->text());
}

void TfrmSettingDB::ErrorStep(const EDatabaseError& e)
{
    btnBuatDatabase->setEnabled(false);
    btnOK->setEnabled(false);
    // Simpan and create close on every error; only code 1049 reopens create and also opens
    // restore.
    if (e.code() == 1049) {
        btnBuatDatabase->setEnabled(true);
        btnRestore->setEnabled(true);
    }
    AddStatus(DatabaseSetup::ErrorLine(e));
}

void TfrmSettingDB::btnTestKoneksiClick()
{
    // Closed before the attempt, so a failed test leaves them closed unless ErrorStep reopens
    // restore.
    btnBackup->setEnabled(false);
    btnRestore->setEnabled(false);
    AddStatus("Mencoba terkoneksi dengan database....");
    LongStep(btnTestKoneksi, [this] {
        try {
            ConnectWithFields();
        } catch (const EDatabaseError& e) {
            ErrorStep(e);
            // Returns true on both paths, so the test button stays usable for another try.
            return true;
        }
        AppendStatus("Database terhubung.");
        btnOK->setEnabled(true);
        btnBackup->setEnabled(true);
        // Restore opens only for the user whose IdUser is 1.
        btnRestore->setEnabled(TUser.IdUser == 1);
        return true;
    });
}

void TfrmSettingDB::btnOKClick()
{
    AddStatus("Mencoba terkoneksi dengan database....");
    bool saved = false;
    LongStep(btnOK, [this, &saved] {
        try {
            // Connecting, saving the settings and EnsureRights(1) share one try; a database error
            // in any of them returns false, which leaves Simpan disabled until a later test
            // succeeds.
            ConnectWithFields();
            AppendStatus("Database terhubung.");
            KwDB->SaveSettings();
            EnsureRights(1);
        } catch (const EDatabaseError& e) {
            ErrorStep(e);
            return false;
        }
        // The backup folder is written only after the connection settings were saved.
        DatabaseSetup::SaveBackupFolder(edtDirectory->text());
        AddStatus("Setting disimpan");
        saved = true;
        return true;
    });
    // saved is set only at the end of the full path, so any error keeps the dialog open.
    if (!saved)
        return;
    ShowInfo("Setting disimpan");
    accept();
}

void TfrmSettingDB::btnBuatDatabaseClick()
{
    const QString database = edtDatabase->text().trimmed();
    if (database.isEmpty()) {
        ShowWarning("Nama Database harus diisi");
        edtDatabase->setFocus();
        return;
    }
    // Simpan stays closed during creation and reopens only after it succeeds.
    btnOK->setEnabled(false);
    AddStatus("Mencoba terkoneksi dengan database....");
    LongStep(btnBuatDatabase, [this, database] {
        DatabaseSetup::Failure failure;
        try {
            // Connects to the mysql database, since the target database may not exist yet.
            ConnectWithFields("mysql");
            AppendStatus("Database terhubung.");
            // Creation drops every table of the program: never over data unasked.
            if (DatabaseCreator::HasTables(database) &&
                !ShowConfirm("Database " + database + " sudah berisi tabel." + CRLF +
                             "Membuat database akan menghapus semua tabel beserta datanya." + CRLF +
                             "Anda yakin melanjutkan proses?"))
                return true;
            // Declining the question above returns true: nothing is created, the create button
            // stays usable and Simpan stays closed.
            AddStatus("Mencoba membuat database...");
            // Percent by integer division: 37 of 150 statements gives 3700 / 150 = 24.
            DatabaseSetup::CreateDatabase(
                database,
                [this](int done, int total) { ShowProgress("Membuat database...", done * 100 / total); },
                &failure);
        } catch (const EDatabaseError& e) {
            // failure.Statement is filled only by a refused creation statement; a connection error
            // leaves it empty, so only ErrorStep's line is added.
            if (!failure.Statement.isEmpty())
                AddStatus("Pesan kesalahan : " + failure.Message + CRLF + failure.Statement);
            ErrorStep(e);
            return true;
        }
        // The live connection now names the new database, which CreatedMessage then queries.
        KwDB->SetDatabase(database);
        AppendStatus("Database berhasil dibuat");
        HideProgress();
        ShowInfo(DatabaseSetup::CreatedMessage());
        btnOK->setEnabled(true);
        // Returning false leaves the create button disabled after a successful creation, while
        // Simpan opens.
        return false;
    });
}

void TfrmSettingDB::btnBackupClick()
{
    // The backup uses the live connection's server and credentials, not the fields, so it needs an
    // open connection.
    if (!KwDB || !KwDB->Connected())
        return;
    if (edtDirectory->text().trimmed().isEmpty()) {
        ShowWarning("Directory harus diisi");
        edtDirectory->setFocus();
        return;
    }
    AddStatus("Mencoba proses backup database....");
    LongStep(btnBackup, [this] {
        const QString file = DatabaseSetup::BackupFile(edtDirectory->text().trimmed(), KwDB->Host(),
                                                       KwDB->Port(), KwDB->Database());
        try {
            Backup(file, KwDB->Host(), true, KwDB->Port(), KwDB->Database(), KwDB->Password(), KwDB->User(),
                   [this](const QString& step, int percent) { ShowProgress(step, percent); });
        } catch (...) {
            // Marks the status line as failed and rethrows, so LongStep reports the error.
            AppendStatus("Gagal");
            throw;
        }
        AppendStatus("Selesai");
        return true;
    });
}

void TfrmSettingDB::btnRestoreClick()
{
    // Asked before the file is chosen, so answering no changes nothing.
    if (!ShowConfirm(RestoreQuestion()))
        return;
    const QString file = MessageService::instance()->openFileName("Buka File Backup", edtDirectory->text(),
                                                                  "Backup Database (*.kwb *.sql)");
    if (file.isEmpty())
        return;
    const QString suffix = QFileInfo(file).suffix().toLower();
    // Any other extension is ignored without a message.
    if (suffix != "kwb" && suffix != "sql")
        return;
    AddStatus("Mencoba proses restore database....");
    LongStep(btnRestore, [this, file] {
        try {
            const QString host = edtServer->text().trimmed();
            const int port = edtPort->text().toInt();
            BuiltinServer::ensureRunningFor(host, port); // the fields may name the built-in server
            // Uses the fields rather than the live connection, so it can run after a test that
            // failed with a missing database.
            Restore(file, host, port, edtDatabase->text().trimmed(), edtPassword->text(), edtUsername->text(),
                    [this](const QString& step, int percent) { ShowProgress(step, percent); });
        } catch (...) {
            AppendStatus("Gagal");
            throw;
        }
        AppendStatus("Selesai");
        return true;
    });
}

void TfrmSettingDB::btnDirectoryClick()
{
    const QString folder =
        MessageService::instance()->folderName("Pilih folder backup", edtDirectory->text());
    // A cancelled folder dialog returns empty and keeps the current text; the folder is stored
    // only by Simpan.
    if (!folder.isEmpty())
        edtDirectory->setText(folder);
}

bool ShowDatabaseSettings()
{
    TfrmSettingDB dialog;
    // Filled after construction so the fields show the live connection, and the check box state is
    // applied before the dialog opens.
    dialog.LoadFromModule();
    return dialog.exec() == QDialog::Accepted;
}
