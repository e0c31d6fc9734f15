// The day book, day-book codes and voucher search windows driven by keys,
// offscreen: the list and its balances, stepping through days, F2, Go,
// Modify, Delete under the lock rules, Print Voucher, the release memo and
// Print; the codes of a range of days; a search typed and its document opened.
#include "register_windows.h"
#include "reports/registers/daybook_fixture.h"

#include "core/ui/frm_date.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/registers/ui/frmdaybook.h"
#include "reports/registers/ui/frmdaybookkey.h"
#include "reports/registers/ui/frmregister.h"
#include "reports/registers/ui/frmsearchvoucher.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace korvana::testing {
namespace {

// The rows of the first day's day book (daybook_test.cpp lists them).
constexpr int kFirstDayRows = 28;

class DayBookWindows : public RegisterWindowsOf<DayBookTest> {
protected:
    void SetUp() override
    {
        RegisterWindowsOf<DayBookTest>::SetUp();
        RegisterRegisterWindows();
        App().WorkingDate = kSecond;
    }
    void TearDown() override
    {
        for (Window w : {Window::frmSaleDetail, Window::frmPurchaseDetail, Window::frmSaleRtnDetail,
                         Window::frmPurchaseRtnDetail, Window::frmProductionDetail, Window::frmConsumptionDetail,
                         Window::frmDayBook, Window::frmDayBookKey, Window::frmSearchVoucher})
            DetachWindowOpener(w);
        DetachWindowOpener(kStoredBillOpener);
        RegisterWindowsOf<DayBookTest>::TearDown();
    }

    static std::function<void()> opening(Window window)
    {
        return [window] { ASSERT_TRUE(OpenWindow(window, nullptr)); };
    }
    static QString text(QWidget* w, const char* label) { return child<QLabel>(w, label)->text(); }
    // A key typed wherever the keyboard is.
    static void typed(Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    // The row of the list that starts a document: its header.
    static int rowOfHeader(QWidget* w, const QString& startsWith)
    {
        const QStringList rows = shownRows(w);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].startsWith(startsWith))
                return i;
        return -1;
    }
    QString lastPdf() const
    {
        if (previewPdfs.isEmpty())
            return {};
        QString t = pdfText(previewPdfs.last());
        t.replace(QChar(0xFB00), QLatin1String("ff")).replace(QChar(0xFB01), QLatin1String("fi"));
        return pdfLines(t).join(u'\n');
    }
};

