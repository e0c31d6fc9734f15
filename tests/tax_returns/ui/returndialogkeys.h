#pragma once
// Keys on the return period dialog as a user types them: a date over a box's
// whole text, reached by its access key, and Alt+O.
#include "support/ui/windows.h"
#include "tax_returns/ui/returnperioddialog.h"

#include "entry/vouchers/ui/maskeddatebox.h"

#include <QPushButton>

namespace korvana::testing {

// Types digits over the From box (Alt+F) or the To box (Alt+T).
inline void typeReturnDate(ReturnPeriodDialog* dialog, Qt::Key access, const QString& digits)
{
    MaskedDateBox* box = access == Qt::Key_F ? dialog->txtDateFrom : dialog->txtDateTo;
    // Back in the dialog once a message box is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, kWaitLimitMs));
    QTest::keyClick(dialog, access, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, kWaitLimitMs));
    // Over the whole text, also when the box had the focus already.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, digits);
}

// Alt+O; the button is clicked a moment later, as on screen.
inline void pressReturnOk(ReturnPeriodDialog* dialog) { WindowHelpers::pressByKey(dialog, dialog->cmdOK, Qt::Key_O); }

} // namespace korvana::testing
