#pragma once
// Window tests of the setup dialogs: the setup tests' company
// (setup_fixture.h) with modal windows answered from the event loop, the
// common dialogs answered by script, and keys pressed as a user does.
#include "core/ui/filedialogs.h"
#include "setup/setup_fixture.h"
#include "setup/ui/commondialogs.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QTest>

namespace korvana::testing {

class SetupWindowTest : public WithWindows<SetupTest> {
protected:
    void TearDown() override
    {
        SetFileDialogResponder(nullptr);
        SetColourDialogResponder(nullptr);
        SetFontDialogResponder(nullptr);
        WithWindows<SetupTest>::TearDown();
    }

    // Presses the space bar on a button or check box, as a user does.
    static void press(QWidget* w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    }
    // Presses Alt+key on `w` and waits until the button it names has been
    // clicked and its work is done.
    static void pressAccessKey(QWidget* w, Qt::Key key)
    {
        QAbstractButton* named = nullptr;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && QKeySequence::mnemonic(b->text()) == QKeySequence(Qt::ALT | key))
                named = b;
        ASSERT_NE(named, nullptr) << "no button of " << w->objectName().toStdString() << " takes "
                                  << QKeySequence(Qt::ALT | key).toString().toStdString();
        pressByKey(w, named, key);
    }
};

} // namespace korvana::testing
