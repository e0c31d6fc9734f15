// The book printing window offscreen: the tree as loaded, marks passed down
// (never up) by keys, the checked ledgers printed in table order with their
// pages numbered on, "Check Date" and a page number out of range, and the
// cash-book and day-book buttons; opened from its catalogue entry.
#include "reports/accountbooks/accountbooks_fixture.h"
#include "reports/stock/item_fixture.h"
#include "reports/registers/ui/register_windows.h"

#include "core/windowcatalogue.h"
#include "reports/accountbooks/ui/accountbookswindows.h"
#include "reports/accountbooks/ui/frmaccountbooks.h"
#include "reports/registers/accountbooks.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace korvana::testing {
namespace {

class AccountBooksWindow : public RegisterWindowsOf<CashBookTest> {
protected:
    void SetUp() override
    {
        RegisterWindowsOf<CashBookTest>::SetUp();
        RegisterAccountBookWindows();
        App().PeriodFrom = kFirst;
        App().PeriodTo = kThird;
    }
    void TearDown() override
    {
        DetachWindowOpener(Window::frmAccountBooks);
        RegisterWindowsOf<CashBookTest>::TearDown();
    }
    void open(const std::function<void(frmAccountBooks*)>& act)
    {
        withWindow<frmAccountBooks>(act, [] { OpenWindow(Window::frmAccountBooks, nullptr); });
    }
    static QTreeWidget* tree(QWidget* w) { return Ui::child<QTreeWidget>(w, "Tree1"); }
    // Moves to a node by keys (Home, then Down until it is current) and presses Space on it.
    static void toggle(frmAccountBooks* w, const QString& key)
    {
        QTreeWidget* t = tree(w);
        t->expandAll();
        t->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t, Qt::Key_Home);
        for (int i = 0; i < 200 && t->currentItem() != w->node(key); ++i)
            QTest::keyClick(t, Qt::Key_Down);
        ASSERT_EQ(t->currentItem(), w->node(key)) << key.toStdString();
        QTest::keyClick(t, Qt::Key_Space);
    }
    // The keys of the checked nodes, in the tree's order of adding.
    static QStringList checkedKeys(frmAccountBooks* w)
    {
        QStringList out;
        for (const auto& n : w->nodes())
            if (n.item->checkState(0) == Qt::Checked)
                out << n.key;
        return out;
    }
    static QString key(const char* kind, int id) { return QString::fromLatin1(kind) + QString::number(id); }
    int groupOf(int ledgerId) const
    {
        return db().scalar(QStringLiteral("SELECT Group_ID FROM Ledger WHERE Ledger_ID = ?"), {ledgerId}).toInt();
    }
    static void click(QWidget* w, const char* button)
    {
        QPushButton* b = Ui::child<QPushButton>(w, button);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
    }
};