TEST_F(DayBookWindows, TheDayBookIsListedSteppedThroughAndPrintedByKeys)
{
    messages.reset(); // the real boxes
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Y, Qt::AltModifier);
    withWindow<frmDayBook>(
        [&](frmDayBook* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Day Book"));
            EXPECT_EQ(where(), QStringLiteral("txtDateFrom"));
            // The working date's documents, with the cash ledger's position.
            QStringList rows = shownRows(w);
            ASSERT_EQ(rows.size(), 9);
            EXPECT_EQ(rows[0], QStringLiteral("11/08/26|||Sale|8||300.00|")); // a sale without its detail row
            EXPECT_EQ(rows[1], QStringLiteral("||Kissan's Tomato Ketchup   |3|100|300||"));
            EXPECT_EQ(rows[2], QStringLiteral("11/08/26|Cash|Sales A/c|Sale|9|Cash sale|500.00|"));
            EXPECT_EQ(rows[4], QStringLiteral("|||||PB08-5 ||"));
            EXPECT_EQ(rows[6], QStringLiteral("11/08/26|Gupta's Wholesale|Purchase A/c|Purchase|32|Cash purchase||800.00"));
            EXPECT_EQ(text(w, "lblOpenBal"), QStringLiteral("Opening Balance 800.50 Cr"));
            EXPECT_EQ(text(w, "lblCloseBal"), QStringLiteral("Closing Balance 300.50 Cr"));
            EXPECT_EQ(text(w, "lblToday"), QStringLiteral("Today's Balance 500.00 Dr"));
            EXPECT_EQ(text(w, "lblDate"), QStringLiteral("11-Aug-2026 11-Aug-2026"));
            EXPECT_EQ(text(w, "lblTotalDebit"), QStringLiteral("995.75"));
            EXPECT_EQ(text(w, "lblTotalCredit"), QStringLiteral("900.00"));
            EXPECT_EQ(text(w, "lblKey"), QString()); // the code is not shown
            Ui::screenshot(w, QStringLiteral("frmDayBook"));

            // Ctrl+B: the day before, the pickers left as they are; Ctrl+N back.
            typed(Qt::Key_B);
            EXPECT_EQ(w->fromDate(), kFirst);
            EXPECT_EQ(shownRows(w).size(), kFirstDayRows);
            EXPECT_EQ(child<QDateEdit>(w, "txtDateFrom")->date(), kSecond);
            EXPECT_EQ(text(w, "lblTotalDebit"), QStringLiteral("3509.50"));
            typed(Qt::Key_N);
            EXPECT_EQ(w->toDate(), kSecond);
            // Ctrl with Shift does nothing.
            typed(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(w->fromDate(), kSecond);

            // Go lists the pickers' range.
            auto* from = child<QDateEdit>(w, "txtDateFrom");
            from->setFocus(Qt::TabFocusReason);
            from->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(from, QStringLiteral("100826"));
            press(w, Qt::Key_G, "cmdGo");
            EXPECT_EQ(w->fromDate(), kFirst);
            EXPECT_EQ(shownRows(w).size(), kFirstDayRows + 9);
            EXPECT_EQ(text(w, "lblDate"), QStringLiteral("10-Aug-2026 11-Aug-2026"));

            // Print: the listed days with the window's captions, from the typed page number.
            typeInto(child<QLineEdit>(w, "txtPageFrom"), QStringLiteral("5"));
            typed(Qt::Key_P);
            ASSERT_EQ(previews, QStringList{QStringLiteral("DayBook.rpt")});
            const QString printed = lastPdf();
            for (const char* t : {"10-Aug-26 - 11-Aug-26", "Opening Balance 0.00 Dr", "Closing Balance 300.50 Cr",
                                  "11-Aug-26 Cash Sales A/c Sale 9 Cash sale 500.00", "Total 4505.25 7295.50", "Page 5"})
                EXPECT_TRUE(printed.contains(QString::fromUtf8(t))) << t << "\n" << printed.toStdString();

            // Delete asks on the real box (Alt+Y answers Yes) and lists again.
            selectRow(w, rowOfHeader(w, QStringLiteral("11/08/26|Gupta's Wholesale||Purchase Return")));
            typed(Qt::Key_D);
            EXPECT_TRUE(boxes.allAnswered());
            Ui::activate(w);
            EXPECT_EQ(value(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE T_ID = 402)")).toInt(), 0);
            EXPECT_EQ(shownRows(w).size(), kFirstDayRows + 8);

            // A day without documents: Print says "No Data".
            typed(Qt::Key_N);
            typed(Qt::Key_N);
            EXPECT_EQ(w->fromDate(), kThird);
            typed(Qt::Key_N);
            typed(Qt::Key_N);
            EXPECT_TRUE(shownRows(w).isEmpty());
            EXPECT_EQ(text(w, "lblTotalDebit"), QString());
            EXPECT_EQ(text(w, "lblToday"), QStringLiteral("Today's Balance 0.00 Dr"));
            typed(Qt::Key_P);
            EXPECT_EQ(status(), QStringLiteral("No Data"));
            EXPECT_EQ(previews.size(), 1);
        },
        opening(Window::frmDayBook));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("You want to delete transaction? ")});
}

