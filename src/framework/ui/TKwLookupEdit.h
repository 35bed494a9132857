#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QToolButton;

// The keys of a lookup field (a shown name with a search button beside it): F4 and Alt+Down
// in the field or on the button press the button, and the button is reached with Tab. The
// button keeps its own click handler (the picker); a disabled button opens nothing.
void InstallLookupKeys(QLineEdit* edit, QAbstractButton* button);

// A lookup field: a read-only name with a search button (icon 11, hint "Pencarian") at its
// right. The name is never typed; F4, Alt+Down or the button open the picker (searchRequested,
// or OnSearch when set). The key of the chosen record is kept out of sight (SetEditKey).
class TKwLookupEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TKwLookupEdit(QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    // The chosen record: its key and the name shown.
    void setKey(const QVariant& key, const QString& text);
    QVariant key() const;
    QString text() const;
    void clear();

    // Runs when the user asks for the picker (instead of only emitting searchRequested).
    std::function<void()> OnSearch;

signals:
    void searchRequested();

private:
    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
};
