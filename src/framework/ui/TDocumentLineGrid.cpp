/*
 * Builds an editable grid over a dataset of document lines, plus a delegate that picks each cell's
 * editor. The grid's keyPressEvent turns Enter, Ctrl+Enter, Delete, Down and F4/Alt+Down into
 * dataset actions: leaving the grid, moving to the next or a new line, removing a line, or opening
 * a picker. Those actions run through TfrmBase::RunAction, and the ones that store or remove a
 * line then call afterStore, which emits linesChanged. The delegate gives the item code and fields
 * registered with SetEllipsis an EllipsisEditor, and gives pick-list and unit fields combo boxes
 * and date fields date edits. Its event filter commits the cell before passing Enter on to the
 * grid. Picker, handler and unit choices are queued back to the grid, so they run after the cell
 * editor has closed.
 */
#include "framework/ui/TDocumentLineGrid.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/KwDatasetModel.h"
#include "framework/ui/TfrmBase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace {

// An item code or a text with a "..." button at its right; F4 or Alt+Down press the button.
class EllipsisEditor : public QWidget
{
public:
    // The text takes all the stretch and, as focus proxy, the focus; the button takes no focus, so
    // keys stay in the text. An empty onEllipsis leaves the button unconnected for the caller to
    // wire, as createEditor does for the item code.
    EllipsisEditor(QWidget* parent, bool readOnly, std::function<void()> onEllipsis) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setReadOnly(readOnly);
        edit->setFrame(false);
        button = new QToolButton(this);
        button->setText("...");
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        setFocusProxy(edit);
        if (onEllipsis)
            QObject::connect(button, &QToolButton::clicked, this, [onEllipsis] { onEllipsis(); });
    }
    QLineEdit* edit;
    QToolButton* button;
};

// F4 counts with any modifiers; Down counts only with Alt held, other modifiers allowed too.
bool IsEllipsisKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
}

} // namespace

TDocumentLineGrid::TDocumentLineGrid(TKwDataset* lines, const QVector<TKwColumn>& columns, QWidget* parent)
    : TKwDBGrid(parent), m_lines(lines)
{
    setObjectName("dbgLines");
    TfrmBase::SetReceivesEnter(this, false);
    setDataset(lines, columns);
    gridModel()->setEditable(true);
    setTitleSort(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true); // Tab walks the cells of the lines
    // Any typed key starts editing the cell, so a code or number can be typed straight away.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new TDocumentLineDelegate(this));
    // Every new line gets an empty item code and unit where the dataset has those fields, and only
    // then the window's onNewLine defaults; findField leaves datasets without them untouched.
    lines->onNewRecord = [this](TKwDataset& d) {
        if (d.findField("kodebarang"))
            d["kodebarang"].setValue("");
        if (d.findField("satuan"))
            d["satuan"].setValue("");
        if (onNewLine)
            onNewLine(d);
    };
}

// Names are lowered here and in EllipsisOf, so "KodeBarang" and "kodebarang" mean the same cell; a
// second call for one field replaces its handler.
void TDocumentLineGrid::SetEllipsis(const QString& field, std::function<void()> handler)
{
    m_ellipsis.insert(field.toLower(), std::move(handler));
}

// Lowered like the ellipsis names; a second call for one field replaces its list.
void TDocumentLineGrid::SetPickList(const QString& field, const QStringList& items)
{
    m_pickLists.insert(field.toLower(), items);
}

// Without a pickItem handler nothing happens, not even linesChanged; otherwise afterStore follows
// once RunAction returns, so the window sees the filled line.
void TDocumentLineGrid::PickItem(const QString& keyword)
{
    if (!pickItem)
        return;
    TfrmBase::RunAction(this, [this, keyword] { pickItem(keyword); });
    afterStore();
}

// Virtual, so a subclass can add steps after a line is stored or removed; the base only emits
// linesChanged.
void TDocumentLineGrid::afterStore()
{
    emit linesChanged();
}

// checkBrowseMode first ends the line being edited, so append starts from a settled dataset; the
// cursor then lands on the new record's row at firstColumn.
void TDocumentLineGrid::appendLine()
{
    m_lines->checkBrowseMode();
    m_lines->append();
    setCurrentIndex(gridModel()->index(m_lines->recNo(), firstColumn()));
}

int TDocumentLineGrid::firstColumn() const
{
    // A line starts at its item code, or at the first column shown when it has none.
    int column = columnOfField("kodebarang");
    // Runs only while no item-code column was found. Example: without kodebarang and with columns
    // 0 and 1 hidden, the result is 2; with every column hidden, the negative value from
    // columnOfField is returned.
    for (int c = 0; column < 0 && c < gridModel()->columnCount(); ++c)
        if (!isColumnHidden(c))
            column = c;
    return column;
}

