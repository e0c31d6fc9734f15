#include "linerefusal.h"

#include "paceclock.h"
#include "platform/messages.h"
#include "typeahead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace korvana {

namespace {

// The refusal the message line shows; empty when it shows none of ours.
QString& shownRefusal()
{
    static QString text;
    return text;
}

bool modifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: return true;
    default: return false;
    }
}

// A key the user typed, as it reaches the control that takes it: the
// program's own keys (a key passed on without its text) come within the
// handling of one, and a key no control used goes on up to the window.
bool typedByTheUser(const QObject* receiver, const QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !e->spontaneous() || modifierAlone(static_cast<const QKeyEvent*>(e)->key()))
        return false;
    QWidget* first = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        first = popup->focusWidget() ? popup->focusWidget() : popup;
    return first ? receiver == first : receiver->isWidgetType() && static_cast<const QWidget*>(receiver)->isWindow();
}

// Another window: a window of the program shown or closed, not the open list
// of a box nor a tip.
bool anotherWindow(const QObject* receiver, const QEvent* e)
{
    if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
        return false;
    if (!receiver->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(receiver);
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// The refusal that holds its box.
struct Held {
    QPointer<QWidget> box;
    QPointer<QWidget> window;
    QString why;
    std::function<bool()> answered;
    QMetaObject::Connection changed;
    // Said just now, by the key or click being handled: not said again for it.
    bool fresh = false;
    KeysAfterRefusal keys = KeysAfterRefusal::GoOn;
};

Held& held()
{
    static Held h;
    return h;
}

PaceClock& refusalClock()
{
    static PaceClock c;
    return c;
}

// The keys held back after the refusal said last: until when, and the box
// it was said of.
struct KeysHeldBack {
    qint64 until = -1;
    QPointer<QWidget> box;
};

KeysHeldBack& heldBack()
{
    static KeysHeldBack k;
    return k;
}

// The refusal of `box` is said: the keys typed from now on, for a person's
// reaction time, go nowhere; the box's text is selected for the keys typed
// once it has been seen. Selected again from the event loop: a paste
// refused puts the box's text back after it is said.
void holdKeysBack(QWidget* box)
{
    heldBack() = {refusalClock().now() + kRefusalReadingMs, box};
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        QTimer::singleShot(0, line, [line] {
            if (RefusalHolds(line))
                line->selectAll();
        });
    }
}

void endHeld()
{
    Held& h = held();
    QObject::disconnect(h.changed);
    const QString why = std::exchange(h.why, QString());
    h.box = nullptr;
    h.window = nullptr;
    h.answered = nullptr;
    if (!why.isEmpty() && Messages::messageLine() == why)
        Messages::showOnMessageLine(QString());
}

// The held box holds a value it takes now: the refusal ends.
bool answeredNow()
{
    Held& h = held();
    if (!h.box || (h.answered && h.answered())) {
        endHeld();
        return true;
    }
    return false;
}

// A refusal is held: ended when its box or its window is gone.
bool holding()
{
    Held& h = held();
    if (h.why.isEmpty())
        return false;
    if (!h.box || !h.window) {
        endHeld();
        return false;
    }
    return true;
}

bool withinHeldBox(const QObject* receiver)
{
    const Held& h = held();
    if (!h.box || !receiver || !receiver->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(receiver);
    return w == h.box || h.box->isAncestorOf(w);
}

// A key of a line box's own editing with Ctrl: it stays in the box.
bool editsTheBox(const QKeyEvent* k)
{
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::SelectAll, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
          QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
          QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine})
        if (k->matches(edit))
            return true;
    return false;
}

} // namespace

