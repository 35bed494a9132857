#pragma once

#include "framework/DocumentDef.h"
#include "framework/RegisterPeriod.h"
#include "framework/RegisterQuery.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TfrmDataDtl.h"

#include <functional>

class QDateEdit;
class QLabel;
class QToolButton;
class TKwOptionPanel;

// What the current row of a register allows: a per-register rule over the list's current row
// decides the enabling of "&Ubah", "&Hapus" and the posting action and whether that action
// posts or unposts (its caption "&Posting" or "&Unposting").
struct TRegisterRowState
{
    bool canEdit = true;
    bool canDelete = true;
    bool posted = false; // the posting action unposts
    bool canPost = true; // the posting action is enabled
};

// What makes one document register: its list (a query in parts), its period column, its
// columns, the lines shown under the current document, its report, its nota and the document
// kind it lists. A register is mostly this description; its own document actions come as
// call-backs (or overrides in a subclass).
//
//   TRegisterDef def;
//   def.caption = "Data Barang Keluar";
//   def.menuId = 20;
//   def.menuAction = "_Keluar";
//   def.query.select = "j.*, p.nama namapelanggan";
//   def.query.from = "keluar j left join pelanggan p on p.idpelanggan=j.idpelanggan";
//   def.query.orderBy = "j.tanggal desc, j.nonota desc";
//   def.dateColumn = "j.tanggal";
//   def.columns = {{"nonota", "No.Nota"}, {"tanggal", "Tanggal"}, TKwColumn::Check("posting", "Posting")};
//   def.keyField = "nonota";
//   def.lines.select = "jd.*, b.nama";
//   def.lines.from = "keluardetail jd left join barang b on b.kodebarang=jd.kodebarang";
//   def.lines.orderBy = "jd.nourut";
//   def.linesLink = "jd.nonota";
//   def.lineColumns = {{"kodebarang", "Kode"}, {"nama", "Barang"}, {"qty", "Qty"}};
//   def.reportFile = "DataBarangKeluar.fr3"; def.reportAlias = "Laporan";
//   def.notaKind = dkBarangKeluar;
//   def.document = &TKeluarDocument::Def();   // posting, unposting and delete through the store
//   def.onNew = [](TfrmDataDtlOpt* w) { ShowKeluar(QVariant(), w->_Filter, w); };
//   ShowRegister(def);
struct TRegisterDef
{
    QString caption;
    int menuId = 0;
    QString menuAction;          // the main-window action whose icon the title shows ("_Terima")
    TRegisterQuery query;        // the header joined with its lookups; the period is added to it
    QString dateColumn;          // the header's date column with its alias ("bl.tanggal")
    bool dateTimeColumn = false; // the date column holds a time of day too
    QVector<TKwColumn> columns;
    QString keyField;     // the document number in the list ("nofaktur")
    TRegisterQuery lines; // the lines of a document; the link condition is added to it
    QString linesLink;    // the lines' column holding the document number ("bd.nofaktur")
    QVector<TKwColumn> lineColumns;
    QString reportFile; // list report template in the report folder
    QString reportAlias;
    int notaKind = 0; // document kind printed by "Cetak Nota"; 0: no reprint

    // The document kind listed: "&Hapus" deletes through the document store and the posting
    // action ("&Posting" / "&Unposting", Ctrl+F5, needing the delete right) posts and unposts
    // through it.
    const TDocumentDef* document = nullptr;
    QString insertCaption; // the new-document button's caption ("PENERIMAAN"); "&Tambah" when empty
    // The rule of the current row; by default a posted row (column "posting" = 1) can neither
    // be changed nor deleted and is offered for unposting, an unposted one for all three.
    std::function<TRegisterRowState(const TKwDataset& list)> rowState;

    using Action = std::function<void(class TfrmDataDtlOpt*)>;
    Action onNew;    // "&Tambah": open the document window for a new document
    Action onEdit;   // "&Ubah": open it for the current document
    Action onDelete; // "&Hapus" after the confirmation (default: the document store's delete)
    Action onLihat;  // "Lihat Detail": show the current document without changing it
};

// The default row rule: by the list's "posting" column.
TRegisterRowState PostingRowState(const TKwDataset& list);
// What a failed delete of a document tells the user: a document still referenced (server
// error 1451) "Data sudah digunakan, jadi tidak bisa dihapus"; a refusal its own message; any
// other error "Terjadi kesalahan" CRLF message CRLF "Error Code : " number.
QString DocumentDeleteMessage(const std::exception& e);

