#include "trade/ui/TTradeLineGrid.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/KwDatasetModel.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/TfrmBase.h"
#include "trade/ui/TfrmDiskonABC.h"
#include "util/KwExceptions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

QVector<TKwColumn> LineColumns(TradeDocument doc)
{
    auto col = [](const QString& field, const QString& title, int width, const QString& group = QString(),
                  bool readOnly = false) {
        TKwColumn c(field, title, width);
        c.group = group;
        c.readOnly = readOnly;
        return c;
    };
    QVector<TKwColumn> columns = {
        col("kodebarang", "Kode", 90),
        col("namabarang", "Nama Barang", 200, QString(), true),
        col("qty", "Qty", 60),
        col("satuan", "Satuan", 70),
        col(PriceFieldName(doc), PriceCaption(doc), 90),
        col("diskpersen", "%", 45, "Diskon"),
        col("disknominal", "Nominal", 80, "Diskon", true),
        col("disknilai", "Nilai", 80, "Diskon"),
        col("diskabc", "(a+b+c)", 70, "Diskon"),
        col("diskabcnominal", "Nominal (a+b+c)", 95, "Diskon", true),
        col("disktotal", "Total", 80, "Diskon", true),
        col("subtotal", "Subtotal", 100, QString(), true),
        col("memo", "Memo", 120),
    };
    return columns;
}

// An item code or ABC text with a "..." button at its right.
class EllipsisEditor : public QWidget
{
public:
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
        QObject::connect(button, &QToolButton::clicked, this, [onEllipsis] { onEllipsis(); });
    }
    QLineEdit* edit;
    QToolButton* button;
};

QVector<TradeUnitChoice> OutgoingUnits(const QString& kodebarang)
{
    QVector<TradeUnitChoice> units;
    auto q = OpenROQuery(OutgoingUnitsSQL(kodebarang));
    for (q->first(); !q->eof(); q->next())
        units.append({(*q)["idsatuan"].asInteger(), (*q)["satuan"].asString(),
                      Decimal::fromVariant((*q)["jumlahasli"].value())});
    return units;
}

} // namespace

TTradeLineGrid::TTradeLineGrid(TradeLineTable* table, QWidget* parent) : TKwDBGrid(parent), m_table(table)
{
    setObjectName("dbgLines");
    TfrmBase::SetReceivesEnter(this, false);
    setDataset(table->lines(), LineColumns(table->document()));
    gridModel()->setEditable(true);
    setTitleSort(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new TTradeLineDelegate(this));
    if (SideOf(table->document()) == TradeSide::Outgoing)
        unitsOf = OutgoingUnits;

    TKwDataset* ds = table->lines();
    ds->onNewRecord = [this](TKwDataset& d) {
        // Starting values are not a change by the user: no recompute, nothing stored yet.
        const QScopedValueRollback<bool> quiet(m_recalculating, true);
        d["kodebarang"].setValue("");
        d["satuan"].setValue("");
        d["qty"].setValue("0");
        d["diskabc"].setValue("0");
    };
    connect(ds, &TKwDataset::fieldChanged, this, &TTradeLineGrid::onFieldChanged);
}

bool TTradeLineGrid::recomputes(const QString& fieldName) const
{
    const QString f = fieldName.toLower();
    if (f == "qty" || f == "diskpersen" || f == "disknilai" || f == PriceFieldName(m_table->document()))
        return true;
    return f == "diskabc" && RecalcOnAbcText(m_table->document());
}

void TTradeLineGrid::onFieldChanged(int field)
{
    // A negative index means "several fields" (a stored row read back): nothing typed.
    if (m_recalculating || field < 0 || field >= m_table->lines()->fieldCount() ||
        !recomputes(m_table->lines()->field(field)->fieldName()))
        return;
    m_recalculating = true;
    TfrmBase::RunAction(this, [this] { m_table->RecalcLine(); });
    m_recalculating = false;
    afterStore();
}

void TTradeLineGrid::afterStore()
{
    refreshFooter();
    emit linesChanged();
}

TKwGridFooter* TTradeLineGrid::createFooter(QWidget* parent)
{
    m_footer = new TKwGridFooter(parent);
    m_footer->setGrid(this);
    refreshFooter();
    return m_footer;
}

void TTradeLineGrid::refreshFooter()
{
    if (!m_footer)
        return;
    m_footer->resetPanels();
    const int totalCol = columnOfField("disktotal");
    const int subCol = columnOfField("subtotal");
    Decimal sum;
    TKwDataset* ds = m_table->lines();
    const int field = ds->fieldIndex("subtotal");
    for (int r = 0; field >= 0 && r < ds->recordCount(); ++r)
        sum += Decimal::fromVariant(ds->valueAt(r, field));
    if (totalCol >= 0)
        m_footer->setPanel(totalCol, "Subtotal =", Qt::AlignRight | Qt::AlignVCenter, false);
    if (subCol >= 0)
        m_footer->setPanel(subCol, FormatDecimal(sum, 2), Qt::AlignRight | Qt::AlignVCenter);
}