bool LeavesTheBox(const QKeyEvent* k)
{
    if (modifierAlone(k->key()))
        return false;
    switch (k->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab: return true;
    default: break;
    }
    const Qt::KeyboardModifiers mods = k->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return true;
    return (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && !editsTheBox(k);
}

namespace {

// The user tried to leave the box: said again.
void sayAgain()
{
    QApplication::beep();
    Messages::showOnMessageLine(held().why);
    if (held().keys == KeysAfterRefusal::HeldBack)
        holdKeysBack(held().box);
}

} // namespace

void HoldRefusal(QWidget* box, const QString& why, std::function<bool()> answered, KeysAfterRefusal keys)
{
    Held& h = held();
    const bool again = h.box == box && h.why == why; // the same refusal, found again
    QObject::disconnect(h.changed);
    h.box = box;
    h.window = box->window();
    h.why = why;
    h.answered = std::move(answered);
    h.keys = keys;
    if (auto* line = qobject_cast<QLineEdit*>(box); line && h.answered)
        h.changed = QObject::connect(line, &QLineEdit::textChanged, line, [line] {
            if (held().box == line)
                answeredNow();
        });
    if (again)
        return; // said by the key that leaves, as KeptByRefusal keeps it
    h.fresh = true;
    QTimer::singleShot(0, box, [] { held().fresh = false; }); // a later key says it again
    shownRefusal().clear(); // a refusal in passing gives way
    QApplication::beep();
    Messages::showOnMessageLine(why);
    if (keys == KeysAfterRefusal::HeldBack)
        holdKeysBack(box);
}

void AnswerRefusal(QWidget* box)
{
    if (!box)
        return;
    if (held().box == box)
        endHeld();
    if (heldBack().box == box)
        heldBack() = {};
}

bool RefusalHolds(const QWidget* box) { return box && held().box == box; }

bool KeptByRefusal(const QObject* receiver, QEvent* e)
{
    Held& h = held();
    if (!holding())
        return false;
    const QEvent::Type type = e->type();
    if ((type == QEvent::Hide || type == QEvent::Close) && receiver == h.window) {
        endHeld(); // the window is left
        return false;
    }
    // Kept only while the box has the focus (the program may have moved it).
    if (!withinHeldBox(QApplication::focusWidget()))
        return false;
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto* k = static_cast<const QKeyEvent*>(e);
        if (!withinHeldBox(receiver) || !LeavesTheBox(k) || answeredNow())
            return false;
        if (type == QEvent::ShortcutOverride) {
            e->accept(); // the key comes to the box as a key, kept below
            return true;
        }
        if (!std::exchange(h.fresh, false))
            sayAgain();
        return true;
    }
    default: return false;
    }
}

bool ClickKeptByRefusal(const QWidget* focus, const QWidget* target)
{
    Held& h = held();
    if (!holding() || !withinHeldBox(focus))
        return false;
    if (!target || withinHeldBox(target) || target->window() != h.window || answeredNow())
        return false;
    if (!std::exchange(h.fresh, false))
        sayAgain();
    return true;
}

bool TypedBeforeRefusalSeen(const QObject*, QEvent* e)
{
    KeysHeldBack& k = heldBack();
    if (k.until < 0)
        return false;
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // What the user typed: the program's own keys (a key passed on within
    // the handling of one) go their way. A shortcut's override is asked of
    // a key as it comes, before anything handles it.
    if (type != QEvent::ShortcutOverride && !e->spontaneous() && !TypingHeldKeys())
        return false;
    if (refusalClock().now() >= k.until) {
        k = {};
        return false;
    }
    if (type == QEvent::ShortcutOverride)
        e->accept(); // no shortcut acts on it: the key itself comes, and goes no further
    return true;
}

void SetRefusalClockForTests(std::function<qint64()> msecs) { refusalClock().setForTests(std::move(msecs)); }

void RefuseOnMessageLine(const QString& why)
{
    QApplication::beep();
    Messages::showOnMessageLine(why);
    shownRefusal() = why;
}

void EndRefusalOnMessageLine(const QObject* receiver, const QEvent* e)
{
    if (shownRefusal().isEmpty() || !(typedByTheUser(receiver, e) || anotherWindow(receiver, e)))
        return;
    // Taken off before the key is handled: a key refused again says so anew.
    const QString refusal = std::exchange(shownRefusal(), QString());
    if (Messages::messageLine() == refusal)
        Messages::showOnMessageLine(QString());
}

} // namespace korvana