void TDocumentLineGrid::deleteLine()
{
    // An empty table is left as it is and no signal is sent.
    if (m_lines->isEmpty())
        return;
    // A line still in insert state is only cancelled, while a stored line is removed.
    if (m_lines->state() == TKwDataset::dsInsert)
        m_lines->cancel();
    else
        m_lines->remove();
    afterStore();
}

void TDocumentLineGrid::chooseUnit(const TDocumentUnit& unit)
{
    // The line is put into edit mode only when it is not already editing, so a line being inserted
    // keeps its insert state until post stores both unit fields together. Reached through a queued
    // call from setModelData, after the unit combo has closed.
    TfrmBase::RunAction(this, [&] {
        if (!m_lines->isEditing())
            m_lines->edit();
        (*m_lines)["idsatuan"].setValue(unit.idsatuan);
        (*m_lines)["satuan"].setValue(unit.satuan);
        m_lines->post();
    });
    afterStore();
}

void TDocumentLineGrid::leaveGrid()
{
    // A pending line is stored before the focus leaves, so linesChanged reports it.
    TfrmBase::RunAction(this, [this] { m_lines->checkBrowseMode(); });
    afterStore();
    QWidget::focusNextPrevChild(true); // past the view's own Tab-through-cells
}

void TDocumentLineGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter leaves the grid; Enter with only Shift or Alt falls through to the view.
    if (enter && event->modifiers() == Qt::NoModifier) {
        leaveGrid();
        event->accept();
        return;
    }
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        TfrmBase::RunAction(this, [this] {
            // True on the last row and also on an empty table, where 0 >= -1, so both append.
            // Elsewhere it moves one row down in the same column, or in column 0 when no cell is
            // current (column -1).
            if (m_lines->recNo() >= m_lines->recordCount() - 1)
                appendLine();
            else
                setCurrentIndex(gridModel()->index(m_lines->recNo() + 1, qMax(0, currentIndex().column())));
        });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        TfrmBase::RunAction(this, [this] { deleteLine(); });
        event->accept();
        return;
    }
    // Down appends only on an empty table or on the last stored row. Example: with 3 rows, on
    // recNo 2 and not inserting, a line is appended; while that new line is still in insert state,
    // Down goes to the view, so repeated Down does not stack empty lines.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier &&
        (m_lines->isEmpty() ||
         (m_lines->recNo() == m_lines->recordCount() - 1 && m_lines->state() != TKwDataset::dsInsert))) {
        TfrmBase::RunAction(this, [this] { appendLine(); });
        event->accept();
        return;
    }
    // F4 in an empty grid whose lines start with a picker starts a line and opens it.
    if (IsEllipsisKey(event) && m_lines->isEmpty() && m_lines->state() != TKwDataset::dsInsert) {
        // This does not return: after appendLine sets the current cell, the next test opens the
        // picker or the handler for it.
        const QString first = gridModel()->columns().value(firstColumn()).fieldName.toLower();
        if ((first == "kodebarang" && pickItem) || m_ellipsis.contains(first))
            TfrmBase::RunAction(this, [this] { appendLine(); });
    }
    if (IsEllipsisKey(event) && currentIndex().isValid()) {
        const QString field = gridModel()->columns().value(currentIndex().column()).fieldName.toLower();
        if (field == "kodebarang" && pickItem) {
            // On an empty table the picker gets no search text; otherwise it searches for the
            // current line's code.
            PickItem(m_lines->isEmpty() ? QString() : (*m_lines)["kodebarang"].asString());
            event->accept();
            return;
        }
        if (m_ellipsis.contains(field)) {
            TfrmBase::RunAction(this, m_ellipsis.value(field));
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

TDocumentLineDelegate::TDocumentLineDelegate(TDocumentLineGrid* grid) : TKwCellDelegate(grid), m_grid(grid) {}

bool TDocumentLineDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Enter in a cell editor stores the cell at once and then acts as Enter in the grid
    // (leaving it, or with Ctrl the line below); F4 / Alt+Down in an ellipsis cell press "...".
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor);
        // Only the item-code editor is writable, since createEditor makes the other ellipsis
        // editors read-only, so this picks out kodebarang.
        const bool codeCell = ellipsis && !ellipsis->edit->isReadOnly();
        // An entered code that was typed goes to the picker instead of being stored; an unchanged
        // code takes the plain Enter path below.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && codeCell &&
            ellipsis->edit->isModified()) {
            pickFrom(editor, ellipsis->edit->text().trimmed()); // a typed code: the picker searches it
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The cell is committed and closed before the key is sent again, so the grid's Enter
            // handling works on the stored value. The copy keeps the modifiers, so Ctrl+Enter
            // stays Ctrl+Enter.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_grid, &again);
            return true;
        }
        if (IsEllipsisKey(key) && ellipsis) {
            ellipsis->button->click();
            return true;
        }
    }
    return TKwCellDelegate::eventFilter(object, event);
}