TEST_F(DayBookWindows, RowCommandsActOnTheRowsDocumentUnderTheLockRules)
{
    QList<int> bills;
    AttachWindowOpener(kStoredBillOpener, [&](QWidget*, const QVariant& tId) { bills << tId.toInt(); });
    App().WorkingDate = kFirst;
    withWindow<frmDayBook>(
        [&](frmDayBook* w) {
            ASSERT_EQ(shownRows(w).size(), kFirstDayRows);
            // Modify on the sale's item row opens the sale; the list is read again.
            selectRow(w, 2);
            typed(Qt::Key_M);
            EXPECT_EQ(bills, QList<int>{101});
            // A row without a document (a tax, a further ledger line) does nothing.
            for (int row : {3, 21}) {
                selectRow(w, row);
                typed(Qt::Key_M);
                typed(Qt::Key_D);
                typed(Qt::Key_V);
            }
            EXPECT_EQ(bills, QList<int>{101});
            EXPECT_TRUE(messages->texts().isEmpty());
            EXPECT_TRUE(previews.isEmpty());
            // A voucher opens in the voucher form.
            QString number;
            ui.whenModal<frmVoucher>([&](frmVoucher* v) {
                number = child<QLineEdit>(v, "txtVNo")->text();
                QTest::keyClick(v, Qt::Key_Escape);
            });
            selectRow(w, 20); // the journal's header
            typed(Qt::Key_M);
            EXPECT_EQ(number, QStringLiteral("23"));
            Ui::activate(w);

            // A locked ledger refuses Modify and Delete.
            db().execute(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {kapoor});
            selectRow(w, 0);
            typed(Qt::Key_M);
            EXPECT_EQ(messages->texts().last(), QStringLiteral("Either Ledger or Item is Locked."));
            messages->push(MsgAnswer::Yes);
            typed(Qt::Key_D);
            EXPECT_EQ(messages->texts().last(), QStringLiteral("Either Ledger or Item is Locked."));
            EXPECT_EQ(bills, QList<int>{101});
            db().execute(QStringLiteral("UPDATE Ledger SET Locked = 0"));
            // No keeps the document; the question's safe answer is the default.
            messages->push(MsgAnswer::No);
            typed(Qt::Key_D);
            EXPECT_EQ(messages->asked().last().defaultAnswer, MsgAnswer::No);
            EXPECT_EQ(shownRows(w).size(), kFirstDayRows);

            // Print Voucher previews the sale's bill; the release memo a sale's only.
            selectRow(w, 0);
            typed(Qt::Key_V);
            ASSERT_FALSE(previews.isEmpty());
            EXPECT_EQ(previews.first(), QStringLiteral("Sale.rpt"));
            previews.clear();
            selectRow(w, 9); // the purchase
            press(w, Qt::Key_R, "cmdPrintReleaseMemo");
            EXPECT_TRUE(previews.isEmpty());
            selectRow(w, 4); // the sale's second item row
            child<QPushButton>(w, "cmdPrintReleaseMemo")->click();
            EXPECT_EQ(previews, QStringList{QStringLiteral("ReleaseMemo.rpt")});

            // The pharmacy bill refills the shared table; Print still prints the day book.
            App().MedicalBill = 1;
            selectRow(w, 0);
            typed(Qt::Key_V);
            EXPECT_EQ(previews.last(), QStringLiteral("SaleMedical.rpt"));
            typed(Qt::Key_P);
            EXPECT_EQ(previews.last(), QStringLiteral("DayBook.rpt"));
            EXPECT_TRUE(lastPdf().contains(QStringLiteral("Total 3509.50 6395.50"))) << lastPdf().toStdString();
            EXPECT_EQ(shownRows(w).size(), kFirstDayRows);

            // A document deleted behind the list: nothing, and no question.
            db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 101)"));
            const int asked = messages->texts().size();
            selectRow(w, 0);
            typed(Qt::Key_M);
            typed(Qt::Key_D);
            EXPECT_EQ(messages->texts().size(), asked);

            // Yes deletes and lists again.
            selectRow(w, rowOfHeader(w, QStringLiteral("10/08/26|Kapoor & Sons|Cash|Receipt")));
            messages->push(MsgAnswer::Yes);
            typed(Qt::Key_D);
            EXPECT_EQ(value(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE T_ID = 501)")).toInt(), 0);
            EXPECT_EQ(rowOfHeader(w, QStringLiteral("10/08/26|Kapoor & Sons|Cash|Receipt")), -1);
            EXPECT_EQ(rowOfHeader(w, QStringLiteral("10/08/26|Kapoor & Sons|Sales A/c|Sale|")), -1); // the sale deleted before
        },
        opening(Window::frmDayBook));
}

