/*
 * Builds an edit panel to the right of the list grid and keeps it in step with the list dataset.
 * Bind ties each control to a field. ListStateChanged then applies the dataset's insert/edit
 * state: it shows or hides the panel, switches controls between read-only and editable, enables
 * Post/Cancel and refreshes the controls. Date edits can get calendar pickers laid over them while
 * editing, and m_syncingPicker keeps picker and field in step in both directions without echoing a
 * change back. Saving runs commit, check and post in that order; post reaches BeforePost through
 * the dataset's beforePost hook.
 */
#include "framework/ui/TfrmDataDtl.h"

#include "db/ColumnLimits.h"
#include "db/KwDBModule.h"
#include "framework/ui/ButtonImages.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"
#include "util/ui/KwInputs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Editable sets the Base colour to the cream edit colour. Otherwise it takes the application's
// Base colour for this widget's class, so leaving edit mode restores the normal look instead of
// keeping the cream.
void paintBase(QWidget* w, bool editable)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base,
                 editable ? TfrmDataDtl::EditColor() : QApplication::palette(w).color(QPalette::Base));
    w->setPalette(pal);
}

bool isBound(const QWidget* w)
{
    // Only widgets carrying the binder's field property count as bound; SetDetailEditable treats
    // everything else as a plain child such as a label or button.
    return w->property(TKwDataBinder::FieldProperty).isValid();
}

// The shown name of a lookup field: changed only through its search button.
bool isLookup(const QWidget* w)
{
    // An unset kwLookup property converts to false, so an ordinary edit is never treated as a
    // lookup.
    return w->property("kwLookup").toBool();
}

// Keeps a picker over its edit: same place and size whenever the edit moves or resizes.
class TPickerFollower : public QObject
{
public:
    // Parented to the picker, so the follower is destroyed with it, for example when SetDateEdits
    // deletes old pickers. The first follow() places the picker at once, before any move or resize
    // arrives.
    TPickerFollower(QWidget* edit, QWidget* picker) : QObject(picker), m_edit(edit), m_picker(picker)
    {
        edit->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            follow();
        // Returning false lets the edit still handle its own move and resize.
        return false;
    }
    // The geometry is copied unchanged, so edit and picker must share a parent; SetDateEdits
    // creates the picker on the edit's parentWidget for this reason.
    void follow() { m_picker->setGeometry(m_edit->geometry()); }

private:
    QWidget* m_edit;
    QWidget* m_picker;
};

} // namespace

void SetDetailEditable(QWidget* panel, bool editable)
{
    if (!panel)
        return;
    // findChildren is recursive, so controls inside nested panels, tab pages and group boxes are
    // reached as well.
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (isBound(w)) {
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // Only enabled text controls are recoloured, so a disabled edit keeps its greyed
                // look; its read-only state is still updated.
                if (e->isEnabled())
                    paintBase(e, editable);
                // A lookup edit stays read-only even in edit mode.
                e->setReadOnly(!editable || isLookup(e));
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                if (p->isEnabled())
                    paintBase(p, editable);
                p->setReadOnly(!editable);
            } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
                if (t->isEnabled())
                    paintBase(t, editable);
                t->setReadOnly(!editable);
            } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
                // Check boxes and combo boxes are recoloured whether enabled or not, and are
                // switched through setEnabled.
                paintBase(c, editable);
                c->setEnabled(editable);
            } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                paintBase(cb, editable);
                if (cb->lineEdit())
                    cb->lineEdit()->setReadOnly(!editable);
                cb->setEnabled(editable);
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // The search buttons beside lookup fields.
            if (!qobject_cast<QCheckBox*>(b) && b->parentWidget() &&
                !qobject_cast<QTabWidget*>(b->parentWidget()->parentWidget()))
                b->setEnabled(editable);
        }
    }
}

