/*
 * Holds widget helpers shared by the forms. One group finds or closes open forms by class name and
 * owner, walking top-level windows and the subwindows of their MDI areas. Another group clears a
 * form's input controls and, for a required field, brings its page forward, focuses it, warns and
 * aborts. Line edits can carry a hidden key in a dynamic property that EditKeySQL writes as an SQL
 * literal. The rest covers grey and disabled glyphs, the DrawCheckColumn delegate that draws
 * boolean columns as check boxes, and grid column sizing.
 */
#include "util/ui/KwComponents.h"

#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>

namespace {

const char* const kKeyProperty = "kwKey";

// A page of a tab widget, stack or tool box is brought to the front.
void showPageOf(QWidget* page)
{
    QWidget* holder = page->parentWidget();
    // A QTabWidget keeps its pages inside an internal QStackedWidget. The tab widget is reached
    // through the stack's parent, so a hidden tab is also made visible again.
    if (auto* stack = qobject_cast<QStackedWidget*>(holder)) {
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            tabs->setTabVisible(tabs->indexOf(page), true);
            tabs->setCurrentWidget(page);
        } else {
            stack->setCurrentWidget(page);
        }
        return;
    }
    // QToolBox keeps each page inside a scroll area inside its own widget.
    for (QWidget* w = holder; w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<QToolBox*>(w)) {
            QWidget* child = page;
            while (child && box->indexOf(child) < 0)
                child = child->parentWidget();
            if (child)
                box->setCurrentWidget(child);
            return;
        }
    }
}

// A widget that was never shown lacks the attribute, so it does not count as closed.
bool isClosed(const QWidget* w)
{
    // Shown once and hidden since: closed (and possibly waiting to be deleted).
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// One open form. owner is the parent of a top-level window, or the enclosing top-level window for
// an MDI child; FormExists and CloseForms filter on it.
struct OpenForm
{
    QWidget* form;
    QMdiSubWindow* sub; // null for a top-level window
    const QObject* owner;
};

bool isApplicationWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QList<OpenForm> openForms()
{
    QList<OpenForm> forms;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!isApplicationWindow(top) || isClosed(top))
            continue;
        // A top-level window is listed itself, and then so is each open subwindow of every MDI
        // area inside it, including the main window.
        forms.append({top, nullptr, top->parentWidget()});
        for (QMdiArea* area : top->findChildren<QMdiArea*>()) {
            for (QMdiSubWindow* sub : area->subWindowList()) {
                QWidget* form = sub->widget();
                if (form && !isClosed(sub))
                    forms.append({form, sub, top});
            }
        }
    }
    return forms;
}

QList<OpenForm> matching(const QString& className)
{
    QList<OpenForm> out;
    for (const OpenForm& f : openForms()) {
        // metaObject gives the most derived class that has Q_OBJECT. The comparison is exact and
        // case-sensitive.
        if (QLatin1String(f.form->metaObject()->className()) == className)
            out.append(f);
    }
    return out;
}

void closeForm(const OpenForm& f)
{
    if (f.sub)
        f.sub->close();
    else
        f.form->close();
}

void clearOne(QWidget* w, const QDateTime& now, bool& recurse)
{
    recurse = false;
    // Branch order matters here. QDateTimeEdit, QSpinBox and QDoubleSpinBox are all
    // QAbstractSpinBox, so they must be tested before the generic spin-box branch.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // ClearEditKey also drops a stored key, so a cleared lookup field no longer points at a
        // record.
        ClearEditKey(edit);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->clear();
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        text->clear();
    } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(w)) {
        dateTime->setDateTime(now);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setCheckState(Qt::Unchecked);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Index -1 leaves a combo box with no selection. An editable combo box also has its typed
        // text cleared.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->clearEditText();
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setValue(0);
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
        dspin->setValue(0);
    } else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w)) {
        // other spin boxes and grids keep their state
    } else {
        // Only containers are descended into. Handled controls and grids are not, so the line
        // edits inside spin boxes and combo boxes are left to their owners.
        recurse = true;
    }
}

void clearTree(QWidget* container, const QDateTime& now)
{
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Windows parented to the container, such as dialogs, are skipped with their contents.
        if (!w || w->isWindow())
            continue;
        bool recurse = false;
        clearOne(w, now, recurse);
        if (recurse)
            clearTree(w, now);
    }
}

} // namespace

bool CheckRequired(QWidget* control, const QString& caption, bool isEmpty)
{
    // When the field is filled this returns true. Otherwise FocusAndWarn throws, so the function
    // never returns false.
    if (!isEmpty)
        return true;
    FocusAndWarn(control, caption + " harus diisi");
}

void FocusAndWarn(QWidget* control, const QString& message)
{
    // Outermost page first, so that every level of nested pages ends up in front.
    QList<QWidget*> chain;
    // The chain stops below the window and is built outermost first, so each outer page is in
    // front before an inner page is shown.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : chain)
        showPageOf(w);
    if (QWidget* parent = control->parentWidget(); parent && parent->isHidden() && !parent->isWindow())
        parent->show();
    control->setFocus(Qt::OtherFocusReason);
    // With abort set, ShowWarning throws EAbort after the message, which unwinds the caller's save
    // or check.
    ShowWarning(message, true);
    throw EAbort(); // not reached: the warning aborts
}