TEST_F(DayBookWindows, ABusyCashBooksLongBalancesAreShownWhole)
{
    // Cash of ten figures and more: the labels must not be cut short.
    ASSERT_TRUE(modTransaction::SetLedgerOpeningEntry(1, Currency::fromPaise(371642126900LL)));
    withWindow<frmDayBook>(
        [&](frmDayBook* w) {
            EXPECT_TRUE(text(w, "lblOpenBal").startsWith(QStringLiteral("Opening Balance 37164"))) << text(w, "lblOpenBal").toStdString();
            for (const char* name : {"lblOpenBal", "lblToday", "lblCloseBal", "lblDate"}) {
                auto* l = child<QLabel>(w, name);
                EXPECT_GE(l->width(), l->sizeHint().width()) << name;
            }
        },
        opening(Window::frmDayBook));
}

TEST_F(DayBookWindows, F2SetsTheWorkingDateAndListsThatDayWithItsCode)
{
    App().ShowDayBookSecurity = 1;
    withWindow<frmDayBook>(
        [&](frmDayBook* w) {
            EXPECT_EQ(text(w, "lblKey"), QStringLiteral("Security Code %1").arg(102 + 103 + 110 + 202 + 302 + 402));
            ui.whenModal<frm_Date>([&](frm_Date* d) {
                auto* box = child<QLineEdit>(d, "txtDate");
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("120826"));
                QTest::keyClick(box, Qt::Key_Return);
            });
            typed(Qt::Key_F2, Qt::NoModifier);
            Ui::activate(w);
            EXPECT_EQ(App().WorkingDate, kThird);
            EXPECT_EQ(w->fromDate(), kThird);
            EXPECT_EQ(w->toDate(), kThird);
            EXPECT_EQ(text(w, "lblKey"), QStringLiteral("Security Code %1").arg(100 + 104));
            // A day without transactions: the caption alone.
            typed(Qt::Key_N);
            typed(Qt::Key_N);
            EXPECT_EQ(text(w, "lblKey"), QStringLiteral("Security Code "));
        },
        opening(Window::frmDayBook));
}

// A day book that cannot be read is said, shows nothing of the days (no
// rows, no balances, no totals) and cannot be printed, whatever was listed
// before; the window stays usable and lists the days once they can be read.
TEST_F(DayBookWindows, AFailedBuildIsSaidClearsTheListAndDisablesPrint)
{
    withWindow<frmDayBook>(
        [&](frmDayBook* w) {
            ASSERT_FALSE(shownRows(w).isEmpty());
            EXPECT_TRUE(child<QPushButton>(w, "cmdPrint")->isEnabled());

            db().execute(QStringLiteral("ALTER TABLE OtherTax RENAME TO OtherTaxGone"));
            DataEnv().closeAllRecordsets();
            press(w, Qt::Key_G, "cmdGo");
            ASSERT_FALSE(messages->texts().isEmpty());
            EXPECT_TRUE(messages->texts().last().startsWith(QStringLiteral("The day book could not be read:")));
            EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("OtherTax")));
            EXPECT_EQ(w->lastResult(), -1);
            EXPECT_TRUE(shownRows(w).isEmpty());
            for (const char* label : {"lblOpenBal", "lblCloseBal", "lblToday", "lblTotalDebit", "lblTotalCredit"})
                EXPECT_EQ(text(w, label), QString()) << label;
            EXPECT_FALSE(child<QPushButton>(w, "cmdPrint")->isEnabled());
            typed(Qt::Key_P);
            EXPECT_TRUE(previews.isEmpty());

            db().execute(QStringLiteral("ALTER TABLE OtherTaxGone RENAME TO OtherTax"));
            DataEnv().closeAllRecordsets();
            press(w, Qt::Key_G, "cmdGo");
            EXPECT_FALSE(shownRows(w).isEmpty());
            EXPECT_EQ(text(w, "lblTotalDebit"), QStringLiteral("995.75"));
            EXPECT_TRUE(child<QPushButton>(w, "cmdPrint")->isEnabled());
            typed(Qt::Key_P);
            EXPECT_EQ(previews.size(), 1);
        },
        opening(Window::frmDayBook));
}

