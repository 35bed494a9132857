/*
 * Lists the debts, and receivables that are computed but hidden, falling due within a typed number
 * of days, with their totals. Search builds both queries from the days through ReminderHutang,
 * reopens the two read-only datasets behind the grids and fills the total fields.
 * ShowReminderHutangPiutang checks the status right and reuses the one window held in g_open or
 * makes one. From the main menu the new window is a maximized child, otherwise a dialog. It then
 * searches, and at login discards a window with nothing due.
 */
#include "purchasing/ui/TfrmReminderHutangPiutang.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/KwDBGrid.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwRollOut.h"
#include "purchasing/ReminderHutang.h"
#include "util/KwNumber.h"
#include "util/ui/KwInputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Menu entry whose status right gates the reminder.
const int MenuReminder = 24;
// The one reminder window; QPointer turns null when the window is destroyed, so a closed window is
// never reused.
QPointer<TfrmReminderHutangPiutang> g_open;

void Formats(TKwDataset* ds)
{
    // Fields and formats pair by position: dates as day/month/year, money with two decimals, the
    // days limit as whole numbers.
    SetFieldFormats(ds, {"tanggal", "jatuhtempo", "total", "terbayar", "sisaHutang", "bataswaktu"},
                    {"dd/mm/yyyy", "dd/mm/yyyy", ",0.00", ",0.00", ",0.00", ",0"});
}

TKwDBGrid* Grid(QWidget* parent, TKwDataset* ds, const QString& name, const QVector<TKwColumn>& columns)
{
    auto* grid = new TKwDBGrid(parent);
    grid->setObjectName(name);
    grid->setDataset(ds, columns);
    return grid;
}

// Debts and receivables share one column layout; only the number, partner and total columns
// differ.
QVector<TKwColumn> Columns(const QString& number, const QString& numberCaption, const QString& partner,
                           const QString& partnerCaption, const QString& totalCaption)
{
    // Two-line titles keep every column in sight in the window opened at login.
    return {{number, numberCaption, 110},       {partner, partnerCaption, 180},
            {"tanggal", "Tgl\nTransaksi", 85},  {"jatuhtempo", "Jatuh\nTempo", 85},
            {"total", totalCaption, 115},       {"terbayar", "Terbayar", 110},
            {"sisaHutang", "Sisa Hutang", 115}, {"bataswaktu", "Batas Waktu\n(hari)", 85}};
}

} // namespace

TfrmReminderHutangPiutang::TfrmReminderHutangPiutang(QWidget* parent) : TfrmBase(parent)
{
    setObjectName("frmReminderHutangPiutang");
    setWindowTitle("Reminder Hutang Piutang");
    ShowTitleOfAction(TMdiFrame::MainAction("_Reminder"));
    setMinimumSize(678, 462);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel("Lama", clientArea()));
    edtLama = new QLineEdit("0", clientArea());
    edtLama->setObjectName("edtLama");
    SetNumberEdit(edtLama, 5, 0, true);
    edtLama->setMaximumWidth(70);
    SetReceivesEnter(edtLama); // Enter searches
    strip->addWidget(edtLama);
    strip->addWidget(new QLabel("hari", clientArea()));
    btnCari = new QToolButton(clientArea());
    btnCari->setObjectName("btnCari");
    btnCari->setText("Cari");
    btnCari->setToolTip("Cari hutang yang jatuh tempo");
    btnCari->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SetGlyph(btnCari, 11);
    strip->addWidget(btnCari);
    strip->addStretch(1);
    lblTotalPiutang = new QLabel("Total Piutang", clientArea());
    edtTotalPiutang = new QLineEdit(clientArea());
    edtTotalPiutang->setObjectName("edtTotalPiutang");
    strip->addWidget(lblTotalPiutang);
    strip->addWidget(edtTotalPiutang);
    lblTotalPiutang->setVisible(false);
    edtTotalPiutang->setVisible(false);
    strip->addWidget(new QLabel("Total Hutang", clientArea()));
    edtTotalHutang = new QLineEdit(clientArea());
    edtTotalHutang->setObjectName("edtTotalHutang");
    for (QLineEdit* e : {edtTotalHutang, edtTotalPiutang}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(150);
    }
    strip->addWidget(edtTotalHutang);
    layout->addLayout(strip);

    qryHutang = new TKwDataset(this);
    qryHutang->setReadOnly(true);
    qryPiutang = new TKwDataset(this);
    qryPiutang->setReadOnly(true);
    pnlHutang = new TKwRollOut(">> Hutang", clientArea());
    pnlHutang->setObjectName("pnlHutang");
    dbgHutang = Grid(pnlHutang->Content(), qryHutang, "dbgHutang",
                     Columns("nofaktur", "No.Pembelian", "namasupplier", "Supplier", "Total\nPembelian"));
    pnlHutang->ContentLayout()->addWidget(dbgHutang);
    // The debts panel takes all spare height; the receivables panel below gets none.
    layout->addWidget(pnlHutang, 1);
    pnlPiutang = new TKwRollOut(">> Piutang", clientArea());
    pnlPiutang->setObjectName("pnlPiutang");
    dbgPiutang = Grid(pnlPiutang->Content(), qryPiutang, "dbgPiutang",
                      Columns("nonota", "No.Penjualan", "namapelanggan", "Pelanggan", "Total\nPenjualan"));
    pnlPiutang->ContentLayout()->addWidget(dbgPiutang);
    layout->addWidget(pnlPiutang);
    // The receivables are computed but not shown.
    pnlPiutang->setMaximumHeight(0);
    pnlPiutang->setVisible(false);

    // Both the button and Enter in the days box run Search.
    auto search = [this] { RunAction(this, [this] { Search(); }); };
    connect(btnCari, &QToolButton::clicked, this, search);
    connect(edtLama, &QLineEdit::returnPressed, this, search);
}

