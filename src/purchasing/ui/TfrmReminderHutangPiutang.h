#pragma once

#include "framework/ui/TfrmBase.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TKwDataset;
class TKwDBGrid;
class TKwRollOut;

// "Reminder Hutang Piutang": the goods receipts on credit due before the server's date plus
// "Lama" days on which something is still owed, with the sum owed; a hidden section computes
// the sales on credit likewise. Changes nothing in the database.
class TfrmReminderHutangPiutang : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmReminderHutangPiutang(QWidget* parent = nullptr);
    ~TfrmReminderHutangPiutang() override;

    // The caller: empty at login, "MenuUtama" from the menu.
    QString Caller() const { return m_caller; }
    void SetCaller(const QString& caller) { m_caller = caller; }
    // Reads both lists for "Lama" and their totals (the search button).
    void Search();
    int Days() const;
    bool NothingDue() const;

    QLineEdit* edtLama = nullptr;
    QToolButton* btnCari = nullptr;
    QLineEdit* edtTotalHutang = nullptr;
    QLabel* lblTotalPiutang = nullptr;
    QLineEdit* edtTotalPiutang = nullptr;
    TKwRollOut* pnlHutang = nullptr;
    TKwRollOut* pnlPiutang = nullptr;
    TKwDataset* qryHutang = nullptr;
    TKwDataset* qryPiutang = nullptr;
    TKwDBGrid* dbgHutang = nullptr;
    TKwDBGrid* dbgPiutang = nullptr;

private:
    QString m_caller;
    QString m_hutangSQL;
    QString m_piutangSQL;
};

// Opens the reminder: without the view right of menu entry 24 the error box "Anda tidak
// diperkenankan mengakses menu ini" and nothing opens. From the menu ("MenuUtama") it is a
// maximized child window of the main window and stays open; at login (empty caller) a free
// window over the main window that closes again at once when nothing is due. An open reminder
// is reused. Returns the window (null when it did not open or closed at once).
TfrmReminderHutangPiutang* ShowReminderHutangPiutang(const QString& caller);
