#pragma once
// Window tests of voucher entry: the voucher tests' company (vouchers_fixture.h)
// with the windows of voucher entry registered, and the keys a user presses.
#include "entry/vouchers/ui/voucherwindows.h"
#include "entry/vouchers/vouchers_fixture.h"
#include "core/windowcatalogue.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace korvana::testing {

// The windows of voucher entry over the company of a logic fixture `Base`,
// opened through the main window's openers and driven by keys.
template <class Base> class VoucherWindowsOf : public WithWindows<Base> {
protected:
    void SetUp() override
    {
        WithWindows<Base>::SetUp();
        QApplication::setKeyboardInputInterval(80); // the pause between two searches of a list
        RegisterVoucherWindows();
    }
    void TearDown() override
    {
        for (Window w : {Window::frmVoucher, Window::frmGroupEntry, Window::frmProduction, Window::frmConsumption})
            DetachWindowOpener(w);
        WithWindows<Base>::TearDown();
    }

    template <class T> static T* child(QWidget* w, const char* name) { return Ui::child<T>(w, name); }
    static QWidget* focusWidget() { return QApplication::focusWidget(); }
    static void enter() { QTest::keyClick(focusWidget(), Qt::Key_Return); }
    // The control that has the keyboard, by name: a combo box or date picker
    // for its own line edit.
    static QString where()
    {
        QWidget* f = QApplication::focusWidget();
        while (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
    // Alt + the letter, and the wait for the click of the button it names.
    static void press(QWidget* w, Qt::Key letter, const char* buttonName)
    {
        auto* b = child<QPushButton>(w, buttonName);
        ASSERT_NE(b, nullptr);
        WindowHelpers::pressByKey(w, b, letter);
    }
    // Runs `act` in the next window of class T that `open` shows; Escape
    // closes it afterwards when it is still open.
    template <class T> void withWindow(const std::function<void(T*)>& act, const std::function<void()>& open)
    {
        bool ran = false;
        this->ui.template whenModal<T>([&](T* w) {
            act(w);
            ran = true;
            if (w->isVisible())
                QTest::keyClick(w, Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(ran);
    }
    // Types the first letters of an entry into a list as a user does: a list
    // box's anew; another list's after a pause, as letters typed within the
    // keyboard interval of the last search would go on with it.
    static void search(QWidget* list, const QString& keys)
    {
        if (auto* box = qobject_cast<QComboBox*>(list))
            return WindowHelpers::typeNewName(box, keys);
        QTest::qWait(QApplication::keyboardInputInterval() + 30);
        QTest::keyClicks(list, keys);
    }
};

using VoucherWindowTest = VoucherWindowsOf<VoucherTest>;

} // namespace korvana::testing
