#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

class QWidget;
class TKwDataset;
class TKwField;

// Binds edit controls to fields of a dataset's current row: they show the row's values
// (display text while browsing, edit text while the row is added or changed) and write what
// the user types into the row while it is being added or changed.
//
// Supported: QLineEdit, QPlainTextEdit, QTextEdit, QCheckBox (checked = 1, unchecked = 0 by
// default), QComboBox (its text, or the item data when the items carry data), QDateEdit /
// QDateTimeEdit, QSpinBox, QDoubleSpinBox, QLabel (shows only).
// Every bound control carries the property "kwDataField" with its field name.
//
// Numbers are shown and typed the Indonesian way ("1.234,5"). A text that is not a valid value
// for its field is kept in the control and reported, naming the control's caption (SetCaption;
// the field's label without one), when the user leaves the control and again when the row is
// saved (checkControls), so that nothing wrong is stored.
class TKwDataBinder : public QObject
{
    Q_OBJECT
public:
    explicit TKwDataBinder(TKwDataset* ds, QObject* parent = nullptr);

    void bind(QWidget* control, const QString& fieldName);
    // A check box storing other values than 1 / 0.
    void bindCheck(QWidget* checkBox, const QString& fieldName, const QVariant& checkedValue,
                   const QVariant& uncheckedValue);
    QWidget* controlOf(const QString& fieldName) const; // the first control bound to the field
    QString fieldOf(const QWidget* control) const;
    QVector<QWidget*> controls() const;
    TKwDataset* dataset() const { return m_ds; }

    // Shows the current row again in every control.
    void refreshControls();
    // Writes pending typed text of every control into the row (before a save).
    void commitControls();
    // Before a save: a control holding text that is not a valid value is focused, reported
    // ("<caption> harus berupa angka" / "<caption> tidak sah") and the save is aborted (EAbort).
    void checkControls();

    // The caption a control's messages name (its label on the window).
    static void SetCaption(QWidget* control, const QString& caption);
    static QString CaptionOf(const QWidget* control);

    static const char* const FieldProperty; // "kwDataField"

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        QVariant checked = 1;
        QVariant unchecked = 0;
        bool invalid = false;
    };
    void connectControl(int index);
    void showValue(Binding& b);
    void writeValue(Binding& b);
    TKwField* fieldFor(const Binding& b) const;
    QString invalidMessage(const Binding& b) const;

    QPointer<TKwDataset> m_ds;
    QVector<Binding> m_bindings;
    bool m_updating = false;
    bool m_warning = false;
};
