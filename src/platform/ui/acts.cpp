/*
 * Marks buttons and actions with a dynamic property that IsDeclaredAct reads back, and wraps an
 * action's function so that each trigger first has to pass GoOnAfterRefusals.
 */
#include "acts.h"

#include "refusalmarks.h"

#include <QAction>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace korvana {

namespace {

constexpr char kAct[] = "korvanaAct";

} // namespace

QAbstractButton* DeclareActOn(QAbstractButton* button)
{
    if (button)
        button->setProperty(kAct, true);
    return button;
}

QAction* DeclareAct(QAction* action, QWidget* context, std::function<void()> act)
{
    action->setProperty(kAct, true);
    // The context owns the connection: while the act can run, it is there.
    QObject::connect(action, &QAction::triggered, context, [context, act = std::move(act)] {
        // The window is looked up at each trigger, not at declaration, so a context given its
        // parent later still asks in the right window.
        if (GoOnAfterRefusals(context->window()))
            act();
    });
    return action;
}

bool IsDeclaredAct(const QObject* control)
{
    if (!control)
        return false;
    if (control->property(kAct).toBool())
        return true;
    const auto* tool = qobject_cast<const QToolButton*>(control);
    return tool && tool->defaultAction() && tool->defaultAction()->property(kAct).toBool();
}

} // namespace korvana