void TDocumentLineDelegate::pickFrom(QWidget* editor, const QString& keyword) const
{
    // The editor goes first (its text is not written), then the picker fills the line.
    emit const_cast<TDocumentLineDelegate*>(this)->closeEditor(editor,
                                                               QAbstractItemDelegate::RevertModelCache);
    // Queued, so PickItem runs on a later event-loop turn, after the view has finished closing the
    // editor. The const_cast is needed because closeEditor is a non-const signal emitted from this
    // const method.
    QMetaObject::invokeMethod(
        m_grid, [grid = m_grid, keyword] { grid->PickItem(keyword); }, Qt::QueuedConnection);
}

QString TDocumentLineDelegate::fieldOf(const QModelIndex& index) const
{
    const auto* model = m_grid->gridModel();
    // A column beyond the model's column list gives a null QString, which matches no field test in
    // the callers.
    return index.column() < model->columns().size() ? model->columns()[index.column()].fieldName.toLower()
                                                    : QString();
}

QWidget* TDocumentLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const QString field = fieldOf(index);
    if (field == "kodebarang") {
        auto* editor = new EllipsisEditor(parent, false, {});
        // Enter after a typed code opens the picker on it: the window must not move on first.
        TfrmBase::SetReceivesEnter(editor->edit, true);
        // The button searches with whatever text is in the cell, just as Enter after typing does.
        QObject::connect(editor->button, &QToolButton::clicked, editor,
                         [this, editor] { pickFrom(editor, editor->edit->text().trimmed()); });
        return editor;
    }
    // Other ellipsis cells get read-only text. Their handler is queued so it runs after the click
    // returns, and it runs through RunAction so its errors are reported.
    if (const auto handler = m_grid->EllipsisOf(field))
        return new EllipsisEditor(parent, true, [this, handler] {
            QMetaObject::invokeMethod(
                m_grid, [grid = m_grid, handler] { TfrmBase::RunAction(grid, handler); },
                Qt::QueuedConnection);
        });
    // Checked before the date and unit editors, so a pick list wins on any field it is set for,
    // including satuan; setModelData relies on this same test to tell the two kinds of combo
    // apart.
    const QStringList items = m_grid->PickListOf(field);
    if (!items.isEmpty()) {
        auto* box = new QComboBox(parent);
        box->addItems(items);
        return box;
    }
    if (const TKwField* f = m_grid->gridModel()->fieldAt(index.column());
        f && f->type() == TKwFieldType::Date) {
        auto* date = new QDateEdit(parent);
        date->setDisplayFormat("dd MMMM yyyy");
        date->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        date->setCalendarPopup(true);
        date->setFrame(false);
        return date;
    }
    // Without unitsOf, satuan falls through to the base editor.
    if (field == "satuan" && m_grid->unitsOf) {
        auto* box = new QComboBox(parent);
        // Called by Qt's view: a failing lookup is reported here, never thrown into Qt.
        TfrmBase::RunAction(m_grid, [&] {
            const QString code = m_grid->lines()->fieldByName("kodebarang")->asString();
            // Each entry carries its whole unit as item data, so setModelData can pass it on to
            // chooseUnit.
            for (const TDocumentUnit& u : m_grid->unitsOf(code))
                box->addItem(u.satuan, QVariant::fromValue(u));
        });
        return box;
    }
    return TKwCellDelegate::createEditor(parent, option, index);
}

void TDocumentLineDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        e->edit->setText(index.data(Qt::DisplayRole).toString());
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 when the shown value is not among the items, which leaves no
        // selection, and setModelData then writes nothing.
        box->setCurrentIndex(box->findText(index.data(Qt::DisplayRole).toString()));
        return;
    }
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // An empty date starts at today's date of the server.
        const QDate value = index.data(Qt::EditRole).toDate();
        date->setDate(value.isValid() ? value : KwDB->ServerTime().date());
        return;
    }
    TKwCellDelegate::setEditorData(editor, index);
}

void TDocumentLineDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    if (dynamic_cast<EllipsisEditor*>(editor))
        return; // the item code changes through the picker, other ellipsis cells through their dialog
    // A pick-list combo writes its text directly, but only when an item is chosen and it differs
    // from the shown value.
    if (auto* box = qobject_cast<QComboBox*>(editor); box && !m_grid->PickListOf(fieldOf(index)).isEmpty()) {
        if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::DisplayRole).toString())
            model->setData(index, box->currentText());
        return;
    }
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // The date is always written, even when unchanged.
        model->setData(index, date->date());
        return;
    }
    // Any other combo here is the unit drop-down. Its unit is not written directly but queued to
    // chooseUnit, which sets idsatuan and satuan together and posts the line.
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::DisplayRole).toString()) {
            const auto unit = box->currentData().value<TDocumentUnit>();
            QMetaObject::invokeMethod(
                m_grid, [grid = m_grid, unit] { grid->chooseUnit(unit); }, Qt::QueuedConnection);
        }
        return;
    }
    TKwCellDelegate::setModelData(editor, model, index);
}
