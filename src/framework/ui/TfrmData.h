#pragma once

#include "db/KwDataset.h"
#include "framework/ui/KwDBGrid.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/KwListReport.h"
#include "framework/ui/TfrmBase.h"
#include "util/KwTextFinder.h"

#include <QAction>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedLayout;

// A list window: one query shown in a read-only grid with a footer, a search box that filters
// the rows as the user types, add / change / delete / preview following the user's rights on
// the window's menu entry, sorting by column title, a preview of the list embedded in the
// window, and a pick mode in which the window is a modal chooser.
//
// A derived window, in its constructor: sets the list SQL (qryDaftar->setSQL), its columns
// (dbgDaftar->setColumns), ShowTitle, SetMenuRights(menu id), SetReport(file, alias); it may
// override the hooks OnGetTotal, PrepareReport and the action handlers (calling the base
// handler first), and set OnDelete.
class TfrmData : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmData(QWidget* parent = nullptr);
    ~TfrmData() override;

    // Reads the five rights of the menu entry (haStatus, haTambah, haUbah, haHapus, haCetak).
    void SetMenuRights(int menuId);
    int MenuId() const { return FMenuId; }
    // Makes Pratinjau visible and binds the list report (template file and dataset alias).
    void SetReport(const QString& fileName, const QString& alias);
    void SetPickMode(bool on);
    bool PickMode() const { return m_pickMode; }
    // A filter expression on the list (together with the search box).
    void SetListFilter(const QString& expression);
    // Footer panels under the named columns; with single, one plain line with texts[0].
    void ShowFooter(const QStringList& fieldNames, const QStringList& texts,
                    const QList<Qt::Alignment>& alignments, bool single = false);

    // The list opened on its first row (the menu-window convention).
    void MenuWindowCreated() override;
    // Opening the list, F5 and the search read the list in the background (when the program's
    // reader is on, KwDatasetReader.h) while the window stays usable; on by default. A window
    // that needs the rows at once after those steps turns it off.
    void SetBackgroundReading(bool on) { m_backgroundReading = on; }
    bool BackgroundReading() const { return m_backgroundReading; }
    // Re-reads the list (in the background when on), positioned as RefreshData(mode).
    void ReadList(int mode);
    // Runs the search now (as when the search delay ends).
    void ChooseNow(); // runs a pending search, then chooses the current row (pick mode)
    void RunSearch();
    // The record test of the search box on one row.
    bool RecordMatches(const TKwRecord& record) const;

    // Pick mode as a modal chooser: the search text fills the search box ("NewData" starts a
    // new row when the user may add); true when the user chose a row (current in qryDaftar).
    bool ExecPick(const QString& searchText);

    // Controls.
    TKwDataset* qryDaftar = nullptr;
    QWidget* pnlData = nullptr;
    QWidget* pnlMain = nullptr;
    QWidget* pnlGrid = nullptr;
    TKwDBGrid* dbgDaftar = nullptr;
    TKwGridFooter* ftrDaftar = nullptr;
    QWidget* pnlBottom = nullptr;
    QWidget* pnlCari = nullptr;
    QLabel* lblCari = nullptr;
    QLineEdit* edtKeyword = nullptr;
    QWidget* pnlMemuat = nullptr; // "Memuat data..." while the list is read in the background
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnPilih = nullptr;
    QWidget* pnlButton = nullptr;
    QPushButton* btnTambah = nullptr;
    QPushButton* btnUbah = nullptr;
    QPushButton* btnHapus = nullptr;
    QPushButton* btnCetak = nullptr;
    QMenu* pmDaftar = nullptr;
    QTimer* tmrCari = nullptr;

    // Actions.
    QAction* _Refresh = nullptr;
    QAction* _Insert = nullptr;
    QAction* _Edit = nullptr;
    QAction* _Delete = nullptr;
    QAction* _Cetak = nullptr;
    QAction* _Lihat = nullptr;
    QAction* _Layout = nullptr;
    QAction* _Pilih = nullptr;

    // Replaces the plain row delete when set.
    std::function<void()> OnDelete;

    bool CanView() const { return FCanView; }
    bool CanAdd() const { return FCanAdd; }
    bool CanEdit() const { return FCanEdit; }
    bool CanDelete() const { return FCanDelete; }
    bool CanPrint() const { return FCanPrint; }
    TKwListReport* Report() const { return FReport.get(); }
    bool PreviewShown() const;

protected:
    // Hooks.
    virtual void OnGetTotal();        // fills the footer: "<n> data" by default
    virtual void PrepareReport();     // report variables and the "Company" dataset
    virtual void AfterListOpen() {}   // once the fields exist (formats are set)
    virtual void FocusFirstField() {} // a new row was started for "NewData"
    virtual void RefreshExecute();
    virtual void InsertExecute();
    virtual void EditExecute();
    virtual void DeleteExecute();
    virtual void CetakExecute();
    virtual void LayoutExecute();
    virtual void PilihExecute();
    // Data change (row moved, list re-read) and state change of the list.
    virtual void UpdateActions();
    virtual void ListStateChanged(TKwDataset::State state);

    void btnCloseClick() override;
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Runs a user action: silent aborts end it, other errors go to the database module's
    // error reporter. Never throws.
    void Run(const std::function<void()>& action);
    QAction* MakeAction(const QString& name, const QString& caption, const QString& hint,
                        const QKeySequence& shortcut, int image, void (TfrmData::*handler)());
    // The footer panels follow the grid's columns again (after the columns change).
    void ResetFooter();
    // Empties the search box; every row passes again at the next re-read.
    void ClearSearchText();
    // Where the list's preview shows: inside pnlData, in place of the grid.
    QWidget* PreviewHost() const { return m_previewHost; }

    int FMenuId = 0;
    bool FCanView = false;
    bool FCanAdd = false;
    bool FCanEdit = false;
    bool FCanDelete = false;
    bool FCanPrint = false;
    std::unique_ptr<TKwListReport> FReport;
    QString FReportFile;
    QString FFilterText;
    QString FBaseSQL;
    QString FWhereSQL;

private:
    void buildLayout();
    void afterReset();
    void showPopup(const QPoint& pos);
    void gridDoubleClicked();
    void showReading(bool reading);

    QStackedLayout* m_dataStack = nullptr;
    QWidget* m_previewHost = nullptr;
    QStringList m_knownFields;
    QString m_searchUpper;
    TKwTextFinder m_finder; // finds m_searchUpper in the rows' search texts
    bool m_searchAll = true;
    bool m_pickMode = false;
    bool m_searchPending = false;
    bool m_backgroundReading = true;
};

// The upper-case form the search compares in: only the letters a to z change.
QString KwSearchUpper(const QString& text);
// Centres a window on the program's main window (when there is one).
void CenterOnMainWindow(QWidget* window);
