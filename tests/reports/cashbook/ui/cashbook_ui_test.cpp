// The cash book and cash-in-hand windows driven by keys, offscreen: every key
// of the cash book (days over month and year ends, delete answered No and
// Yes and on a locked document, modify, print voucher, the page number to the
// print, F2 to F12, showing again), and the cash in hand over a range with
// empty and negative days, its date messages, Enter on a row and Print.
#include "reports/cashbook/cashbook_fixture.h"
#include "platform/ui/linerefusal.h"
#include "reports/registers/ui/register_windows.h"

#include "core/ui/frm_date.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "printing/pdftools.h"
#include "reports/cashbook/ui/cashbookwindows.h"
#include "reports/cashbook/ui/frmcashbook.h"
#include "reports/cashbook/ui/frmcashinhand.h"
#include "reports/registers/accountbooks.h"
#include "reports/registers/ui/storeddocuments.h"
#include "support/refusals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace korvana::testing {
namespace {

class CashBookWindows : public RegisterWindowsOf<CashBookTest> {
protected:
    void SetUp() override
    {
        RegisterWindowsOf<CashBookTest>::SetUp();
        RegisterCashBookWindows();
        App().WorkingDate = kFirst;
        frmCashBook::SDATE.reset();
        frmCashBook::EDATE = {};
    }
    void TearDown() override
    {
        for (Window w : {Window::frmCashBook, Window::frmCashInHand, Window::frmSale, Window::frmPurchase, Window::frmItem,
                         Window::frmSetup, kStoredBillOpener})
            DetachWindowOpener(w);
        RegisterWindowsOf<CashBookTest>::TearDown();
    }

