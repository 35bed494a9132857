#pragma once

#include "framework/ui/TfrmBase.h"

#include <QAction>
#include <QVBoxLayout>
#include <functional>

class QActionGroup;
class QFrame;
class QPushButton;

// A hook of a document window: an action that the derived window gives a handler or not.
class THookAction : public QAction
{
    Q_OBJECT
public:
    THookAction(const QString& name, const QString& caption, QObject* parent);
    void SetHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    bool HasHandler() const { return bool(m_handler); }
    // Runs the handler (errors and EAbort pass to the caller); false when there is none.
    bool Execute();

private:
    std::function<void()> m_handler;
};

// The base of every document entry window: a data panel above Simpan and Batal, the
// shortcut Ctrl+S, and the hooks each document window fills in.
//
// Saving convention (RunSave): validate (_OnValidasiInput aborts on a wrong input),
// write the document, then run _OnAfterSaved and close when it has a handler, else
// _OnClearForm for the next document; the register that opened the window is called
// back afterwards.
class TfrmTransaksi;

// The right the opener of a document window checks on its menu entry: to look (view-only), to
// add (no number: a new document) or to change (a stored one). Refused with the usual message.
bool MayOpenDocument(int menuId, const QString& number, bool viewOnly = false);

class TfrmTransaksi : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmTransaksi(QWidget* parent = nullptr);

    QFrame* pnlTrans = nullptr; // the document's controls go here
    QFrame* pnlButton = nullptr;
    QPushButton* btnSimpan = nullptr;
    QPushButton* btnBatal = nullptr;

    // actTrans
    QAction* _DoSave = nullptr;              // Ctrl+S
    THookAction* _OnValidasiInput = nullptr; // check the input before saving
    THookAction* _OnClearForm = nullptr;     // empty the window for the next document
    THookAction* _OnAfterSaved = nullptr;    // after a successful save instead of clearing
    THookAction* _OnLoad = nullptr;          // unused slot

    bool Entered() const { return FEntered; }
    void SetEntered(bool entered) { FEntered = entered; }
    bool ViewOnly() const { return FViewOnly; }
    void SetViewOnly(bool viewOnly) { FViewOnly = viewOnly; }

    // The register's action run after every successful save (it re-reads its list).
    void SetRegisterRefresh(QAction* action) { m_registerRefresh = action; }

    // Runs the saving convention around `writeDocument`; errors go to the caller.
    void RunSave(const std::function<void()>& writeDocument);

    // Shows the window modally for one document: `load` starts a new document or reads the
    // stored one (and makes the window view-only when asked) and returns the field the user
    // starts in. A load that fails is reported and the window does not open. True when the
    // document was saved; `refresh` is the register's re-read after a save.
    bool ExecDocument(QAction* refresh, const std::function<QWidget*()>& load);

protected:
    // The opening every document entry window shares: its object name (none when empty),
    // caption, the title and icon of its ribbon button, size, and Batal closing it. Returns the
    // layout of the entry panel, where the window puts its header, lines and summary.
    QVBoxLayout* SetUpDocumentWindow(const QString& name, const QString& caption, const QString& ribbonAction,
                                     const QSize& size);
    // When view-only, not entered yet, or FBatalCloses: closes with the cancel result. Otherwise
    // does nothing; derived windows call this first and then act.
    virtual void btnBatalClick();
    // The action of Simpan (each document window gives its own).
    virtual void btnSimpanClick() {}
    void _DoSaveExecute();
    QWidget* EscapeButton() const override;
    void showEvent(QShowEvent* event) override;

    bool FEntered = false;
    bool FViewOnly = false;
    bool FBatalCloses = false; // Batal always closes the window (document windows)

private:
    void pnlTransEnter(QWidget* previous, QWidget* now);
    QPointer<QAction> m_registerRefresh;
};