TEST_F(AccountBooksWindow, TreeHoldsGroupsLedgersAndItemsAndPassesMarksDownOnly)
{
    // A ledger whose group has no row sits under "Ledgers".
    db().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db().execute(QStringLiteral("UPDATE Ledger SET Group_ID = 999 WHERE Ledger_ID = ?"), {rent});
    db().execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    open([&](frmAccountBooks* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Account Books"));
        EXPECT_EQ(Ui::child<QDateEdit>(w, "txtDateFrom")->date(), kFirst);
        EXPECT_EQ(Ui::child<QDateEdit>(w, "txtDateTo")->date(), kThird);
        EXPECT_TRUE(Ui::child<QLineEdit>(w, "txtPageFrom")->text().isEmpty());
        QTreeWidget* t = tree(w);
        ASSERT_EQ(t->topLevelItemCount(), 2);
        EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("Ledgers"));
        EXPECT_EQ(t->topLevelItem(1)->text(0), QStringLiteral("Items"));
        ASSERT_NE(w->node(key("L", kapoor)), nullptr);
        EXPECT_EQ(w->node(key("L", kapoor))->parent(), w->node(key("G", groupOf(kapoor))));
        EXPECT_EQ(w->node(key("L", rent))->parent(), w->node(QStringLiteral("A")));
        EXPECT_EQ(w->node(key("I", rice))->text(0), QStringLiteral("Basmati Rice"));
        EXPECT_EQ(w->node(key("I", ketchup))->text(0), QStringLiteral("Kissan's Tomato Ketchup"));
        Ui::screenshot(w, QStringLiteral("frmAccountBooks"));

        // The root checks every group and ledger; unchecking it clears them.
        toggle(w, QStringLiteral("A"));
        QStringList all;
        for (const auto& n : w->nodes())
            if (n.key != u"S" && !n.key.startsWith(u'I'))
                all << n.key;
        EXPECT_EQ(checkedKeys(w), all);
        toggle(w, QStringLiteral("A"));
        EXPECT_TRUE(checkedKeys(w).isEmpty());

        // A group checks only its own ledgers.
        const QString debtors = key("G", groupOf(kapoor));
        toggle(w, debtors);
        QStringList expected{debtors};
        for (const auto& n : w->nodes())
            if (n.key.startsWith(u'L') && n.item->parent() == w->node(debtors))
                expected << n.key;
        EXPECT_EQ(checkedKeys(w), expected);
        EXPECT_TRUE(expected.contains(key("L", kapoor)));
        // Unchecking its only ledgers leaves the group's mark as it was.
        for (const QString& k : expected.mid(1))
            toggle(w, k);
        EXPECT_EQ(checkedKeys(w), QStringList{debtors});
        toggle(w, debtors);

        // The item root checks every item, and nothing of the ledgers.
        toggle(w, QStringLiteral("S"));
        EXPECT_EQ(checkedKeys(w), (QStringList{QStringLiteral("S"), key("I", rice), key("I", ketchup)}));
        Ui::screenshot(w, QStringLiteral("frmAccountBooks-items"));
    });
}

// Gupta (a creditor) is checked first, then Kapoor (a debtor) under an
// unchecked group: they print in the Ledger table's order, Kapoor first,
// the second numbered on from the first. The real status panel takes the
// messages of a reversed period and of a page number beyond the counter.
TEST_F(AccountBooksWindow, LedgersPrintInTableOrderNumberedOnFromThePageBox)
{
    PrintCatcher catcher;
    open([&](frmAccountBooks* w) {
        toggle(w, key("L", gupta));
        toggle(w, key("L", kapoor));
        EXPECT_EQ(w->node(key("G", groupOf(kapoor)))->checkState(0), Qt::Unchecked);
        Ui::typeInto(Ui::child<QLineEdit>(w, "txtPageFrom"), QStringLiteral("7"));
        click(w, "cmdPrintLedgers");
        ASSERT_EQ(catcher.printed.size(), 2);
        const QList<QStringList> pages = catcher.pages();
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].join(u' ').contains(QStringLiteral("Kapoor & Sons"))) << pages[0].join(u'\n').toStdString();
        EXPECT_TRUE(pages[1].join(u' ').contains(QStringLiteral("Gupta's Wholesale"))) << pages[1].join(u'\n').toStdString();
        EXPECT_EQ(pageNumberOf(pages[0]), 7);
        EXPECT_EQ(pageNumberOf(pages[1]), 8);

        // A reversed period prints nothing, whatever the button.
        QDateEdit* to = Ui::child<QDateEdit>(w, "txtDateTo");
        to->setFocus(Qt::TabFocusReason);
        to->setDate(kFirst.addDays(-1));
        for (const char* b : {"cmdPrintLedgers", "cmdPrintDayBook", "cmdPrintCashBook", "cmdPrintDailySummary", "cmdPrintDetail"}) {
            window.panels.clear();
            click(w, b);
            EXPECT_EQ(status(), QStringLiteral("Check Date")) << b;
        }
        EXPECT_EQ(catcher.printed.size(), 2);

        // A page number beyond the counter is refused at its key, naming the
        // largest; the print asks about it first, and answered No, nothing
        // is printed.
        to->setDate(kThird);
        Ui::typeInto(Ui::child<QLineEdit>(w, "txtPageFrom"), QStringLiteral("2147483649"));
        EXPECT_EQ(status(), QStringLiteral("Page Number From takes figures up to 2,147,483,647."));
        Messages::clearLog();
        click(w, "cmdPrintCashBook");
        EXPECT_TRUE(!Messages::log().isEmpty() && Messages::log().constLast().readFirst);
        EXPECT_EQ(catcher.printed.size(), 2);
    });
}