    static QString text(QWidget* w, const char* label) { return child<QLabel>(w, label)->text(); }
    static QTableView* grid(QWidget* w) { return child<QTableView>(w, "FGrid1"); }
    // The grid's rows as shown, cells joined by '|'.
    static QStringList gridRows(QWidget* w)
    {
        QAbstractItemModel* m = grid(w)->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        return Ui::rowsShown(grid(w));
    }
    static void typed(Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    static void gridRow(QWidget* w, int row)
    {
        QTableView* v = grid(w);
        v->setFocus(Qt::TabFocusReason);
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(v, Qt::Key_Down);
        EXPECT_EQ(v->currentIndex().row(), row);
    }
    // Keeps the last print beside the window pictures when KORVANA_SCREENSHOTS names a folder.
    void keepLastPdf(const QString& name) const
    {
        const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOTS");
        if (!dir.isEmpty() && !previewPdfs.isEmpty()) {
            QFile::remove(dir + u'/' + name + QStringLiteral(".pdf"));
            QFile::copy(previewPdfs.last(), dir + u'/' + name + QStringLiteral(".pdf"));
        }
    }
    QString lastPdf() const { return previewPdfs.isEmpty() ? QString() : pdfLines(pdfText(previewPdfs.last())).join(u'\n'); }
    // Digits typed over a date box reached by the keyboard, as a user types a date.
    static void typeDate(QLineEdit* box, const QString& digits)
    {
        if (box->hasFocus()) // reached again by Shift+Tab and Tab
            box->window()->focusWidget()->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::BacktabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, digits);
    }
    static std::function<void()> opening(Window window)
    {
        return [window] { ASSERT_TRUE(OpenWindow(window, nullptr)); };
    }
};

const QStringList kFirstDay = {"Kapoor & Sons|Receipt|41|Bill 7|0|500||601||", "Gupta's Wholesale|Payment|42||400.25|0||602||",
                               "Kapoor & Sons|Journal|43|first|0|600||603||", "Rent A/c|Journal|43||0|300||603||"};

TEST_F(CashBookWindows, TheCashBookStepsThroughDaysDeletesAndPrintsByKeys)
{
    messages.reset(); // the real boxes
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_N, Qt::AltModifier);
    boxes.answer(Qt::Key_Y, Qt::AltModifier);
    withWindow<frmCashBook>(
        [&](frmCashBook* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Cash Book"));
            EXPECT_EQ(gridRows(w), kFirstDay);
            EXPECT_EQ(text(w, "lblOpenBal"), QStringLiteral("Opening Balance    100.00 Dr"));
            EXPECT_EQ(text(w, "lblCloseBal"), QStringLiteral("Closing Balance    1099.75 Dr"));
            EXPECT_EQ(text(w, "lblDate"), QStringLiteral("10-Aug-2026  To   10-Aug-2026"));
            EXPECT_EQ(text(w, "lblHint"), QStringLiteral(" F2 Date       Ctrl D  Delete     Ctrl  P     Print       Ctrl V    "
                                                         "Print Voucher Ctrl N  ->  Next Date    Ctrl B  ->  Previous Date"));
            Ui::screenshot(w, QStringLiteral("frmCashBook"));

            // The grid still moves by arrows; Ctrl with Shift does nothing.
            typed(Qt::Key_Down, Qt::NoModifier);
            EXPECT_EQ(grid(w)->currentIndex().row(), 1);
            typed(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(w->shownFrom(), kFirst);

            // A day without cash documents, then the day that ends below zero.
            typed(Qt::Key_N);
            EXPECT_TRUE(gridRows(w).isEmpty());
            EXPECT_EQ(text(w, "lblOpenBal"), QStringLiteral("Opening Balance    1099.75 Dr"));
            EXPECT_EQ(text(w, "lblCloseBal"), QStringLiteral("Closing Balance    1099.75 Dr"));
            typed(Qt::Key_N);
            EXPECT_EQ(gridRows(w), QStringList{"Rent A/c|Payment|45||2000|0||605||"});
            EXPECT_EQ(text(w, "lblCloseBal"), QStringLiteral("Closing Balance    900.25 Cr"));
            typed(Qt::Key_B);
            typed(Qt::Key_B);
            EXPECT_EQ(gridRows(w), kFirstDay);

            // Print: the day listed, numbered from the typed page.
            typeInto(child<QLineEdit>(w, "txtPageFrom"), QStringLiteral("5"));
            typed(Qt::Key_P);
            ASSERT_EQ(previews, QStringList{QStringLiteral("CashBook.rpt")});
            keepLastPdf(QStringLiteral("CashBook"));
            const QString printed = lastPdf();
            for (const char* t : {"10-Aug-26", "Kapoor & Sons", "Part payment", "400.25", "Page 5"})
                EXPECT_TRUE(printed.contains(QString::fromUtf8(t))) << t << "\n" << printed.toStdString();

            // Delete: No keeps the receipt, Yes deletes it and lists again.
            gridRow(w, 0);
            typed(Qt::Key_D);
            Ui::activate(w);
            EXPECT_EQ(gridRows(w), kFirstDay);
            gridRow(w, 0);
            typed(Qt::Key_D);
            EXPECT_TRUE(boxes.allAnswered());
            Ui::activate(w);
            EXPECT_EQ(value(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE T_ID = 601)")).toInt(), 0);
            EXPECT_EQ(gridRows(w), kFirstDay.mid(1));
            EXPECT_EQ(text(w, "lblCloseBal"), QStringLiteral("Closing Balance    599.75 Dr"));
        },
        opening(Window::frmCashBook));
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Delete Receipt ?"), QStringLiteral("Delete Receipt ?")}));

    // Esc closed it; the menu opens it again on the day shown last.
    App().WorkingDate = kThird;
    withWindow<frmCashBook>([&](frmCashBook* w) { EXPECT_EQ(w->shownFrom(), kFirst); }, opening(Window::frmCashBook));
}

TEST_F(CashBookWindows, DaysStepOverMonthAndYearEnds)
{
    struct Case {
        QDate day;
        Qt::Key key;
        const char* shown;
    };
    const Case cases[] = {
        {QDate(2026, 3, 1), Qt::Key_B, "28-Feb-2026  To   28-Feb-2026"},
        {QDate(2024, 3, 1), Qt::Key_B, "29-Feb-2024  To   29-Feb-2024"},
        {QDate(2026, 12, 31), Qt::Key_N, "01-Jan-2027  To   01-Jan-2027"},
        {QDate(2027, 1, 1), Qt::Key_B, "31-Dec-2026  To   31-Dec-2026"},
    };
    for (const Case& c : cases) {
        frmCashBook::SDATE = c.day;
        frmCashBook::EDATE = c.day;
        frmCashBook w;
        w.show();
        Ui::activate(&w);
        typed(c.key);
        EXPECT_EQ(text(&w, "lblDate"), QString::fromUtf8(c.shown));
        EXPECT_EQ(frmCashBook::SDATE, frmCashBook::EDATE);
    }
}

TEST_F(CashBookWindows, RowCommandsActOnTheRowsDocumentUnderTheLockRules)
{
    frmCashBook w;
    w.show();
    Ui::activate(&w);
    ASSERT_EQ(gridRows(&w), kFirstDay);

    // Ctrl+M opens the voucher in its form; the day is listed again afterwards.
    QString number;
    ui.whenModal<frmVoucher>([&](frmVoucher* v) {
        number = child<QLineEdit>(v, "txtVNo")->text();
        QTest::keyClick(v, Qt::Key_Escape);
    });
    gridRow(&w, 2);
    typed(Qt::Key_M);
    EXPECT_EQ(number, QStringLiteral("43"));
    Ui::activate(&w);

    // Ctrl+V previews the row's voucher.
    gridRow(&w, 1);
    typed(Qt::Key_V);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.last(), QStringLiteral("Payment.rpt"));

    // A locked ledger refuses modify and delete; the document stays.
    db().execute(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {kapoor});
    gridRow(&w, 0);
    typed(Qt::Key_M);
    EXPECT_EQ(messages->texts().last(), QStringLiteral("Either Ledger or Item is Locked."));
    messages->push(MsgAnswer::Yes);
    typed(Qt::Key_D);
    EXPECT_EQ(messages->asked()[messages->asked().size() - 2].text, QStringLiteral("Delete Receipt ?"));
    EXPECT_EQ(messages->texts().last(), QStringLiteral("Either Ledger or Item is Locked."));
    EXPECT_EQ(gridRows(&w), kFirstDay);
    db().execute(QStringLiteral("UPDATE Ledger SET Locked = 0"));

    // A document gone behind the grid: Ctrl+D, Ctrl+M and Ctrl+V do nothing.
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 602)"));
    const int asked = messages->texts().size();
    gridRow(&w, 1);
    for (Qt::Key k : {Qt::Key_D, Qt::Key_M, Qt::Key_V})
        typed(k);
    EXPECT_EQ(messages->texts().size(), asked);
    EXPECT_EQ(previews.size(), 1);
    // F11 lists the day again.
    typed(Qt::Key_F11, Qt::NoModifier);
    EXPECT_EQ(gridRows(&w).size(), 3);
}

