#include "dialogkeys.h"

#include "acts.h"
#include "amountboxes.h"
#include "datetyping.h"
#include "keydelivery.h"
#include "linerefusal.h"
#include "listtyping.h"
#include "nulrefusal.h"
#include "refusalmarks.h"
#include "typeahead.h"
#include "platform/db/pagedmodel.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

namespace korvana {

namespace {

bool isOwnDialog(const QWidget* w)
{
    // Qt's own dialogs (files, colours, fonts, message and input boxes) keep
    // their rules; ours are in the program's namespace.
    return qobject_cast<const QDialog*>(w) && QByteArray(w->metaObject()->className()).startsWith("korvana::");
}

QPushButton* defaultButton(QWidget* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->window() == dialog)
            return b;
    return nullptr;
}

// A list that can read its last rows straight from its end (every paged
// list: a statement, the day book, a register) lists them at once for a key
// or scroll to its end, and its last row is made current here (the list was
// read anew): true, it is done.
bool jumpToTheEnd(QAbstractItemView* view)
{
    auto* paged = qobject_cast<PagedTableModel*>(view->model());
    if (!paged || !paged->jumpsToEnd() || !paged->canFetchMore({}))
        return false;
    const int column = std::max(0, view->currentIndex().column());
    if (!paged->readLast())
        return false;
    if (paged->rowCount() > 0) {
        view->setCurrentIndex(paged->index(paged->rowCount() - 1, column));
        view->scrollToBottom();
    }
    return true;
}

// The date box a widget is, or whose text box it is.
QDateTimeEdit* dateBoxOf(QWidget* w)
{
    if (!w)
        return nullptr;
    if (auto* box = qobject_cast<QDateTimeEdit*>(w))
        return box;
    return qobject_cast<QLineEdit*>(w) ? qobject_cast<QDateTimeEdit*>(w->parentWidget()) : nullptr;
}

// A key that leaves the box with the focus: Enter, Tab, a key with Alt (a
// button's or a caption's letter).
bool leavesByKey(const QObject* o, const QKeyEvent* k, QWidget* focus)
{
    if (!o->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(o);
    if (w != focus && !focus->isAncestorOf(w))
        return false;
    switch (k->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta: return false;
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
        return k->type() == QEvent::KeyPress;
    default: break;
    }
    return (k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier);
}

// The control that has the focus as a field: a date picker or a list box
// for the text box inside it.
QWidget* fieldOf(QWidget* focus)
{
    if (QDateTimeEdit* box = dateBoxOf(focus))
        return box;
    if (auto* list = qobject_cast<QComboBox*>(focus->parentWidget()); list && list->lineEdit() == focus)
        return list;
    return focus;
}

// A button that leaves its window without saving: its Exit, Cancel or Close.
bool leavesTheWindow(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b)
        return false;
    if (auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget()))
        if (box->buttonRole(const_cast<QAbstractButton*>(b)) == QDialogButtonBox::RejectRole)
            return true;
    QString caption = b->text();
    caption.remove(u'&');
    for (const char* leaving : {"Exit", "Cancel", "Close"})
        if (b->objectName() == QLatin1String("cmd") + QLatin1String(leaving) ||
            caption.trimmed().compare(QLatin1String(leaving), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A small button beside a field: "...", or a picture with only its key
// beside it ("Alt+P").
bool isHelperButton(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return false;
    const QString text = b->text().remove(u'&').trimmed();
    if (text.isEmpty() || text.startsWith(u"...")) // "...", or "... Alt+O" with its key
        return true;
    // A picture with only its key beside it ("Alt+P", "F1") is such a button
    // too; a picture with a word that names a key too ("Print", "Delete")
    // is a button of its own.
    const QKeySequence key(text, QKeySequence::NativeText);
    if (b->icon().isNull() || key.count() != 1 || key.toString(QKeySequence::NativeText) != text)
        return false;
    const QKeyCombination k = key[0];
    return k.keyboardModifiers() != Qt::NoModifier || (k.key() >= Qt::Key_F1 && k.key() <= Qt::Key_F35);
}

// The button `w` is, or stands in (its caption, its picture); nullptr when none.
QAbstractButton* buttonOf(QWidget* w)
{
    while (w && !qobject_cast<QAbstractButton*>(w) && !w->isWindow())
        w = w->parentWidget();
    return qobject_cast<QAbstractButton*>(w);
}

// A button whose press acts: one declared so where it was made (acts.h).
bool actsOnPress(const QAbstractButton* b) { return IsDeclaredAct(b); }

// The press of `b` goes on: it is no act, no refusal is marked in its
// window, or the user answered Yes to the question about them.
bool pressGoesOn(QAbstractButton* b) { return !actsOnPress(b) || GoOnAfterRefusals(b->window()); }

// The one button of `window` that the key with Alt `k` presses; nullptr for
// none, or for a key two controls share (it only moves the focus).
QAbstractButton* buttonOfKey(QWidget* window, const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
        return nullptr;
    const QKeySequence typed(QKeyCombination(mods, Qt::Key(k->key())));
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisible() && b->isEnabled() && b->shortcut() == typed) {
            if (found)
                return nullptr;
            found = b;
        }
    return found;
}

// The typing into a date box is dropped as its window is left: nothing is
// refused on the way out.
void dropTyping(QWidget* focus)
{
    if (QDateTimeEdit* box = focus ? dateBoxOf(focus) : nullptr)
        DropDateTyping(box);
    else if (QLineEdit* masked = focus ? MaskedDateBoxOf(focus) : nullptr)
        ForgetMaskedDateTyping(masked);
}

// A press, a double click or a turn of the wheel, and where it is.
struct Pointer {
    QEvent::Type type;
    ulong timestamp;
    QPointF global;
    Qt::MouseButton button;
    bool operator==(const Pointer&) const = default;
};

Pointer pointerOf(const QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        const auto* w = static_cast<const QWheelEvent*>(e);
        return {e->type(), w->timestamp(), w->globalPosition(), Qt::NoButton};
    }
    const auto* m = static_cast<const QMouseEvent*>(e);
    return {e->type(), m->timestamp(), m->globalPosition(), m->button()};
}

// The control a turn of the wheel over `w` gives the focus to, as Qt
// gives it (a date box, a list box); nullptr when it moves no focus.
QWidget* takesFocusByWheel(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            return w;
        if (w->isWindow() || (w->focusProxy() ? w->focusProxy() : w)->hasFocus())
            return nullptr;
    }
    return nullptr;
}

