// The bill layout dialog driven by keys: placeholders, the resolved bill name
// and address, what a save writes (and leaves), Exit, and a failing store.
#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "setup/billlayout.h"
#include "setup/ui/frmbilllayout.h"
#include "setup_windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace korvana::testing {
namespace {

// Gives the layout keys known texts before each test, one for each way a line can load: a word to
// resolve, a blank, an ordinary text. The tests then compare three places: the boxes, the GenVar
// rows and the copies in App().
class BillLayoutTest : public SetupWindowTest {
protected:
    void SetUp() override
    {
        SetupWindowTest::SetUp();
        // "name" here and "ADDRESS" below are words the program replaces: the dialog shows "Sharma
        // Traders" and "Mall Road" from the Company row. The differing letter case is part of the
        // input.
        sql(QStringLiteral("UPDATE GenVar SET \"Value\" = ? WHERE Name = ?"), {QStringLiteral("name"), QStringLiteral("BillName")});
        sql(QStringLiteral("UPDATE GenVar SET \"Value\" = ? WHERE Name = ?"), {QStringLiteral("ADDRESS"), QStringLiteral("BillAddress")});
        // Three spaces count as a blank line, so the box shows OPTIONAL1 while the row keeps its
        // spaces.
        sql(QStringLiteral("UPDATE GenVar SET \"Value\" = ? WHERE Name = ?"), {QStringLiteral("   "), QStringLiteral("billoptional1")});
        sql(QStringLiteral("UPDATE GenVar SET \"Value\" = ? WHERE Name = ?"), {QStringLiteral("GSTIN 03ABCDE"), QStringLiteral("billoptional2")});
        sql(QStringLiteral("UPDATE GenVar SET \"Value\" = ? WHERE Name = ?"), {QStringLiteral("Old line 4"), QStringLiteral("billoptional4")});
        sql(QStringLiteral("UPDATE GenVar SET \"Value\" = ? WHERE Name = ?"), {QStringLiteral("Goods once sold"), QStringLiteral("BillText")});
        // The updates above reach the table only; reopening loads them into App().
        reopenCompany();
    }
    // Tab into a box (which selects its whole text) and type over it.
    static void typeOver(QLineEdit* e, const QString& text)
    {
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Typing an empty string sends no key at all, so clearing the selected text needs Delete.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
};

TEST_F(BillLayoutTest, ShowsTheResolvedTextsAndPlaceholders)
{
    // billoptional3 is not seeded, so its row and its held copy are noted here and compared after
    // the dialog has closed.
    const QString storedBefore = stored(QStringLiteral("billoptional3"));
    const QString heldBefore = App().billoptional3;
    // The steps are handed over first and run against the dialog that ShowBillLayoutDialog opens
    // below.
    whenModal<frmBillLayout>([&](frmBillLayout* d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtCompanyName")->text(), QStringLiteral("Sharma Traders"));
        EXPECT_EQ(child<QTextEdit>(d, "txtAddress")->toPlainText(), QStringLiteral("Mall Road"));
        EXPECT_TRUE(child<QLineEdit>(d, "txtCompanyName")->isReadOnly());
        EXPECT_TRUE(child<QTextEdit>(d, "txtAddress")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>(d, "optional1")->text(), QStringLiteral("OPTIONAL1")); // blank line
        EXPECT_EQ(child<QLineEdit>(d, "optional2")->text(), QStringLiteral("GSTIN 03ABCDE"));
        EXPECT_EQ(child<QLineEdit>(d, "Optional3")->text(), QStringLiteral("OPTIONAL3"));
        EXPECT_EQ(child<QLineEdit>(d, "Optional4")->text(), QStringLiteral("Old line 4"));
        EXPECT_EQ(child<QPlainTextEdit>(d, "txtBillText")->toPlainText(), QStringLiteral("Goods once sold"));
        // It opens in its first line; Enter moves down the lines and closes nothing.
        EXPECT_EQ(d->focusWidget(), child<QLineEdit>(d, "optional1"));
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), child<QLineEdit>(d, "optional2"));
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), child<QLineEdit>(d, "Optional3"));
        EXPECT_TRUE(d->isVisible());
        screenshot(d, QStringLiteral("billlayout"));
        // Escape leaves as E&XIT does: nothing stored.
        QTest::keyClicks(d->focusWidget(), QStringLiteral("Not kept"));
        // "Not kept" went into Optional3, where two Returns had moved the focus, which is why
        // billoptional3 is the key compared at the end.
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    ShowBillLayoutDialog(nullptr);
    EXPECT_EQ(stored(QStringLiteral("billoptional3")), storedBefore);
    EXPECT_EQ(App().billoptional3, heldBefore);
}

