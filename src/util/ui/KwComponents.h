#pragma once

// Window and control helpers: the required-field check, finding and closing windows by
// class, clearing the controls of a window, the key kept out of sight in lookup edits,
// button glyphs, and grid column helpers.

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

// When isEmpty: brings the tab or stack page holding the control to the front (every level),
// focuses the control, warns caption + " harus diisi" and ends the action silently (EAbort).
// Otherwise returns true.
bool CheckRequired(QWidget* control, const QString& caption, bool isEmpty);
// Brings the page holding the control to the front (every level), focuses the control, warns
// with the message and ends the action silently (EAbort).
[[noreturn]] void FocusAndWarn(QWidget* control, const QString& message);

// ---- Windows by class name (QMetaObject::className, e.g. "TfrmDataBarang") ----
// The open windows are the top-level windows and the windows inside the MDI areas of the
// top-level windows; a window that was shown and then closed no longer counts. A window's
// owner is the main window for an MDI child, otherwise its parent widget (null for none).

// Every open window of that class, whatever its owner.
QList<QWidget*> FindForms(const QString& className);
// The first open window of that class, or null.
QWidget* FindForm(const QString& className);
// True when a window of that class is open (any owner).
bool FormExists(const QString& className);
// True when a window of that class is open whose owner is owner (sameOwner) or another
// one (!sameOwner).
bool FormExists(const QString& className, const QObject* owner, bool sameOwner);
// Closes every such window (a window may refuse in its close handler).
void CloseForms(const QString& className);
void CloseForms(const QString& className, const QObject* owner, bool sameOwner);
// Closes and releases every window of the application except MDI parent windows and
// mainWindow: every MDI child and every other top-level window (used at logout).
void CloseAllForms(QWidget* mainWindow);

// ---- Controls ----

// Resets the controls of container and, recursively, of its panels, group boxes and tab or
// stack pages: line and text edits to empty (a lookup edit loses its key too), date and time
// edits to now, check boxes to unchecked, combo boxes to no selection, spin boxes to 0.
// Grids are left alone. now: pass the server's clock where documents need it.
void ClearControls(QWidget* container, const QDateTime& now = QDateTime::currentDateTime());

// Lookup edits keep the key of the chosen record out of sight: in the edit's "kwKey"
// property and in its tooltip (the hint), while the text is shown.
void SetEditKey(QLineEdit* edit, const QVariant& key, const QString& text);
// The key stored by SetEditKey; a null QVariant when there is none.
QVariant GetEditKey(const QLineEdit* edit);
// The key ready for SQL: "null" when none, a number as it is, any other key quoted.
QString EditKeySQL(const QLineEdit* edit);
// Removes key and text.
void ClearEditKey(QLineEdit* edit);

// ---- Glyphs ----

// The bitmap with its width doubled: the left half as it is, the right half a grey copy
// (red, green and blue each set to their mean; transparency kept).
QPixmap MakeDisabledGlyph(const QPixmap& bitmap);
// The grey copy alone (the right half of MakeDisabledGlyph).
QPixmap GreyGlyph(const QPixmap& bitmap);
// The button shows the image, and its grey copy while disabled.
void SetButtonGlyph(QAbstractButton* button, const QPixmap& image);
// The label shows the image.
void SetButtonGlyph(QLabel* image, const QPixmap& picture);
// The same from an image list; an index outside the list leaves the button as it is.
void SetButtonGlyph(QAbstractButton* button, const QList<QPixmap>& images, int index);
// Each tool button linked to an action with an icon shows that icon with its grey copy.
void SetActionGlyphs(const QList<QAbstractButton*>& buttons);

// ---- Grids ----

// Draws a column as a centred check box: checked for a true value, unchecked for false,
// greyed for null. When the model lets the cell be edited, a click or the space key toggles it.
class DrawCheckColumn : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DrawCheckColumn(QObject* parent = nullptr);

    // Installs one delegate on every column of the grid whose field is in fieldNames (the
    // header's Qt::UserRole value when the model gives one, otherwise its text; any case).
    static DrawCheckColumn* install(QTableView* grid, const QStringList& fieldNames);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }

    static Qt::CheckState stateOf(const QVariant& value);

private:
    QRect checkRect(const QStyleOptionViewItem& option) const;
};

// The column (-1: the last one) takes the width the other visible columns leave in the
// grid's viewport, but at least minWidth.
void FitColumn(QTableView* grid, int column, int minWidth);
// Shows every column, then hides the listed ones.
void ShowColumnsExcept(QTableView* grid, const QList<int>& columns);