// A window's command with Ctrl (a save, a print) typed into `box`, as it
// reaches the box before a shortcut acts on it.
bool commandWithCtrl(const QObject* o, const QEvent* e, QWidget* box)
{
    if (e->type() != QEvent::ShortcutOverride || (o != box && !box->isAncestorOf(qobject_cast<const QWidget*>(o))))
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    return (k->modifiers() & Qt::ControlModifier) && !(k->modifiers() & Qt::AltModifier) && LeavesTheBox(k);
}

// Sees every event before the windows' own handling of it (a bill form's
// filter over the whole program among them): a key or click that leaves a
// date box ends the date typed into it first, refused where it cannot stand,
// and a refusal that holds its box keeps it from going on (linerefusal.h).
// A click is judged as it comes to its window, before Qt moves the focus to
// the control clicked: a click on another control (a box, Save, OK, Show,
// Print) leaves the box with the focus as a key does, and goes no further
// where a key would not; a press that goes no further takes its release and
// moves with it. The window's own Exit (its button, its Alt key) always
// leaves, the date being typed dropped.
class LeavingGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        switch (type) {
        case QEvent::Show:
            if (qobject_cast<QDialog*>(o) && static_cast<QWidget*>(o)->isWindow())
                // In front again of the filters a window installs as it opens.
                QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
            break;
        case QEvent::Hide:
            // A window left while a date is typed into it: nothing is refused on the way out.
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                dropTyping(static_cast<QWidget*>(o)->focusWidget());
            break;
        case QEvent::FocusAboutToChange:
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                focusBeforeClick_ = QApplication::focusWidget();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel: return pointerKept(o, e);
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            // Keys held for a window that is opening something are typed
            // later, in their order: they are seen then.
            if (e->spontaneous() && KeysHeldAhead(o))
                return false;
            // A figure box is left by a window's command with Ctrl too (a save):
            // what it holds is judged first, as for Enter.
            if (auto* figures = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                figures && TakesFiguresOnly(figures) && commandWithCtrl(o, e, figures))
                LeaveFigureBox(figures);
            auto* k = static_cast<QKeyEvent*>(e);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !leavesByKey(o, k, focus))
                break;
            if (leavesTheWindow(buttonOfKey(focus->window(), k))) {
                dropTyping(focus);
                return false; // the window's Exit by its key
            }
            if (keptOnLeaving(focus, nullptr, k))
                return true;
            break;
        }
        default: break;
        }
        return KeptByRefusal(o, e);
    }