QList<QWidget*> FindForms(const QString& className)
{
    QList<QWidget*> out;
    for (const OpenForm& f : matching(className))
        out.append(f.form);
    return out;
}

QWidget* FindForm(const QString& className)
{
    const QList<QWidget*> forms = FindForms(className);
    // When several forms match, the first in openForms order is returned: top-level windows first,
    // each followed by its subwindows.
    return forms.isEmpty() ? nullptr : forms.first();
}

bool FormExists(const QString& className)
{
    return !matching(className).isEmpty();
}

bool FormExists(const QString& className, const QObject* owner, bool sameOwner)
{
    for (const OpenForm& f : matching(className)) {
        // With sameOwner true, a form owned by owner matches; with it false, a form owned by
        // anything else matches.
        if ((f.owner == owner) == sameOwner)
            return true;
    }
    return false;
}

void CloseForms(const QString& className)
{
    for (const OpenForm& f : matching(className))
        closeForm(f);
}

void CloseForms(const QString& className, const QObject* owner, bool sameOwner)
{
    for (const OpenForm& f : matching(className)) {
        if ((f.owner == owner) == sameOwner)
            closeForm(f);
    }
}

void CloseAllForms(QWidget* mainWindow)
{
    for (const OpenForm& f : openForms()) {
        QWidget* window = f.sub ? static_cast<QWidget*>(f.sub) : f.form;
        // The main window and any window holding an MDI area are left open, and only the forms
        // around them are closed.
        if (window == mainWindow || (!f.sub && !f.form->findChildren<QMdiArea*>().isEmpty()))
            continue;
        if (!f.sub && f.form->parentWidget() && f.form->parentWidget() != mainWindow)
            continue; // owned by another window: released with it
        closeForm(f);
        // A window that refused to close is still visible and is kept. One that closed without
        // WA_DeleteOnClose is deleted later, so it is not left hidden.
        if (isClosed(window) && !window->testAttribute(Qt::WA_DeleteOnClose))
            window->deleteLater();
    }
}

void ClearControls(QWidget* container, const QDateTime& now)
{
    if (container)
        clearTree(container, now);
}

void SetEditKey(QLineEdit* edit, const QVariant& key, const QString& text)
{
    // The key lives in the dynamic property kwKey, and the tooltip shows it so the user can see
    // which record is meant.
    edit->setProperty(kKeyProperty, key);
    edit->setToolTip(key.isNull() ? QString() : key.toString());
    edit->setText(text);
}

QVariant GetEditKey(const QLineEdit* edit)
{
    const QVariant key = edit->property(kKeyProperty);
    return key.isValid() ? key : QVariant();
}