TEST_F(CashBookWindows, ThePageNumberGoesToThePrintOrIsRefused)
{
    struct Case {
        const char* typed;
        const char* page; // the first page's number
    };
    const Case cases[] = {{"", "Page 1"}, {"0", "Page 1"}, {"5", "Page 5"}};
    frmCashBook w;
    w.show();
    Ui::activate(&w);
    // A page is a whole number from 1 up to what the counter holds: a minus,
    // a decimal point or a figure past it is refused as it is typed, and
    // Ctrl+P asks about it first: answered No, nothing is printed and the
    // user is back in the box.
    for (const char* text : {"2.5", "-3", "99999999999"}) {
        previews.clear();
        Messages::clearLog();
        auto* box = child<QLineEdit>(&w, "txtPageFrom");
        typeInto(box, QString::fromLatin1(text));
        typed(Qt::Key_P);
        QApplication::processEvents();
        EXPECT_TRUE(!Messages::log().isEmpty() && Messages::log().constLast().readFirst) << text;
        EXPECT_TRUE(previews.isEmpty()) << text;
        EXPECT_TRUE(box->hasFocus()) << text;
    }
    messages->push(MsgAnswer::Yes); // the first print after them asks once more
    for (const Case& c : cases) {
        previews.clear();
        typeInto(child<QLineEdit>(&w, "txtPageFrom"), QString::fromUtf8(c.typed));
        typed(Qt::Key_P);
        ASSERT_EQ(previews.size(), 1) << c.typed;
        EXPECT_TRUE(lastPdf().contains(QString::fromUtf8(c.page))) << c.typed << "\n" << lastPdf().toStdString();
    }
}