TEST_F(DayBookWindows, TheCodesOfARangeOfDays)
{
    withWindow<frmDayBookKey>(
        [&](frmDayBookKey* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Key Listing"));
            EXPECT_EQ(where(), QStringLiteral("txtDateFrom"));
            auto* grid = child<QTableWidget>(w, "FGrid1");
            // Empty boxes are no dates.
            press(w, Qt::Key_S, "cmdShow");
            EXPECT_EQ(Refusals(messages->texts()), QStringList{QStringLiteral("Invalid Date")});
            EXPECT_EQ(where(), QStringLiteral("txtDateFrom"));
            typeInto(child<QLineEdit>(w, "txtDateFrom"), QStringLiteral("090826"));
            press(w, Qt::Key_S, "cmdShow");
            EXPECT_EQ(where(), QStringLiteral("txtDateTo"));
            typeInto(child<QLineEdit>(w, "txtDateTo"), QStringLiteral("140826"));
            press(w, Qt::Key_S, "cmdShow");
            ASSERT_EQ(grid->rowCount(), 6);
            EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Security Code"));
            const QString first = QString::number(101 + 201 + 301 + 401 + 501 + 502 + 503 + 504 + 505 + 506 + 507 + 508 + 509);
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("09-Aug-26"));
            EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("99"));
            EXPECT_EQ(grid->item(1, 1)->text(), first);
            EXPECT_EQ(grid->item(5, 0)->text(), QStringLiteral("14-Aug-26"));
            EXPECT_EQ(grid->item(5, 1)->text(), QString()); // no transactions
            Ui::screenshot(w, QStringLiteral("frmDayBookKey"));
            // A shorter range empties the rows it no longer uses.
            typeInto(child<QLineEdit>(w, "txtDateTo"), QStringLiteral("100826"));
            press(w, Qt::Key_S, "cmdShow");
            EXPECT_EQ(grid->rowCount(), 6);
            EXPECT_EQ(grid->item(1, 1)->text(), first);
            EXPECT_EQ(grid->item(2, 0), nullptr);
            // 366 days apart is the longest range; one day more is refused and leaves the grid empty.
            typeInto(child<QLineEdit>(w, "txtDateFrom"), QStringLiteral("010426"));
            typeInto(child<QLineEdit>(w, "txtDateTo"), QStringLiteral("020427"));
            press(w, Qt::Key_S, "cmdShow");
            EXPECT_EQ(grid->rowCount(), 367);
            EXPECT_EQ(grid->item(366, 0)->text(), QStringLiteral("02-Apr-27"));
            typeInto(child<QLineEdit>(w, "txtDateTo"), QStringLiteral("030427"));
            press(w, Qt::Key_S, "cmdShow");
            EXPECT_EQ(messages->texts().last(), QStringLiteral("Date Interval too long..."));
            EXPECT_EQ(grid->item(0, 0), nullptr);
        },
        opening(Window::frmDayBookKey));
}

