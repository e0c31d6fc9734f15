#include "linerefusal.h"

#include "platform/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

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

} // namespace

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