TEST_F(CashBookWindows, FunctionKeysOpenTheirWindowsAndShowingAgainRefills)
{
    QStringList opened;
    bool hiddenMeanwhile = false;
    for (Window w : {Window::frmSale, Window::frmPurchase, Window::frmItem, Window::frmSetup})
        AttachWindowOpener(w, [&, w](QWidget*, const QVariant& arg) {
            opened << WindowName(w) + u':' + arg.toString();
            auto* cb = qobject_cast<frmCashBook*>(QApplication::activeModalWidget());
            hiddenMeanwhile = !cb || !cb->isVisible();
        });
    App().UseInventory = 0;
    // F8 opens the sale form whatever UseInventory, the cash book hidden first.
    withWindow<frmCashBook>([&](frmCashBook*) { typed(Qt::Key_F8, Qt::NoModifier); }, opening(Window::frmCashBook));
    EXPECT_EQ(opened, QStringList{"frmSale:0"});
    EXPECT_TRUE(hiddenMeanwhile);
    // A document entered meanwhile shows at the next opening.
    store({.tId = 610, .type = 2, .date = kFirst, .vNo = 46, .narration = "Late", .amount = "25",
           .postings = {{1, "25", "0"}, {gupta, "0", "25"}}});
    withWindow<frmCashBook>(
        [&](frmCashBook* w) {
            EXPECT_EQ(gridRows(w).size(), 5);
            typed(Qt::Key_F9, Qt::NoModifier);
        },
        opening(Window::frmCashBook));
    EXPECT_EQ(opened.last(), "frmPurchase:0");
    EXPECT_TRUE(hiddenMeanwhile);
    withWindow<frmCashBook>(
        [&](frmCashBook* w) {
            // F10 and F12 keep the cash book shown.
            typed(Qt::Key_F10, Qt::NoModifier);
            EXPECT_EQ(opened.last(), "frmItem:0");
            EXPECT_FALSE(hiddenMeanwhile);
            typed(Qt::Key_F12, Qt::NoModifier);
            EXPECT_EQ(opened.last(), "frmSetup:");
            EXPECT_TRUE(w->isVisible());
            // F4 does nothing.
            typed(Qt::Key_F4, Qt::NoModifier);
            EXPECT_TRUE(w->isVisible());
        },
        opening(Window::frmCashBook));

    // F5 to F7 open a new voucher in the type the voucher form last held.
    ui.whenModal<frmVoucher>([](frmVoucher* v) { QTest::keyClick(v, Qt::Key_Escape); });
    ShowVoucherForm(nullptr, TransTypeCode::Payment);
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        std::int32_t type = 0;
        bool cashBookShown = true;
        ui.whenModal<frmVoucher>([&](frmVoucher* v) {
            type = v->VType;
            EXPECT_FALSE(v->FlagModify);
            for (QWidget* t : QApplication::topLevelWidgets())
                if (qobject_cast<frmCashBook*>(t))
                    cashBookShown = t->isVisible();
            QTest::keyClick(v, Qt::Key_Escape);
        });
        withWindow<frmCashBook>([&](frmCashBook*) { typed(k, Qt::NoModifier); }, opening(Window::frmCashBook));
        EXPECT_EQ(type, TransTypeCode::Payment);
        EXPECT_FALSE(cashBookShown);
    }

    // F2: the working date as the dialog leaves it; F3 the period, the day kept.
    withWindow<frmCashBook>(
        [&](frmCashBook* w) {
            App().WorkingDate = kThird;
            ui.whenModal<frm_Date>([](frm_Date* d) { QTest::keyClick(d, Qt::Key_Escape); });
            typed(Qt::Key_F2, Qt::NoModifier);
            Ui::activate(w);
            EXPECT_EQ(w->shownFrom(), kThird);
            ui.whenModal<frm_Period>([](frm_Period* d) { QTest::keyClick(d, Qt::Key_Escape); });
            typed(Qt::Key_F3, Qt::NoModifier);
            Ui::activate(w);
            EXPECT_EQ(w->shownFrom(), kThird);
        },
        opening(Window::frmCashBook));
}