private:
    // The box with the focus is left by the key `k` or by a click on
    // `clicked`: the date typed into it is ended, refused where it cannot
    // stand, a figure box's commas between groups taken out or refused; true
    // when a range of dates keeps the key or click from going on.
    static bool keptOnLeaving(QWidget* focus, QWidget* clicked, QKeyEvent* k)
    {
        QWidget* dateBox = nullptr;
        if (QDateTimeEdit* box = dateBoxOf(focus)) {
            if (!k || LeavesDateBox(box, k)) {
                ForgetDateTyping(box, DateTypingEnd::Leaving);
                dateBox = box;
            }
        }
        else if (QLineEdit* masked = MaskedDateBoxOf(focus); masked && !masked->isReadOnly()) {
            RefuseMaskedDateOnLeaving(masked); // its reason now, the text typed since the last
            ForgetMaskedDateTyping(masked);    // a date typed next begins anew, though the box is kept
            dateBox = masked;
        }
        else if (auto* figures = qobject_cast<QLineEdit*>(focus); figures && TakesFiguresOnly(figures))
            LeaveFigureBox(figures); // its commas between groups out, or refused where they stand wrong
        return dateBox && !RefusalHolds(dateBox) && keptInRange(dateBox, clicked, k);
    }

    // A click on `target` while `focus` has the focus: true when it goes no
    // further, the box keeping the focus with its text selected.
    static bool clickKept(QWidget* focus, QWidget* target)
    {
        if (!focus || !target)
            return false;
        QWidget* field = fieldOf(focus);
        if (target == field || field->isAncestorOf(target) || target->window() != field->window())
            return false;
        if (leavesTheWindow(buttonOf(target))) {
            dropTyping(focus);
            return false;
        }
        bool kept = keptOnLeaving(focus, target, nullptr);
        // Figures that make no number, which no key took as such (a point alone).
        if (auto* figures = qobject_cast<QLineEdit*>(focus);
            !kept && figures && TakesFiguresOnly(figures) && !figures->isReadOnly() && !RefusalHolds(figures) &&
            HoldsNoFigure(figures))
            HoldRefusal(figures, NoFigureMessage(figures), [figures] { return !HoldsNoFigure(figures); },
                        AfterRefusal::TextSelected);
        kept = kept || ClickKeptByRefusal(focus, target);
        if (kept) {
            if (auto* line = qobject_cast<QLineEdit*>(focus); line && !dateBoxOf(focus))
                line->selectAll(); // what is typed once the refusal is read replaces it
        }
        return kept;
    }

    // A press, double click or turn of the wheel, seen first as it comes to
    // its window (before the focus moves) and again at the control it
    // reaches; a press sent straight to a control (by the program, or a
    // test) is seen there only, after Qt has moved the focus.
    bool pointerKept(QObject* o, QEvent* e)
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::Wheel) {
            // What follows a press kept goes nowhere either: its moves, its
            // release, the second press of a double click.
            const auto* m = static_cast<const QMouseEvent*>(e);
            if (type == QEvent::MouseMove) {
                kept_ &= m->buttons();
                return kept_ != Qt::NoButton;
            }
            if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
                if (!(kept_ & m->button()))
                    return false;
                if (type == QEvent::MouseButtonRelease)
                    kept_ &= ~m->button();
                return true;
            }
            kept_ &= ~m->button(); // a new press is judged anew
        }
        const Pointer at = pointerOf(e);
        QWidget* target = nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (o->isWindowType()) {
            auto* top = QWidget::find(static_cast<QWindow*>(o)->winId());
            if (!top)
                return false;
            const QPoint local = type == QEvent::Wheel ? static_cast<QWheelEvent*>(e)->position().toPoint()
                                                       : static_cast<QMouseEvent*>(e)->position().toPoint();
            target = top->childAt(local);
            if (!target)
                target = top;
            judged_ = at;
        } else if (o->isWidgetType()) {
            // Seen at its window already, or on its way up to the parents.
            const QPointer<QWidget> before = std::exchange(focusBeforeClick_, nullptr);
            if (judged_ == at)
                return false;
            judged_ = at;
            target = static_cast<QWidget*>(o);
            if (before)
                focus = before;
        } else {
            return false;
        }
        if (type == QEvent::Wheel && !(target = takesFocusByWheel(target)))
            return false; // a turn that moves no focus (a list scrolled)
        if (!clickKept(focus, target)) {
            // A click on a button that acts, in a window where a refusal is
            // marked: asked about first, and pressed only on Yes.
            QAbstractButton* b = type == QEvent::MouseButtonPress ? buttonOf(target) : nullptr;
            if (!b || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton || !b->isEnabled() || !actsOnPress(b) ||
                !RefusalsMarked(b))
                return false;
            kept_ |= Qt::LeftButton;
            if (GoOnAfterRefusals(b->window())) {
                if (b->focusPolicy() & Qt::ClickFocus)
                    b->setFocus(Qt::MouseFocusReason); // as the click would have
                b->click();
            }
            return true;
        }
        // Sent straight to the control, after the focus went to it: back.
        if (QApplication::focusWidget() != focus && focus->isVisible())
            focus->setFocus(Qt::OtherFocusReason);
        if (type != QEvent::Wheel)
            kept_ |= static_cast<QMouseEvent*>(e)->button();
        return true;
    }

    // The next (or the one before) control that Tab reaches from `box`.
    static QWidget* byTab(QWidget* box, bool forward)
    {
        QWidget* w = box;
        for (int i = 0; i < 256; ++i) {
            w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == box)
                return nullptr;
            if (w->window() == box->window() && !box->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
                w->isVisible() && w->isEnabled() && !w->focusProxy())
                return w;
        }
        return nullptr;
    }

    // A date box left for anything but the other end of its range (by the
    // key `k`, or a click on `clicked`), with a From later than its To: the
    // key or click goes no further, the box keeps the focus and the reason
    // is said.
    static bool keptInRange(QWidget* box, QWidget* clicked, QKeyEvent* k)
    {
        bool isFrom = false;
        QWidget* other = OtherEndOf(box, &isFrom);
        if (!other)
            return false;
        const auto atOther = [other](const QWidget* w) { return w && (w == other || other->isAncestorOf(w)); };
        if (clicked) {
            if (atOther(clicked))
                return false;
        } else if (k->type() == QEvent::KeyPress) {
            const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            // Tab or Enter on to the To from its From, Shift+Tab back from the To.
            if ((tab || (enter && !defaultButton(box->window()))) && back != isFrom && atOther(byTab(box, !back)))
                return false;
        }
        const QString why = WhyRangeRefused(box);
        if (why.isEmpty())
            return false;
        if (k && k->type() == QEvent::ShortcutOverride) {
            k->accept(); // the key comes to the box as a key, refused then
            return true;
        }
        RefuseOnMessageLine(why, box);
        return true;
    }

    QPointer<QWidget> focusBeforeClick_; // the focus a press sent straight to a control took
    std::optional<Pointer> judged_;      // the last press or turn judged
    Qt::MouseButtons kept_;              // buttons whose press went no further, still down
};

class DialogKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        // Before the key is handled: a refusal on the message line ends as
        // the user moves on.
        EndRefusalOnMessageLine(o, e);
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Shortcut && pressAtOnce(w, static_cast<QShortcutEvent*>(e)))
            return true;
        if (e->type() == QEvent::KeyPress && typedWithAlt(w, static_cast<QKeyEvent*>(e)))
            return true;
        if (e->type() == QEvent::KeyPress && RefusedByAmountBox(w, static_cast<QKeyEvent*>(e)))
            return true;
        // A figure box left for another control, however the focus went:
        // commas between groups of figures are no part of what it holds.
        if (e->type() == QEvent::FocusOut && TakesFiguresOnly(w)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                LeaveFigureBox(static_cast<QLineEdit*>(w), false);
        }
        // Every text box refuses NUL, from its first showing; a check the
        // window set on it later is wrapped when it takes the focus.
        if (e->type() == QEvent::Polish || e->type() == QEvent::FocusIn)
            RefuseNul(w);
        if (e->type() == QEvent::Polish)
            if (auto* view = qobject_cast<QAbstractItemView*>(w))
                followScrolling(view);
        if (QLineEdit* box = MaskedDateBoxOf(w)) {
            // A masked date box takes a year typed with four digits.
            if (e->type() == QEvent::KeyPress && TypeIntoMaskedDateBox(box, static_cast<QKeyEvent*>(e)))
                return true;
            if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::MouseButtonPress)
                ForgetMaskedDateTyping(box);
            // A key with Alt or Ctrl (a button's, the box's own caption's)
            // ends the typing too, though it never reaches the box.
            if (e->type() == QEvent::ShortcutOverride &&
                (static_cast<QKeyEvent*>(e)->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
                ForgetMaskedDateTyping(box);
        }
        if (QDateTimeEdit* box = dateBoxOf(w)) {
            // A date box takes a date typed as digits.
            switch (e->type()) {
            case QEvent::KeyPress:
                if (TypeIntoDateBox(box, static_cast<QKeyEvent*>(e)))
                    return true;
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                // Left for another control, or only for a while (its
                // calendar, a message over the window).
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
                const bool left = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
                ForgetDateTyping(box, left ? DateTypingEnd::Leaving : DateTypingEnd::WithinBox);
                break;
            }
            case QEvent::MouseButtonPress:
                ForgetDateTyping(box, DateTypingEnd::WithinBox);
                break;
            default: break;
            }
        }
        if (QComboBox* box = typingEvent(e) ? ListBoxOf(w) : nullptr) {
            // A list box chooses the entry its typed text names.
            if (e->type() == QEvent::KeyPress && TypeIntoListBox(box, static_cast<QKeyEvent*>(e)))
                return true;
            if (e->type() == QEvent::MouseButtonPress ||
                (w == box && e->type() != QEvent::KeyPress && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason))
                ForgetListTyping(box);
        }
        if (e->type() == QEvent::Show && w->isWindow() && qobject_cast<QDialog*>(w)) {
            noteFocusBeneath(w);
            if (isOwnDialog(w))
                prepare(w);
        } else if (e->type() == QEvent::Hide && w->isWindow() && qobject_cast<QDialog*>(w)) {
            giveFocusBack(w);
            handBackKeyboard(w);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            const auto mods = k->modifiers() & ~Qt::KeypadModifier;
            if (enter && mods == Qt::NoModifier)
                return enterPressed(w);
            // Space on a button that acts, in a window where a refusal is
            // marked: asked about first, and pressed only on Yes.
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && k->key() == Qt::Key_Space && mods == Qt::NoModifier &&
                                                           b == QApplication::focusWidget() && actsOnPress(b) &&
                                                           RefusalsMarked(b)) {
                if (GoOnAfterRefusals(b->window()))
                    b->click();
                return true;
            }
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                if (movesToTheLastRow(view, k->key(), mods)) {
                    if (jumpToTheEnd(view))
                        return true;
                    readToTheEnd(view); // the view then moves to the last row itself
                }
                else if (k->key() == Qt::Key_Home && mods == Qt::ControlModifier)
                    readFromTheStart(view);
                else if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_PageUp) && mods == Qt::NoModifier)
                    readBackAtTop(view);
            }
        }
        return false;
    }

