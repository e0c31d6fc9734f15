#pragma once
// Tests of the account masters: a fresh company with the posting engine and
// the account commands, a stand-in main window whose message line the tests
// read, and the shipped list layouts with previews saved as PDF. The window
// tests add the window helpers (WithWindows, support/ui/windows.h).
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "posting/posting_fixture.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "support/fakemainwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korvana::testing {

class AccountsTest : public PostingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString status() const { return window.panels.value(1); }

    // A ledger line of `amount` on a voucher dated `date` (debit when
    // positive), balanced against the cash ledger.
    static int postLine(int ledgerId, Currency amount, const QDate& date);

    FakeMainWindow window;
    QTemporaryDir out;
    QStringList previews;    // report names previewed, in order
    QStringList previewPdfs; // their pages as PDF
};

} // namespace korvana::testing