// The base of every document register: the list of a period's documents with the lines of
// the current document under it, and at the left a roll-out option panel with the period
// (two date pickers and buttons moving it by month or day) and a column of action buttons.
class TfrmDataDtlOpt : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataDtlOpt(const TRegisterDef& def = TRegisterDef(), QWidget* parent = nullptr);

    const TRegisterDef& Def() const { return m_def; }

    TRegisterPeriod Period() const;
    void SetPeriod(const TRegisterPeriod& period);
    // One of the six period buttons: the period moves, then the list is filtered.
    void ApplyPeriod(NPeriodAction action);
    // The list re-read for the period (the "Filter" button); errors are reported.
    void Filter();
    // The document number of the current row (null when the list is empty).
    QVariant CurrentKey() const;
    // The current row's rule (a default state for an empty list).
    TRegisterRowState CurrentRowState() const;
    // The list query as the next filter runs it (period or fixed conditions, the register's
    // own additions).
    TRegisterQuery ListQuery() const;
    // Fixed conditions in place of the period (a register used as a picker: "ob.posting = 1");
    // the list's text is set, not read.
    void SetFixedConditions(const QStringList& conditions);
    // A list of the caller's own in place of the register's and its period (a picker whose
    // caller lists other rows with the same columns).
    void SetListQuery(const TRegisterQuery& query);

    // Opens or closes the option panel (265 or 22 pixels wide).
    void SetOptionOpen(bool open);
    bool OptionOpen() const;

    void MenuWindowCreated() override;

    // Controls.
    QWidget* pnlOption = nullptr;
    QLabel* lblOptionCaption = nullptr; // a click opens or closes the panel
    QWidget* pnlOptContent = nullptr;
    QWidget* pnlOptTanggal = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QToolButton* btnFilter = nullptr;
    QToolButton* btnPrevMonth = nullptr;
    QToolButton* btnThisMonth = nullptr;
    QToolButton* btnNextMonth = nullptr;
    QToolButton* btnPrevDay = nullptr;
    QToolButton* btnToday = nullptr;
    QToolButton* btnNextDay = nullptr;
    QWidget* pnlOptButton = nullptr;
    QToolButton* btnOptTambah = nullptr;
    QToolButton* btnOptLihat = nullptr;
    QToolButton* btnOptUbah = nullptr;
    QToolButton* btnOptHapus = nullptr;
    QToolButton* btnOptReprint = nullptr;
    QToolButton* btnOptCetak = nullptr;
    // The lines of the current document.
    TKwDataset* qryDetail = nullptr;
    TKwDBGrid* dbgDetail = nullptr;

    // Actions.
    QAction* _ThisMonth = nullptr;
    QAction* _PrevMonth = nullptr;
    QAction* _NextMonth = nullptr;
    QAction* _Today = nullptr;
    QAction* _PrevDay = nullptr;
    QAction* _NextDay = nullptr;
    QAction* _Filter = nullptr;
    QAction* _Reprint = nullptr;
    QAction* _LayoutNota = nullptr;
    QAction* _Posting = nullptr; // "&Posting" / "&Unposting" (Ctrl+F5), shown for a document kind
    QToolButton* btnOptPosting = nullptr;

protected:
    // The list re-read keeping its row, from ListQuery().
    virtual void FilterExecute();
    // A register's own part of the list query (a category filter's joins and conditions).
    virtual void AdjustListQuery(TRegisterQuery& query) const { Q_UNUSED(query); }
    // The query of the list report ("Cetak") when it prints more than the list (the period's
    // documents with their lines); empty: the list itself.
    virtual QString ReportSQL() const { return QString(); }
    // The posting action: posts or unposts the current document through the store.
    virtual void PostingExecute();
    void DeleteExecute() override;
    // Base: refuses without the print right; with a nota kind prints the current document.
    virtual void ReprintExecute();
    virtual void LayoutNotaExecute();
    // Report variables (company, caption, period, user) and the "Company" dataset.
    void PrepareReport() override;
    void UpdateActions() override;
    void InsertExecute() override;
    void EditExecute() override;
    // Adds a register's own button under the option buttons.
    QToolButton* AddOptionButton(QAction* action);
    // The roll-out panel, for a register's own panels (a category filter).
    TKwOptionPanel* OptionPanel() const { return m_option; }
    // Re-reads the lines of the current document.
    void ReloadLines(bool force = false);
    // A further report of the register ("Cetak Detail"): a template of the report folder, its
    // rows from a query, its variables; shown in preview, or its template in the designer.
    // Needs the print right. Errors reach the caller.
    void ShowRegisterReport(const QString& fileName, const QString& alias, const QString& sql,
                            const QStringList& names, const QVariantList& values, bool design);

private:
    QAction* makeAction(const QString& name, const QString& caption, const QString& hint, int image,
                        const std::function<void()>& handler);
    void buildOptionPanel();
    void buildLines();
    void printNota(int mode);

    TRegisterDef m_def;
    QStringList m_fixedConditions;
    bool m_usePeriod = true;
    TKwOptionPanel* m_option = nullptr;
    class TKwReport* m_extraReport = nullptr;
    QVariant m_linesKey;
    bool m_linesLoaded = false;
};

// The show procedure of a register: refuses without the view right on the register's menu
// entry; reuses an open register of the class or creates one in the MDI frame; the option
// panel visible, maximized, the current period filtered, shown.
template <class T>
T* ShowRegister(
    int menuId, QAction* action = nullptr, const std::function<T*()>& create = [] { return new T(); })
{
    const bool wasOpen = TMdiFrame::FindChild(typeid(T)) != nullptr;
    T* window = ShowMenuWindow<T>(menuId, action, create);
    if (!window)
        return nullptr;
    window->pnlOption->setVisible(true);
    window->SetChildWindowState(Qt::WindowMaximized);
    if (wasOpen)
        window->Filter();
    window->show();
    return window;
}

// The same for a register that is only its description.
TfrmDataDtlOpt* ShowRegister(const TRegisterDef& def);
