// Every report window that prints a shared work table prints the build it
// made, never rows another build left there: each window offscreen, by keys,
// printed before any build of its own, after its own build, after another
// window's build into the same work table and after the company was opened
// again. What the engine was handed (the rows of table 1) and the PDF's
// heading are checked each time.
#include "support/stock_bills_fixture.h"
#include "support/ui/windows.h"

#include "printing/reportpresenter.h"
#include "reports/capital/capitalaccount.h"
#include "reports/capital/ui/frmcapitalaccount.h"
#include "reports/cashbook/cashinhand.h"
#include "reports/cashbook/ui/frmcashinhand.h"
#include "reports/finalaccounts/finalaccounts.h"
#include "reports/finalaccounts/ui/frmbalancesheet.h"
#include "reports/finalaccounts/ui/frmprofitloss.h"
#include "reports/ledgers/analyses.h"
#include "reports/ledgers/ui/frmanalysis.h"
#include "reports/ledgers/ui/frmdailysummary.h"
#include "reports/registers/billregister.h"
#include "reports/registers/daybook.h"
#include "reports/registers/ui/frmdaybook.h"
#include "reports/registers/ui/frmregister.h"
#include "reports/stock/stockflow.h"
#include "reports/stock/stockregister.h"
#include "reports/stock/ui/frmdailystockflow.h"
#include "reports/stock/ui/frmitemstockregister.h"
#include "reports/trading/tradingaccount.h"
#include "reports/trading/ui/frmtradingaccount.h"
#include "reports/trialbalance/trialbalance.h"
#include "reports/trialbalance/ui/frmtrialbalance.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace korvana::testing {
namespace {

// What a print gives: nothing at all (the window does not print), an empty
// report under the window's days, or the rows of the window's own build.
enum class Gives { Nothing, Empty, Own };

const char* text(Gives g)
{
    switch (g) {
    case Gives::Nothing: return "nothing";
    case Gives::Empty: return "an empty report";
    case Gives::Own: return "its own rows";
    }
    return "?";
}

class PrintedBuilds : public WithWindows<StockBillsTest> {
protected:
    void SetUp() override
    {
        WithWindows<StockBillsTest>::SetUp();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        App().WorkingDate = may(5);
        // A partner's capital, for the capital account.
        ledger(QStringLiteral("Partner's Capital"), QStringLiteral("Capital Account"), {}, money("50000"));
    }

    // A window's days typed into its two date boxes (one box: the first day).
    static void setDays(QWidget* w, const QDate& from, const QDate& to)
    {
        const std::pair<const char*, QDate> boxes[] = {{"txtDateFrom", from}, {"txtDateTo", to}};
        for (const auto& [name, day] : boxes) {
            QWidget* box = w->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* picker = qobject_cast<QDateEdit*>(box))
                picker->setDate(day);
            else if (auto* masked = qobject_cast<QLineEdit*>(box))
                Ui::typeInto(masked, day.toString(QStringLiteral("ddMMyy")));
        }
    }
    // A button pressed from the keyboard: focused, then Space. A disabled
    // button does nothing, as for a user.
    static void pressButton(QWidget* w, const char* name)
    {
        auto* b = Ui::child<QPushButton>(w, name);
        if (!b || !b->isEnabled())
            return;
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
    }
};

// What one print handed the engine, or nothing when there was no print.
struct Printed {
    bool shown = false;
    std::vector<std::vector<QVariant>> rows; // of table 1
    QString text;                            // the PDF's text, blanks squeezed
};