private:
    // The events that go on or end a list box's typing.
    static bool typingEvent(const QEvent* e)
    {
        const QEvent::Type t = e->type();
        return t == QEvent::KeyPress || t == QEvent::FocusIn || t == QEvent::FocusOut || t == QEvent::MouseButtonPress;
    }

    // A box that takes typed text (or, a list box, a choice by the letters typed).
    static bool takesText(const QWidget* w)
    {
        return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
               qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
               qobject_cast<const QTextEdit*>(w);
    }

    // An Alt key that no control claimed reaches the box as Qt sends it, with
    // the letter as its text, and a box would type it. The box, its window's
    // filters and its parents get the same key without the text instead:
    // whoever answers Alt keys of their own still sees it, nothing is typed.
    // Ctrl with Alt stays as it is: some keyboards type letters with it.
    static bool typedWithAlt(QWidget* w, QKeyEvent* k)
    {
        const auto mods = k->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)) || k->text().isEmpty() ||
            !k->text().at(0).isPrint() || !takesText(w))
            return false;
        QKeyEvent bare(k->type(), k->key(), mods, k->nativeScanCode(), k->nativeVirtualKey(), k->nativeModifiers(),
                       QString(), k->isAutoRepeat(), k->count(), k->device());
        bare.setTimestamp(k->timestamp());
        QCoreApplication::sendEvent(w, &bare); // goes on to the parents when the box leaves it
        k->accept(); // where the bare key went, this one has been
        return true;
    }

    // A button's own key (its Alt letter) that no other control of the page
    // shares presses it now. Qt presses it a tenth of a second later, and the
    // keys typed meanwhile (Alt+N, Tab, Tab, "03ABC") would go where the
    // focus stood before: Tab to the buttons, the text nowhere. A key shared
    // by two controls only moves the focus between them, as Qt does.
    static bool pressAtOnce(QWidget* w, const QShortcutEvent* se)
    {
        if (se->isAmbiguous())
            return false;
        auto* b = qobject_cast<QAbstractButton*>(w);
        const auto* label = qobject_cast<const QLabel*>(w);
        if (label) // a caption whose Alt letter is for the button beside it
            b = qobject_cast<QAbstractButton*>(label->buddy());
        if (!b || !b->isEnabled() || !b->isVisible())
            return false;
        if (label ? b->focusPolicy() != Qt::NoFocus : (b->isCheckable() && (b->focusPolicy() & Qt::ClickFocus)))
            b->setFocus(Qt::ShortcutFocusReason);
        if (pressGoesOn(b))
            b->click();
        return true;
    }

    // The control that has the focus as a dialog opens, in the window beneath it.
    void noteFocusBeneath(QWidget* dialog)
    {
        focusBeneath_.removeIf([](const auto& p) { return !p.first || !p.second; });
        QWidget* f = QApplication::focusWidget();
        if (f && f->window() != dialog)
            focusBeneath_.append(std::make_pair(QPointer<QWidget>(dialog), QPointer<QWidget>(f)));
    }

    // As the dialog closes, the control that had the focus when it opened is
    // its window's focus again: the window takes the keyboard back on it
    // (Down moves its list, Esc closes it) whatever took the focus in it
    // meanwhile. What the window does after the dialog (a field a refusal
    // points to) still moves it on.
    void giveFocusBack(QWidget* dialog)
    {
        QPointer<QWidget> before;
        for (qsizetype i = focusBeneath_.size() - 1; i >= 0; --i)
            if (focusBeneath_[i].first == dialog) {
                before = focusBeneath_[i].second;
                focusBeneath_.removeAt(i);
                break;
            }
        // (A window that is not the active one only notes it, for when it is.)
        if (before && before->window() != dialog && before->isVisible() && before->isEnabled() &&
            before->window()->focusWidget() != before)
            before->setFocus(Qt::ActiveWindowFocusReason);
    }

    QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>> focusBeneath_;

    // Ctrl+End, and End in a list whose End goes down rather than along the row.
    static bool movesToTheLastRow(const QAbstractItemView* view, int key, Qt::KeyboardModifiers mods)
    {
        return key == Qt::Key_End && (mods == Qt::ControlModifier || (mods == Qt::NoModifier && !qobject_cast<const QTableView*>(view)));
    }

    // A list that cannot be read from its end reads on to its last row, so
    // that Ctrl+End reaches the end of the list and not only of the rows read
    // so far.
    static void readToTheEnd(QAbstractItemView* view)
    {
        QAbstractItemModel* m = view->model();
        if (!m || !m->canFetchMore({}))
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int rows = -1; m->canFetchMore({}) && m->rowCount() != rows;) {
            rows = m->rowCount(); // a page that brings no row (a failed read) ends it
            m->fetchMore({});
        }
        QApplication::restoreOverrideCursor();
    }

    // A list showing its last rows without those before them goes back to
    // its first rows for Ctrl+Home ...
    static void readFromTheStart(QAbstractItemView* view)
    {
        if (auto* paged = qobject_cast<PagedTableModel*>(view->model()); paged && !paged->atStart())
            paged->refresh();
    }

    // ... and reads back the rows above its first for Up or Page Up on it.
    static void readBackAtTop(QAbstractItemView* view)
    {
        auto* paged = qobject_cast<PagedTableModel*>(view->model());
        if (paged && paged->canFetchBefore() && view->currentIndex().row() <= 0)
            paged->fetchBefore();
    }

    // The scroll bar does the same: its "Bottom" lists the last rows at once,
    // and a scroll to its top reads back the rows above (keeping the rows
    // that were shown in view).
    static void followScrolling(QAbstractItemView* view)
    {
        QScrollBar* bar = view->verticalScrollBar();
        if (!bar || bar->property(kFollowed).toBool())
            return;
        bar->setProperty(kFollowed, true);
        QObject::connect(bar, &QScrollBar::actionTriggered, view, [view, bar](int action) {
            auto* paged = qobject_cast<PagedTableModel*>(view->model());
            if (!paged)
                return;
            if (action == QAbstractSlider::SliderToMaximum) {
                // After the bar has moved: the list is then read anew.
                if (paged->jumpsToEnd() && paged->canFetchMore({}))
                    QTimer::singleShot(0, view, [view] { jumpToTheEnd(view); });
                return;
            }
            if (!paged->canFetchBefore() || bar->sliderPosition() != bar->minimum())
                return;
            const int rows = paged->rowCount();
            paged->fetchBefore();
            if (const int added = paged->rowCount() - rows; added > 0)
                QTimer::singleShot(0, view, [view, paged, added] {
                    if (view->model() == paged && added < paged->rowCount())
                        view->scrollTo(paged->index(added, 0), QAbstractItemView::PositionAtTop);
                });
        });
    }
    static constexpr char kFollowed[] = "korvanaFollowsPagedScrolling";

    // Before Qt picks a default button for a dialog that names none: no
    // button is pressed by Enter in a field, and the focus starts in a field.
    static void prepare(QWidget* dialog)
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (!b->isDefault() && b->window() == dialog)
                b->setAutoDefault(false);
        if (!dialog->focusWidget())
            if (QWidget* first = FirstField(dialog))
                first->setFocus(Qt::TabFocusReason);
    }

    // Without a window manager (a bare X server) nothing gives the keyboard
    // back when a modal dialog closes: the window under it gets it again, or
    // the modal window still open above it, so typing goes on. Only while
    // the keyboard is in the program: a focus the user gave another program
    // meanwhile (an xterm clicked into while a message stood on screen)
    // stays there.
    static void handBackKeyboard(QWidget* closed)
    {
        QPointer<QWidget> under = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
        if (!under) // a dialog of no window: the program's main window is beneath
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QMainWindow*>(top) && top->isVisible())
                    under = top;
        QPointer<QWidget> gone = closed;
        // Again a moment later: a window manager busy elsewhere may give the
        // closing window the focus late, and it falls as the window goes.
        for (int delay : {0, 120, 400, 1000})
            QTimer::singleShot(delay, qApp, [under, gone] {
                QWidget* target = QApplication::activeModalWidget();
                if (!target && under) {
                    // A window that stays open over the one beneath (the tip of
                    // the day over the main window) is on top: it comes first.
                    target = under;
                    for (QDialog* d : under->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
                        if (d != gone && d->isWindow() && d->isVisible())
                            target = d;
                }
                // Asked each time: the program may believe the window has the
                // keyboard while the X server has given it to no window.
                if (target)
                    HandKeyboardTo(target->windowHandle());
            });
    }

    static bool enterPressed(QWidget* w)
    {
        if (w == QApplication::focusWidget() && w->isEnabled()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
                auto* b = static_cast<QAbstractButton*>(w);
                if (pressGoesOn(b))
                    b->click();
                return true;
            }
        }
        // Enter that the field did not use reaches its dialog: its default
        // button's press is asked about as its click would be.
        if (w->isWindow() && !w->property(kOwnEnterKey).toBool())
            if (QPushButton* b = defaultButton(w); b && b->isEnabled() && !pressGoesOn(b))
                return true;
        if (!w->isWindow() || !isOwnDialog(w) || w->property(kOwnEnterKey).toBool() || defaultButton(w))
            return false;
        QWidget* field = QApplication::focusWidget();
        if (!field || field->window() != w)
            return false;
        // As Tab does, but past the small buttons beside a field ("...", a
        // picture that adds a group): Enter goes from field to field, and
        // such a button is reached by Tab, so a second Enter never opens it
        // by surprise.
        for (int i = 0; i < 64; ++i) {
            QWidget* from = QApplication::focusWidget();
            if (!from || from->window() != w)
                break;
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(from, &tab);
            QWidget* to = QApplication::focusWidget();
            if (to == from || to == field || !isHelperButton(to))
                break;
        }
        return true;
    }

};

} // namespace

QWidget* FirstField(QWidget* within)
{
    QWidget* window = within->window();
    for (QWidget* w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window) &&
            !w->focusProxy() && within->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

void InstallDialogKeys()
{
    static DialogKeys* keys = nullptr;
    if (keys || !qApp)
        return;
    keys = new DialogKeys(qApp);
    qApp->installEventFilter(keys);
    qApp->installEventFilter(new LeavingGuard(qApp)); // in front of the keys
    InstallKeyDelivery();
}

} // namespace korvana
