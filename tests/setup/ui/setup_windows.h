#pragma once
// Window tests of the setup dialogs: the setup tests' company
// (setup_fixture.h) with modal windows answered from the event loop, the
// common dialogs answered by script, and keys pressed as a user does.
#include "core/ui/filedialogs.h"
#include "setup/setup_fixture.h"
#include "setup/ui/commondialogs.h"
#include "support/ui/windows.h"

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
    // clicked: until `w` closed or a message was shown.
    static void pressAccessKey(QWidget* w, Qt::Key key)
    {
        const qsizetype shown = Messages::log().size();
        QTest::keyClick(w, key, Qt::AltModifier);
        for (int i = 0; i < 200 && w->isVisible() && Messages::log().size() == shown; ++i)
            QTest::qWait(5);
    }
};

} // namespace korvana::testing
