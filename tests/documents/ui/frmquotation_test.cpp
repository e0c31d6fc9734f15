// The quotation window offscreen, driven by keys: the road of a quotation
// with an item in its second unit, a split item tax and a bill tax from the
// first key to the printed sale layout, every stored row checked; the header's
// settings, dates, party details and keys; the panels and pickers, each
// pictured.
#include "documents/quotation_fixture.h"
#include "documents/ui/frmquotation.h"
#include "documents/ui/quotationwindows.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/inventory/ui/frmitem.h"
#include "platform/appfolder.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "setup/ui/setup_windows.h"
#include "shell/tools.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/windowopeners.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Counts the modal windows that come up while it lives, closing each.
class ModalCounter {
public:
    // The timer fires inside a modal window's own event loop, so a dialog that would block the
    // test is found and rejected within about 5 ms. The connection has no context object, but it
    // cannot outlive the counter, because the sending timer is a member and dies with it.
    ModalCounter()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Only a QDialog is counted; the cast gives null when no modal widget is up or when it
            // is of another type.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++count;
                d->reject();
            }
        });
        timer_.start(5);
    }
    int count = 0;

private:
    QTimer timer_;
};

// Joins the window test base with the quotation books. The helpers act on the widget that has the
// focus, so each step depends on where the one before left it; that is why the tests assert
// focusName() between steps.
class QuotationWindow : public SetupWindowTest, public QuotationBooks {
protected:
    // The base is set up first, since makeBooks() fills the books it has prepared.
    void SetUp() override
    {
        SetupWindowTest::SetUp();
        makeBooks();
    }
    // The window goes first, while the books and the settings are still there. The print file, the
    // current report and the opener are held outside the fixture, so they are cleared here or they
    // would carry over into the next test.
    void TearDown() override
    {
        form.reset();
        SetDirectPrintFileForTests({});
        CurrentReport().reset();
        RegisterWindowOpener(QStringLiteral("frmQuotation"), {});
        SetupWindowTest::TearDown();
    }
    // Puts the transaction id in place of each question mark as plain text, not as a bound value,
    // so the SQL passed in may not hold a literal question mark.
    static QStringList rows(const QString& sql, int tId)
    {
        return rowsOf(books(), QString(sql).replace(u'?', QString::number(tId)));
    }

    // Destroys the previous window before building the next, so two never exist together. The
    // fixture keeps ownership, and the returned pointer is good until the next open() or
    // TearDown(). Settings in App() have to be set before the call for the new window to start
    // with them.
    frmQuotation* open()
    {
        form.reset();
        form = std::make_unique<frmQuotation>();
        activate(form.get());
        settle();
        return form.get();
    }
    // Types into the field that has the focus (its text replaced), then Enter.
    static void enter(const QString& text)
    {
        // Only a line edit has its old text selected; in another kind of field the keys go to
        // whatever state it is in.
        if (auto* e = qobject_cast<QLineEdit*>(focus()))
            e->selectAll();
        type(text);
        key(Qt::Key_Return);
    }
    // In the drop-down list that has the focus: the arrow keys to `entry`, then Enter.
    static void choose(const QString& entry)
    {
        auto* c = qobject_cast<QComboBox*>(focus());
        // An ASSERT here leaves choose() only, not its caller, which goes on with the next key.
        // The focus checks after the calls are what stop a road that has gone wrong.
        ASSERT_TRUE(c) << focusName().toStdString();
        const int at = c->findText(entry);
        ASSERT_GE(at, 0) << entry.toStdString();
        // The limit of count + 1 steps ends the loop if the keys do not move the list. With
        // nothing chosen the index is -1, which is below any found entry, so the first key is
        // Down.
        for (int i = 0; i < c->count() + 1 && c->currentIndex() != at; ++i)
            key(c->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(c->currentText(), entry);
        key(Qt::Key_Return);
    }
    // Looks in the window an opener has made when there is one, otherwise in the fixture's own.
    // The same helpers therefore serve both the modal road and the tests that call open().
    template <class T = QWidget> T* w(const char* name) { return child<T>(shown ? shown.data() : form.get(), name); }
    QString text(const char* label) { return w<QLabel>(label)->text(); }
    // The shown panel of the three, by name ("none" when hidden).
    QString panelShown()
    {
        // The first visible panel in this order is the answer, so two panels showing at once would
        // be reported as the earlier one.
        for (const char* p : {"PictureItemLine", "PictureItemTax", "PictureTotalTax"})
            if (w<QFrame>(p)->isVisible())
                return QString::fromLatin1(p);
        return QStringLiteral("none");
    }
    // Selects a grid row by the keys of the grid, as a user does.
    void selectRow(int row)
    {
        // Rows count from 1. Ctrl+Home goes to the first row, then Down is pressed row - 1 times:
        // none for row 1, two for row 3.
        auto* g = w<QTableView>("ItemGrid");
        g->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < row; ++i)
            QTest::keyClick(g, Qt::Key_Down);
        settle();
    }
    void pressButton(const char* name)
    {
        // Events are let through after the press, so that focus moves and panel changes are done
        // before the caller checks them.
        press(w<QPushButton>(name));
        settle();
    }