// Examples: an integer key 42 gives 42, a key A'1 gives 'A''1', and a cleared edit gives null. A
// double that is not finite makes FloatToSQL raise EKwError.
QString EditKeySQL(const QLineEdit* edit)
{
    const QVariant key = GetEditKey(edit);
    if (key.isNull())
        return QStringLiteral("null");
    switch (static_cast<QMetaType::Type>(key.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return key.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToSQL(key.toDouble());
    default:
        return QuotedSQL(key.toString());
    }
}

void ClearEditKey(QLineEdit* edit)
{
    // The property is reset only when it was set, so clearing a plain line edit never adds one.
    if (edit->property(kKeyProperty).isValid()) {
        edit->setProperty(kKeyProperty, QVariant());
        edit->setToolTip(QString());
    }
    edit->clear();
}

QPixmap GreyGlyph(const QPixmap& bitmap)
{
    QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The three channels are averaged and alpha is kept. For example, (30, 60, 90) becomes
            // grey 60 with the original transparency.
            const int grey = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap MakeDisabledGlyph(const QPixmap& bitmap)
{
    const QImage left = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The result is twice as wide: the original on the left and the grey copy on the right.
    QImage both(left.width() * 2, left.height(), QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    // Source mode copies pixels as they are, transparency included, instead of blending them over
    // the fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width(), 0, GreyGlyph(bitmap).toImage());
    painter.end();
    return QPixmap::fromImage(both);
}

void SetButtonGlyph(QAbstractButton* button, const QPixmap& image)
{
    QIcon icon;
    icon.addPixmap(image, QIcon::Normal);
    icon.addPixmap(GreyGlyph(image), QIcon::Disabled);
    button->setIcon(icon);
    // The icon size is given in device-independent pixels, so a 32-pixel image at ratio 2 is shown
    // at 16 by 16.
    if (!image.isNull())
        button->setIconSize(image.size() / image.devicePixelRatio());
}

void SetButtonGlyph(QLabel* image, const QPixmap& picture)
{
    image->setPixmap(picture);
}

void SetButtonGlyph(QAbstractButton* button, const QList<QPixmap>& images, int index)
{
    if (index >= 0 && index < images.size())
        SetButtonGlyph(button, images.at(index));
}

void SetActionGlyphs(const QList<QAbstractButton*>& buttons)
{
    for (QAbstractButton* button : buttons) {
        // Only tool buttons with a default action that has an icon are handled, and any other
        // button is left as it is.
        auto* tool = qobject_cast<QToolButton*>(button);
        QAction* action = tool ? tool->defaultAction() : nullptr;
        if (!action || action->icon().isNull())
            continue;
        const QList<QSize> sizes = action->icon().availableSizes();
        // The action's last listed size is used. An icon that lists no sizes falls back to the
        // button's own icon size.
        const QSize size = sizes.isEmpty() ? tool->iconSize() : sizes.last();
        SetButtonGlyph(button, action->icon().pixmap(size));
    }
}

// ---- DrawCheckColumn ----

DrawCheckColumn::DrawCheckColumn(QObject* parent) : QStyledItemDelegate(parent) {}

DrawCheckColumn* DrawCheckColumn::install(QTableView* grid, const QStringList& fieldNames)
{
    // The delegate is parented to the grid, so it is freed with it. With no model set, the
    // delegate is returned without being attached to any column.
    auto* delegate = new DrawCheckColumn(grid);
    QAbstractItemModel* model = grid->model();
    if (!model)
        return delegate;
    for (int column = 0; column < model->columnCount(); ++column) {
        // The field name comes from the header's UserRole when the model supplies one, otherwise
        // from the header text. The match ignores case.
        QVariant field = model->headerData(column, Qt::Horizontal, Qt::UserRole);
        if (!field.isValid())
            field = model->headerData(column, Qt::Horizontal, Qt::DisplayRole);
        if (fieldNames.contains(field.toString(), Qt::CaseInsensitive))
            grid->setItemDelegateForColumn(column, delegate);
    }
    return delegate;
}

Qt::CheckState DrawCheckColumn::stateOf(const QVariant& value)
{
    // An empty (null) value is drawn as a greyed third state rather than as unchecked.
    if (value.isNull() || !value.isValid())
        return Qt::PartiallyChecked;
    return value.toBool() ? Qt::Checked : Qt::Unchecked;
}

QRect DrawCheckColumn::checkRect(const QStyleOptionViewItem& option) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton box;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    QRect r(QPoint(0, 0), indicator.size());
    // The indicator keeps the style's size and is centred in the cell. The same rectangle is used
    // for hit testing in editorEvent.
    r.moveCenter(option.rect.center());
    return r;
}

void DrawCheckColumn::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The cell background and selection are drawn without the value's text or the item's own check
    // indicator, so only the box below shows the value.
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton box;
    box.rect = checkRect(option);
    box.state = QStyle::State_Enabled;
    switch (stateOf(index.data(Qt::EditRole))) {
    case Qt::Checked:
        box.state |= QStyle::State_On;
        break;
    case Qt::Unchecked:
        box.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        // NoChange replaces the state instead of being added to it. Without Enabled the style
        // draws the box greyed.
        box.state = QStyle::State_NoChange; // greyed: not enabled
        break;
    }
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

bool DrawCheckColumn::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Read-only or disabled cells pass every event through, so a read-only grid never toggles.
    if (!(model->flags(index) & Qt::ItemIsEditable) || !(model->flags(index) & Qt::ItemIsEnabled))
        return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The toggle happens on release, and only for the left button inside the drawn box. A
        // click elsewhere in the cell just selects it.
        toggle = mouse->button() == Qt::LeftButton && checkRect(option).contains(mouse->pos());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // no editor opens on a check box
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    const bool checked = stateOf(index.data(Qt::EditRole)) == Qt::Checked;
    // Anything that is not checked, empty included, becomes 1, and a checked value becomes 0. The
    // model decides whether setData accepts the change.
    return model->setData(index, checked ? 0 : 1, Qt::EditRole);
}

// ---- Grids ----

void FitColumn(QTableView* grid, int column, int minWidth)
{
    QAbstractItemModel* model = grid->model();
    if (!model || model->columnCount() == 0)
        return;
    // A negative column means the last column.
    if (column < 0)
        column = model->columnCount() - 1;
    int others = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (c != column && !grid->isColumnHidden(c))
            others += grid->columnWidth(c);
    }
    // Example: with a viewport 800 wide and 500 used by the other visible columns, the column gets
    // 300. With 750 used, it gets minWidth instead.
    grid->setColumnWidth(column, qMax(minWidth, grid->viewport()->width() - others));
}

void ShowColumnsExcept(QTableView* grid, const QList<int>& columns)
{
    const int count = grid->model() ? grid->model()->columnCount() : 0;
    // Every column is shown except the listed ones, so earlier hidden states do not carry over.
    for (int c = 0; c < count; ++c)
        grid->setColumnHidden(c, columns.contains(c));
}
