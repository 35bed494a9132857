/*
 * Loads spreadsheet rows into a staging table held by TImportStaging and shows them in an editable
 * grid. The grid reads and writes that table through m_qryImport and TImportGridModel, and Simpan
 * saves the complete rows into the target table. ImportSpreadsheet sets the order: the constructor
 * builds the controls, the form is cleared, Prepare reads the key columns, creates the staging
 * table and wires the grid, and then the dialog runs modally. Button actions go through
 * RunWithWarning. The one dialog open at a time is tracked by g_openImport.
 */
#include "master/ui/TfrmImportExcel.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "master/ui/ImportGridModel.h"
#include "util/KwFunctions.h"
#include "util/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// This prefix precedes errors from reading a file; WindowError precedes errors from choosing or
// clearing a file.
const QString ReadError =
    QStringLiteral("Terjadi kesalahan, silakan coba kembali dengan benar\r\nPesan kesalahan : ");
const QString WindowError =
    QStringLiteral("Terjadi kesalahan, silakan tutup jendela ini dan buka kembali\r\nPesan kesalahan : ");

// A database error is worded by DBErrorMessage and a program error gives its own message. Any
// other std::exception gives what() in the local encoding.
QString messageOf(const std::exception& e)
{
    if (auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return DBErrorMessage(*db);
    if (auto* kw = dynamic_cast<const EKwError*>(&e))
        return kw->message();
    return QString::fromLocal8Bit(e.what());
}

// Runs an action of the window; an error becomes a warning made of prefix and its message.
void RunWithWarning(const QString& prefix, const std::function<void()>& action)
{
    // An EAbort is dropped without a message. Other std::exception types become a warning.
    // Anything else passes on to the caller.
    try {
        action();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowWarning(prefix + messageOf(e));
    }
}

// The wait cursor is restored when the object leaves scope, even when an exception leaves it.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The pointer turns null once the dialog, a local in ImportSpreadsheet, is destroyed.
QPointer<TfrmImportExcel> g_openImport;

} // namespace

// m_staging is built in the initializer list because BuildControls reads its definition for the
// table label.
TfrmImportExcel::TfrmImportExcel(const TImportDefinition& definition, QWidget* parent)
    : TfrmTransaksi(parent), m_staging(std::make_unique<TImportStaging>(definition)),
      m_qryImport(std::make_unique<TKwDataset>())
{
    setObjectName("frmImportExcel");
    setWindowTitle("Import Data Excel");
    QAction* database = TMdiFrame::MainAction("_SettingDB");
    ShowTitle("Import Data Excel", database ? database->icon() : QIcon());
    setMinimumSize(837, 654);
    setFixedSize(837, 654);
    BuildControls();

    _OnClearForm->SetHandler([this] { ClearForm(); });
    _OnValidasiInput->SetHandler([this] { ValidasiInput(); });

    // Each keystroke restarts the 300 ms timer, so typing "abc" quickly filters once, 300 ms after
    // the "c".
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(300);
    connect(&m_searchDelay, &QTimer::timeout, this, [this] { RunAction(this, [this] { ApplySearch(); }); });
    connect(edtCari, &QLineEdit::textChanged, this, [this] { m_searchDelay.start(); });
    connect(btnFile, &QPushButton::clicked, this, [this] { btnFileClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    // edtFile is read-only, so only a file choice or a clear of the form turns Import on or off.
    connect(edtFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnImport->setEnabled(!text.isEmpty()); });
}

TfrmImportExcel::~TfrmImportExcel() = default;

void TfrmImportExcel::BuildControls()
{
    auto* layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(6, 6, 6, 6);

    pnlTop = new QFrame(pnlTrans);
    pnlTop->setObjectName("pnlTop");
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    btnFile = new QPushButton(pnlTop);
    btnFile->setObjectName("btnFile");
    btnFile->setToolTip("Pilih file Excel");
    btnFile->setAutoDefault(false);
    SetGlyph(btnFile, biPilihFile);
    lblTabel = new QLabel("Tabel " + m_staging->definition().table, pnlTop);
    lblTabel->setObjectName("lblTabel");
    edtFile = new QLineEdit(pnlTop);
    edtFile->setObjectName("edtFile");
    edtFile->setReadOnly(true);
    btnImport = new QPushButton("Import", pnlTop);
    btnImport->setObjectName("btnImport");
    btnImport->setEnabled(false);
    btnImport->setAutoDefault(false);
    btnClear = new QPushButton("Clear", pnlTop);
    btnClear->setObjectName("btnClear");
    btnClear->setAutoDefault(false);
    top->addWidget(btnFile);
    top->addWidget(lblTabel);
    top->addWidget(edtFile, 1);
    top->addWidget(btnImport);
    top->addWidget(btnClear);
    layout->addWidget(pnlTop);

    pgcImport = new QTabWidget(pnlTrans);
    pgcImport->setObjectName("pgcImport");
    auto* page = new QWidget(pgcImport);
    auto* pageLayout = new QVBoxLayout(page);
    auto* findPanel = new QHBoxLayout;
    findPanel->addWidget(new QLabel("Cari", page));
    edtCari = new QLineEdit(page);
    edtCari->setObjectName("edtCari");
    edtCari->setClearButtonEnabled(true);
    findPanel->addWidget(edtCari, 1);
    pageLayout->addLayout(findPanel);
    dbgImport = new QTableView(page);
    dbgImport->setObjectName("dbgImport");
    dbgImport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgImport->verticalHeader()->setDefaultSectionSize(22);
    dbgImport->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Cells can be edited in the grid; the changes go to the staging table through m_qryImport.
    dbgImport->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    SetReceivesEnter(dbgImport);
    pageLayout->addWidget(dbgImport, 1);
    pgcImport->addTab(page, "Tabel");
    layout->addWidget(pgcImport, 1);

    lblTotal = new QLabel("Total Record : 0", pnlButton);
    lblTotal->setObjectName("lblTotal");
    pbImport = new QProgressBar(pnlButton);
    pbImport->setObjectName("pbImport");
    pbImport->setVisible(false);
    // The total and the progress bar go in front of the existing buttons, and only when pnlButton
    // has a horizontal layout.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(pnlButton->layout())) {
        buttons->insertWidget(0, lblTotal);
        buttons->insertWidget(1, pbImport, 1);
    }
}