TfrmDataDtl::TfrmDataDtl(QWidget* parent) : TfrmData(parent)
{
    // The binder works on qryDaftar. The beforePost hook routes the dataset's pre-save step to the
    // virtual BeforePost, so derived checks run inside qryDaftar->post().
    m_binder = new TKwDataBinder(qryDaftar, this);
    qryDaftar->beforePost = [this](TKwDataset&) { BeforePost(); };

    pnlDetail = new QWidget(pnlMain);
    pnlDetail->setObjectName("pnlDetail");
    pnlDetail->setFixedWidth(344);
    auto* detail = new QVBoxLayout(pnlDetail);
    detail->setContentsMargins(4, 4, 4, 4);
    pnlDtl = new QWidget(pnlDetail);
    pnlDtl->setObjectName("pnlDtl");
    detail->addWidget(pnlDtl, 1);
    pnlPostCancel = new QWidget(pnlDetail);
    pnlPostCancel->setObjectName("pnlPostCancel");
    auto* pc = new QHBoxLayout(pnlPostCancel);
    pc->setContentsMargins(0, 0, 7, 0);
    pc->addStretch();

    _Post = new QAction("Simpan", this);
    _Post->setObjectName("_Post");
    _Post->setToolTip("Simpan");
    _Post->setIcon(ButtonImages::icon(biOK));
    _CancelEdit = new QAction("Batal", this);
    _CancelEdit->setObjectName("_CancelEdit");
    _CancelEdit->setToolTip("Batal");
    _CancelEdit->setIcon(ButtonImages::icon(biBatal));
    // Both actions are wrapped in Run, like the other handlers of the window.
    connect(_Post, &QAction::triggered, this, [this]() { Run([this]() { PostExecute(); }); });
    connect(_CancelEdit, &QAction::triggered, this, [this]() { Run([this]() { CancelExecute(); }); });

    btnPost = new QToolButton(pnlPostCancel);
    btnPost->setObjectName("btnPost");
    btnCancel = new QToolButton(pnlPostCancel);
    btnCancel->setObjectName("btnCancel");
    for (QToolButton* b : {btnPost, btnCancel}) {
        b->setFixedSize(33, 33);
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        pc->addWidget(b);
    }
    btnPost->setDefaultAction(_Post);
    btnCancel->setDefaultAction(_CancelEdit);
    detail->addWidget(pnlPostCancel);
    static_cast<QHBoxLayout*>(pnlMain->layout())->addWidget(pnlDetail);
    // Keeps the button bar at least 330 pixels wide, or wider if its layout needs more.
    pnlButton->setMinimumWidth(qMax(330, pnlButton->layout()->minimumSize().width()));

    connect(qryDaftar, &TKwDataset::fieldChanged, this, &TfrmDataDtl::fieldChangedElsewhere);
    // Applies the dataset's current state once, so visibility, editability and the Post/Cancel
    // state are right before any state change occurs.
    ListStateChanged(qryDaftar->state());
}

void TfrmDataDtl::Bind(QWidget* control, const QString& fieldName, const QString& caption)
{
    // Bind calls SetDetailEditable last, so a control bound after the window is built still gets
    // the current mode.
    m_binder->bind(control, fieldName);
    if (!caption.isEmpty())
        TKwDataBinder::SetCaption(control, caption);
    // For example, with SetWriteTable("x") the limits come from table x; with no write table they
    // come from qryDaftar->updateTable().
    const QString table = m_writeTable.isEmpty() ? qryDaftar->updateTable() : m_writeTable;
    // A lookup edit shows a name, not the column's value, so it gets no column limit.
    if (!isLookup(control))
        ApplyColumnLimit(control, ColumnLimits::Of(table, fieldName));
    SetDetailEditable(pnlDtl, qryDaftar->isEditing());
}

void TfrmDataDtl::AddTabCompanion(QWidget* control, QWidget* companion)
{
    if (control && companion)
        m_companions[control].append(companion);
}

// Consecutive non-null widgets are linked. For bound edits A and B, where A has companion b, the
// order is A→b→B→btnPost→btnCancel. Bound labels are skipped.
void TfrmDataDtl::ArrangeTabOrder()
{
    QWidget* last = nullptr;
    auto chain = [&last](QWidget* w) {
        if (!w)
            return;
        if (last)
            QWidget::setTabOrder(last, w);
        last = w;
    };
    for (QWidget* control : m_binder->controls()) {
        if (qobject_cast<QLabel*>(control))
            continue;
        chain(control);
        for (QWidget* companion : m_companions.value(control))
            chain(companion);
    }
    chain(btnPost);
    chain(btnCancel);
}

void TfrmDataDtl::SetDetailVisible(bool visible)
{
    // Marks the value as captured, so the first showEvent does not overwrite it with the panel's
    // current hidden state.
    FDetailVisible = visible;
    m_detailCaptured = true;
    // While a row is being edited the panel stays visible, even when the designed visibility is
    // false.
    pnlDetail->setVisible(visible || qryDaftar->isEditing());
}

void TfrmDataDtl::EnableCtrlSPost()
{
    auto* s = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_S), this);
    // Scoped to this window and its children. The click happens only while Post is enabled and
    // visible, so Ctrl+S outside editing does nothing.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, [this]() {
        if (btnPost->isEnabled() && btnPost->isVisible())
            btnPost->click();
    });
}