TEST_F(BillLayoutTest, SavingWritesWhatChangedAndNeverAPlaceholder)
{
    whenModal<frmBillLayout>([&](frmBillLayout* d) {
        typeOver(child<QLineEdit>(d, "optional2"), QStringLiteral("Ph 98140 12345"));
        typeOver(child<QLineEdit>(d, "Optional3"), QStringLiteral("optional3")); // not the placeholder: letter case counts
        typeOver(child<QLineEdit>(d, "Optional4"), QString());                    // cleared
        auto* footer = child<QPlainTextEdit>(d, "txtBillText");
        footer->setFocus();
        // Ctrl+End puts the cursor behind "Goods once sold", so the typed words are added to the
        // text and do not replace it.
        QTest::keyClick(footer, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(footer, QStringLiteral(" will not be taken back."));
        pressAccessKey(d, Qt::Key_S);
    });
    ShowBillLayoutDialog(nullptr);
    EXPECT_TRUE(messages->texts().isEmpty());
    const std::pair<const char*, const char*> expected[] = {
        {"BillName", "Sharma Traders"},  // the resolved name is stored itself
        {"BillAddress", "Mall Road"},
        {"billoptional1", "   "},        // untouched placeholder: the blank line stays
        {"billoptional2", "Ph 98140 12345"},
        {"billoptional3", "optional3"},
        {"billoptional4", ""},
        {"BillText", "Goods once sold will not be taken back."},
    };
    // stored tells an empty text from a NULL and from a missing row, so the "" expected for
    // billoptional4 proves that the row is still there and holds an empty text.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QLatin1String(value)) << key;
    const AppState& s = App();
    EXPECT_EQ(s.billoptional2, QStringLiteral("Ph 98140 12345"));
    EXPECT_EQ(s.billoptional3, QStringLiteral("optional3"));
    EXPECT_EQ(s.billoptional4, QString());
    EXPECT_EQ(s.BillText, QStringLiteral("Goods once sold will not be taken back."));

    // The cleared line shows its placeholder again; its exact text is not stored.
    whenModal<frmBillLayout>([&](frmBillLayout* d) {
        EXPECT_EQ(child<QLineEdit>(d, "Optional4")->text(), QStringLiteral("OPTIONAL4"));
        // The exact placeholder counts as no entry: the row keeps "Ph 98140 12345". Compare the
        // lower-case "optional3" above, which was stored as text.
        typeOver(child<QLineEdit>(d, "optional2"), QStringLiteral("OPTIONAL2"));
        pressAccessKey(d, Qt::Key_S);
    });
    ShowBillLayoutDialog(nullptr);
    EXPECT_EQ(stored(QStringLiteral("billoptional2")), QStringLiteral("Ph 98140 12345"));
    EXPECT_EQ(stored(QStringLiteral("billoptional4")), QString());
}

TEST_F(BillLayoutTest, ExitAndAFailingStoreChangeNothing)
{
    const QStringList before = genVarDump();
    whenModal<frmBillLayout>([&](frmBillLayout* d) {
        typeOver(child<QLineEdit>(d, "optional1"), QStringLiteral("Never kept"));
        pressAccessKey(d, Qt::Key_X);
    });
    ShowBillLayoutDialog(nullptr);
    EXPECT_EQ(genVarDump(), before);
    EXPECT_EQ(App().billoptional1, QStringLiteral("   "));

    // The trigger refuses only the BillText row. ABORT undoes just the statement that failed, so
    // rows updated earlier in the same save return to their old values only if the whole save is
    // rolled back. Being TEMP, the trigger lives in this connection and not in the company file.
    sql(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.GenVar WHEN NEW.Name = 'BillText' "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    // A failed ASSERT leaves the lambda, not the test, and a dialog that never opened would run no
    // checks; the flag catches both.
    bool ran = false;
    whenModal<frmBillLayout>([&](frmBillLayout* d) {
        typeOver(child<QLineEdit>(d, "optional1"), QStringLiteral("Never kept"));
        // Only optional1 was edited, yet the error is expected, so the save must write BillText
        // even when its text is unchanged.
        pressAccessKey(d, Qt::Key_S);
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("disk I/O error")));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "optional1")->text(), QStringLiteral("Never kept"));
        ran = true;
        pressAccessKey(d, Qt::Key_X);
    });
    ShowBillLayoutDialog(nullptr);
    EXPECT_TRUE(ran);
    // The dump compares rowids, storage classes and bytes, so a row deleted and inserted again
    // with the same text would also show.
    EXPECT_EQ(genVarDump(), before);
    EXPECT_EQ(App().billoptional1, QStringLiteral("   "));
    // App() holds the resolved name, not the word "name" that was seeded.
    EXPECT_EQ(App().BillName, QStringLiteral("Sharma Traders"));
}

TEST_F(BillLayoutTest, TextsKeepWhatTheStoreKeeps)
{
    whenModal<frmBillLayout>([&](frmBillLayout* d) {
        auto* footer = child<QPlainTextEdit>(d, "txtBillText");
        footer->setFocus();
        // Ctrl+A selects the old footer, so the 260 letters replace it. The first 250 stay and the
        // last 10 are refused at the box.
        QTest::keyClick(footer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(footer, QString(260, u'x'));
        EXPECT_EQ(footer->toPlainText().size(), 250);
        typeOver(child<QLineEdit>(d, "optional1"), QString(260, u'y'));
        EXPECT_EQ(child<QLineEdit>(d, "optional1")->text().size(), 250);
        pressAccessKey(d, Qt::Key_S);
    });
    ShowBillLayoutDialog(nullptr);
    // The row and the held copy both match the 250 letters the box showed, so nothing more is cut
    // on the way to the store.
    EXPECT_EQ(stored(QStringLiteral("BillText")), QString(250, u'x'));
    EXPECT_EQ(App().BillText, QString(250, u'x'));
    EXPECT_EQ(stored(QStringLiteral("billoptional1")), QString(250, u'y'));
}

} // namespace
} // namespace korvana::testing
