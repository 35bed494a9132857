#pragma once

#include "framework/RegisterPeriod.h"
#include "framework/ui/TfrmBase.h"
#include "printing/KwReportReading.h"
#include "printing/KwReportTable.h"

#include <QVector>
#include <functional>
#include <memory>

class QDateEdit;
class QEventLoop;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TKwDataset;
class TKwOptionPanel;
class TKwPeriodPanel;
class TKwReport;

// One report of a report window: what "Pilih Laporan" offers and what preparing it takes.
// A report window is its list of these; the frame does the rest.
//
//   TLapReport r;
//   r.caption = "Laporan Stok Pertanggal";
//   r.fileName = "LapStokPertanggal.fr3";
//   r.alias = "LaporanStok";
//   r.usesStartDate = false;           // only the end date is shown
//   r.options = pnlSortir;             // the report's own filters, shown while it is chosen
//   r.sql = [this](const TRegisterPeriod& p) { CheckFilters(); return StockReport::SQL(0, p, Filter()); };
//   AddLaporan(r);
struct TLapReport
{
    QString caption;
    QString fileName; // the template in the report folder
    QString alias;    // the name the template reads the rows under
    bool usesStartDate = true;
    QWidget* options = nullptr;
    // Checks the report's options (CheckRequired) and gives its SQL for the period.
    std::function<QString(const TRegisterPeriod&)> sql;
    // Instead of sql, for a report whose slow part is better read beside the rest: checks the
    // report's options and starts reading its rows, the slow part in the background (on
    // connections of their own). The window prepares the rest meanwhile and waits with its
    // progress box, responsive, for the rows.
    std::function<std::unique_ptr<TKwReportReading>(const TRegisterPeriod&)> read;
};

// The base of the report windows: at the left the roll-out option panel with "Pilih Laporan"
// (the report menu), the period and the Pratinjau and Layout buttons, the chosen report's own
// options below them; the rest of the window shows the report's preview. Pratinjau prepares
// the chosen report's rows for the period and previews them inside the window ("Data tidak
// ditemukan" when there are none); Layout opens the designer on its template. Esc closes an
// open preview first, then the window.
class TfrmLap : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmLap(QWidget* parent = nullptr);
    ~TfrmLap() override;

    // Adds a report to "Pilih Laporan"; returns its number (0 for the first).
    int AddLaporan(const TLapReport& report);
    // Chooses a report as its menu entry does: its options and dates show, the title names it.
    void PilihLaporan(int number);
    int Laporan() const { return m_chosen; }
    int LaporanCount() const { return m_reports.size(); }

    // Closes the report query, sets its SQL, opens it and makes it the report's main dataset.
    void SetLapSQL(const QString& sql);
    // The rows the report shows: those of the report query, or those its read step gave.
    TKwReportTablePtr LapRows() const;
    // The title strip: the window's title as shown, " :: " and the caption without '&'.
    void SetLapJudul(const QString& caption);
    QString LapJudul() const { return m_judul; }
    void SetLapAlias(const QString& alias);
    void SetLapFile(const QString& fileName);

    TRegisterPeriod Period() const;
    void SetPeriod(const TRegisterPeriod& period);
    // One of the six period buttons: only the dates move (nothing is prepared again).
    void ApplyPeriod(NPeriodAction action);

    bool PreviewShown() const;
    void SetMenuRights(int menuId);

    // Controls.
    TKwOptionPanel* pnlOption = nullptr;
    QPushButton* btnPilihan = nullptr;
    QMenu* pmLaporan = nullptr;
    TKwPeriodPanel* pnlOptTanggal = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QWidget* pnlOptButton = nullptr;
    QToolButton* btnCetak = nullptr;
    QToolButton* btnLayout = nullptr;
    QWidget* pnlLaporanOptions = nullptr; // holds the chosen report's options
    QWidget* pnlData = nullptr;
    QLabel* lblPetunjuk = nullptr; // shown in pnlData while no preview is open
    TKwDataset* qryLap = nullptr;
    TKwReport* Report = nullptr;

    // Actions.
    QAction* _Cetak = nullptr;
    QAction* _ThisMonth = nullptr;
    QAction* _PrevMonth = nullptr;
    QAction* _NextMonth = nullptr;
    QAction* _Today = nullptr;
    QAction* _PrevDay = nullptr;
    QAction* _NextDay = nullptr;
    QAction* _Layout = nullptr;
    QAction* _PrepareDataset = nullptr;

protected:
    // The chosen report's SQL for the period (its options checked first) with its template and
    // alias, then the base preparation. "Laporan belum dipilih" when none is chosen.
    virtual void PrepareDataset();
    // The report variables and the "Company" dataset.
    void PrepareBase();
    virtual void CetakExecute();
    virtual void LayoutExecute();

    void btnCloseClick() override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* makeAction(const QString& name, const QString& caption, const QString& hint, int image,
                        const std::function<void()>& handler);
    void buildOptionPanel();
    void buildData();
    void runGuarded(QAction* action, const std::function<void()>& steps);
    void closePreview();
    void readRows();
    void readRows(TKwReportReading& reading);
    // Runs loop, which the caller quits when the rows are in, under the window's progress box
    // while stillReading(); true when the user cancelled the box.
    bool waitWithBox(QEventLoop& loop, const std::function<bool()>& stillReading);

    QVector<TLapReport> m_reports;
    QVector<QAction*> m_reportActions;
    int m_chosen = -1;
    QString m_judul;
    TKwReportTablePtr m_completed; // the rows of a report read by its read step
    QString m_titlePrefix;
    bool m_shown = false;
    int m_menuId = 0;
};