void TfrmDataDtl::showEvent(QShowEvent* event)
{
    // On the first show without an earlier SetDetailVisible call, the designed visibility is read
    // from pnlDetail's hidden flag.
    if (!m_detailCaptured) {
        FDetailVisible = !pnlDetail->isHidden();
        m_detailCaptured = true;
    }
    // Re-run on every show, so controls bound after construction join the tab chain.
    ArrangeTabOrder();
    TfrmData::showEvent(event);
    ListStateChanged(qryDaftar->state());
}

// --- date pickers -----------------------------------------------------------------------------------------

void TfrmDataDtl::SetDateEdits(const QList<QLineEdit*>& edits)
{
    // The old pickers are deleted, and their followers go with them because each follower is
    // parented to its picker.
    qDeleteAll(FDatePickers);
    FDatePickers.clear();
    FDateEdits = edits;
    // FDatePickers stays index-aligned with FDateEdits; each lambda captures its index i for
    // pickerChanged.
    for (int i = 0; i < edits.size(); ++i) {
        QLineEdit* e = edits[i];
        auto* p = new QDateTimeEdit(e->parentWidget());
        p->setObjectName(e->objectName() + "Picker");
        p->setDisplayFormat("dd MMMM yyyy");
        // The Indonesian locale supplies the month names in the "dd MMMM yyyy" format.
        p->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        p->setCalendarPopup(true);
        p->hide();
        new TPickerFollower(e, p);
        SetDateField(p);
        AddTabCompanion(e, p);
        connect(p, &QDateTimeEdit::dateChanged, this, [this, i]() { pickerChanged(i); });
        FDatePickers.append(p);
    }
    // Applies the current mode at once, so pickers registered during an edit appear immediately.
    showDatePickers(qryDaftar->isEditing());
}

QDateTimeEdit* TfrmDataDtl::DatePickerOf(QLineEdit* edit) const
{
    const int i = FDateEdits.indexOf(edit);
    // Uses the same index as FDateEdits; an edit that was never registered returns nullptr.
    return i < 0 ? nullptr : FDatePickers.value(i);
}