void TfrmImportExcel::Prepare()
{
    // With withKey the key columns are read first; if that fails, a warning is shown and the
    // staging table is still made.
    if (m_staging->definition().withKey) {
        try {
            m_staging->SetKeyColumns(m_staging->ReadKeyColumns());
        } catch (const std::exception& e) {
            ShowWarning(
                "Maaf, tidak dapat mengakses fungsi ini, primary key ganda pada tabel\r\nPesan kesalahan : " +
                messageOf(e));
        }
    }
    // The staging table must exist before the statements below are set and before any file is
    // appended.
    m_staging->CreateStagingTable();
    lblTabel->setText("Tabel " + m_staging->definition().table);
    QStringList params;
    for (const QString& c : m_staging->definition().columns)
        params << ":" + c;
    // For columns kode and satuan this builds INSERT INTO the staging table (ColumnList) VALUES
    // (:kode, :satuan).
    m_qryImport->setInsertSQL("INSERT INTO " + TImportStaging::TableName + " (" + m_staging->ColumnList() +
                              ") VALUES (" + params.join(", ") + ")");
    QStringList assignments;
    for (const QString& c : m_staging->definition().columns)
        assignments << c + "=:" + c;
    // Updates and deletes find their row by the row id's old value, so a grid edit writes back to
    // the same staging row.
    const QString byRow = " WHERE " + TImportStaging::RowId + "=:OLD_" + TImportStaging::RowId;
    m_qryImport->setModifySQL("UPDATE " + TImportStaging::TableName + " SET " + assignments.join(", ") +
                              byRow);
    m_qryImport->setDeleteSQL("DELETE FROM " + TImportStaging::TableName + byRow);
    m_qryImport->setUpdateTable(TImportStaging::TableName);
    m_qryImport->setKeyFields({TImportStaging::RowId});
    m_qryImport->setSQL("select * from " + TImportStaging::TableName);
    m_qryImport->open();

    // The model is parented to the dialog and dies with it.
    m_model = new TImportGridModel(m_qryImport.get(), m_staging.get(), this);
    QVector<TKwColumn> columns;
    for (const QString& c : m_staging->definition().columns)
        columns << TKwColumn(c, c, 110);
    m_model->setColumns(columns);
    dbgImport->setModel(m_model);
    for (int i = 0; i < columns.size(); ++i)
        dbgImport->setColumnWidth(i, 110);
    ShowTotal(m_staging->RowCount());
}

