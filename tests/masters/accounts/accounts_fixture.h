#pragma once
// Tests of the account masters: a fresh company with the posting engine and
// the account commands, a stand-in main window whose message line the tests
// read, the shipped list layouts with previews saved as PDF, and the window
// helpers (keys, modal windows, pictures) of the window tests.
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "posting/posting_fixture.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "support/fakemainwindow.h"
#include "support/ui/windows.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace korvana::testing {

// The window-test helpers, reachable from a fixture that is not a WindowTest.
struct Ui : WindowTest {
    using WindowTest::activate;
    using WindowTest::allRowsShown;
    using WindowTest::rowsShown;
    using WindowTest::child;
    using WindowTest::screenshot;
    using WindowTest::startModalWatchdog;
    using WindowTest::typeInto;
    using WindowTest::stopModalWatchdog;
    using WindowTest::whenModal;
    void TestBody() override {}
};

class AccountsTest : public PostingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString status() const { return window.panels.value(1); }
    static void typeInto(QLineEdit* e, const QString& text) { Ui::typeInto(e, text); }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, k, mods); }
    // The focused widget's object name.
    static QString focused();

    // A ledger line of `amount` on a voucher dated `date` (debit when
    // positive), balanced against the cash ledger.
    static int postLine(int ledgerId, Currency amount, const QDate& date);

    FakeMainWindow window;
    Ui ui;
    QTemporaryDir out;
    QStringList previews;    // report names previewed, in order
    QStringList previewPdfs; // their pages as PDF
};

} // namespace korvana::testing