void TTradeLineGrid::appendLine()
{
    TKwDataset* ds = m_table->lines();
    ds->checkBrowseMode();
    ds->append();
    setCurrentIndex(gridModel()->index(ds->recNo(), columnOfField("kodebarang")));
}

void TTradeLineGrid::deleteLine()
{
    TKwDataset* ds = m_table->lines();
    if (ds->isEmpty())
        return;
    if (ds->state() == TKwDataset::dsInsert)
        ds->cancel();
    else
        ds->remove();
    afterStore();
}

void TTradeLineGrid::editLineAbc()
{
    TKwDataset* ds = m_table->lines();
    if (ds->isEmpty())
        return;
    const TradeLine line = m_table->CurrentLine();
    const THasilDiskonABC r =
        ShowDiskonABCLine(line.price, line.diskabc, line.diskabcnominal, AbcKind(m_table->document()));
    m_recalculating = true;
    TfrmBase::RunAction(this, [&] { m_table->ApplyLineAbc(r.text, r.nominal); });
    m_recalculating = false;
    afterStore();
}

void TTradeLineGrid::chooseUnit(const TradeUnitChoice& unit)
{
    m_recalculating = true;
    TfrmBase::RunAction(this, [&] { m_table->ChangeUnit(unit.idsatuan, unit.satuan, unit.jumlahasli); });
    m_recalculating = false;
    afterStore();
}

void TTradeLineGrid::leaveGrid()
{
    TKwDataset* ds = m_table->lines();
    TfrmBase::RunAction(this, [ds] { ds->checkBrowseMode(); });
    QWidget::focusNextPrevChild(true); // past the view's own Tab-through-cells
}

void TTradeLineGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    TKwDataset* ds = m_table->lines();
    if (enter && event->modifiers() == Qt::NoModifier) {
        leaveGrid();
        event->accept();
        return;
    }
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        TfrmBase::RunAction(this, [this, ds] {
            if (ds->recNo() >= ds->recordCount() - 1)
                appendLine();
            else
                setCurrentIndex(gridModel()->index(ds->recNo() + 1, qMax(0, currentIndex().column())));
        });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        TfrmBase::RunAction(this, [this] { deleteLine(); });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && !ds->isEmpty() && ds->recNo() == ds->recordCount() - 1 &&
        ds->state() != TKwDataset::dsInsert) {
        TfrmBase::RunAction(this, [this] { appendLine(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

TTradeLineDelegate::TTradeLineDelegate(TTradeLineGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

bool TTradeLineDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Enter in a cell editor stores the cell at once and then acts as Enter in the grid
    // (leaving it, or with Ctrl the line below).
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_grid, &again);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QString TTradeLineDelegate::fieldOf(const QModelIndex& index) const
{
    const auto* model = m_grid->gridModel();
    return index.column() < model->columns().size() ? model->columns()[index.column()].fieldName.toLower()
                                                    : QString();
}

QWidget* TTradeLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const QString field = fieldOf(index);
    if (field == "kodebarang")
        return new EllipsisEditor(parent, false, [this] {
            if (m_grid->pickItem)
                TfrmBase::RunAction(m_grid, [this] { m_grid->pickItem(); });
        });
    if (field == "diskabc")
        return new EllipsisEditor(parent, true, [this] {
            QMetaObject::invokeMethod(
                m_grid, [this] { m_grid->editLineAbc(); }, Qt::QueuedConnection);
        });
    if (field == "satuan" && m_grid->unitsOf) {
        auto* box = new QComboBox(parent);
        // Called by Qt's view: a failing lookup is reported here, never thrown into Qt.
        TfrmBase::RunAction(m_grid, [&] {
            const QString code = m_grid->table()->lines()->fieldByName("kodebarang")->asString();
            for (const TradeUnitChoice& u : m_grid->unitsOf(code))
                box->addItem(u.satuan, QVariant::fromValue(u));
        });
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TTradeLineDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        e->edit->setText(index.data(Qt::DisplayRole).toString());
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentIndex(box->findText(index.data(Qt::DisplayRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QVariant raw = index.data(Qt::EditRole);
        bool ok = false;
        const Decimal d = Decimal::fromString(raw.toString(), &ok);
        if (ok)
            line->setText(d.toString()); // "10000", not "10000.0000"
    }
}

void TTradeLineDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    const QString field = fieldOf(index);
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        if (field == "kodebarang" && e->edit->text() != index.data(Qt::DisplayRole).toString())
            model->setData(index, e->edit->text());
        return; // the ABC text changes only through its dialog
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::DisplayRole).toString()) {
            const auto unit = box->currentData().value<TradeUnitChoice>();
            QMetaObject::invokeMethod(
                m_grid, [grid = m_grid, unit] { grid->chooseUnit(unit); }, Qt::QueuedConnection);
        }
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