TEST_F(PrintedBuilds, EachWindowPrintsOnlyTheBuildItMade)
{
    const QDate from = april(1), to = may(31);
    struct Case {
        const char* window;
        std::function<QDialog*()> open;
        const char* daysBefore;              // the days it opens on, as its print heads them (none: not printed)
        std::function<void(QDialog*)> build; // its own build, by keys
        const char* print;                   // its print (or preview) button
        std::function<void()> otherBuild;    // another window's build of the same work table
        const char* days;                    // the days of its build as its print heads them
        Gives before, afterOther, afterReopen;
    };
    // The days typed, then the button of the build.
    auto daysThen = [&](const char* button) {
        return [&, button](QDialog* w) {
            setDays(w, from, to);
            pressButton(w, button);
        };
    };
    // An analysis of every party: "<All>" chosen in the list shown.
    auto allPartiesThen = [&](QDialog* w) {
        for (const char* name : {"txtLedger", "txtGroup", "txtName"})
            if (auto* list = w->findChild<QComboBox*>(QString::fromLatin1(name)); list && list->isVisible()) {
                list->setFocus();
                QTest::keyClicks(list, QStringLiteral("<"));
            }
        setDays(w, from, to);
        pressButton(w, "cmdOK");
    };
    auto billRegister = [](BillBook book) { return [book]() -> QDialog* { return new frmBillRegister(book); }; };
    auto otherRegister = [&](BillBook book) { return [&, book] { ASSERT_TRUE(BuildBillRegister(book, from, to, -1).ok); }; };
    auto otherDayBook = [&] { ASSERT_GE(BuildDayBook(may(5), may(8)).documents, 0); };
    const FinalAccountSettings settings = CurrentFinalAccountSettings();

    const std::vector<Case> cases = {
        {"sale register", billRegister(BillBook::Sale), nullptr, daysThen("cmdOK"), "cmdPrint",
         otherRegister(BillBook::SaleReturn), "01-Apr-2026 TO 31-May-2026", Gives::Nothing, Gives::Own, Gives::Own},
        {"sale-return register", billRegister(BillBook::SaleReturn), "05-May-2026 TO 05-May-2026", daysThen("cmdOK"),
         "cmdPrint", otherRegister(BillBook::Sale), "01-Apr-2026 TO 31-May-2026", Gives::Empty, Gives::Own, Gives::Own},
        {"purchase register", billRegister(BillBook::Purchase), nullptr, daysThen("cmdOK"), "cmdPrint",
         otherRegister(BillBook::PurchaseReturn), "01-Apr-2026 TO 31-May-2026", Gives::Nothing, Gives::Own, Gives::Own},
        {"purchase-return register", billRegister(BillBook::PurchaseReturn), "05-May-2026 TO 05-May-2026", daysThen("cmdOK"),
         "cmdPrint", otherRegister(BillBook::Purchase), "01-Apr-2026 TO 31-May-2026", Gives::Empty, Gives::Own, Gives::Own},
        // The day book lists the working day when it opens and builds it for its print.
        {"day book", []() -> QDialog* { return new frmDayBook; }, "05-May-26", [](QDialog* w) { pressButton(w, "cmdGo"); },
         "cmdPrint",
         [&] {
             BuildStockRegister({items.rice, from, to});
         },
         "05-May-26", Gives::Own, Gives::Own, Gives::Own},
        // The stock register builds its register again when the table lost it.
        {"stock register", []() -> QDialog* { return new frmItemStockRegister; }, nullptr,
         [&](QDialog* w) {
             auto* item = Ui::child<QComboBox>(w, "txtName");
             item->setFocus();
             QTest::keyClicks(item, QStringLiteral("Basmati"));
             setDays(w, from, to);
             pressButton(w, "cmdShow");
         },
         "cmdPrint", otherDayBook, "01-Apr-2026 - TO - 31-May-2026", Gives::Nothing, Gives::Own, Gives::Own},
        {"daily stock flow", []() -> QDialog* { return new frmDailyStockFlow; }, nullptr,
         [&](QDialog* w) {
             setDays(w, april(10), april(10));
             pressButton(w, "cmdShow");
         },
         "cmdPreview", [&] { ASSERT_GT(BuildStockFlow(may(8)).rows, 0); }, "10-Apr-2026", Gives::Nothing, Gives::Empty,
         Gives::Empty},
        {"ledger analysis", []() -> QDialog* { return new frmAnalysis(AnalysisKind::Ledger); }, nullptr, allPartiesThen,
         "cmdPreview", otherDayBook, "01-Apr-2026 To 31-May-2026", Gives::Nothing, Gives::Empty, Gives::Empty},
        {"group analysis", []() -> QDialog* { return new frmAnalysis(AnalysisKind::Group); }, nullptr, allPartiesThen,
         "cmdPreview", otherDayBook, "01-Apr-2026 To 31-May-2026", Gives::Nothing, Gives::Empty, Gives::Empty},
        {"daily sale summary", []() -> QDialog* { return new frmDailySummary(BillBook::Sale); }, nullptr, daysThen("cmdOK"),
         "cmdPreview", otherDayBook, nullptr, Gives::Nothing, Gives::Empty, Gives::Empty},
        {"daily purchase summary", []() -> QDialog* { return new frmDailySummary(BillBook::Purchase); }, nullptr,
         daysThen("cmdOK"), "cmdPreview", otherDayBook, nullptr, Gives::Nothing, Gives::Empty, Gives::Empty},
        {"trial balance", []() -> QDialog* { return new frmTrialBalance; }, "Closing Balance On 31-Mar-27",
         daysThen("cmdOk"), "cmdPrint",
         [&] {
             TrialBalanceOptions o;
             o.from = may(1);
             o.to = may(8);
             ASSERT_TRUE(BuildTrialBalance(o).ok);
         },
         "Closing Balance On 31-May-26", Gives::Empty, Gives::Empty, Gives::Empty},
        {"profit and loss", []() -> QDialog* { return new frmProfitLoss; }, "01-Apr-26 to 31-Mar-27", daysThen("cmdOK"),
         "cmdPrint", [&] { ASSERT_TRUE(ComputeProfitAndLoss(may(1), may(8), true, settings).ok); }, "01-Apr-26 to 31-May-26",
         Gives::Empty, Gives::Empty, Gives::Empty},
        {"balance sheet", []() -> QDialog* { return new frmBalanceSheet; }, "as on 31-Mar-27", daysThen("cmdOK"), "cmdPrint",
         [&] { ASSERT_TRUE(ComputeBalanceSheet(may(1), may(8), true, settings).ok); }, "as on 31-May-26", Gives::Empty,
         Gives::Empty, Gives::Empty},
        {"trading account", []() -> QDialog* { return new frmTradingAccount; }, "01-Apr-26 to 31-Mar-27", daysThen("cmdOK"),
         "cmdPrint", [&] { ASSERT_TRUE(ComputeItemTradingAccount(may(1), may(8)).ok); }, "01-Apr-26 to 31-May-26",
         Gives::Empty, Gives::Empty, Gives::Empty},
        {"capital account", []() -> QDialog* { return new frmCapitalAccount; }, "01-Apr-26 to 31-Mar-27", daysThen("cmdOK"),
         "cmdPrint", [&] { ASSERT_TRUE(ComputeCapitalAccount(may(1), may(8)).ok); }, "01-Apr-26 to 31-May-26", Gives::Empty,
         Gives::Empty, Gives::Empty},
        {"cash in hand", []() -> QDialog* { return new frmCashInHand; }, "01-Apr-26 to 31-Mar-27", daysThen("cmdOK"),
         "cmdPrint", [&] { ASSERT_TRUE(BuildCashInHand(may(1), may(8)).ok); }, "01-Apr-26 to 31-May-26", Gives::Empty,
         Gives::Empty, Gives::Empty},
        {"cash in hand graph", []() -> QDialog* { return new frmCashInHand; }, nullptr, daysThen("cmdOK"), "cmdGraph",
         [&] { ASSERT_TRUE(BuildCashInHand(may(1), may(8)).ok); }, nullptr, Gives::Empty, Gives::Empty, Gives::Empty},
    };

    QTemporaryDir pdfs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        RecordingReportPresenter presenter(pdfs.path());
        std::unique_ptr<QDialog> w(c.open());
        w->show();
        Ui::activate(w.get());
        auto print = [&]() {
            const size_t before = presenter.reports().size();
            pressButton(w.get(), c.print);
            Printed p;
            if (presenter.reports().size() == before)
                return p;
            const PresentedReport& r = presenter.reports().back();
            p.shown = true;
            if (!r.tables.empty())
                p.rows = r.tables.front().rows;
            p.text = pdfLines(pdfText(r.pdf)).join(u' ');
            pagesAsPng(r.pdf, QStringLiteral("%1-%2").arg(QString::fromLatin1(c.window)).arg(presenter.reports().size()));
            return p;
        };
        auto expectGives = [&](const Printed& p, Gives g, const std::vector<std::vector<QVariant>>& own, const char* days,
                               const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(p.shown, g != Gives::Nothing) << "expected " << text(g);
            if (!p.shown)
                return;
            if (g == Gives::Own)
                EXPECT_EQ(p.rows, own) << "not its own build's rows";
            else
                EXPECT_TRUE(p.rows.empty()) << p.rows.size() << " rows of another build";
            if (days)
                EXPECT_TRUE(p.text.contains(QString::fromLatin1(days))) << days << "\n" << p.text.toStdString();
        };

        const Printed before = print();
        c.build(w.get());
        const Printed own = print();
        ASSERT_TRUE(own.shown);
        ASSERT_FALSE(own.rows.empty()) << "the window's own build printed no rows";
        expectGives(before, c.before, own.rows, c.daysBefore, "before any build");
        expectGives(own, Gives::Own, own.rows, c.days, "after its own build");
        c.otherBuild();
        expectGives(print(), c.afterOther, own.rows, c.days, "after another window's build");
        DataEnv().openCompany(companyPath);
        expectGives(print(), c.afterReopen, own.rows, c.days, "after the company was opened again");
        w.reset();
    }
}

} // namespace
} // namespace korvana::testing
