#pragma once

#include "framework/ui/TfrmDataDtl.h"

#include <QSize>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

class QFormLayout;
class QPushButton;
class QToolButton;

// One edit field of a master window: its label, its column and its control.
struct TMasterField
{
    enum Kind
    {
        Text,   // one line
        Memo,   // several lines
        List,   // a fixed list of values (items; data stored instead of the text when given)
        Number, // a number typed the Indonesian way ("1.234,5")
        Shown   // a name that is never typed: changed through the search button beside it
                // (F4 / Alt+Down, the button reached with Tab)
    };
    TMasterField(const QString& caption, const QString& fieldName, Kind fieldKind = Text,
                 const QStringList& listItems = {}, const QVariantList& listData = {})
        : label(caption), field(fieldName), kind(fieldKind), items(listItems), data(listData)
    {
    }
    QString label;
    QString field;
    Kind kind = Text;
    QStringList items;
    QVariantList data;
};

// A field that must be filled before a row is saved, and the text of its warning.
struct TMasterRequired
{
    QString field;
    QString caption;
};

// A column kept in the grid (and in the search) but not shown, with its title.
inline TKwColumn HiddenColumn(const QString& field, const QString& title)
{
    TKwColumn c(field, title);
    c.visible = false;
    return c;
}

// What sets one master window apart from the others.
struct TMasterSpec
{
    QString caption;
    QString action; // the main window's action ("_Satuan"): its icon heads the window
    int menuId = 0;
    QString sql;
    QString table;  // the table written (a list joining others); the list's own table when empty
    QString report; // template file in the report folder
    QString alias;  // the name under which the template sees the list
    QVector<TKwColumn> columns;
    QVector<TMasterField> fields;
    QVector<TMasterRequired> required; // checked in this order
    QSize minimumSize;
    QString importTable; // a table imported from a spreadsheet; empty for no Import button
    QString focusField;  // focused when a row is added or changed
    QString sortField;   // the list kept sorted by this field (ascending)
};

// The common frame of the simple master tables: a list with an edit panel whose fields,
// columns, required fields and Import button come from the window's description.
class TfrmMasterTable : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmMasterTable(QWidget* parent = nullptr);

    const TMasterSpec& Spec() const { return m_spec; }
    // The control bound to a field of the edit panel (null when none).
    QWidget* FieldControl(const QString& field) const;
    QPushButton* btnImport = nullptr;

    // Opens the spreadsheet import for the window's table; the list is re-read when the
    // import is saved.
    void ImportExecute();

protected:
    // Builds the window from its description (called by the derived window's constructor).
    void Setup(const TMasterSpec& spec);
    // A search button beside a shown field (hint "Pencarian"); runs only while editing.
    QToolButton* AddSearchButton(const QString& field, const std::function<void()>& search);
    QFormLayout* DetailLayout() const { return m_form; }

    void BeforePost() override;
    void AfterListOpen() override;
    void ListStateChanged(TKwDataset::State state) override;

private:
    QWidget* makeControl(const TMasterField& f);

    TMasterSpec m_spec;
    QFormLayout* m_form = nullptr;
};

// The icon of a main-window action for a title strip (none outside the program's main window).
QIcon MainActionIcon(const QString& action);