void TfrmImportExcel::ClearForm()
{
    // With FEntered false, Batal closes the dialog without asking.
    FEntered = false;
    SetViewOnlyMode(false);
    edtFile->clear();
}

// View-only mode hides Simpan, locks the file row and turns Batal into Tutup.
void TfrmImportExcel::SetViewOnlyMode(bool viewOnly)
{
    FViewOnly = viewOnly;
    btnSimpan->setEnabled(!viewOnly);
    btnSimpan->setVisible(!viewOnly);
    pnlTop->setEnabled(!viewOnly);
    btnBatal->setText(viewOnly ? "Tutup" : "Batal");
    if (viewOnly)
        btnBatal->setFocus();
}

void TfrmImportExcel::ValidasiInput()
{
    // An empty staging table warns and sends focus back to the file box.
    if (m_staging->RowCount() == 0) {
        edtFile->setFocus();
        ShowWarning("Data masih kosong, silakan import ulang", true);
    }
}

void TfrmImportExcel::ReopenGrid()
{
    // An open query is refreshed, so staging rows added or removed since the last read show up.
    if (m_qryImport->isActive())
        m_qryImport->refresh();
    else
        m_qryImport->open();
}

void TfrmImportExcel::ShowTotal(int rows)
{
    lblTotal->setText("Total Record : " + QString::number(rows));
}