    // The road's lines by keys, from the item picker to "<END>" in the bill
    // taxes: 2 bags of rice at 1050 with VAT 5% taken out of the amount,
    // 3 widgets at 59, freight of 50 on the bill.
    void typeLines()
    {
        ASSERT_EQ(focusName(), QStringLiteral("txtID"));
        EXPECT_TRUE(w<QFrame>("FrameItemName")->isVisible());
        enter(QString::number(rice)); // the item by its number
        ASSERT_EQ(focusName(), QStringLiteral("txtItemDescription"));
        EXPECT_FALSE(w<QFrame>("FrameItemName")->isVisible());
        EXPECT_EQ(w<QLineEdit>("txtItemName")->text(), QStringLiteral("Basmati Rice"));
        enter(QStringLiteral("Sona masoori"));
        ASSERT_EQ(focusName(), QStringLiteral("txtQuantity"));
        EXPECT_TRUE(w<QFrame>("FrameItemQuantity")->isVisible());
        type(QStringLiteral("2"));
        // Tab is needed to reach the unit. Enter in the quantity goes straight on to the rate, as
        // the widget line below does.
        key(Qt::Key_Tab);
        ASSERT_EQ(focusName(), QStringLiteral("txtUnit"));
        choose(QStringLiteral("Bag"));
        ASSERT_EQ(focusName(), QStringLiteral("txtRate"));
        EXPECT_EQ(w<QLineEdit>("txtItemQuantity")->text(), QStringLiteral("2 Bag"));
        enter(QStringLiteral("1050"));
        ASSERT_EQ(focusName(), QStringLiteral("txtDiscount"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtAmount"));
        // 2 bags at 1050 make 2100.00; the tax is still inside this figure.
        EXPECT_EQ(w<QLineEdit>("txtAmount")->text(), QStringLiteral("2100.00"));
        key(Qt::Key_Return);
        // Its tax, taken out of the amount.
        ASSERT_EQ(focusName(), QStringLiteral("txtItemTax"));
        EXPECT_EQ(panelShown(), QStringLiteral("PictureItemTax"));
        choose(QStringLiteral("VAT 5%"));
        choose(QStringLiteral("Add"));
        choose(QStringLiteral("Percent"));
        enter(QStringLiteral("5"));
        ASSERT_EQ(focusName(), QStringLiteral("txtItemTax"));
        // With DeductTaxFromAmount set, the 5% is taken as contained in the amount: 2100 x 5 / 105
        // = 100 of tax, which leaves 2000 for the goods. The caller must have turned the setting
        // on before the window opens.
        EXPECT_EQ(text("lblGAmount"), QStringLiteral("2000.00"));
        EXPECT_EQ(text("lblTaxes"), QStringLiteral("100.00"));
        // After a tax is written the focus returns to the tax list for a further one; "<END>"
        // closes the line's taxes and brings the item picker back.
        choose(QStringLiteral("<END>"));
        // The widgets by name.
        ASSERT_EQ(focusName(), QStringLiteral("txtID"));
        key(Qt::Key_Tab);
        ASSERT_EQ(focusName(), QStringLiteral("txtItem"));
        choose(QStringLiteral("Widget"));
        key(Qt::Key_Return); // no description
        ASSERT_EQ(focusName(), QStringLiteral("txtQuantity"));
        // Enter here skips the unit, so the next text typed is the rate; 3 x 59 gives 177.00.
        enter(QStringLiteral("3"));
        enter(QStringLiteral("59"));
        key(Qt::Key_Return);
        EXPECT_EQ(w<QLineEdit>("txtAmount")->text(), QStringLiteral("177.00"));
        key(Qt::Key_Return);
        // This line gets no tax, so the tax list is ended at once.
        choose(QStringLiteral("<END>"));
        // No more lines; the freight.
        key(Qt::Key_Tab);
        ASSERT_EQ(focusName(), QStringLiteral("txtItem"));
        // The same entry means something else in the item list: there are no more lines, and the
        // bill taxes begin.
        choose(QStringLiteral("<END>"));
        ASSERT_EQ(focusName(), QStringLiteral("txtTotalTax"));
        EXPECT_EQ(panelShown(), QStringLiteral("PictureTotalTax"));
        choose(QStringLiteral("Freight"));
        choose(QStringLiteral("Add"));
        choose(QStringLiteral("Fixed"));
        enter(QStringLiteral("50"));
        ASSERT_EQ(focusName(), QStringLiteral("txtTotalTax"));
        // Ending the bill taxes hides the last panel and moves on to the description.
        choose(QStringLiteral("<END>"));
        ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
        EXPECT_EQ(panelShown(), QStringLiteral("none"));
    }

    // The header by keys: number, date, party; then Tab to the lines.
    void typeHeader(const QString& number)
    {
        ASSERT_EQ(focusName(), QStringLiteral("txtBILL"));
        enter(number);
        ASSERT_EQ(focusName(), QStringLiteral("txtdate"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtName")) << "the sale type is hidden";
        // Three letters are enough for the list to complete the name.
        type(QStringLiteral("O'B"));
        EXPECT_EQ(w<QComboBox>("txtName")->currentText(), QStringLiteral("O'Brien & Sons"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtBy"));
        // The balance and group labels are checked only now, after Enter has taken the party.
        EXPECT_EQ(text("lblOpeningBal"), QStringLiteral("0.00 Dr"));
        EXPECT_EQ(text("lblGroup"), QStringLiteral("Sundry Debtors"));
        EXPECT_EQ(w<QComboBox>("txtBy")->currentText(), QStringLiteral("Sales A/c"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtBy")) << "without transport Enter stays";
        // Tabs on until the item picker has taken the focus. Four tries bound the loop; if the
        // picker is not reached, the first assertion of typeLines() reports it.
        for (int i = 0; i < 4 && focusName() != u"txtID"; ++i)
            key(Qt::Key_Tab);
    }

    // Owned here and used by the tests that call open(); it stays empty on the road through the
    // opener.
    std::unique_ptr<frmQuotation> form;
    // Not owned: the opener's window has its own life. The pointer turns null when that window is
    // destroyed, and w() then falls back to form.
    QPointer<frmQuotation> shown;
};

TEST_F(QuotationWindow, AQuotationByKeysFromItsOpenerToItsPrintedSaleLayout)
{
    // Both settings are needed before the window opens: the first splits the tax out of the rice
    // amount, the second brings up the "Print Voucher?" question after saving.
    App().DeductTaxFromAmount = 1;
    App().PrintAfterVoucherEntry = 1;
    // Printing needs the report layouts in the test's own application folder, so they are copied
    // there from the built one.
    const QDir built(builtAppFolder() + QStringLiteral("/Reports"));
    for (const QString& f : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(built.filePath(f), AppFolder::reportsDir() + u'/' + f);
    QTemporaryDir out;
    const QString printed = out.filePath(QStringLiteral("printed.pdf"));
    SetDirectPrintFileForTests(printed);
    // The stock is noted before the sale, because the checks at the end are on the difference.
    const double riceBefore = stockOf(rice), widgetsBefore = stockOf(widget);

    messages.reset(); // the real message boxes, answered by keys
    RealMessageBoxes boxes;
    RegisterQuotationWindows();
    SetTipsAtStartup(false);
    frmMain main;
    main.refreshMenuStates();
    activate(&main);
    // The menu entry stays hidden, and so out of reach; the opener is registered.
    ASSERT_TRUE(main.menuEntry(QStringLiteral("mnuQuotation")));
    EXPECT_FALSE(main.menuEntry(QStringLiteral("mnuQuotation"))->isEnabled());
    EXPECT_TRUE(HasWindowOpener(QStringLiteral("frmQuotation")));
    bool ran = false;
    // This has to be set up before the window is opened: OpenRegisteredWindow() below does not
    // return until the modal window is closed, so everything done in the window happens inside
    // this callback.
    whenModal<frmQuotation>([&](frmQuotation* f) {
        // Tells the test afterwards that the callback was really entered; otherwise none of its
        // checks would have been made and nothing would show it.
        ran = true;
        shown = f;
        settle();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Sale"));
        typeHeader(QStringLiteral("301"));
        typeLines();
        type(QStringLiteral("Rates valid for a month"));
        // 2000 for the rice and 177 for the widgets make 2177; taxes are 100 of VAT and 50 of
        // freight, so the net is 2327.
        EXPECT_EQ(text("lblGAmount"), QStringLiteral("2177.00"));
        EXPECT_EQ(text("lblTaxes"), QStringLiteral("150.00"));
        EXPECT_EQ(text("lblNetAmount"), QStringLiteral("2327.00"));
        screenshot(f, QStringLiteral("quotation-filled"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
        // The answer is lined up before the key that saves, since that key press is held up by the
        // message box until it is answered.
        boxes.answer(Qt::Key_Return); // "Print Voucher?": Yes
        key(Qt::Key_Return);
        EXPECT_TRUE(boxes.allAnswered());
        settle();
        EXPECT_EQ(window->statusPanel(1), QStringLiteral("Sale Added"));
        // Ready for the next quotation; the number stays.
        EXPECT_EQ(focusName(), QStringLiteral("txtBILL"));
        EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QStringLiteral("301"));
        EXPECT_EQ(text("lblNetAmount"), QStringLiteral("0"));
        EXPECT_EQ(w<QComboBox>("txtName")->currentText(), QString());
        EXPECT_EQ(w<QComboBox>("txtDesc")->currentText(), QString());
        EXPECT_EQ(f->editor().grid().cell(1, QuotationCol::Name), QString());
        EXPECT_EQ(w<QTableView>("ItemGrid")->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Amount"));
        // Alt+X closes the window, which ends the modal loop and lets the opener return.
        key(Qt::Key_X, Qt::AltModifier);
    });
    EXPECT_TRUE(OpenRegisteredWindow(QStringLiteral("frmQuotation"), &main, 0));
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Print Voucher?")});

    // A missing row reads as 0, which the assertion below catches before the id is used in the
    // other queries.
    const int t = books().scalar(QStringLiteral(R"(SELECT T_ID FROM "Transaction" WHERE Trans_Type = 21)")).toInt();
    ASSERT_GT(t, 0);
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT Trans_Type, Date1, IDate FROM "Transaction" WHERE T_ID = ?)"), t),
              QStringList{"21|2026-05-04|2026-05-04"});
    // Money is stored in ten-thousandths of a rupee, so 2327.00 is 23270000.
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT "Desc", Amount, VNo FROM Voucher WHERE T_ID = ?)"), t),
              QStringList{"Rates valid for a month|23270000|301"});
    // The stored rate and amount are without the tax: 1000 and 2000 instead of the 1050 and 2100
    // typed. PQuantity and PRate are in the first unit: 2 bags are 100 pieces, so a bag is 50, and
    // 1000 / 50 = 20 a piece, stored as 200000. The widget is sold in its first unit, so both
    // pairs agree.
    EXPECT_EQ(rows(QStringLiteral("SELECT Item_No, Description, Rate, Amount, Quantity, Free, Batch, Unit, PRate, "
                                  "PQuantity, SN FROM Consumption WHERE T_ID = ? ORDER BY rowid"),
                   t),
              (QStringList{QStringLiteral("%1|Sona masoori|10000000|20000000|2|0|0|Bag|200000|100|1").arg(rice),
                           QStringLiteral("%1||590000|1770000|3|0|0|Nos|590000|3|2").arg(widget)}));
    // SN 1 ties the tax to the rice line. Percentages carry the same scale as money, so 5% is
    // 50000; Fixed is 0 for a percentage.
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT ID, Amount, SN, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ? ORDER BY rowid)"), t),
              QStringList{QStringLiteral("%1|1000000|1|1|0|50000").arg(vatId)});
    // For the freight Fixed is 1, and Value and Amount are then the same 50 rupees.
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT ID, Amount, Mode, Fixed, "Value" FROM OtherTax WHERE T_ID = ?)"), t),
              QStringList{QStringLiteral("%1|500000|1|1|500000").arg(freightId)});
    // The party owes the full 2327. VAT gets its own credit of 100, while the freight has no row
    // of its own and is part of the sales credit: 2000 + 177 + 50 = 2227.
    EXPECT_EQ(rows(QStringLiteral("SELECT Ledger_ID, Debit, Credit, Description FROM Ledger_detail WHERE T_ID = ? "
                                  "ORDER BY rowid"),
                   t),
              (QStringList{QStringLiteral("%1|0|1000000|VAT 5%").arg(outputVat),
                           QStringLiteral("%1|23270000|0|Rates valid for a month").arg(party),
                           QStringLiteral("2|0|22270000|Rates valid for a month")}));
    EXPECT_EQ(rows(QStringLiteral(R"(SELECT DrID, CrID, BillType, "Type" FROM SaleDetail WHERE T_ID = ?)"), t),
              QStringList{QStringLiteral("%1|2|0|<null>").arg(party)});
    // Debits and credits must cancel out: 23270000 - 1000000 - 22270000 = 0.
    EXPECT_EQ(books().scalar(QStringLiteral("SELECT sum(Debit) - sum(Credit) FROM Ledger_detail WHERE T_ID = ?"), {t}).toInt(), 0);
    // Stock is kept in the first unit, so the 2 bags take off 100.
    EXPECT_EQ(stockOf(rice), riceBefore - 100);
    EXPECT_EQ(stockOf(widget), widgetsBefore - 3);
    EXPECT_EQ(LedgerBalanceOn(books(), party, QDate(2026, 5, 4)), Currency::fromRupees(2327));

    // One copy of the sale layout, for the quotation.
    ASSERT_TRUE(QFile::exists(printed));
    // The word boundary after the 1 keeps a count such as 10 or 12 from passing as one page.
    EXPECT_EQ(runTool(QStringLiteral("pdfinfo"), {printed}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))),
              true);
    const QString pdf = pdfText(printed);
    for (const char* s : {"Basmati Rice", "Widget", "O'Brien & Sons", "2327.00", "301"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s;
    // The printed copy is kept only when the variable names a folder; the original goes away with
    // the temporary directory.
    if (const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(printed, dir + QStringLiteral("/quotation-printed.pdf"));
}

TEST_F(QuotationWindow, TheHeaderFollowsTheSettings)
{
    // The first case has the three settings off, the second has them on. The interest date works
    // the other way round: it is visible while InterestDateSale is 0.
    const struct {
        int interestDateSale, transport, formType;
        const char* afterDate; // Enter in the date goes here
        const char* afterBy;   // Enter in the sale account goes here
    } cases[] = {{0, 0, 0, "txtName", "txtBy"}, {1, 1, 1, "txtSaleType", "txtTransporter"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterDate);
        // Set ahead of open(), because each case needs a new window that starts with these values.
        App().InterestDateSale = c.interestDateSale;
        App().UseTransportDetail = c.transport;
        App().ShowFormType = c.formType;
        frmQuotation* f = open();
        EXPECT_EQ(w<QDateEdit>("txtIDate")->isVisible(), c.interestDateSale == 0);
        EXPECT_EQ(w<QLabel>("lblIDate")->isVisible(), c.interestDateSale == 0);
        EXPECT_EQ(w<QFrame>("PictureTransport")->isVisible(), c.transport == 1);
        EXPECT_EQ(w<QComboBox>("txtSaleType")->isVisible(), c.formType == 1);
        EXPECT_EQ(panelShown(), QStringLiteral("PictureItemLine"));
        EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QString()) << "no number is proposed";
        EXPECT_EQ(text("lblGAmount"), QStringLiteral("0.00"));
        screenshot(f, QStringLiteral("quotation-header-%1%2%3").arg(c.interestDateSale).arg(c.transport).arg(c.formType));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtdate"));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromLatin1(c.afterDate));
        // A visible sale type is one more stop between the date and the party, so it takes one
        // Enter more.
        if (c.formType) {
            EXPECT_EQ(w<QComboBox>("txtSaleType")->itemText(0), QString()) << "the first entry is empty";
            key(Qt::Key_Return);
        }
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtBy"));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromLatin1(c.afterBy));
        // With transport in use, Enter in the sale account goes on into the transport panel and
        // through its fields in this order; without it the focus stays where it was.
        if (c.transport) {
            for (const char* next : {"txtVehicle", "txtLRRR", "txtVDesc"}) {
                key(Qt::Key_Return);
                EXPECT_EQ(focusName(), QString::fromLatin1(next));
            }
        }
        f->close();
    }
}

TEST_F(QuotationWindow, DatesStayInThePeriodAndTheInterestDateFollows)
{
    // The date starts at the end of the period, 31 March 2027, instead of the working date, which
    // is nine months later.
    App().WorkingDate = QDate(2028, 1, 1); // after the period
    open();
    auto* date = w<QDateEdit>("txtdate");
    auto* iDate = w<QDateEdit>("txtIDate");
    EXPECT_EQ(date->date(), QDate(2027, 3, 31)) << "brought into the period";
    EXPECT_EQ(date->minimumDate(), QDate(2026, 4, 1));
    EXPECT_EQ(iDate->maximumDate(), QDate(2027, 3, 31));
    date->setFocus();
    // Home goes to the first section of the date, which is the day, so Down takes off one day and
    // not a month or a year.
    key(Qt::Key_Home);
    key(Qt::Key_Down); // a day back
    EXPECT_EQ(date->date(), QDate(2027, 3, 30));
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_EQ(iDate->date(), QDate(2027, 3, 30)) << "leaving the date sets the interest date";
    // The interest date is changed only after the date has been left, since leaving the date
    // writes over it.
    iDate->setFocus();
    key(Qt::Key_Home);
    key(Qt::Key_Down);
    EXPECT_EQ(iDate->date(), QDate(2027, 3, 29)) << "and it can be changed afterwards";
    // A Sunday is told when the date is left.
    date->setDate(QDate(2027, 3, 28));
    date->setFocus();
    // The message comes on leaving the field, not on setting the date, so the focus has to move to
    // another field.
    w<QLineEdit>("txtBILL")->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_TRUE(messages->texts().contains(QStringLiteral("Sunday!!")));
}

TEST_F(QuotationWindow, CtrlKeysOpenTheMastersAndTheListsAreFilledAgain)
{
    open();
    auto* name = w<QComboBox>("txtName");
    auto* by = w<QComboBox>("txtBy");
    // A party is chosen first, so that the -1 checked after the ledger window shows a choice being
    // lost and not one that was never made.
    name->setCurrentIndex(name->findText(QStringLiteral("O'Brien & Sons")));
    ASSERT_GE(by->currentIndex(), 0);
    // Ctrl+L: the ledger window; afterwards neither list has a choice.
    bool ledgerShown = false;
    whenModal<QDialog>([&](QDialog* d) {
        ledgerShown = d->objectName() == u"frmLedger";
        // The ledger is added while the window is open, so the name can only be found later if the
        // list is filled again after the window closes.
        makeLedger(QStringLiteral("Zed Traders"));
        d->reject();
    });
    w<QLineEdit>("txtDiscount")->setFocus();
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(ledgerShown);
    EXPECT_EQ(name->currentIndex(), -1);
    EXPECT_EQ(by->currentIndex(), -1);
    EXPECT_GE(name->findText(QStringLiteral("Zed Traders")), 0);
    // So Save says "Select Ledger" and goes to the party.
    pressButton("cmdSave");
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Select Ledger"));
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_EQ(books().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toInt(), 0);

    // Ctrl+I: the item window; the item list is read again.
    auto* items = w<QComboBox>("txtItem");
    // Counted before the window opens; afterwards one more entry is expected, with "<END>" still
    // in front.
    const int before = items->count();
    bool itemShown = false;
    whenModal<QDialog>([&](QDialog* d) {
        itemShown = d->objectName() == u"frmItem";
        makeItem(QStringLiteral("Zinc Sheet"), QStringLiteral("Nos"));
        d->reject();
    });
    key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(itemShown);
    EXPECT_EQ(items->count(), before + 1);
    EXPECT_EQ(items->itemText(0), QStringLiteral("<END>"));

    // With Shift or Alt as well: nothing opens.
    ModalCounter none;
    // A window opened by either key would block in its own loop until the counter rejected it, so
    // the count is already final when key() returns.
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(none.count, 0);
}

TEST_F(QuotationWindow, ThePanelsAndPickersByKeysAndButtons)
{
    // Add Total Tax with nothing written yet.
    open();
    pressButton("cmdAddTotalTax");
    // The whole list is compared, so opening the window must not have given a message either.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No Item")});
    // A new window, so that nothing from the refused button press is left in the fields.
    frmQuotation* f = open();
    // The item picker opens when the item name takes the focus.
    w<QLineEdit>("txtItemName")->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(focusName(), QStringLiteral("txtID"));
    screenshot(f, QStringLiteral("quotation-item-picker"));
    // A number no item has: the list; Tab keeps the focus in the picker.
    enter(QStringLiteral("99"));
    EXPECT_EQ(focusName(), QStringLiteral("txtItem"));
    EXPECT_EQ(w<QLineEdit>("txtID")->text(), QString());
    // Tab from the list goes back to the number instead of out to the fields behind the picker.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("txtID"));
    enter(QString::number(widget));
    ASSERT_EQ(focusName(), QStringLiteral("txtItemDescription"));
    key(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtQuantity"));
    screenshot(f, QStringLiteral("quotation-quantity-picker"));
    enter(QStringLiteral("4"));
    // F11 on the rate.
    ASSERT_EQ(focusName(), QStringLiteral("txtRate"));
    key(Qt::Key_F11);
    EXPECT_TRUE(messages->texts().contains(QStringLiteral("Yet To Implement")));
    enter(QStringLiteral("10.125"));
    key(Qt::Key_Return);
    // 4 x 10.125 = 40.50. The amount comes from the rate as typed: the 10.12 shown in the grid
    // would give 40.48.
    EXPECT_EQ(w<QLineEdit>("txtAmount")->text(), QStringLiteral("40.50"));
    key(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtItemTax"));
    screenshot(f, QStringLiteral("quotation-item-tax"));
    EXPECT_EQ(f->editor().grid().cell(1, QuotationCol::Rate), QStringLiteral("10.12"));
    choose(QStringLiteral("<END>"));
    ASSERT_EQ(focusName(), QStringLiteral("txtID"));
    key(Qt::Key_Tab);
    choose(QStringLiteral("<END>"));
    ASSERT_EQ(focusName(), QStringLiteral("txtTotalTax"));
    screenshot(f, QStringLiteral("quotation-bill-tax"));
    choose(QStringLiteral("Freight"));
    // These two keys accept what the lists already show. The 7 then counts as a fixed sum to add:
    // 40.50 + 7 = 47.50, where 7% would have given 43.34.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    enter(QStringLiteral("7"));
    choose(QStringLiteral("<END>"));
    ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
    EXPECT_EQ(text("lblNetAmount"), QStringLiteral("47.50"));

    // Add Item Tax on the line: a row under it, the item-tax panel.
    selectRow(1);
    pressButton("cmdAddItemTax");
    EXPECT_EQ(panelShown(), QStringLiteral("PictureItemTax"));
    ASSERT_EQ(focusName(), QStringLiteral("txtItemTax"));
    choose(QStringLiteral("VAT 5%"));
    key(Qt::Key_Return);
    choose(QStringLiteral("Percent"));
    enter(QStringLiteral("10"));
    // The freight row lies below the new tax, so the entry does not go on to a further tax as it
    // does at the end of the grid; the panel closes and the grid gets the focus.
    EXPECT_EQ(focusName(), QStringLiteral("ItemGrid")) << "a tax written above other rows";
    EXPECT_EQ(panelShown(), QStringLiteral("none"));
    // 10% of 40.50 is 4.05, and with the freight of 7 that makes 11.05. The tax is added on top
    // here; taken out of the amount it would be 3.68.
    EXPECT_EQ(text("lblTaxes"), QStringLiteral("11.05"));
    // Modify Selected on the line: its cells in the fields, the picker on its item.
    selectRow(1);
    pressButton("cmdModifyLine");
    ASSERT_EQ(focusName(), QStringLiteral("txtItem"));
    EXPECT_EQ(w<QComboBox>("txtItem")->currentText(), QStringLiteral("Widget"));
    EXPECT_EQ(w<QLineEdit>("txtAmount")->text(), QStringLiteral("40.50"));
    key(Qt::Key_Return); // the pick taken: the focus may leave the picker
    ASSERT_EQ(focusName(), QStringLiteral("txtItemDescription"));
    // Delete Selected on it: the line and its tax, and the edit ends.
    selectRow(1);
    pressButton("cmdDeleteLine");
    // Of the three rows, the line, its tax and the freight, only the freight is left; it moves up
    // to row 1, and the net is its 7.00.
    EXPECT_EQ(f->editor().grid().lastRow(), 1);
    EXPECT_EQ(text("lblNetAmount"), QStringLiteral("7.00"));
    screenshot(f, QStringLiteral("quotation-after-delete"));
}

} // namespace
