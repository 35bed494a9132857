/*
 * Builds a register's category filter: a toggle button above a hidden grid that holds, for each
 * category, a tick-box row and a lookup-field row, and then the filter button. Ticking a box
 * enables its field; unticking clears the field and emits filterRequested. A search in a field
 * runs that category's picker. Conditions turns the ticked fields that hold a key into SQL
 * conditions.
 */
#include "framework/ui/TRegisterCategoryPanel.h"

#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmBase.h"
#include "util/KwFunctions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TRegisterCategoryPanel::TRegisterCategoryPanel(const QVector<TRegisterCategory>& categories, QWidget* parent)
    : QWidget(parent), m_categories(categories)
{
    setObjectName("pnlSortir");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    btnSortir = new QPushButton("Sortir >>", this);
    btnSortir->setObjectName("btnSortir");
    layout->addWidget(btnSortir);
    pnlCategories = new QWidget(this);
    pnlCategories->setObjectName("pnlCategories");
    auto* grid = new QGridLayout(pnlCategories);
    grid->setContentsMargins(0, 0, 0, 0);
    // Category i takes grid rows 2i (tick box) and 2i+1 (field), so with three categories the
    // filter button lands on row 6.
    for (int i = 0; i < m_categories.size(); ++i) {
        auto* check = new QCheckBox(m_categories[i].caption, pnlCategories);
        check->setObjectName("chkKategori" + QString::number(i));
        auto* field = new TKwLookupEdit(pnlCategories);
        field->setObjectName("edtKategori" + QString::number(i));
        field->setEnabled(false);
        grid->addWidget(check, 2 * i, 0);
        grid->addWidget(field, 2 * i + 1, 0);
        checks << check;
        fields << field;
        connect(check, &QCheckBox::toggled, this, [this, field](bool on) {
            field->setEnabled(on);
            if (!on) {
                field->clear();
                emit filterRequested();
            }
        });
        // The picker runs inside RunAction so its errors are reported. A missing picker, a false
        // return or a null key leaves both the field and the list unchanged.
        field->OnSearch = [this, i, field] {
            TfrmBase::RunAction(this, [this, i, field] {
                QVariant key;
                QString name;
                if (m_categories[i].pick && m_categories[i].pick(field->text(), key, name) && !key.isNull()) {
                    field->setKey(key, name);
                    emit filterRequested();
                }
            });
        };
    }
    btnFilterKategori = new QPushButton("Filter Berdasarkan Kategori", pnlCategories);
    btnFilterKategori->setObjectName("btnFilterKategori");
    grid->addWidget(btnFilterKategori, 2 * m_categories.size(), 0);
    layout->addWidget(pnlCategories);
    connect(btnFilterKategori, &QPushButton::clicked, this, &TRegisterCategoryPanel::filterRequested);
    connect(btnSortir, &QPushButton::clicked, this, [this] { SetExpanded(!IsExpanded()); });
    SetExpanded(false);
}

QStringList TRegisterCategoryPanel::Conditions() const
{
    QStringList out;
    for (int i = 0; i < m_categories.size(); ++i) {
        const QVariant key = fields[i]->key();
        // A ticked box whose field has no key, or whose key text is empty, adds nothing. With
        // condition "g.idgudang = " the entry is that prefix followed by the key as QuotedSQL
        // quotes it.
        if (checks[i]->isChecked() && !key.isNull() && !key.toString().isEmpty())
            out << m_categories[i].condition + QuotedSQL(key.toString());
    }
    return out;
}

void TRegisterCategoryPanel::SetExpanded(bool expanded)
{
    pnlCategories->setVisible(expanded);
    btnSortir->setText(expanded ? "Sortir <<" : "Sortir >>");
}

bool TRegisterCategoryPanel::IsExpanded() const
{
    // Uses the panel's own hidden flag, so the answer holds even before the whole panel is on
    // screen.
    return !pnlCategories->isHidden();
}