TEST_F(AccountBooksWindow, CashBookAndDayBookButtonsPrintEveryDayOfThePeriod)
{
    PrintCatcher catcher;
    open([&](frmAccountBooks* w) {
        Ui::typeInto(Ui::child<QLineEdit>(w, "txtPageFrom"), QStringLiteral("3"));
        click(w, "cmdPrintCashBook");
        ASSERT_EQ(catcher.printed.size(), 3);
        click(w, "cmdPrintDayBook");
        ASSERT_EQ(catcher.printed.size(), 5);
        const QList<QStringList> pages = catcher.pages();
        ASSERT_EQ(pages.size(), 5);
        const QList<int> numbers{3, 4, 5, 3, 4}; // each press starts again from the box
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pageNumberOf(pages[i]), numbers[i]) << i;
        // What the run said of its progress is gone once it is done.
        EXPECT_EQ(status(), QString());
        EXPECT_TRUE(QFileInfo(catcher.printed[3]).fileName().contains(QStringLiteral("DayBook")));
    });
    EXPECT_TRUE(previews.isEmpty());
}

// The item pages: Sugar has no movement in April and says "No Data", and
// Cardamom, checked after it, still prints; each button by itself.
class AccountBooksItems : public WithWindows<ItemBooksTest> {
protected:
    void SetUp() override
    {
        WithWindows<ItemBooksTest>::SetUp();
        RegisterAccountBookWindows();
        App().PeriodFrom = april(1);
        App().PeriodTo = april(30);
    }
    void TearDown() override
    {
        DetachWindowOpener(Window::frmAccountBooks);
        WithWindows<ItemBooksTest>::TearDown();
    }
};

TEST_F(AccountBooksItems, AnItemWithoutMovementsSaysNoDataAndTheNextStillPrints)
{
    PrintCatcher catcher;
    bool ran = false;
    whenModal<frmAccountBooks>([&](frmAccountBooks* w) {
        ran = true;
        QTreeWidget* t = w->findChild<QTreeWidget*>(QStringLiteral("Tree1"));
        for (int item : {items.sugar, items.cardamom})
            w->node(QStringLiteral("I%1").arg(item))->setCheckState(0, Qt::Checked);
        t->setFocus();
        const struct {
            const char* button;
            const char* want;
        } presses[] = {{"cmdPrintDetail", "Closing Stock 0 Kg"}, {"cmdPrintDailySummary", "TOTAL 0.3 0.3"}};
        for (const auto& p : presses) {
            catcher.printed.clear();
            window.panels.clear();
            QPushButton* b = w->findChild<QPushButton*>(QString::fromLatin1(p.button));
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
            EXPECT_EQ(status(), QStringLiteral("No Data")) << p.button;
            ASSERT_EQ(catcher.printed.size(), 1) << p.button;
            const QString text = pdfLines(pdfText(catcher.printed[0])).join(u'\n');
            EXPECT_TRUE(text.contains(QStringLiteral("Cardamom"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(p.want))) << p.want << "\n" << text.toStdString();
        }
        w->close();
    });
    OpenWindow(Window::frmAccountBooks, nullptr);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace korvana::testing