void TfrmImportExcel::ApplySearch()
{
    const QString text = edtCari->text().trimmed();
    // An empty or blank search removes the filter and shows every row.
    if (text.isEmpty()) {
        m_qryImport->setRecordFilter(TKwRecordFilter());
        return;
    }
    // A column the query does not have gets index -1, and the filter skips it.
    QVector<int> fields; // the imported columns, not the row number
    for (const QString& c : m_staging->definition().columns)
        fields << m_qryImport->fieldIndex(c);
    // A row passes when any imported column contains the text, ignoring case: "abc" matches
    // "xABCy".
    m_qryImport->setRecordFilter([text, fields](const TKwRecord& r) {
        for (int i : fields)
            if (i >= 0 && r.value(i).toString().contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    });
}

void TfrmImportExcel::btnFileClick()
{
    RunWithWarning(WindowError, [this] {
        const QString file = MessageService::instance()->openFileName("Pilih file Excel", QString(),
                                                                      "Excel (*.xls);;Excel 2007 (*.xlsx)");
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        // The path is shown with native separators; btnImportClick turns it back before reading.
        edtFile->setText(QDir::toNativeSeparators(info.absolutePath() + "/" + info.fileName()));
        m_extension = "." + info.suffix().toLower();
    });
}

void TfrmImportExcel::btnImportClick()
{
    RunWithWarning(ReadError, [this] {
        // The range is 0 to 1 until the first callback sets the real one. HideProgress hides the
        // bar on every way out, including the early return and an exception.
        pbImport->setRange(0, 1);
        pbImport->setValue(0);
        pbImport->setVisible(true);
        struct HideProgress
        {
            QProgressBar* bar;
            ~HideProgress() { bar->setVisible(false); }
        } hide{pbImport};
        ReopenGrid();
        const QString path = QDir::fromNativeSeparators(edtFile->text());
        m_extension = "." + QFileInfo(path).suffix().toLower();
        // The extension is compared in lower case, so "DATA.XLSX" passes as ".xlsx".
        if (m_extension != ".xls" && m_extension != ".xlsx") {
            ShowWarning("Ekstensi file salah");
            return;
        }
        {
            WaitCursor wait;
            // Each callback moves the bar and repaints. User input is held back, so clicks do not
            // reach the dialog in the middle of an append.
            m_staging->AppendFile(path, [this](int position, int maximum) {
                pbImport->setRange(0, maximum);
                pbImport->setValue(position);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        }
        // From here on, Batal asks before throwing the rows away.
        FEntered = true;
        ShowTotal(m_staging->RowCount());
        ReopenGrid();
    });
}

void TfrmImportExcel::btnClearClick()
{
    RunWithWarning(WindowError, [this] {
        WaitCursor wait;
        // Clearing the form empties the file box, which also turns Import off, before the staging
        // rows are dropped.
        _OnClearForm->Execute();
        m_staging->Clear();
        ShowTotal(0);
        ReopenGrid();
    });
}

// Rows with an empty column are not copied: the user is told which before anything is saved,
// and may go back to fill them in.
bool TfrmImportExcel::ConfirmIncompleteRows()
{
    // At most 10 incomplete rows are listed; total holds the full count. With 13, ten lines are
    // followed by "dan 3 baris lainnya".
    int total = 0;
    const QVector<TImportStaging::Incomplete> rows = m_staging->IncompleteRows(10, &total);
    if (total == 0)
        return true;
    QStringList lines;
    for (const TImportStaging::Incomplete& row : rows)
        lines << (row.sheetRow > 0 ? QStringLiteral("- baris %1: %2 kosong").arg(row.sheetRow)
                                   : QStringLiteral("- baris yang diketik: %1 kosong").arg(QString()))
                     .arg(row.columns.join(", "));
    if (total > rows.size())
        lines << QStringLiteral("- dan %1 baris lainnya").arg(total - rows.size());
    const QString list = lines.join("\r\n");
    // When every row is incomplete there is nothing to save, so only a warning is shown.
    if (total >= m_staging->RowCount()) {
        ShowWarning(
            QStringLiteral("Tidak ada baris yang lengkap untuk disimpan; setiap kolom harus diisi:\r\n") +
            list);
        return false;
    }
    return ShowConfirm(
        QStringLiteral("%1 baris belum lengkap dan tidak akan disimpan (setiap kolom harus diisi):\r\n")
            .arg(total) +
        list + QStringLiteral("\r\n\r\nSimpan baris yang lengkap saja?"));
}

void TfrmImportExcel::btnSimpanClick()
{
    // A cell still being edited is posted first, so the check and the save see it.
    if (m_qryImport->isEditing())
        m_qryImport->post();
    if (!ConfirmIncompleteRows())
        return;
    // Simpan is turned off during the save so it cannot start a second time.
    btnSimpan->setEnabled(false);
    // self turns null if the dialog is destroyed during the save, and each later use of its
    // members checks it first.
    QPointer<TfrmImportExcel> self(this);
    {
        WaitCursor wait;
        try {
            RunSave([this] {
                m_staging->Save();
                ShowInfo("Data berhasil disimpan");
            });
            // The staging rows are dropped after a save only when no after-saved handler is set.
            if (self && !_OnAfterSaved->HasHandler())
                m_staging->Clear();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            // A failed save sets the dialog's result to 0 and shows the database error.
            setResult(0);
            ShowDBError(this, e);
        }
    }
    if (!self)
        return;
    // Simpan comes back unless the dialog is in view-only mode.
    btnSimpan->setEnabled(!FViewOnly);
    RunAction(this, [this] {
        ShowTotal(m_staging->RowCount());
        ReopenGrid();
    });
}

void TfrmImportExcel::btnBatalClick()
{
    // With nothing imported, no rows, or view-only mode, Batal closes at once without asking.
    if (FViewOnly || !FEntered || m_staging->RowCount() == 0) {
        reject();
        return;
    }
    if (ShowConfirm("Anda yakin ingin membatalkan transaksi?"))
        reject();
}

bool ImportSpreadsheet(const QString& table, const QStringList& columns, const QStringList& types,
                       const QStringList& cells, bool withKey, const std::function<void()>& onDone)
{
    // Any import dialog already open is rejected first, so only one is tracked.
    if (g_openImport)
        g_openImport->reject();
    TfrmImportExcel frm({table, columns, types, cells, withKey});
    g_openImport = &frm;
    // An empty onDone is allowed; the handler simply calls nothing.
    frm._OnAfterSaved->SetHandler([onDone] {
        if (onDone)
            onDone();
    });
    // The form is cleared before Prepare, so the dialog starts with no file and asks nothing on
    // Batal.
    frm._OnClearForm->Execute();
    frm.Prepare();
    return frm.exec() == QDialog::Accepted;
}

bool ImportSpreadsheet(const QString& table, const std::function<void()>& onDone)
{
    // The table's columns, types, cells and key flag come from its import definition.
    const TImportDefinition d = ImportDefinitionOf(table);
    return ImportSpreadsheet(d.table, d.columns, d.types, d.cells, d.withKey, onDone);
}
