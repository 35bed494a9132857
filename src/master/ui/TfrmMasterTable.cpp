/*
 * Builds the shared master-table window from a TMasterSpec. The constructor lays out an empty form
 * at the top of the detail panel. Setup then fills in the title, list query, written table, grid
 * columns, rights, report and one bound control per field, and adds an Import button when the spec
 * names an import table. AddSearchButton finds a field's control through the binder and the form,
 * so it only works after Setup has created that field. Later, the spec drives the required-field
 * checks before posting, the default sort after the list opens, and the focused field when a row
 * is added or changed.
 */
#include "master/ui/TfrmMasterTable.h"

#include "db/TypeUnit.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwLookupEdit.h"
#include "master/ui/TfrmImportExcel.h"
#include "util/KwExceptions.h"
#include "util/ui/KwInputs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// An action name the main window does not know gives an empty icon, so the title strip still
// shows.
QIcon MainActionIcon(const QString& action)
{
    QAction* a = TMdiFrame::MainAction(action);
    return a ? a->icon() : QIcon();
}

TfrmMasterTable::TfrmMasterTable(QWidget* parent) : TfrmDataDtl(parent)
{
    // The fields stand at the top of the panel, one row under the other.
    auto* panel = new QVBoxLayout(pnlDtl);
    panel->setContentsMargins(0, 0, 0, 0);
    m_form = new QFormLayout();
    panel->addLayout(m_form);
    panel->addStretch(1);
    m_form->setContentsMargins(4, 4, 4, 4);
    // Each label stays on the same row as its field, even when the window is narrow.
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

void TfrmMasterTable::Setup(const TMasterSpec& spec)
{
    m_spec = spec;
    setWindowTitle(spec.caption);
    ShowTitle(spec.caption, MainActionIcon(spec.action));
    qryDaftar->setSQL(spec.sql);
    SetWriteTable(spec.table);
    dbgDaftar->setColumns(spec.columns);
    // Each control goes into the form before Bind, so later lookups by field name through the
    // binder find the same widget that sits in the form row.
    for (const TMasterField& f : spec.fields) {
        QWidget* control = makeControl(f);
        m_form->addRow(f.label, control);
        Bind(control, f.field, f.label);
    }
    SetMenuRights(spec.menuId);
    SetReport(ReportDir + spec.report, spec.alias);
    if (spec.minimumSize.isValid())
        setMinimumSize(spec.minimumSize);
    if (!spec.importTable.isEmpty()) {
        btnImport = new QPushButton("Import", pnlButton);
        btnImport->setObjectName("btnImport");
        SetGlyph(btnImport, biPilihFile);
        pnlButton->layout()->addWidget(btnImport);
        // Wide enough for every button, also in the narrower chooser windows.
        pnlButton->setMinimumWidth(qMax(413, pnlButton->layout()->minimumSize().width()));
        // Import runs through Run, the same way the window's other actions run.
        connect(btnImport, &QPushButton::clicked, this, [this]() { Run([this]() { ImportExecute(); }); });
    }
}

QWidget* TfrmMasterTable::makeControl(const TMasterField& f)
{
    QWidget* control = nullptr;
    switch (f.kind) {
    case TMasterField::Memo: {
        auto* memo = new QPlainTextEdit(pnlDtl);
        memo->setFixedHeight(60);
        memo->setTabChangesFocus(true);
        memo->setToolTip("Ctrl+Enter: baris baru");
        control = memo;
        break;
    }
    case TMasterField::List: {
        auto* list = new QComboBox(pnlDtl);
        for (int i = 0; i < f.items.size(); ++i)
            list->addItem(f.items[i], f.data.value(i));
        // A new row starts with no entry chosen, rather than silently showing the first item.
        list->setCurrentIndex(-1);
        control = list;
        break;
    }
    case TMasterField::Number: {
        auto* edit = new QLineEdit(pnlDtl);
        SetNumberEdit(edit); // the column's own digits once bound
        control = edit;
        break;
    }
    case TMasterField::Shown: {
        // Never typed into; reached with Tab so that F4 opens its search.
        auto* edit = new QLineEdit(pnlDtl);
        edit->setReadOnly(true);
        edit->setProperty("kwLookup", true);
        control = edit;
        break;
    }
    case TMasterField::Text:
        control = new QLineEdit(pnlDtl);
        break;
    }
    // The object name is "edt" followed by the field name exactly as given; for example, field
    // "satuan" gives "edtsatuan".
    control->setObjectName("edt" + f.field);
    return control;
}

QToolButton* TfrmMasterTable::AddSearchButton(const QString& field, const std::function<void()>& search)
{
    QWidget* control = FieldControl(field);
    auto* button = new QToolButton(pnlDtl);
    button->setObjectName("btnCari" + field);
    button->setToolTip("Pencarian");
    SetGlyph(button, biCari);
    // The field and its button share the row of the form.
    int row = -1;
    QFormLayout::ItemRole role;
    // Finds the field's row so that the holder can take the field's place beside the same label.
    m_form->getWidgetPosition(control, &row, &role);
    auto* holder = new QWidget(pnlDtl);
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // beside its label
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // The control leaves the form first, is moved into the holder's line, and the holder then
    // fills the row's field slot.
    m_form->removeWidget(control);
    line->addWidget(control, 1);
    line->addWidget(button);
    m_form->setWidget(row, QFormLayout::FieldRole, holder);
    connect(button, &QToolButton::clicked, this, [this, search]() {
        // A click while the list is only browsing does nothing.
        if (qryDaftar->isEditing())
            Run(search);
    });
    InstallLookupKeys(qobject_cast<QLineEdit*>(control), button);
    AddTabCompanion(control, button);
    // The new button takes on the panel's current editable state, so it matches the fields around
    // it.
    SetDetailEditable(pnlDtl, qryDaftar->isEditing());
    return button;
}

QWidget* TfrmMasterTable::FieldControl(const QString& field) const
{
    return Binder()->controlOf(field);
}

void TfrmMasterTable::BeforePost()
{
    // Each required field is checked in the order listed in the spec, before the base class's own
    // checks.
    for (const TMasterRequired& r : m_spec.required)
        RequireField(r.field, r.caption);
    TfrmDataDtl::BeforePost();
}

void TfrmMasterTable::AfterListOpen()
{
    // A sort the user has already chosen is kept; the spec's ascending sort applies only when no
    // sort is set.
    if (!m_spec.sortField.isEmpty() && qryDaftar->sortField().isEmpty())
        qryDaftar->sortBy(m_spec.sortField, true);
}

void TfrmMasterTable::ListStateChanged(TKwDataset::State state)
{
    TfrmDataDtl::ListStateChanged(state);
    const bool editing = state == TKwDataset::dsInsert || state == TKwDataset::dsEdit;
    // Focus moves only while the window is shown, and only when the spec names a field whose
    // control exists.
    if (editing && isVisible() && !m_spec.focusField.isEmpty())
        if (QWidget* control = FieldControl(m_spec.focusField))
            control->setFocus(Qt::TabFocusReason);
}

void TfrmMasterTable::ImportExecute()
{
    // The callback re-reads the list through Run once a saved import finishes.
    ImportSpreadsheet(m_spec.importTable, [this]() { Run([this]() { RefreshExecute(); }); });
}
