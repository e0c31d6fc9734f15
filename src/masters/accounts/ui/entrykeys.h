#pragma once
// Enter moves on: in each box of a form's entry order, Enter (or the keypad's
// Enter) puts the focus on the next box, and on a button it presses it. A
// box that takes several lines keeps Enter for a new line; Tab leaves it.
#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace korvana {

class EnterOrder : public QObject {
    Q_OBJECT
public:
    explicit EnterOrder(QObject* parent = nullptr);
    // The boxes and buttons in the order Enter walks them.
    void setOrder(std::vector<QWidget*> order);
    // Called before a box gets the focus, so that a form can show the page it is on.
    std::function<void(QWidget*)> beforeFocus;
    // Puts the focus on `w` (showing its page first).
    void focus(QWidget* w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<QWidget*> order_;
};

} // namespace korvana
