#pragma once

#include "framework/ui/KwDataBinder.h"
#include "framework/ui/TfrmData.h"

#include <QColor>
#include <QHash>
#include <QList>

class QDateTimeEdit;
class QLineEdit;
class QToolButton;

// A list window with an edit panel beside the grid: the fields of the current row, read-only
// while browsing, editable and cream-coloured while a row is added or changed, with Post and
// Cancel. Saving runs the window's checks (BeforePost), writes the row (generated statements
// or the list's explicit ones), re-reads the list keeping the row and empties the search box.
//
// A derived window puts its labels and controls into pnlDtl and binds each control to its
// field with Bind(control, "field"); its BeforePost override checks required fields with
// RequireField and then calls TfrmDataDtl::BeforePost().
class TfrmDataDtl : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataDtl(QWidget* parent = nullptr);

    static QColor EditColor() { return QColor(255, 251, 240); } // cream

    // Binds a control to a field of the list. caption: the label the messages about the control
    // name. A text or number control takes the limits of its column in the written table
    // (WriteTable), so that nothing the database would refuse can be typed.
    void Bind(QWidget* control, const QString& fieldName, const QString& caption = QString());
    // The table the list writes to (the list's own table by default); its columns' limits go
    // to the bound controls.
    void SetWriteTable(const QString& table) { m_writeTable = table; }
    // A control reached with Tab right after another one of the edit panel (a search button
    // after its field).
    void AddTabCompanion(QWidget* control, QWidget* companion);
    // The focus order of the edit panel: every bound control in the order bound, each followed
    // by its companions, then Simpan and Batal.
    void ArrangeTabOrder();
    TKwDataBinder* Binder() const { return m_binder; }
    // Date pickers ("dd MMMM yyyy") standing in for these date edits while a row is edited.
    void SetDateEdits(const QList<QLineEdit*>& edits);
    QDateTimeEdit* DatePickerOf(QLineEdit* edit) const;
    // Ctrl+S clicks btnPost (used by the exchange registers).
    void EnableCtrlSPost();
    // The designed visibility of pnlDetail (shown only while editing when false).
    void SetDetailVisible(bool visible);

    QWidget* pnlDetail = nullptr;
    QWidget* pnlDtl = nullptr;
    QWidget* pnlPostCancel = nullptr;
    QToolButton* btnPost = nullptr;
    QToolButton* btnCancel = nullptr;
    QAction* _Post = nullptr;
    QAction* _CancelEdit = nullptr;

protected:
    // The row's checks before it is written; throw (RequireField, EAbort) to stop the save.
    // The base step gives every registered date field that is still empty its picker's date.
    virtual void BeforePost();
    // Warning "<caption> harus diisi" with the field's control focused, and a silent abort,
    // when the field's text (blanks trimmed) is empty.
    void RequireField(const QString& fieldName, const QString& caption);
    virtual void PostExecute();
    virtual void CancelExecute();

    void InsertExecute() override;
    void FocusFirstField() override;
    void EditExecute() override;
    void UpdateActions() override;
    void ListStateChanged(TKwDataset::State state) override;
    void showEvent(QShowEvent* event) override;

    bool FDetailVisible = true;

private:
    void showDatePickers(bool editing);
    void pickerChanged(int index);
    void fieldChangedElsewhere(int field);

    TKwDataBinder* m_binder = nullptr;
    QString m_writeTable;
    QHash<QWidget*, QList<QWidget*>> m_companions;
    QList<QLineEdit*> FDateEdits;
    QList<QDateTimeEdit*> FDatePickers;
    bool m_detailCaptured = false;
    bool m_wasEditing = false;
    bool m_syncingPicker = false;
};

// Walks a panel (and its panels, tab pages and group boxes): bound edits and memos read-only
// unless editable (cream when editable); bound check boxes and lists enabled only when
// editable; the buttons beside lookup fields enabled only when editable.
void SetDetailEditable(QWidget* panel, bool editable);
