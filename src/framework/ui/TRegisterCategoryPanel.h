#pragma once

#include <QVector>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class TKwLookupEdit;

// One category of a register's "Sortir >>" filter: a tick box with a lookup field, the
// picker that fills it, and the condition its key adds (" AND g.idgudang = " + quoted key).
struct TRegisterCategory
{
    QString caption;   // "Per Gudang"
    QString condition; // "g.idgudang = " — the quoted key follows
    // Opens the picker with the field's text; true with the chosen key and name.
    std::function<bool(const QString& keyword, QVariant& key, QString& name)> pick;
};

// The "Sortir >>" panel of a register: a button that opens and closes it, a tick box with a
// lookup field per category and "Filter Berdasarkan Kategori". Ticking a box enables its field;
// clearing it empties the field and asks for the list again; choosing a record asks for it
// too (filterRequested).
class TRegisterCategoryPanel : public QWidget
{
    Q_OBJECT
public:
    TRegisterCategoryPanel(const QVector<TRegisterCategory>& categories, QWidget* parent = nullptr);

    // The conditions of the ticked categories that have a record chosen.
    QStringList Conditions() const;
    bool IsActive() const { return !Conditions().isEmpty(); }

    void SetExpanded(bool expanded);
    bool IsExpanded() const;

    QPushButton* btnSortir = nullptr;
    QWidget* pnlCategories = nullptr;
    QVector<QCheckBox*> checks;
    QVector<TKwLookupEdit*> fields;
    QPushButton* btnFilterKategori = nullptr;

signals:
    void filterRequested();

private:
    QVector<TRegisterCategory> m_categories;
};
