#include "linerefusal.h"

#include "keytime.h"
#include "platform/messages.h"
#include "refusalmarks.h"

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

// The box whose key was refused in passing: the refusal stands while keys
// are typed into it, and goes as the user moves on from it.
QPointer<QWidget>& shownIn()
{
    static QPointer<QWidget> box;
    return box;
}

// A key the user typed, as it reaches the control that takes it: the
// program's own keys (a key passed on without its text) come within the
// handling of one, and a key no control used goes on up to the window.
bool typedByTheUser(const QObject* receiver, const QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !e->spontaneous() || ModifierAlone(static_cast<const QKeyEvent*>(e)->key()))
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
};

Held& held()
{
    static Held h;
    return h;
}

// The box's text selected, so that what is typed once the refusal is read
// replaces it. Selected again from the event loop: a paste refused puts the
// box's text back after it is said.
void selectForRetyping(QWidget* box)
{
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
    if (ModifierAlone(k->key()))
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

// The user tried to leave the box: said again, the box's text selected to
// be typed over.
void sayAgain()
{
    QApplication::beep();
    Messages::showOnMessageLine(held().why);
    selectForRetyping(held().box);
}

} // namespace

void HoldRefusal(QWidget* box, const QString& why, std::function<bool()> answered, AfterRefusal after,
                 const QString& refused)
{
    MarkRefusal(box, refused);
    Held& h = held();
    const bool again = h.box == box && h.why == why; // the same refusal, found again
    QObject::disconnect(h.changed);
    h.box = box;
    h.window = box->window();
    h.why = why;
    h.answered = std::move(answered);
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
    if (after == AfterRefusal::TextSelected)
        selectForRetyping(box);
}

void RefuseKeyInPassing(QWidget* box, const QString& why, const QString& refused)
{
    if (held().box == box)
        endHeld();
    RefuseOnMessageLine(why, box, refused);
    shownIn() = box;
}

void AnswerRefusal(QWidget* box)
{
    if (box && held().box == box)
        endHeld();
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

void RefuseOnMessageLine(const QString& why, QWidget* box, const QString& refused)
{
    if (box)
        MarkRefusal(box, refused);
    QApplication::beep();
    Messages::showOnMessageLine(why);
    shownRefusal() = why;
    shownIn() = nullptr;
}

void EndRefusalOnMessageLine(const QObject* receiver, const QEvent* e)
{
    if (shownRefusal().isEmpty() || !(typedByTheUser(receiver, e) || anotherWindow(receiver, e)))
        return;
    if (QWidget* box = shownIn(); box && receiver->isWidgetType() && !anotherWindow(receiver, e) &&
                                  (receiver == box || box->isAncestorOf(static_cast<const QWidget*>(receiver))) &&
                                  !LeavesTheBox(static_cast<const QKeyEvent*>(e)))
        return; // typed on in the box whose key was refused
    shownIn() = nullptr;
    // Taken off before the key is handled: a key refused again says so anew.
    const QString refusal = std::exchange(shownRefusal(), QString());
    if (Messages::messageLine() == refusal)
        Messages::showOnMessageLine(QString());
}

} // namespace korvana
