#include "settings/ui/TfrmSettingDB.h"

#include "access/EnsureRights.h"
#include "db/BuiltinServer.h"
#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The status line of a failed connection, by the server's error code.
QString connectionErrorText(const EDatabaseError& e)
{
    switch (e.code()) {
    case 18:
        return "Tidak dapat terkonesi dengan database";
    case 1049:
        return "Server terhubung tetapi database tidak ditemukan";
    case 2003:
        return "Tidak dapat terkoneksi ke server";
    default:
        return "Terjadi kesalahan \nPesan : " + e.message() + "\nKode : " + QString::number(e.code());
    }
}

} // namespace

TfrmSettingDB::TfrmSettingDB(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Setting Database");
    auto* form = new QFormLayout;
    edtServer = new QLineEdit(this);
    edtPort = new QLineEdit(this);
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), edtPort));
    edtUsername = new QLineEdit(this);
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtDatabase = new QLineEdit(this);
    chkServerBawaan = new QCheckBox("Menggunakan server bawaan dari aplikasi (Direkomendasikan)", this);
    form->addRow("Nama Server", edtServer);
    form->addRow("Port", edtPort);
    form->addRow("Username", edtUsername);
    form->addRow("Password", edtPassword);
    form->addRow("Nama Database", edtDatabase);
    form->addRow(QString(), chkServerBawaan);

    lblStatus = new QLabel(this);
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumHeight(48);
    lblStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblStatus->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QDialogButtonBox(this);
    btnSimpan = buttons->addButton("Simpan", QDialogButtonBox::AcceptRole);
    btnBatal = buttons->addButton("Batal", QDialogButtonBox::RejectRole);
    connect(btnSimpan, &QPushButton::clicked, this, &TfrmSettingDB::btnSimpanClick);
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkServerBawaan, &QCheckBox::toggled, this, &TfrmSettingDB::ApplyServerBawaan);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(new QLabel("Status", this));
    column->addWidget(lblStatus);
    column->addWidget(buttons);
    setMinimumWidth(460);
    LoadFromModule();
}

void TfrmSettingDB::LoadFromModule()
{
    const QString host = KwDB ? KwDB->Host() : QString();
    const QString user = KwDB ? KwDB->User() : QString();
    const QString password = KwDB ? KwDB->Password() : QString();
    const QString database = KwDB ? KwDB->Database() : QString();
    const int port = KwDB ? KwDB->Port() : BuiltinServer::DefaultPort;
    edtServer->setText(host.isEmpty() ? "localhost" : host);
    edtPort->setText(QString::number(port));
    edtUsername->setText(user);
    edtPassword->setText(password);
    edtDatabase->setText(database.isEmpty() ? "kw_tokorav2" : database);
    const bool builtin = (user.isEmpty() || user == BuiltinServer::RootUser) &&
                         (port == 0 || port == BuiltinServer::DefaultPort) &&
                         (password.isEmpty() || password == BuiltinServer::RootPassword);
    chkServerBawaan->setChecked(builtin);
    ApplyServerBawaan();
}

void TfrmSettingDB::ApplyServerBawaan()
{
    const bool builtin = chkServerBawaan->isChecked();
    if (builtin) {
        edtPort->setText(QString::number(BuiltinServer::DefaultPort));
        edtUsername->setText(BuiltinServer::RootUser);
        edtPassword->setText(BuiltinServer::RootPassword);
    }
    for (QLineEdit* edit : {edtPort, edtUsername, edtPassword})
        edit->setReadOnly(builtin);
}

void TfrmSettingDB::addStatus(const QString& line)
{
    lblStatus->setText(lblStatus->text().isEmpty() ? line : lblStatus->text() + "\n" + line);
}

void TfrmSettingDB::btnSimpanClick()
{
    if (!KwDB)
        return;
    lblStatus->clear();
    addStatus("Mencoba terkoneksi dengan database....");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnSimpan->setEnabled(false);
    bool connected = false;
    try {
        const QString host = edtServer->text().trimmed();
        const int port = edtPort->text().toInt();
        BuiltinServer::ensureRunningFor(host, port);
        connected = KwDB->Reconnect(host, edtUsername->text(), port, edtDatabase->text().trimmed(),
                                    edtPassword->text());
        if (connected) {
            lblStatus->setText(lblStatus->text() + " Database terhubung.");
            KwDB->SaveSettings();
            EnsureRights(1); // the administrators' level always holds every right
        }
    } catch (const EDatabaseError& e) {
        connected = false;
        addStatus(connectionErrorText(e));
    } catch (const EKwError& e) {
        connected = false;
        addStatus(e.message());
    }
    btnSimpan->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!connected)
        return;
    addStatus("Setting disimpan");
    ShowInfo("Setting disimpan");
    accept();
}

bool ShowDatabaseSettings()
{
    TfrmSettingDB dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
