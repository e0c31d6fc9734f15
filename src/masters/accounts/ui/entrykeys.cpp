/*
 * Watches the key presses of a form's boxes through an event filter and turns Enter into a step
 * along the order given to setOrder.
 */
#include "entrykeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWidget>

namespace korvana {

EnterOrder::EnterOrder(QObject* parent) : QObject(parent) {}

void EnterOrder::setOrder(std::vector<QWidget*> order)
{
    // The old widgets are still touched here, so they must be alive when a new order is set.
    for (QWidget* w : order_)
        w->removeEventFilter(this);
    order_ = std::move(order);
    for (QWidget* w : order_)
        w->installEventFilter(this);
}

void EnterOrder::focus(QWidget* w)
{
    if (beforeFocus)
        beforeFocus(w);
    w->setFocus(Qt::TabFocusReason);
}

bool EnterOrder::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    if (k->modifiers() != Qt::NoModifier && k->modifiers() != Qt::KeypadModifier)
        return false;
    auto* w = static_cast<QWidget*>(o);
    if (qobject_cast<QPlainTextEdit*>(w))
        return false; // a new line
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
        return false; // the open list takes its choice first
    // Checkable buttons are not pressed; Enter passes over them like any box.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->isCheckable()) {
        button->click();
        return true;
    }
    for (size_t i = 0; i < order_.size(); ++i) {
        if (order_[i] != w)
            continue;
        // Disabled widgets are skipped.
        for (size_t j = i + 1; j < order_.size(); ++j)
            if (order_[j]->isEnabled()) {
                focus(order_[j]);
                return true;
            }
        // With nothing enabled further on, Enter is used up without wrapping round, so it does not
        // reach the dialog's own handling of the key.
        return true;
    }
    return false;
}

} // namespace korvana