TEST_F(DayBookWindows, ASearchTypedFindsLiterallyAndOpensTheDocument)
{
    store({.tId = 701, .type = 2, .date = kThird, .vNo = 51, .narration = "Kapoor's 10% discount", .amount = "10",
           .postings = {{1, "10", "0"}, {kapoor, "0", "10"}}});
    store({.tId = 702, .type = 2, .date = kThird, .vNo = 52, .narration = "Kapoor's 100 discount", .amount = "100",
           .postings = {{1, "100", "0"}, {kapoor, "0", "100"}}});
    withWindow<frmSearchVoucher>(
        [&](frmSearchVoucher* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Find Voucher"));
            EXPECT_EQ(where(), QStringLiteral("txtVoucherType"));
            EXPECT_EQ(child<QComboBox>(w, "txtVoucherType")->currentText(), QStringLiteral("All Voucher"));
            EXPECT_EQ(child<QComboBox>(w, "txtVoucherType")->count(), 12);
            EXPECT_FALSE(child<QDateEdit>(w, "txtDateFrom")->isEnabled());
            EXPECT_FALSE(child<QLineEdit>(w, "txtAmountFrom")->isEnabled());
            EXPECT_EQ(child<QDateEdit>(w, "txtDateFrom")->date(), App().PeriodFrom);

            typeInto(child<QLineEdit>(w, "txtDesc"), QStringLiteral("Kapoor's 10%"));
            press(w, Qt::Key_I, "cmdSearch");
            EXPECT_EQ(shownRows(w), QStringList{QStringLiteral("Receipt|12/08/26|51|Kapoor & Sons")});
            Ui::screenshot(w, QStringLiteral("frmSearchVoucher"));

            // Enter on the row opens its voucher for change.
            QString number;
            ui.whenModal<frmVoucher>([&](frmVoucher* v) {
                number = child<QLineEdit>(v, "txtVNo")->text();
                QTest::keyClick(v, Qt::Key_Escape);
            });
            list(w)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list(w), Qt::Key_Return);
            EXPECT_EQ(number, QStringLiteral("51"));
            Ui::activate(w);

            // The amount range and a type, chosen by keys.
            child<QRadioButton>(w, "opnAmountRange")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_TRUE(child<QLineEdit>(w, "txtAmountTo")->isEnabled());
            typeInto(child<QLineEdit>(w, "txtAmountFrom"), QStringLiteral("90"));
            typeInto(child<QLineEdit>(w, "txtAmountTo"), QStringLiteral("1000"));
            typeInto(child<QLineEdit>(w, "txtDesc"), QString());
            auto* types = child<QComboBox>(w, "txtVoucherType");
            types->setFocus(Qt::TabFocusReason);
            QTest::keyClick(types, Qt::Key_Down);
            QTest::keyClick(types, Qt::Key_Down); // "Receipt"
            press(w, Qt::Key_I, "cmdSearch");
            EXPECT_EQ(shownRows(w), (QStringList{QStringLiteral("Receipt|10/08/26|21|Kapoor & Sons"),
                                                 QStringLiteral("Receipt|12/08/26|52|Kapoor & Sons")}));

            // A document deleted since the search opens nothing.
            db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 702)"));
            selectRow(w, 1);
            number.clear();
            w->lvDetail_DblClick();
            EXPECT_TRUE(number.isEmpty());
            EXPECT_TRUE(messages->texts().isEmpty());
        },
        opening(Window::frmSearchVoucher));
}

} // namespace
} // namespace korvana::testing

namespace korvana::testing {
namespace {

// The sums of a shown column of money ("1500.00"), by its place in the row.
Currency columnSum(const QStringList& rows, int column)
{
    Currency sum;
    for (const QString& row : rows)
        if (const QString cell = row.section(u'|', column, column); !cell.isEmpty())
            sum += Currency::parse(cell).value();
    return sum;
}

// Ctrl+End over a long period shows its last screen at once, read from the
// end: the list never holds more than a screen on the way, and the totals
// beside it are those of every row, from the kept ones.
TEST_F(DayBookWindows, CtrlEndShowsTheLastScreenOfALongPeriodWithItsTotals)
{
    storeDays(kThird.addDays(1), 150);
    const QDate last = kThird.addDays(150);
    withWindow<frmDayBook>(
        [&](frmDayBook* w) {
            child<QDateEdit>(w, "txtDateFrom")->setDate(kFirst);
            child<QDateEdit>(w, "txtDateTo")->setDate(last);
            press(w, Qt::Key_G, "cmdGo");
            const QString debit = text(w, "lblTotalDebit"), credit = text(w, "lblTotalCredit");

            const QStringList lastScreen = lastScreenByCtrlEnd(w, 40);
            ASSERT_GE(lastScreen.size(), 30);
            EXPECT_EQ(lastScreen.last(), QStringLiteral("%1|Kapoor & Sons|Cash|Receipt|2149|Paid 149||0.05")
                                             .arg(last.toString(QStringLiteral("dd/MM/yy"))));
            EXPECT_EQ(text(w, "lblTotalDebit"), debit);
            EXPECT_EQ(text(w, "lblTotalCredit"), credit);
            Ui::screenshot(w, QStringLiteral("frmDayBook_ctrl_end"));

            // The same rows end the list read from its start, whose sums the totals are.
            QTest::keyClick(list(w), Qt::Key_Home, Qt::ControlModifier);
            const QStringList all = shownRows(w);
            ASSERT_GT(all.size(), 600);
            EXPECT_EQ(lastScreen, all.mid(all.size() - lastScreen.size()));
            EXPECT_EQ(debit, columnSum(all, 6).toString2());
            EXPECT_EQ(credit, columnSum(all, 7).toString2());
        },
        opening(Window::frmDayBook));
}

} // namespace
} // namespace korvana::testing