void TfrmDataDtl::showDatePickers(bool editing)
{
    for (int i = 0; i < FDatePickers.size(); ++i) {
        QLineEdit* e = FDateEdits[i];
        QDateTimeEdit* p = FDatePickers[i];
        TKwField* f = qryDaftar->findField(m_binder->fieldOf(e));
        // ListStateChanged runs SetDetailEditable first, so the picker copies the edit's already
        // updated palette, cream or normal.
        p->setPalette(e->palette());
        // The flag stops the setDateTime below from writing back into the field through
        // pickerChanged.
        m_syncingPicker = true;
        if (editing && f && !f->isNull())
            p->setDateTime(f->asDateTime());
        else
            p->setDateTime(QDateTime::currentDateTime());
        m_syncingPicker = false;
        p->setVisible(editing);
        // raise() keeps the picker on top of the edit it covers. With NoFocus on the edit, Tab
        // reaches the picker instead.
        p->raise();
        e->setVisible(true);
        e->setFocusPolicy(editing ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void TfrmDataDtl::pickerChanged(int index)
{
    // Ignores changes made by code (see m_syncingPicker) and any change made outside insert/edit.
    if (m_syncingPicker || !qryDaftar->isEditing())
        return;
    TKwField* f = qryDaftar->findField(m_binder->fieldOf(FDateEdits[index]));
    if (!f)
        return;
    const QDate d = FDatePickers[index]->date();
    // Only the day is replaced: a field holding 14:30 keeps 14:30 on the new date, and a null
    // field gets midnight.
    const QTime t = f->isNull() ? QTime(0, 0) : f->asDateTime().time();
    // setValue raises fieldChanged, and the flag keeps fieldChangedElsewhere from pushing the
    // value back into this picker.
    m_syncingPicker = true;
    Run([&]() { f->setValue(QDateTime(d, t)); });
    m_syncingPicker = false;
}

void TfrmDataDtl::fieldChangedElsewhere(int field)
{
    if (m_syncingPicker || !qryDaftar->isEditing())
        return;
    for (int i = 0; i < FDatePickers.size(); ++i) {
        TKwField* f = qryDaftar->findField(m_binder->fieldOf(FDateEdits[i]));
        // A negative field index refreshes every picker. A null field leaves its picker showing
        // its current date.
        if (!f || (field >= 0 && f->index() != field) || f->isNull())
            continue;
        // Blocking dateChanged keeps pickerChanged from writing the same value back into the
        // field.
        const QSignalBlocker block(FDatePickers[i]);
        FDatePickers[i]->setDateTime(f->asDateTime());
    }
}

// --- states and actions
// ---------------------------------------------------------------------------------------

void TfrmDataDtl::ListStateChanged(TKwDataset::State state)
{
    TfrmData::ListStateChanged(state);
    // Until the constructor has built pnlDetail, only the base step runs.
    if (!pnlDetail)
        return;
    const bool editing = state == TKwDataset::dsInsert || state == TKwDataset::dsEdit;
    // Saved or cancelled: the list takes the focus back from the edit panel.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInPanel = focus && (pnlDetail->isAncestorOf(focus) || focus == pnlDetail);
    // The grid gets focus only when editing has just ended, the window is visible, and focus was
    // inside the panel, nowhere, or outside this window.
    if (!editing && m_wasEditing && isVisible() && (focusInPanel || !focus || !isAncestorOf(focus)))
        dbgDaftar->setFocus(Qt::OtherFocusReason);
    m_wasEditing = editing;
    // This order matters: editability is set before the pickers are shown, so the pickers copy the
    // updated palette; refreshControls then fills in the current row.
    pnlDetail->setVisible(editing || FDetailVisible);
    SetDetailEditable(pnlDtl, editing);
    showDatePickers(editing);
    _Post->setEnabled(editing);
    _CancelEdit->setEnabled(editing);
    m_binder->refreshControls();
}

void TfrmDataDtl::UpdateActions()
{
    TfrmData::UpdateActions();
    if (!isVisible())
        return;
    // Printing needs an open, non-empty list.
    _Cetak->setEnabled(qryDaftar->isActive() && !qryDaftar->isEmpty());
}

void TfrmDataDtl::InsertExecute()
{
    TfrmData::InsertExecute();
    // A closed list is opened before inserting, so insert() has a dataset to work on.
    if (!qryDaftar->isActive())
        RefreshData(qryDaftar, 2);
    qryDaftar->insert();
    FocusFirstField();
}

void TfrmDataDtl::FocusFirstField()
{
    for (QWidget* w : m_binder->controls()) {
        // Takes the first control in bind order that is enabled, focusable and visible within this
        // window; lookup edits and edits covered by a picker (NoFocus) are passed over.
        if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason); // its text selected: typing replaces it
            return;
        }
    }
}

void TfrmDataDtl::EditExecute()
{
    TfrmData::EditExecute();
    // A closed or empty list has no row to edit, so nothing happens.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty())
        return;
    qryDaftar->edit();
    FocusFirstField();
}

void TfrmDataDtl::BeforePost()
{
    // Derived overrides call this after their checks. A date field still empty gets its picker's
    // date, which is today if the user never touched the picker.
    for (int i = 0; i < FDateEdits.size(); ++i) {
        TKwField* f = qryDaftar->findField(m_binder->fieldOf(FDateEdits[i]));
        if (f && f->isNull())
            f->setValue(FDatePickers[i]->dateTime());
    }
}

void TfrmDataDtl::RequireField(const QString& fieldName, const QString& caption)
{
    // fieldByName's result is used without a null check, so fieldName must exist in qryDaftar.
    const TKwField* f = qryDaftar->fieldByName(fieldName);
    QWidget* control = m_binder->controlOf(fieldName);
    // While editing, a date field is typed into its picker.
    const int i = FDateEdits.indexOf(qobject_cast<QLineEdit*>(control));
    // While the picker covers the date edit, the warning focuses the picker instead.
    if (i >= 0 && FDatePickers[i]->isVisible())
        control = FDatePickers[i];
    const bool empty = f->asString().trimmed().isEmpty();
    // A field with no bound control that is empty gets the warning directly; otherwise
    // CheckRequired handles the control.
    if (!control && empty)
        ShowWarning(caption + " harus diisi", true);
    CheckRequired(control, caption, empty);
}

void TfrmDataDtl::PostExecute()
{
    if (!qryDaftar->isEditing())
        return;
    // Control texts are committed into the fields before the checks and the post, so BeforePost
    // sees what was typed.
    m_binder->commitControls();
    m_binder->checkControls();
    qryDaftar->post();
    // The saved row must be visible: the search box is emptied before the list is re-read.
    const bool searched = !edtKeyword->text().isEmpty();
    if (searched)
        ClearSearchText();
    ReadList(0);
    if (searched)
        SetListFilter(QString());
}

void TfrmDataDtl::CancelExecute()
{
    qryDaftar->cancel();
}