TEST_F(CashBookWindows, CashInHandListsDaysOpensTheCashBookAndPrints)
{
    App().PeriodFrom = QDate(2026, 4, 1);
    App().PeriodTo = QDate(2027, 3, 31);
    messages.reset(); // the real boxes
    RealMessageBoxes boxes;
    withWindow<frmCashInHand>(
        [&](frmCashInHand* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Cash In Hand"));
            auto* from = child<QLineEdit>(w, "txtDateFrom");
            auto* to = child<QLineEdit>(w, "txtDateTo");
            EXPECT_EQ(from->text(), QStringLiteral("01/04/26"));
            EXPECT_EQ(to->text(), QStringLiteral("31/Mar/2027"));
            EXPECT_FALSE(child<QPushButton>(w, "cmdGraph")->isVisible());
            // Print before any OK: an empty table under the boxes' dates.
            child<QPushButton>(w, "cmdPrint")->click();
            ASSERT_EQ(previews, QStringList{QStringLiteral("CashInHand.rpt")});
            EXPECT_TRUE(lastPdf().contains(QStringLiteral("01-Apr-26"))) << lastPdf().toStdString();
            EXPECT_FALSE(lastPdf().contains(QStringLiteral(" Dr")));

            // A reversed range, then To not a date.
            typeDate(from, QStringLiteral("120826"));
            QTest::keyClick(from, Qt::Key_Return);
            EXPECT_EQ(focused(), QStringLiteral("txtDateTo"));
            QTest::keyClicks(to, QStringLiteral("090826"));
            QTest::keyClick(to, Qt::Key_Return);
            EXPECT_EQ(focused(), QStringLiteral("cmdOK"));
            boxes.answer(Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_TRUE(boxes.allAnswered());
            Ui::activate(w);
            EXPECT_EQ(w->focusWidget(), from);
            EXPECT_EQ(w->rows()->rowCount(), 0);
            typeDate(from, QStringLiteral("090826"));
            typeDate(to, QStringLiteral("330826"));
            boxes.answer(Qt::Key_Return);
            child<QPushButton>(w, "cmdOK")->click();
            EXPECT_TRUE(boxes.allAnswered());
            Ui::activate(w);
            EXPECT_EQ(w->focusWidget(), to);

            typeDate(to, QStringLiteral("120826"));
            child<QPushButton>(w, "cmdOK")->click();
            QStringList rows = Ui::rowsShown(child<QTableView>(w, "lvDetail"));
            EXPECT_EQ(rows, (QStringList{"09-Aug-26|100.00 Dr|||0.00 Dr|100.00 Dr",
                                         "10-Aug-26|100.00 Dr|1400.00|400.25|999.75 Dr|1099.75 Dr",
                                         "11-Aug-26|1099.75 Dr|||0.00 Dr|1099.75 Dr",
                                         "12-Aug-26|1099.75 Dr||2000.00|2000.00 Cr|900.25 Cr"}));
            QAbstractItemModel* m = child<QTableView>(w, "lvDetail")->model();
            EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Today Balance"));
            EXPECT_EQ(m->data(m->index(3, 5), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            EXPECT_EQ(m->data(m->index(3, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            EXPECT_FALSE(m->data(m->index(2, 0), Qt::ForegroundRole).isValid());
            Ui::screenshot(w, QStringLiteral("frmCashInHand"));

            // Enter on a row opens the cash book on its day.
            QString shown;
            ui.whenModal<frmCashBook>([&](frmCashBook* cb) {
                shown = text(cb, "lblDate");
                QTest::keyClick(cb, Qt::Key_Escape);
            });
            auto* list = child<QTableView>(w, "lvDetail");
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_EQ(shown, QStringLiteral("10-Aug-2026  To   10-Aug-2026"));
            Ui::activate(w);
            EXPECT_EQ(Ui::rowsShown(list).size(), 4);

            // Print: the last OK under its dates, whatever the boxes say now.
            typeDate(to, QStringLiteral("300826"));
            child<QPushButton>(w, "cmdPrint")->click();
            keepLastPdf(QStringLiteral("CashInHand"));
            const QString printed = lastPdf();
            for (const char* t : {"09-Aug-26", "12-Aug-26", "1099.75 Dr", "900.25 Cr", "Sharma's Traders"})
                EXPECT_TRUE(printed.contains(QString::fromUtf8(t))) << t << "\n" << printed.toStdString();
            EXPECT_FALSE(printed.contains(QStringLiteral("30-Aug-26")));
        },
        opening(Window::frmCashInHand));
    EXPECT_EQ(Refusals(boxes.texts), (QStringList{QStringLiteral("From Date is after To Date"), QStringLiteral("Invalid Date")}));
}

TEST_F(CashBookWindows, CashInHandPrintMakesOKsDateChecks)
{
    frmCashInHand w;
    w.show();
    Ui::activate(&w);
    auto* from = child<QLineEdit>(&w, "txtDateFrom");
    auto* to = child<QLineEdit>(&w, "txtDateTo");
    typeDate(from, QStringLiteral("100826"));
    typeDate(to, QStringLiteral("330826"));
    child<QPushButton>(&w, "cmdPrint")->click();
    EXPECT_EQ(Refusal(messages->texts().last()), QStringLiteral("Invalid Date"));
    EXPECT_EQ(w.focusWidget(), to);
    typeDate(to, QStringLiteral("090826"));
    child<QPushButton>(&w, "cmdPrint")->click();
    EXPECT_EQ(messages->texts().last(), QStringLiteral("From Date is after To Date"));
    EXPECT_EQ(w.focusWidget(), from);
    EXPECT_TRUE(previews.isEmpty());
    // One day: one row, printed under its own day.
    typeDate(to, QStringLiteral("100826"));
    child<QPushButton>(&w, "cmdOK")->click();
    EXPECT_EQ(Ui::rowsShown(child<QTableView>(&w, "lvDetail")),
              QStringList{"10-Aug-26|100.00 Dr|1400.00|400.25|999.75 Dr|1099.75 Dr"});
    child<QPushButton>(&w, "cmdPrint")->click();
    ASSERT_EQ(previews.size(), 1);
    const QString printed = lastPdf();
    EXPECT_TRUE(printed.contains(QStringLiteral("10-Aug-26")) && printed.contains(QStringLiteral("1099.75 Dr")) &&
                !printed.contains(QStringLiteral("09-Aug")))
        << printed.toStdString();
}

} // namespace
} // namespace korvana::testing