TfrmReminderHutangPiutang::~TfrmReminderHutangPiutang() = default;

int TfrmReminderHutangPiutang::Days() const
{
    QString plain;
    // Text that does not parse as a typed number counts as 0 days; otherwise it is rounded, so 7.6
    // gives 8.
    if (!KwNumber::ParseTyped(edtLama->text().trimmed(), &plain))
        return 0;
    return qRound(plain.toDouble());
}

void TfrmReminderHutangPiutang::Search()
{
    const int days = Days();
    m_hutangSQL = ReminderHutang::DebtSQL(days);
    m_piutangSQL = ReminderHutang::ReceivableSQL(days);
    // Each dataset is closed before its SQL is replaced and reopened; the formats are set on the
    // freshly opened fields.
    for (auto [ds, sql] : {std::pair{qryHutang, m_hutangSQL}, std::pair{qryPiutang, m_piutangSQL}}) {
        ds->close();
        ds->setSQL(sql);
        ds->open();
        Formats(ds);
    }
    // The totals come from the same SQL as the grids, so they cover the same rows.
    edtTotalHutang->setText(FormatDecimal(ReminderHutang::Total(m_hutangSQL), 2));
    edtTotalPiutang->setText(FormatDecimal(ReminderHutang::Total(m_piutangSQL), 2));
}

bool TfrmReminderHutangPiutang::NothingDue() const
{
    return qryHutang->isEmpty() && qryPiutang->isEmpty();
}

TfrmReminderHutangPiutang* ShowReminderHutangPiutang(const QString& caller)
{
    // Without the status right the user is told and no window opens or is reused.
    if (!CekHakAkses(MenuReminder, {haStatus})) {
        ShowTidakBerhak();
        return nullptr;
    }
    const bool fromMenu = caller == "MenuUtama";
    TfrmReminderHutangPiutang* window = g_open;
    if (window) {
        // An existing window is brought forward only when it is the frame's reminder child; a
        // dialog-style one is simply shown again below.
        if (TMdiFrame::FindChild(typeid(TfrmReminderHutangPiutang)) == window)
            TMdiFrame::BringToFront(window);
    } else if (fromMenu) {
        window = ShowMenuWindow<TfrmReminderHutangPiutang>(MenuReminder, TMdiFrame::MainAction("_Reminder"));
        if (window)
            window->SetChildWindowState(Qt::WindowMaximized);
    } else {
        // Outside the main menu the window floats as a dialog over the main window instead of an
        // MDI child.
        window = new TfrmReminderHutangPiutang(TMdiFrame::MainWindow());
        window->setWindowFlag(Qt::Dialog);
        window->resize(960, 520);
    }
    if (!window)
        return nullptr;
    g_open = window;
    window->SetCaller(caller);
    // Every call, even for a reused window, runs a new search with the days typed there.
    TfrmBase::RunAction(window, [window] { window->Search(); });
    // At login a user with nothing due is not left with an empty reminder.
    if (!fromMenu && window->Caller().isEmpty() && window->NothingDue() &&
        !TMdiFrame::FindChild(typeid(TfrmReminderHutangPiutang))) {
        // g_open is cleared before deletion so the next call builds a new window.
        g_open = nullptr;
        window->deleteLater();
        return nullptr;
    }
    window->show();
    window->raise();
    window->activateWindow();
    // The days box is focused with its text selected, so typing replaces it.
    window->edtLama->setFocus();
    window->edtLama->selectAll();
    return window;
}
