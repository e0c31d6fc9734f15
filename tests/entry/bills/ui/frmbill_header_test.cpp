// The bill forms' header driven by keys, offscreen: the Enter path into the
// grid, the tab order, the party information and the numbers proposed,
// the bill date, the shortcuts, the narration button and Exit.
#include "billform_windows.h"

#include "core/appstate.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/inventory/ui/frmbatch.h"
#include "masters/inventory/ui/frmitem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace korvana;
using namespace korvana::testing;

namespace {

// The saving of bills as a test sees it: every call noted, nothing saved.
struct RecordingHooks : BillDocumentHooks {
    // The calls are kept in order as plain texts ("load 5", "save Paid in cash", "next"), so a
    // test can compare the whole list and notice an extra call as well as a missing one.
    QStringList calls;
    BillLoadResult loadForModify(BillFormController&, std::int32_t tId) override
    {
        calls << QStringLiteral("load %1").arg(tId);
        return {};
    }
    BillSaveResult save(BillFormController& f, const BillSaveAnswers&) override
    {
        // The narration is read from the form's document and not from its box, so a match also
        // shows that the typed text had reached the document by the time of the save.
        calls << QStringLiteral("save ") + f.document().header.narration;
        return {};
    }
    QString startNextBill(BillFormController&) override
    {
        calls << QStringLiteral("next");
        return {};
    }
};

class BillFormHeader : public BillFormWindowTest {
protected:
    void SetUp() override
    {
        BillFormWindowTest::SetUp();
        // The area is stored before the ledger below that names it, and its name is what lblArea
        // must show for Anil Traders.
        sql(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (3, 'Ludhiana')"));
        LedgerFields f;
        f.name = f.name1 = QStringLiteral("Anil Traders");
        f.phone = QStringLiteral("98140 12345");
        f.address1 = QStringLiteral("Mall Road");
        f.cst = QStringLiteral("03AB1234");
        // 25050 paise are 250.50 rupees. Entered as an opening credit, they come back on the form
        // as "250.50 Cr".
        f.credit = Currency::fromPaise(25050);
        anil = modTransaction::AddLedgerWithOpening(f, QStringLiteral("Sundry Debtors"), QStringLiteral("Ludhiana"));
        // A fatal failure in SetUp keeps the test body from running, so no test works with a party
        // that was not stored.
        ASSERT_GT(anil, 0) << modTransaction::ErrorText().toStdString();
        // The contrast to Anil Traders: no phone, address, area, cst or opening amount. Moving
        // from one party to the other shows whether the form clears what the first one left
        // behind.
        LedgerFields g;
        g.name = g.name1 = QStringLiteral("Walk-in");
        ASSERT_GT(modTransaction::AddLedgerWithOpening(g, QStringLiteral("Sundry Debtors"), QString()), 0);
    }
    // The control's own name, past the inner parts of date pickers and typing boxes.
    static QString fieldName(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                return w->objectName();
        return QStringLiteral("<none>");
    }
    // A stored sale with its number and bill type.
    void sale(int vNo, int billType)
    {
        // The three rows hang together by the transaction's id: the voucher carries the number and
        // SaleDetail the bill type. Both are needed for a test of numbers proposed by type.
        const int t = modTransaction::CreateTransaction(QDate(2026, 4, 2), QDate(2026, 4, 2), TransTypeCode::Sale);
        // A failed ASSERT leaves only this helper, which must return void for it. The calling test
        // records the failure and runs on.
        ASSERT_GT(t, 0);
        ASSERT_TRUE(modAccount::AddVoucherRow({}, t, Currency::fromRupees(1), vNo));
        sql(QStringLiteral("INSERT INTO SaleDetail (T_ID, DrID, CrID, BillType) VALUES (?, 1, 2, ?)"), {t, billType});
    }
    static QVariant scalar(const QString& text) { return DataEnv().Connection1().scalar(text); }
    // The id of Anil Traders, filled in by SetUp and compared with the data behind the party box's
    // entry.
    int anil = 0;
};

} // namespace

TEST_F(BillFormHeader, EnterLeadsThroughTheHeaderIntoTheGridsFirstCell)
{
    // Four kinds of bill, each with and without the type and transport boxes, make eight walks
    // through the header.
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        for (bool full : {true, false}) {
            SCOPED_TRACE(::testing::Message() << int(kind) << (full ? " with type and transport" : " plain"));
            // Both settings are made before the form is opened, so whatever it reads while opening
            // already sees them.
            App().ShowFormType = full;
            App().UseTransportDetail = full;
            frmBill* f = open(kind);
            const char* typeBox = kind == BillKind::Sale || kind == BillKind::SaleReturn ? "txtSaleType" : "txtPurchaseType";
            std::vector<QString> path{"txtBILL", "txtdate"};
            if (full)
                path.push_back(QString::fromLatin1(typeBox));
            path.push_back("txtName");
            ASSERT_EQ(fieldName(focus()), path[0]);
            // The box at index 0 has the focus on opening, so the walk starts at 1 and one Enter
            // must move exactly one box: three Enters to the party with the type box, two without
            // it.
            for (size_t i = 1; i < path.size(); ++i) {
                key(Qt::Key_Return);
                // Fatal, because after one wrong step every later key would go to the wrong box.
                // It also ends the remaining kinds of bill.
                ASSERT_EQ(fieldName(focus()), path[i]);
            }
            pick(w<QComboBox>("txtName"), QStringLiteral("Walk-in"));
            key(Qt::Key_Return);
            EXPECT_EQ(fieldName(focus()), QStringLiteral("txtBy"));
            // The transport boxes come between the account and the grid, and only when they are
            // switched on. Otherwise the next Enter already reaches the grid.
            if (full)
                for (const char* next : {"txtTransporter", "txtVehicle", "txtLRRR", "txtVDesc"}) {
                    key(Qt::Key_Return);
                    EXPECT_EQ(fieldName(focus()), QString::fromLatin1(next));
                }
            key(Qt::Key_Return);
            // The item number of the first line, right-aligned over its cell.
            auto* text1 = w<QLineEdit>("Text1");
            EXPECT_EQ(focus(), text1);
            EXPECT_TRUE(text1->isVisible());
            // The editor is a separate box laid over the grid, so its place is compared with the
            // cell's rectangle in the form's coordinates.
            EXPECT_EQ(text1->geometry(), cellOnForm(0, 0));
            // The mask drops the vertical bits, so a box that is right-aligned and also centred
            // vertically still compares equal to AlignRight.
            EXPECT_EQ(text1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            EXPECT_EQ(f->controller().stage(), BillEntryStage::ItemEntry);
        }
    }
}

TEST_F(BillFormHeader, TheHandOverGoesToTheFirstCellWhateverTheGridHolds)
{
    frmBill* f = open(BillKind::Purchase);
    // One row of each kind, with the blank one last at row 3. A hand-over that looked for the
    // first free line, or carried on from the current cell, would end there and not at row 0.
    setRows(f->controller().grid(), {{ItemLine, {"1", "Rice", "2"}},
                                     {ItemTaxLine, {"", "", "", "VAT"}},
                                     {BillTaxLine, {"", "", "", "Freight"}},
                                     {Blank, {}}});
    // The stage and the cell are deliberately left at the far end, so that the checks below prove
    // both are set back to item entry at row 0, column 0.
    f->controller().setStage(BillEntryStage::BillTaxEntry);
    clickCell(3, 0); // nothing opens on a Blank row in bill-tax entry at this column
    EXPECT_EQ(f->openEditor(), nullptr);
    EXPECT_EQ(focus(), grid());
    w<QComboBox>("txtBy")->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(f->openEditor(), w("Text1"));
    // The "1" is the item number from row 0, so the editor has been loaded with the cell's content
    // and not merely placed over it.
    EXPECT_EQ(w<QLineEdit>("Text1")->text(), QStringLiteral("1"));
    EXPECT_EQ(f->controller().CurRow(), 0);
    EXPECT_EQ(f->controller().CurCol(), 0);
    EXPECT_EQ(f->controller().stage(), BillEntryStage::ItemEntry);
}

// Each box's letter takes the focus to that box alone, in every kind of
// bill, from wherever the focus is (the party's own letter pressed in the
// party's box keeps it there: a name typed after it is the party's).
TEST_F(BillFormHeader, EachLetterGoesToItsOwnBox)
{
    for (const BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        SCOPED_TRACE(int(kind));
        open(kind);
        // The second N is pressed while the party box already has the focus, and the last one
        // comes from the account box. R and A each start from another box as well.
        for (const auto& [letter, box] : {std::pair{Qt::Key_N, "txtName"}, std::pair{Qt::Key_N, "txtName"},
                                          std::pair{Qt::Key_R, "txtDesc"}, std::pair{Qt::Key_A, "txtBy"},
                                          std::pair{Qt::Key_N, "txtName"}}) {
            key(letter, Qt::AltModifier);
            EXPECT_EQ(focusName(), QLatin1String(box)) << QKeySequence(Qt::AltModifier | letter).toString().toStdString();
        }
    }
}

TEST_F(BillFormHeader, EnterInTheNarrationGoesToSaveWhichAloneSaves)
{
    // No hooks are installed for this first form, so its Save button is disabled and Enter has
    // nowhere to go.
    open(BillKind::Sale);
    auto* desc = w<QComboBox>("txtDesc");
    desc->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), desc) << "Save is disabled while no bill save is installed";

    // The test keeps its own share of the hooks, so the calls can still be read after they have
    // been handed over. They are installed before the second form is opened.
    auto hooks = std::make_shared<RecordingHooks>();
    SetBillDocumentHooks(hooks);
    open(BillKind::Sale);
    EXPECT_TRUE(w<QPushButton>("cmdSave")->isEnabled());
    w<QComboBox>("txtDesc")->setFocus();
    type(QStringLiteral("Paid in cash"));
    key(Qt::Key_Return);
    EXPECT_EQ(fieldName(focus()), QStringLiteral("cmdSave"));
    EXPECT_TRUE(hooks->calls.isEmpty()) << "nothing is saved until Save is pressed";
    EXPECT_EQ(w<QComboBox>("txtDesc")->count(), 0) << "Enter adds no typed narration to the list";
    key(Qt::Key_Return);
    // The full list is compared: one save and no "next" after it, since the hooks gave back an
    // empty result.
    EXPECT_EQ(hooks->calls, QStringList{QStringLiteral("save Paid in cash")});
}

// A bill number that cannot be stored is refused where it is typed (Enter,
// Tab, a click away), and by the save; a zero bill is saved only after Yes,
// then "Print Voucher?": the real message boxes, answered by keys.
TEST_F(BillFormHeader, ANumberThatCannotBeStoredIsRefusedWhereItIsTypedAndByTheSave)
{
    App().AutoPopulateVNoInSale = 0; // the number typed stays
    App().PrintAfterVoucherEntry = 1;
    // Unlike RecordingHooks these really store the bill, which the counts and the number read from
    // the database further down depend on.
    SetBillDocumentHooks(StoredBillHooks());
    // The recorder that other tests read through messages->texts() is let go first, so that real
    // boxes come up and have to be answered by keys.
    messages.reset();
    RealMessageBoxes boxes;
    frmBill* f = open(BillKind::Sale);
    auto* number = w<QLineEdit>("txtBILL");
    // The expected texts come from the same function the form's refusals are compared with, so
    // rewording a message does not break the test. The results are dereferenced, so both numbers
    // must be ones it refuses.
    const QString notWhole = *BillNumberRefusal(BillKind::Sale, QStringLiteral("HF/2231"));
    // The largest signed 32-bit value. It is a whole number and would fit, but adding 1 for the
    // following bill would not.
    const QString largest = *BillNumberRefusal(BillKind::Sale, QStringLiteral("2147483647"));
    ASSERT_EQ(fieldName(focus()), QStringLiteral("txtBILL"));
    // Leaving the number box `how`: the box says why, and keeps the focus.
    const auto refused = [&](const char* why, std::function<void()> leave) {
        SCOPED_TRACE(why);
        boxes.answer(Qt::Key_Return);
        leave();
        ASSERT_TRUE(boxes.allAnswered());
        settle();
        EXPECT_EQ(focus(), number);
    };
    typeInto(number, QStringLiteral("HF/2231"));
    refused("Enter", [] { key(Qt::Key_Return); });
    refused("Tab", [] { key(Qt::Key_Tab); });
    refused("a click away", [&] { click(w("txtVat36")); });
    typeInto(number, QStringLiteral("2147483647"));
    refused("no number could follow it", [] { key(Qt::Key_Return); });
    typeInto(number, QStringLiteral("2231"));
    key(Qt::Key_Return);
    EXPECT_EQ(fieldName(focus()), QStringLiteral("txtdate"));

    // A bill of nothing for Walk-in: No, then Yes, then no print.
    key(Qt::Key_Return);
    type(QStringLiteral("Walk"));
    key(Qt::Key_Return);
    key(Qt::Key_Return); // the grid
    // Tab leaves the grid from its first cell without entering a line, so the net amount stays
    // zero and the save has to ask.
    key(Qt::Key_Tab);
    ASSERT_EQ(fieldName(focus()), QStringLiteral("txtDesc"));
    key(Qt::Key_Return);
    ASSERT_EQ(fieldName(focus()), QStringLiteral("cmdSave"));
    // Escape gives the answer No, and the count below shows that still no sale was stored.
    boxes.answer(Qt::Key_Escape); // "Net Amount is Zero. Do you want to save?": No
    key(Qt::Key_Return);
    ASSERT_TRUE(boxes.allAnswered());
    settle();
    EXPECT_EQ(scalar(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")).toInt(), 0);
    // Both answers are queued before the key, in the order the boxes appear, because the second
    // question comes up within the same save.
    boxes.answer(Qt::Key_Return); // Yes
    boxes.answer(Qt::Key_Escape); // "Print Voucher?": No
    key(Qt::Key_Return);
    ASSERT_TRUE(boxes.allAnswered());
    settle();
    EXPECT_EQ(scalar(QStringLiteral("SELECT VNo FROM Voucher V JOIN \"Transaction\" T ON T.T_ID = V.T_ID "
                                    "WHERE T.Trans_Type = 1")).toInt(), 2231);
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Sale Added"));
    // With automatic numbers off the box keeps 2231 after the save and does not move on to 2232.
    EXPECT_EQ(number->text(), QStringLiteral("2231"));
    // The message boxes took the activation away, and the application's focus widget is only
    // meaningful while the form's window is active.
    activate(f);
    EXPECT_EQ(focus(), number);

    // The save refuses what the box was given another way, and goes back to it.
    number->setText(QStringLiteral("12.5"));
    // Clicking Save takes the focus out of the number box and also asks for the save, yet only one
    // answer is queued. The list at the end holds this refusal just once.
    boxes.answer(Qt::Key_Return);
    click(w("cmdSave"));
    ASSERT_TRUE(boxes.allAnswered());
    settle();
    activate(f);
    EXPECT_EQ(focus(), number);
    EXPECT_EQ(scalar(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")).toInt(), 1);
    const QString twelveAndAHalf = *BillNumberRefusal(BillKind::Sale, QStringLiteral("12.5"));
    // Every box in order: "HF/2231" refused for Enter, Tab and the click, then the largest number,
    // the zero question answered No and then Yes, the print question, and at last "12.5".
    EXPECT_EQ(boxes.texts, QStringList({notWhole, notWhole, notWhole, largest, kZeroNetQuestion, kZeroNetQuestion,
                                        kPrintVoucherQuestion, twelveAndAHalf}));
    (void)f;
}

TEST_F(BillFormHeader, TabFollowsEachFormsOwnOrder)
{
    App().ShowFormType = 1;
    App().UseTransportDetail = 1;
    const QStringList transport{"txtTransporter", "txtVehicle", "txtLRRR", "txtVDesc"};
    const QStringList footer{"Text1", "txtDesc", "cmdNewNarration", "cmdExit"};
    // The orders differ on purpose. Purchase and sale return reach the two dates last, purchase
    // return walks the transport boxes backwards at the end, and only the sale has chkChangeQty.
    const struct {
        BillKind kind;
        QStringList order;
    } cases[] = {
        {BillKind::Sale,
         QStringList{"txtBILL", "txtdate", "txtIDate", "txtSaleType", "txtName", "txtBy", "txtVat36", "txtFormC"} + transport +
             QStringList{"chkDeductTaxFromAmount", "chkChangeQty"} + footer},
        {BillKind::Purchase, QStringList{"txtBILL", "txtPurchaseType", "txtName", "txtBy", "txtVat36", "txtFormC"} + transport +
                                 QStringList{"chkDeductTaxFromAmount"} + footer + QStringList{"txtdate", "txtIDate"}},
        {BillKind::SaleReturn, QStringList{"txtBILL", "txtSaleType", "txtName", "txtBy", "txtVat36", "txtFormC"} + transport +
                                   QStringList{"chkDeductTaxFromAmount"} + footer + QStringList{"txtdate", "txtIDate"}},
        {BillKind::PurchaseReturn,
         QStringList{"txtBILL", "txtdate", "txtIDate", "txtPurchaseType", "txtName", "txtBy", "txtVat36", "txtFormC",
                     "chkVatInvoice", "chkDeductTaxFromAmount"} +
             footer + QStringList{"txtVDesc", "txtLRRR", "txtVehicle", "txtTransporter"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.kind));
        open(k.kind);
        QStringList seen{fieldName(focus())};
        // The list may grow one past the expected order, so that the return to the first box is
        // seen too. The limit of 40 stops a walk that never gets there. The sale needs 22 Tabs: 18
        // boxes, and two more for each of its two date pickers.
        for (int step = 0; step < 40 && seen.size() <= k.order.size(); ++step) {
            // A date picker walks its day, month and year before it is left.
            const QString before = fieldName(focus());
            key(Qt::Key_Tab);
            // A box is noted only when the name changes, so the three Tabs inside a date picker
            // count as one stop.
            if (fieldName(focus()) != before)
                seen << fieldName(focus());
        }
        // The extra txtBILL at the end checks that the order closes into a ring.
        EXPECT_EQ(seen, k.order + QStringList{"txtBILL"});
    }
}

TEST_F(BillFormHeader, LeavingThePartyShowsItsInformationTypeAndNumber)
{
    // Retail and VAT sales are numbered apart: after 7 the next retail sale is 8, after 35 the
    // next VAT sale is 36. The gap makes it plain which row a proposal came from.
    sale(7, BillTypeCode::Retail);
    sale(35, BillTypeCode::VAT);
    App().AutoPopulateVNoInSale = 1;
    // An entry of zero on both sides, so the balance shown must still be the opening 250.50 Cr.
    sql(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (?, ?, 0, 0)"), {anil, 1});
    frmBill* f = open(BillKind::Sale);
    EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QStringLiteral("8")) << "the next retail sale";
    EXPECT_EQ(w<QLabel>("lblInvoiceType")->text(), QStringLiteral("Invoice"));
    EXPECT_EQ(w<QLabel>("lblPhone")->text(), QStringLiteral("Phone"));

    pick(w<QComboBox>("txtName"), QStringLiteral("Anil Traders"));
    EXPECT_EQ(w<QComboBox>("txtName")->currentData().toInt(), anil) << "the entry carries the ledger's id";
    key(Qt::Key_Return);
    EXPECT_EQ(w<QLabel>("lblOpeningBal")->text(), QStringLiteral("250.50 Cr"));
    EXPECT_EQ(w<QLabel>("lblPhone")->text(), QStringLiteral("Phone 98140 12345"));
    EXPECT_EQ(w<QLabel>("lblAdd1")->text(), QStringLiteral("Mall Road"));
    EXPECT_EQ(w<QLabel>("lblArea")->text(), QStringLiteral("Ludhiana"));
    EXPECT_EQ(w<QLabel>("lblGroup")->text(), QStringLiteral("Sundry Debtors"));
    // Anil Traders was stored with a cst number and Walk-in without one. The type turns to VAT for
    // the first and back to retail for the second, and the proposed number goes with it.
    EXPECT_EQ(w<QLabel>("lblInvoiceType")->text(), QStringLiteral("VAT Invoice"));
    EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QStringLiteral("36")) << "the next VAT sale replaces the number";
    // The type is also kept in the controller's memory, not only written on the label.
    EXPECT_EQ(f->controller().memory().SaleBillType, BillTypeCode::VAT);

    // A later bill date changes nothing until the party box is left again.
    w<QDateEdit>("txtdate")->setDate(QDate(2026, 3, 31).addDays(-400));
    EXPECT_EQ(w<QLabel>("lblOpeningBal")->text(), QStringLiteral("250.50 Cr"));
    pick(w<QComboBox>("txtName"), QStringLiteral("Walk-in"));
    // Tab this time, where Enter was used before: either way of leaving the box must bring the
    // information up to date.
    key(Qt::Key_Tab);
    EXPECT_EQ(w<QLabel>("lblOpeningBal")->text(), QStringLiteral("0.00 Dr"));
    EXPECT_EQ(w<QLabel>("lblInvoiceType")->text(), QStringLiteral("Retail Invoice"));
    EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QStringLiteral("8"));
    // Walk-in has no area, so the label must be emptied and not keep Ludhiana.
    EXPECT_EQ(w<QLabel>("lblArea")->text(), QString());

    // The purchase form shows the same information and decides no bill type.
    open(BillKind::Purchase);
    pick(w<QComboBox>("txtName"), QStringLiteral("Anil Traders"));
    key(Qt::Key_Return);
    EXPECT_EQ(w<QLabel>("lblGroup")->text(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QString());
    // findChild returns null for a widget that does not exist, which is the expected answer here.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblInvoiceType")), nullptr);
}

TEST_F(BillFormHeader, TheVatInvoiceBoxOffersTheNextPurchaseReturnNumber)
{
    open(BillKind::PurchaseReturn);
    auto* number = w<QLineEdit>("txtBILL");
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    // A number unlike the proposal is typed before each press, so the "1" afterwards can only come
    // from the box being toggled. The second round does the same for taking the tick away.
    typeInto(number, QStringLiteral("77"));
    auto* vat = w<QCheckBox>("chkVatInvoice");
    vat->setFocus();
    key(Qt::Key_Space);
    EXPECT_TRUE(vat->isChecked());
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    typeInto(number, QStringLiteral("78"));
    vat->setFocus();
    key(Qt::Key_Space);
    EXPECT_EQ(number->text(), QStringLiteral("1"));
}

TEST_F(BillFormHeader, LeavingTheBillDateSetsTheInterestDateAndWarnsOnSundays)
{
    open(BillKind::Sale);
    auto* date = w<QDateEdit>("txtdate");
    auto* interest = w<QDateEdit>("txtIDate");
    // A date other than any bill date used below, so that the change to 5 April is visible.
    interest->setDate(QDate(2026, 4, 20));
    date->setFocus();
    date->setDate(QDate(2026, 4, 5)); // a Sunday
    key(Qt::Key_Return);
    EXPECT_EQ(interest->date(), QDate(2026, 4, 5)) << "the interest date follows the bill date";
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Sunday!!")});
    // The date is left again unchanged, by a click and not by Enter, and the warning has to come a
    // second time.
    date->setFocus();
    click(w("txtVat36"));
    EXPECT_EQ(fieldName(focus()), QStringLiteral("txtVat36"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("Sunday!!"), QStringLiteral("Sunday!!")})) << "each time";
    date->setFocus();
    // 6 April 2026 is a Monday, so the number of messages stays at two.
    date->setDate(QDate(2026, 4, 6));
    key(Qt::Key_Return);
    EXPECT_EQ(messages->texts().size(), 2);
}

TEST_F(BillFormHeader, ShortcutsOpenTheMasterWindowsAndRefillTheirLists)
{
    frmBill* f = open(BillKind::Sale);
    pick(w<QComboBox>("txtName"), QStringLiteral("Walk-in"));
    // The account is filled at this point, which gives the later check for -1 its meaning.
    ASSERT_EQ(w<QComboBox>("txtBy")->currentText(), QStringLiteral("Sales A/c"));
    bool ledgerShown = false;
    // The handler is set up before the key is sent, because the key does not return until the
    // modal window has closed.
    whenModal<frmLedger>([&](frmLedger* d) {
        ledgerShown = !d->FlagModify;
        LedgerFields l;
        l.name = l.name1 = QStringLiteral("Export Sales");
        // The ledger is stored directly and the window then rejected, so the lists must be
        // refilled however the window was closed.
        modTransaction::AddLedgerWithOpening(l, QStringLiteral("Sales Accounts"), QString());
        d->reject();
    });
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(ledgerShown) << "a new ledger";
    auto* party = w<QComboBox>("txtName");
    auto* account = w<QComboBox>("txtBy");
    EXPECT_GE(party->findText(QStringLiteral("Export Sales")), 0);
    EXPECT_GE(account->findText(QStringLiteral("Export Sales")), 0);
    EXPECT_EQ(party->currentIndex(), -1) << "party and account must be chosen again";
    EXPECT_EQ(account->currentIndex(), -1);

    whenModal<frmItem>([](frmItem* d) {
        ItemFields i;
        i.name = QStringLiteral("Jaggery");
        i.unit = QStringLiteral("Kg");
        // The item has to name a group, so one is added if the database holds none.
        if (DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM ItemGroup")).toInt() == 0)
            modInventory::AddItemGroup(QStringLiteral("General"));
        modTransaction::AddItemWithOpeningStock(i, QStringLiteral("General"));
        d->reject();
    });
    key(Qt::Key_I, Qt::ControlModifier);
    // The list starts with the "<EOF>" entry, so a single item makes two entries.
    EXPECT_EQ(f->controller().list1(), QStringList({"<EOF>", "Jaggery"}));
    EXPECT_EQ(w<QListWidget>("List1")->count(), 2);

    // Ctrl+B is the purchase form's; other modifiers make no shortcut.
    {
        ModalSpy spy;
        key(Qt::Key_B, Qt::ControlModifier);
        key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        key(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        // A window could open a moment after the key, so some time passes before its absence is
        // taken as proven.
        QTest::qWait(30);
        EXPECT_TRUE(spy.opened.isEmpty()) << spy.opened.join(u',').toStdString();
    }
    frmBill* p = open(BillKind::Purchase);
    auto lines = std::make_unique<StepEntry>();
    struct BatchSeen : StepEntry {
        int batches = 0;
        void afterNewBatch(BillFormController&) override { ++batches; }
    };
    auto seen = std::make_unique<BatchSeen>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
    // controller owns the object from then on, so the pointer is good only while it keeps this
    // line entry.
    BatchSeen* s = seen.get();
    p->controller().setLineEntry(std::move(seen));
    {
        ModalSpy spy;
        key(Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(spy.opened, QStringList{QStringLiteral("frm_NewBatch")});
    }
    EXPECT_EQ(s->batches, 1) << "the line is refreshed after the batch window";
}

TEST_F(BillFormHeader, TheNarrationButtonRefillsBothNarrationBoxes)
{
    open(BillKind::SaleReturn);
    App().UseTransportDetail = 1;
    auto* desc = w<QComboBox>("txtDesc");
    auto* vdesc = w<QComboBox>("txtVDesc");
    // Both boxes get a text first, so the checks below show that the refill clears them as well as
    // filling their lists.
    desc->setEditText(QStringLiteral("typed before"));
    vdesc->setEditText(QStringLiteral("by road"));
    QString shown;
    whenModal<QDialog>([&](QDialog* d) {
        shown = d->objectName();
        // The narration is added while the window is open, so it can only reach the lists through
        // a refill made after it closes.
        sql(QStringLiteral("INSERT INTO Narration (ID, Name) VALUES (1, 'Goods returned')"));
        d->reject();
    });
    w<QPushButton>("cmdNewNarration")->setFocus();
    key(Qt::Key_Space);
    EXPECT_EQ(shown, QStringLiteral("frmNarration"));
    for (QComboBox* c : {desc, vdesc}) {
        EXPECT_EQ(c->currentText(), QString());
        EXPECT_EQ(c->count(), 1);
        EXPECT_EQ(c->itemText(0), QStringLiteral("Goods returned"));
    }
}

TEST_F(BillFormHeader, OnlyExitClosesTheFormAndNothingIsStored)
{
    // Counted before the form opens, so a row written by merely opening it would be noticed too.
    const qint64 before = DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM \"Transaction\"")).toLongLong();
    frmBill* f = open(BillKind::Sale);
    // A typed number gives the bill something to lose when Escape is pressed.
    typeInto(w<QLineEdit>("txtBILL"), QStringLiteral("12"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible()) << "Escape never throws a bill away";
    w<QPushButton>("cmdExit")->setFocus();
    key(Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM \"Transaction\"")).toLongLong(), before);
}
