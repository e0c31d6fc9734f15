// The voucher and group-entry windows driven by keys alone, offscreen, with
// the stored rows checked to the paisa afterwards, the receipt's print read
// back from PDF, and pictures of the windows for looking at.
#include "voucher_windows.h"
#include "platform/ui/nulrefusal.h"

#include "entry/vouchers/ui/frmgroupentry.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "entry/vouchers/groupentry.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/accounts/ui/frmnamelist.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

namespace korvana::testing {
namespace {

class VoucherWindows : public VoucherWindowTest {
protected:
    using VoucherWindowTest::enter;
    static void enter(QWidget* w) { key(w, Qt::Key_Return); }
    static QString cell(QWidget* v, int row, int column)
    {
        const QTableWidgetItem* i = child<QTableWidget>(v, "FGrid1")->item(row, column);
        return i ? i->text() : QString();
    }
    static QStringList grid(frmVoucher* v)
    {
        QStringList out;
        for (int r = 0; r < v->LineCount; ++r)
            out << QStringList{cell(v, r, 0), cell(v, r, 1), cell(v, r, 2), cell(v, r, 3)}.join(u'|');
        return out;
    }

    // From the number box to the ledger box: number, type, date, interest date.
    static void toLedgerBox(frmVoucher* v)
    {
        EXPECT_EQ(where(), QStringLiteral("txtVNo"));
        for (const char* next : {"txtType", "txtDate", "txtIDate", "txtName"}) {
            enter(focusWidget());
            EXPECT_EQ(where(), QString::fromLatin1(next));
        }
    }
    // From the number box to a journal's first debit, its ledger Rent A/c
    // narrated "Rent"; nullptr (a failure) when the focus is elsewhere.
    static QLineEdit* toRentsDebit(frmVoucher* v)
    {
        toLedgerBox(v);
        auto* name = child<QComboBox>(v, "txtName");
        search(name, QStringLiteral("ren"));
        enter(name);
        QTest::keyClicks(focusWidget(), QStringLiteral("Rent"));
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("txtDebit"));
        WindowHelpers::settle(); // the box's proposal selected as it takes the focus
        return where() == u"txtDebit" ? child<QLineEdit>(v, "txtDebit") : nullptr;
    }
    enum Side { Debit, Credit };
    // One line from the ledger box: the ledger by its first letters, the
    // narration (kept from the line before when null), then the amount on its
    // side (the proposal taken when blank), each with Enter; the line is committed.
    static void line(frmVoucher* v, const QString& ledgerKeys, const QString& narration, Side side, const QString& amount)
    {
        ASSERT_EQ(where(), QStringLiteral("txtName"));
        auto* name = child<QComboBox>(v, "txtName");
        search(name, ledgerKeys);
        enter(name);
        ASSERT_EQ(where(), QStringLiteral("txtDesc"));
        if (!narration.isNull()) {
            QTest::keyClick(focusWidget(), Qt::Key_A, Qt::ControlModifier);
            if (narration.isEmpty())
                QTest::keyClick(focusWidget(), Qt::Key_Delete);
            else
                QTest::keyClicks(focusWidget(), narration);
        }
        enter(focusWidget());
        auto* debit = child<QLineEdit>(v, "txtDebit");
        auto* credit = child<QLineEdit>(v, "txtCredit");
        if (where() == u"txtDebit") {
            if (side == Debit && !amount.isEmpty())
                typeInto(debit, amount);
            else if (side == Credit)
                typeInto(debit, QString());
            enter(debit);
        }
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        if (side == Credit && !amount.isEmpty())
            typeInto(credit, amount);
        else if (side == Debit) {
            EXPECT_EQ(credit->text(), QString());
        }
        const int before = v->LineCount;
        enter(credit);
        EXPECT_GT(v->LineCount, before) << "the line was not taken";

    }
    // The cash line a new receipt or payment proposes: two Enters take it.
    static void takeCashProposal(frmVoucher* v, const QString& box, const QString& amount)
    {
        EXPECT_EQ(child<QComboBox>(v, "txtName")->currentText(), QStringLiteral("Cash"));
        EXPECT_EQ(where(), box);
        EXPECT_EQ(child<QLineEdit>(v, box.toLatin1().constData())->text(), amount);
        if (box == u"txtDebit")
            enter(focusWidget());
        enter(focusWidget());
    }
    // A new voucher of the type, opened through the main window's opener.
    void withNewVoucher(int vType, const std::function<void(frmVoucher*)>& act)
    {
        withWindow<frmVoucher>(act, [&] { ASSERT_TRUE(OpenWindow(Window::frmVoucher, nullptr, vType)); });
    }
    void withStoredVoucher(int tId, const std::function<void(frmVoucher*)>& act)
    {
        withWindow<frmVoucher>(act, [&] { ShowVoucherForm(nullptr, 0, true, tId); });
    }
    // A receipt of 250 from Kapoor & Sons numbered 7, stored without the window.
    static int storedReceipt()
    {
        VoucherForm f;
        f.vType = TransTypeCode::Receipt;
        f.vNo = QStringLiteral("7");
        f.date = f.iDate = QDate(2026, 8, 10);
        f.lines = {{QStringLiteral("Kapoor & Sons"), QStringLiteral("Bill 7"), QString(), QStringLiteral("250")},
                   {QStringLiteral("Cash"), QStringLiteral("Bill 7"), QStringLiteral("250"), QString()}};
        const VoucherSaveResult r = SaveVoucher(f);
        EXPECT_TRUE(r.saved());
        return r.tId;
    }
};

// ------------------------------------------------------------------ new vouchers

TEST_F(VoucherWindows, FiveKindsOfVoucherAreEnteredByKeysAndStoredToThePaisa)
{
    // ---- a receipt: the party's credit, then the cash line it proposes
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        EXPECT_EQ(child<QComboBox>(v, "txtType")->currentText(), QStringLiteral("Reciept"));
        EXPECT_EQ(child<QLineEdit>(v, "txtVNo")->text(), QStringLiteral("1"));
        EXPECT_EQ(v->palette().color(QPalette::Window), QColor(255, 255, 0));
        toLedgerBox(v);
        auto* name = child<QComboBox>(v, "txtName");
        search(name, QStringLiteral("kap"));
        EXPECT_EQ(name->currentText(), QStringLiteral("Kapoor & Sons"));
        enter(name);
        EXPECT_EQ(child<QLabel>(v, "lblBalance")->text(), QStringLiteral("1500.25 Dr"));
        EXPECT_EQ(child<QLabel>(v, "lblGroup")->text(), QStringLiteral("Sundry Debtors"));
        QTest::keyClicks(focusWidget(), QStringLiteral("Cheque 4512"));
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("txtCredit")); // a receipt starts on the credit side
        QTest::keyClicks(focusWidget(), QStringLiteral("400.50"));
        Ui::screenshot(v, QStringLiteral("frmVoucher-Receipt-line"));
        enter(focusWidget());
        takeCashProposal(v, QStringLiteral("txtDebit"), QStringLiteral("400.5"));
        EXPECT_EQ(where(), QStringLiteral("cmdSave"));
        EXPECT_EQ(child<QLineEdit>(v, "txtDebitAmount")->text(), QStringLiteral("400.5"));
        EXPECT_EQ(child<QLineEdit>(v, "txtCreditAmount")->text(), QStringLiteral("400.5"));
        EXPECT_EQ(grid(v), (QStringList{"Kapoor & Sons|Cheque 4512||400.50", "Cash|Cheque 4512|400.5|"}));
        Ui::screenshot(v, QStringLiteral("frmVoucher-Receipt"));
        enter(focusWidget());
        // Emptied for the next voucher; the type and dates stay.
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->LineCount, 0);
        EXPECT_EQ(cell(v, 0, 0), QString());
        EXPECT_EQ(child<QLineEdit>(v, "txtVNo")->text(), QString());
        EXPECT_EQ(child<QLineEdit>(v, "txtDebitAmount")->text(), QString());
        EXPECT_EQ(child<QComboBox>(v, "txtType")->currentText(), QStringLiteral("Reciept"));
        EXPECT_EQ(child<QDateEdit>(v, "txtDate")->date(), QDate(2026, 8, 14));
        EXPECT_EQ(where(), QStringLiteral("txtVNo"));
    });
    const QList<int> receipts = documents(TransTypeCode::Receipt);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(voucherOf(receipts[0]), QStringLiteral("2|2026-08-14|2026-08-14|1|400.5|Cheque 4512"));
    EXPECT_EQ(linesOf(receipts[0]), (QStringList{"Kapoor & Sons|0|400.5|Cheque 4512", "Cash|400.5|0|Cheque 4512"}));

    // ---- a payment: the party's debit, then the cash credit it proposes
    withNewVoucher(TransTypeCode::Payment, [&](frmVoucher* v) {
        EXPECT_EQ(v->palette().color(QPalette::Window), QColor(0, 255, 0));
        toLedgerBox(v);
        line(v, QStringLiteral("gup"), QStringLiteral("Paid in cash"), Debit, QStringLiteral("750"));
        takeCashProposal(v, QStringLiteral("txtCredit"), QStringLiteral("750"));
        EXPECT_EQ(where(), QStringLiteral("cmdSave"));
        Ui::screenshot(v, QStringLiteral("frmVoucher-Payment"));
        enter(focusWidget());
    });
    const QList<int> payments = documents(TransTypeCode::Payment);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(voucherOf(payments[0]), QStringLiteral("3|2026-08-14|2026-08-14|1|750|Paid in cash"));
    EXPECT_EQ(linesOf(payments[0]), (QStringList{"Gupta's Wholesale|750|0|Paid in cash", "Cash|0|750|Paid in cash"}));

    // ---- a journal, a debit note and a credit note: the second line takes the proposal
    const struct {
        int vType;
        const char* picture;
        QString firstKeys, narration;
        Side side;
        QString amount;
        QString secondKeys, secondNarration;
        QStringList stored;
        QString voucher;
    } cases[] = {
        {TransTypeCode::Journal, "frmVoucher-Journal", "ren", "August rent", Debit, "1200.75", "kap", "adjusted",
         {"Rent A/c|1200.75|0|August rent", "Kapoor & Sons|0|1200.75|adjusted"}, "4|2026-08-14|2026-08-14|1|1200.75|August rent"},
        {TransTypeCode::DebitNote, "frmVoucher-DrNote", "kap", "short supply", Debit, "99.99", "ren", QString(),
         {"Kapoor & Sons|99.99|0|short supply", "Rent A/c|0|99.99|short supply"}, "11|2026-08-14|2026-08-14|1|99.99|short supply"},
        {TransTypeCode::CreditNote, "frmVoucher-CrNote", "gup", "rate difference", Credit, "45.10", "ren", "",
         {"Gupta's Wholesale|0|45.1|rate difference", "Rent A/c|45.1|0|"}, "12|2026-08-14|2026-08-14|1|45.1|rate difference"},
    };
    for (const auto& c : cases) {
        withNewVoucher(c.vType, [&](frmVoucher* v) {
            toLedgerBox(v);
            line(v, c.firstKeys, c.narration, c.side, c.amount);
            EXPECT_EQ(where(), QStringLiteral("txtName")); // not balanced yet
            line(v, c.secondKeys, c.secondNarration, c.side == Debit ? Credit : Debit, QString());
            EXPECT_EQ(where(), QStringLiteral("cmdSave"));
            Ui::screenshot(v, QString::fromLatin1(c.picture));
            enter(focusWidget());
            EXPECT_EQ(v->LineCount, 0);
        });
        const QList<int> docs = documents(c.vType);
        ASSERT_EQ(docs.size(), 1) << c.picture;
        EXPECT_EQ(voucherOf(docs[0]), c.voucher);
        EXPECT_EQ(linesOf(docs[0]), c.stored);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// A new receipt's second line proposes the cash ledger with the focus in
// its debit, as the voucher does; figures typed there are taken. A letter
// among the figures of an amount is refused at its key, saying so, and the
// figures after it go on; the save asks about it, naming the line, before
// the receipt is stored balanced.
TEST_F(VoucherWindows, AnAmountBoxRefusesLettersAndKeepsItsFigures)
{
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        toLedgerBox(v);
        auto* name = child<QComboBox>(v, "txtName");
        search(name, QStringLiteral("kap"));
        enter(name);
        enter(focusWidget()); // no narration
        QTest::keyClicks(focusWidget(), QStringLiteral("400.50"));
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("txtDebit"));
        auto* debit = child<QLineEdit>(v, "txtDebit");
        EXPECT_EQ(debit->text(), QStringLiteral("400.5"));
        // Changed, the amount is the user's: a letter among its figures is refused.
        typeInto(debit, QStringLiteral("4"));
        QTest::keyClicks(debit, QStringLiteral("0b0.5"));
        EXPECT_EQ(debit->text(), QStringLiteral("400.5")) << "a letter stood in the amount box, or a key after it went";
        EXPECT_EQ(Messages::messageLine(), QStringLiteral("Debit takes figures only: \"b\" is left out."));
        Ui::screenshot(v, QStringLiteral("frmVoucher-letters-refused"));
        enter(debit);
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("cmdSave"));
        messages->push(MsgAnswer::Yes);
        enter(focusWidget());
        EXPECT_EQ(messages->texts().size(), 1) << messages->texts().join(u'\n').toStdString();
        EXPECT_TRUE(messages->texts().value(0).contains(QStringLiteral("Debit of line 2: \"40b\" was refused; it now holds 400.5")))
            << messages->texts().value(0).toStdString();
    });
    const QList<int> receipts = documents(TransTypeCode::Receipt);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(linesOf(receipts[0]), (QStringList{"Kapoor & Sons|0|400.5|", "Cash|400.5|0|"}));

    // Typed afresh, a figure replaces the proposal; the letters among them
    // do not stand.
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        auto* debit = child<QLineEdit>(v, "txtDebit");
        debit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(debit, QStringLiteral("12a5.x75"));
        EXPECT_EQ(debit->text(), QStringLiteral("125.75"));
    });
}

// A journal's amounts as a person reads them: a minus is refused at its key
// (the other box is the other side) and the line kept from being taken; an
// amount pasted with its Indian commas is the amount they group; the second
// line takes it over, to the paisa.
TEST_F(VoucherWindows, AJournalsAmountsAreStoredAsAPersonReadsThem)
{
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        QLineEdit* debit = toRentsDebit(v);
        ASSERT_TRUE(debit);
        QTest::keyClicks(debit, QStringLiteral("-500"));
        EXPECT_EQ(debit->text(), QStringLiteral("500"));
        EXPECT_EQ(where(), QStringLiteral("txtDebit"));
        EXPECT_EQ(Messages::messageLine(), QStringLiteral("Debit takes no negative figure: a minus means nothing here."));
        QTest::keyClick(debit, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("1,00,000.50"));
        QTest::keyClick(debit, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(debit->text(), QStringLiteral("1,00,000.50"));
        enter(debit);
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        EXPECT_EQ(debit->text(), QStringLiteral("100000.50"));
        enter(focusWidget());
        line(v, QStringLiteral("kap"), QStringLiteral("adjusted"), Credit, QString());
        ASSERT_EQ(where(), QStringLiteral("cmdSave"));
        messages->push(MsgAnswer::Yes);
        enter(focusWidget());
        EXPECT_TRUE(messages->texts().value(0).contains(QStringLiteral("Debit of line 1: \"-\" was refused; it now holds 100000.50")))
            << messages->texts().value(0).toStdString();
    });
    const QList<int> docs = documents(TransTypeCode::Journal);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(voucherOf(docs[0]), QStringLiteral("4|2026-08-14|2026-08-14|1|100000.5|Rent"));
    EXPECT_EQ(linesOf(docs[0]), (QStringList{"Rent A/c|100000.5|0|Rent", "Kapoor & Sons|0|100000.5|adjusted"}));
}

// "1,5" typed for 1.5 in a journal's Debit, then the next line's keys typed
// straight on: the comma is refused as Enter leaves the box, its slip
// selected, and the keys after it go on as typed (the letters refused, the
// figures replacing the slip); the debit typed again is taken, and the save
// asks about the slip, naming the line, before storing it to the paisa.
TEST_F(VoucherWindows, ASlipInADebitIsNeverStoredWithoutAQuestion)
{
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        QLineEdit* debit = toRentsDebit(v);
        ASSERT_TRUE(debit);
        TypeAtFocus(QStringLiteral("1,5\r"));
        EXPECT_TRUE(Messages::messageLine().startsWith(QStringLiteral("Debit: \"1,5\" is no amount.")))
            << Messages::messageLine().toStdString();
        EXPECT_EQ(debit->selectedText(), QStringLiteral("1,5"));
        EXPECT_EQ(where(), QStringLiteral("txtDebit"));
        TypeAtFocus(QStringLiteral("\rCash\r\r500\r"));
        EXPECT_EQ(debit->text(), QStringLiteral("500"));
        EXPECT_EQ(where(), QStringLiteral("txtCredit"));
        EXPECT_EQ(v->LineCount, 0);
        // Seen, the debit is typed again.
        debit->setFocus(Qt::BacktabFocusReason);
        WindowHelpers::settle(); // the box selects its text as it takes the focus
        debit->selectAll();
        TypeAtFocus(QStringLiteral("1.5\r"));
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        enter(focusWidget());
        line(v, QStringLiteral("kap"), QString(), Credit, QString());
        ASSERT_EQ(where(), QStringLiteral("cmdSave"));
        messages->push(MsgAnswer::Yes);
        enter(focusWidget());
        EXPECT_TRUE(messages->texts().value(0).contains(QStringLiteral("Debit of line 1: \"1,5\" was refused; it now holds 1.5")))
            << messages->texts().value(0).toStdString();
    });
    const QList<int> docs = documents(TransTypeCode::Journal);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(linesOf(docs[0]), (QStringList{"Rent A/c|1.5|0|Rent", "Kapoor & Sons|0|1.5|Rent"}));
}

TEST_F(VoucherWindows, ABanksNameTypedOverTheProposedCashLineIsTheLinesLedger)
{
    ledger(QStringLiteral("State Bank of India"), QStringLiteral("Bank Accounts"));
    ledger(QStringLiteral("Sales Returns"), QStringLiteral("Indirect Expenses"));
    for (const int type : {TransTypeCode::Receipt, TransTypeCode::Payment}) {
        SCOPED_TRACE(type);
        withNewVoucher(type, [&](frmVoucher* v) {
            toLedgerBox(v);
            line(v, QStringLiteral("kap"), QStringLiteral("NEFT"), type == TransTypeCode::Receipt ? Credit : Debit,
                 QStringLiteral("50000"));
            const QString side = type == TransTypeCode::Receipt ? QStringLiteral("txtDebit") : QStringLiteral("txtCredit");
            ASSERT_EQ(where(), side);
            EXPECT_EQ(child<QComboBox>(v, "txtName")->currentText(), QStringLiteral("Cash"));
            // The bank's name goes to the line's ledger box, the amount stays.
            TypeAtFocus(QStringLiteral("State Bank of India"));
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            EXPECT_EQ(child<QComboBox>(v, "txtName")->currentText(), QStringLiteral("State Bank of India"));
            EXPECT_EQ(child<QLineEdit>(v, side.toLatin1().constData())->text(), QStringLiteral("50000"));
            Ui::screenshot(v, QStringLiteral("frmVoucher-bank-over-cash-%1").arg(type));
            for (int i = 0; i < 4 && where() != u"cmdSave"; ++i)
                enter(focusWidget()); // narration, the amount, its other side, the line
            ASSERT_EQ(where(), QStringLiteral("cmdSave"));
            enter(focusWidget());
            EXPECT_EQ(v->LineCount, 0);
        });
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(linesOf(documents(TransTypeCode::Receipt).value(0)),
              (QStringList{"Kapoor & Sons|0|50000|NEFT", "State Bank of India|50000|0|NEFT"}));
    EXPECT_EQ(linesOf(documents(TransTypeCode::Payment).value(0)),
              (QStringList{"Kapoor & Sons|50000|0|NEFT", "State Bank of India|0|50000|NEFT"}));
    // Nothing typed over the proposal: the cash line, as before.
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("kap"), QStringLiteral("Cash sale"), Credit, QStringLiteral("700"));
        takeCashProposal(v, QStringLiteral("txtDebit"), QStringLiteral("700"));
        enter(focusWidget());
    });
    EXPECT_EQ(linesOf(documents(TransTypeCode::Receipt).value(1)),
              (QStringList{"Kapoor & Sons|0|700|Cash sale", "Cash|700|0|Cash sale"}));
}

TEST_F(VoucherWindows, AltSTakesTheLineStillInTheEntryRowOrKeepsTheFocusOnIt)
{
    messages.reset(); // the real boxes, answered by keys
    RealMessageBoxes boxes;
    // A receipt saved with its proposed cash line still in the entry row.
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("kap"), QStringLiteral("Bill 9"), Credit, QStringLiteral("1250.75"));
        ASSERT_EQ(where(), QStringLiteral("txtDebit"));
        press(v, Qt::Key_S, "cmdSave");
        EXPECT_EQ(v->LineCount, 0) << "not saved";
        EXPECT_EQ(where(), QStringLiteral("txtVNo"));
    });
    EXPECT_EQ(linesOf(documents(TransTypeCode::Receipt).value(0)),
              (QStringList{"Kapoor & Sons|0|1250.75|Bill 9", "Cash|1250.75|0|Bill 9"}));

    // A journal whose last line does not balance it: refused, the line back
    // in the entry row with the focus on its amount; corrected, it is saved.
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("ren"), QStringLiteral("June rent"), Debit, QStringLiteral("100"));
        search(child<QComboBox>(v, "txtName"), QStringLiteral("cas"));
        enter(focusWidget());
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("txtDebit"));
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        typeInto(child<QLineEdit>(v, "txtCredit"), QStringLiteral("60"));
        boxes.answer(Qt::Key_Return);
        press(v, Qt::Key_S, "cmdSave");
        EXPECT_TRUE(boxes.allAnswered());
        Ui::activate(v);
        QTest::qWaitFor([&] { return where() == QLatin1String("txtCredit"); }, kWaitLimitMs);
        EXPECT_EQ(where(), QStringLiteral("txtCredit"));
        EXPECT_EQ(child<QLineEdit>(v, "txtCredit")->text(), QStringLiteral("60"));
        EXPECT_EQ(child<QComboBox>(v, "txtName")->currentText(), QStringLiteral("Cash"));
        EXPECT_EQ(grid(v), QStringList{"Rent A/c|June rent|100|"});
        EXPECT_TRUE(documents(TransTypeCode::Journal).isEmpty());
        Ui::screenshot(v, QStringLiteral("frmVoucher-AltS-refused"));
        ASSERT_EQ(child<QLineEdit>(v, "txtCredit")->selectedText(), QStringLiteral("60"));
        QTest::keyClicks(focusWidget(), QStringLiteral("100")); // over the selected 60
        press(v, Qt::Key_S, "cmdSave");
        EXPECT_EQ(v->LineCount, 0) << "not saved";
    });
    EXPECT_EQ(boxes.texts, QStringList{kNotBalancedMessage});
    EXPECT_EQ(linesOf(documents(TransTypeCode::Journal).value(0)),
              (QStringList{"Rent A/c|100|0|June rent", "Cash|0|100|June rent"}));
}

// A receipt dated outside the period: the date is refused as its year is
// typed, and the refusal holds. Enter, Tab and Alt+S leave the date box
// neither at a person's pace nor with the whole receipt typed straight
// through in one burst: the reason stays on the message line, the box keeps
// its date, and nothing is saved. The date typed again is taken.
TEST_F(VoucherWindows, ADateOutsideThePeriodHoldsTheFocusAndNothingIsSaved)
{
    App().PeriodFrom = QDate(2025, 4, 1);
    App().PeriodTo = QDate(2026, 3, 31);
    App().WorkingDate = QDate(2025, 5, 5);
    const QString why =
        QStringLiteral("15-Apr-2026 is not taken here: this box takes the dates 01-Apr-2025 to 31-Mar-2026.");
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        auto* date = child<QDateEdit>(v, "txtDate");
        enter(focusWidget()); // the number
        enter(focusWidget()); // the type
        ASSERT_EQ(where(), QStringLiteral("txtDate"));
        QTest::keyClicks(focusWidget(), QStringLiteral("15042026"));
        EXPECT_EQ(status(), why);
        for (const auto& [k, mods] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier},
                                      std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_Return, Qt::NoModifier}}) {
            QTest::keyClick(focusWidget(), k, mods);
            EXPECT_EQ(where(), QStringLiteral("txtDate"));
            EXPECT_EQ(status(), why);
            EXPECT_EQ(date->date(), QDate(2025, 5, 5));
        }
        Ui::screenshot(v, QStringLiteral("frmVoucher-date-refused"));
        QTest::keyClicks(focusWidget(), QStringLiteral("150525"));
        enter(focusWidget());
        EXPECT_EQ(date->date(), QDate(2025, 5, 15));
        EXPECT_EQ(status(), QString());
        EXPECT_EQ(where(), QStringLiteral("txtIDate"));
        // The interest date reads the same digits the same way: never a date
        // nobody typed.
        auto* iDate = child<QDateEdit>(v, "txtIDate");
        QTest::keyClicks(focusWidget(), QStringLiteral("15042026"));
        EXPECT_EQ(status(), why);
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("txtIDate"));
        EXPECT_EQ(iDate->date(), QDate(2025, 5, 15));
        QTest::keyClicks(focusWidget(), QStringLiteral("20072025"));
        enter(focusWidget());
        EXPECT_EQ(iDate->date(), QDate(2025, 7, 20));
        EXPECT_EQ(where(), QStringLiteral("txtName"));
    });
    EXPECT_TRUE(documents(TransTypeCode::Receipt).isEmpty());

    // Straight through, every key sent at once: number, type, the date,
    // the interest date, the party and its amount, the cash line, Alt+S.
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        QList<std::pair<int, QString>> keys{{Qt::Key_Return, "\r"}, {Qt::Key_Return, "\r"}};
        const auto text = [&](const QString& t) {
            for (QChar c : t)
                keys.append({c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c)});
        };
        text(QStringLiteral("15042026"));
        keys.append({Qt::Key_Return, "\r"});
        keys.append({Qt::Key_Return, "\r"});
        text(QStringLiteral("kap"));
        keys.append({Qt::Key_Return, "\r"});
        keys.append({Qt::Key_Return, "\r"});
        text(QStringLiteral("500"));
        for (int i = 0; i < 3; ++i)
            keys.append({Qt::Key_Return, "\r"});
        for (const auto& [k, t] : keys)
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                qt_handleKeyEvent(v->windowHandle(), type, k, Qt::NoModifier, t);
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            qt_handleKeyEvent(v->windowHandle(), type, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
        QTest::qWait(50);
        EXPECT_EQ(where(), QStringLiteral("txtDate"));
        EXPECT_EQ(v->LineCount, 0);
        EXPECT_FALSE(status().isEmpty()) << "the refusal left the message line unanswered";
    });
    EXPECT_TRUE(documents(TransTypeCode::Receipt).isEmpty()) << "a receipt was saved on a date nobody typed";
}

TEST_F(VoucherWindows, NoBoxOfTheVoucherTakesNul)
{
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        auto* number = child<QLineEdit>(v, "txtVNo");
        typeNul(number);
        EXPECT_EQ(number->text(), QStringLiteral("1"));
        toLedgerBox(v);
        auto* name = child<QComboBox>(v, "txtName");
        search(name, QStringLiteral("kap"));
        enter(name);
        ASSERT_EQ(where(), QStringLiteral("txtDesc")); // an editable list
        QTest::keyClicks(focusWidget(), QStringLiteral("Cheque"));
        typeNul(focusWidget());
        QTest::keyClicks(focusWidget(), QStringLiteral(" 4512"));
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        typeNul(focusWidget());
        QTest::keyClicks(focusWidget(), QStringLiteral("400.50"));
        enter(focusWidget());
        takeCashProposal(v, QStringLiteral("txtDebit"), QStringLiteral("400.5"));
        enter(focusWidget());
    });
    // Every box says so, the amount box too: twice each, pasted and typed.
    EXPECT_EQ(messages->texts(), QStringList(6, kNulRefusedMessage));
    const QList<int> receipts = documents(TransTypeCode::Receipt);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(voucherOf(receipts[0]), QStringLiteral("2|2026-08-14|2026-08-14|1|400.5|Cheque 4512"));
    EXPECT_EQ(linesOf(receipts[0]), (QStringList{"Kapoor & Sons|0|400.5|Cheque 4512", "Cash|400.5|0|Cheque 4512"}));
}

TEST_F(VoucherWindows, AnUnbalancedVoucherIsRefusedUntilItBalances)
{
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("ren"), QStringLiteral("stationery"), Debit, QStringLiteral("100"));
        line(v, QStringLiteral("cas"), QString(), Credit, QStringLiteral("60"));
        press(v, Qt::Key_S, "cmdSave");
        EXPECT_EQ(messages->texts(), QStringList{kNotBalancedMessage});
        EXPECT_EQ(where(), QStringLiteral("txtName"));
        EXPECT_TRUE(documents(TransTypeCode::Journal).isEmpty());
        // Enter with neither amount, or letters only, takes no line.
        search(child<QComboBox>(v, "txtName"), QStringLiteral("kap"));
        enter(focusWidget());
        enter(focusWidget());
        // Letters are refused at their keys; the box, empty, is left.
        typeInto(child<QLineEdit>(v, "txtDebit"), QStringLiteral("abc"));
        EXPECT_EQ(child<QLineEdit>(v, "txtDebit")->text(), QString());
        enter(focusWidget());
        typeInto(child<QLineEdit>(v, "txtCredit"), QString());
        enter(focusWidget());
        EXPECT_EQ(messages->texts().value(1), QStringLiteral("Enter Amount"));
        EXPECT_EQ(where(), QStringLiteral("txtDebit"));
        EXPECT_EQ(v->LineCount, 2);
        // The credit box proposes what is missing.
        enter(focusWidget());
        EXPECT_EQ(child<QLineEdit>(v, "txtCredit")->text(), QStringLiteral("40"));
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("cmdSave"));
        messages->push(MsgAnswer::Yes); // asked about the letters first
        enter(focusWidget());
        EXPECT_TRUE(messages->texts().constLast().contains(QStringLiteral("Debit of line 3: \"a\" was refused; it now holds nothing")))
            << messages->texts().constLast().toStdString();
    });
    const QList<int> journals = documents(TransTypeCode::Journal);
    ASSERT_EQ(journals.size(), 1);
    EXPECT_EQ(linesOf(journals[0]),
              (QStringList{"Rent A/c|100|0|stationery", "Cash|0|60|stationery", "Kapoor & Sons|0|40|stationery"}));
    EXPECT_EQ(voucherOf(journals[0]).section(u'|', 4), QStringLiteral("100|stationery"));
}

// ------------------------------------------------------------------ changing

TEST_F(VoucherWindows, AModifiedVoucherIsStoredAsExactlyOneDocument)
{
    const int old = storedReceipt();
    withStoredVoucher(old, [&](frmVoucher* v) {
        EXPECT_EQ(child<QLineEdit>(v, "txtVNo")->text(), QStringLiteral("7"));
        EXPECT_EQ(child<QComboBox>(v, "txtType")->currentText(), QStringLiteral("Reciept"));
        EXPECT_EQ(child<QDateEdit>(v, "txtDate")->date(), QDate(2026, 8, 10));
        EXPECT_EQ(grid(v), (QStringList{"Kapoor & Sons|Bill 7||250.00", "Cash|Bill 7|250.00|"}));
        EXPECT_EQ(child<QLineEdit>(v, "txtDebitAmount")->text(), QStringLiteral("250"));
        Ui::screenshot(v, QStringLiteral("frmVoucher-Modify"));
        // Into the grid by Tab, the first line back into the boxes, a new credit.
        toLedgerBox(v);
        for (int i = 0; i < 5; ++i) // narration, its button, debit, credit, grid
            key(focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(where(), QStringLiteral("FGrid1"));
        auto* grid1 = child<QTableWidget>(v, "FGrid1");
        key(grid1, Qt::Key_Home, Qt::ControlModifier);
        ASSERT_EQ(grid1->currentRow(), 0);
        press(v, Qt::Key_M, "cmdModify");
        EXPECT_EQ(v->ModifyRow, 0);
        EXPECT_EQ(child<QLineEdit>(v, "txtCredit")->text(), QStringLiteral("250.00"));
        key(focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        typeInto(child<QLineEdit>(v, "txtCredit"), QStringLiteral("260.40"));
        enter(focusWidget());
        EXPECT_EQ(v->LineCount, 2); // replaced, not added; no cash line is proposed
        EXPECT_EQ(child<QComboBox>(v, "txtName")->currentText(), QString());
        EXPECT_EQ(where(), QStringLiteral("txtName"));
        // The cash line: from the grid's second row.
        for (int i = 0; i < 5; ++i) // narration, its button, debit, credit, grid
            key(focusWidget(), Qt::Key_Tab);
        key(grid1, Qt::Key_Down);
        ASSERT_EQ(grid1->currentRow(), 1);
        press(v, Qt::Key_M, "cmdModify");
        key(focusWidget(), Qt::Key_Backtab);
        key(focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(where(), QStringLiteral("txtDebit"));
        typeInto(child<QLineEdit>(v, "txtDebit"), QStringLiteral("260.40"));
        enter(focusWidget());
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("cmdSave"));
        enter(focusWidget());
        EXPECT_FALSE(v->isVisible()); // a changed voucher's window closes
    });
    EXPECT_EQ(status(), QStringLiteral("Reciept Modified"));
    const QList<int> receipts = documents(TransTypeCode::Receipt);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_NE(receipts[0], old);
    EXPECT_EQ(rowsOfDocument(old), 0);
    EXPECT_EQ(voucherOf(receipts[0]), QStringLiteral("2|2026-08-10|2026-08-10|7|260.4|Bill 7"));
    EXPECT_EQ(linesOf(receipts[0]), (QStringList{"Kapoor & Sons|0|260.4|Bill 7", "Cash|260.4|0|Bill 7"}));
}

TEST_F(VoucherWindows, AStoredVoucherOfAnotherPeriodShowsItsDateAndIsNotSaved)
{
    const int old = storedReceipt();
    db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2026-03-10', IDate = '2026-03-10' WHERE T_ID = ?)"), {old});
    const QString outside = QStringLiteral(
        "The voucher's date 10-Mar-2026 lies outside the period 01-Apr-2026 to 31-Mar-2027; it cannot be changed here.");
    withStoredVoucher(old, [&](frmVoucher* v) {
        EXPECT_EQ(messages->texts(), QStringList{outside});
        // Its own date, not the period's first day.
        EXPECT_EQ(child<QDateEdit>(v, "txtDate")->date(), QDate(2026, 3, 10));
        EXPECT_EQ(child<QDateEdit>(v, "txtIDate")->date(), QDate(2026, 3, 10));
        Ui::screenshot(v, QStringLiteral("frmVoucher-OtherPeriod"));
        press(v, Qt::Key_S, "cmdSave");
        EXPECT_EQ(messages->texts().value(1), outside);
        EXPECT_TRUE(v->isVisible());
    });
    EXPECT_EQ(documents(TransTypeCode::Receipt), QList<int>{old});
    EXPECT_EQ(voucherOf(old), QStringLiteral("2|2026-03-10|2026-03-10|7|250|Bill 7"));
}

TEST_F(VoucherWindows, ALineIsRemovedByKeysOnTheCurrentRow)
{
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("ren"), QStringLiteral("one"), Debit, QStringLiteral("100"));
        line(v, QStringLiteral("kap"), QStringLiteral("two"), Credit, QStringLiteral("60"));
        line(v, QStringLiteral("gup"), QStringLiteral("three"), Credit, QStringLiteral("40"));
        EXPECT_EQ(where(), QStringLiteral("cmdSave"));
        // Back into the grid by Shift+Tab, past Remove and Modify.
        for (int i = 0; i < 3; ++i)
            key(focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(where(), QStringLiteral("FGrid1"));
        auto* grid1 = child<QTableWidget>(v, "FGrid1");
        key(grid1, Qt::Key_Home, Qt::ControlModifier);
        key(grid1, Qt::Key_Down);
        ASSERT_EQ(grid1->currentRow(), 1);
        // The line being changed stays the one the boxes hold when another goes.
        press(v, Qt::Key_M, "cmdModify");
        EXPECT_EQ(v->ModifyRow, 1);
        key(grid1, Qt::Key_Home, Qt::ControlModifier);
        key(grid1, Qt::Key_Delete);
        EXPECT_EQ(grid(v), (QStringList{"Kapoor & Sons|two||60", "Gupta's Wholesale|three||40"}));
        EXPECT_EQ(v->ModifyRow, 0);
        EXPECT_EQ(child<QLineEdit>(v, "txtCreditAmount")->text(), QStringLiteral("100"));
        EXPECT_EQ(child<QLineEdit>(v, "txtDebitAmount")->text(), QStringLiteral("0"));
        // Alt+R removes the current cell's line too.
        key(grid1, Qt::Key_Down);
        press(v, Qt::Key_R, "cmdRemove");
        EXPECT_EQ(grid(v), QStringList{"Kapoor & Sons|two||60"});
        // The line in the boxes is committed in its place.
        key(focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(where(), QStringLiteral("txtCredit"));
        enter(focusWidget());
        EXPECT_EQ(grid(v), QStringList{"Kapoor & Sons|two||60"});
        EXPECT_EQ(v->ModifyRow, -1);
    });
    EXPECT_TRUE(documents(TransTypeCode::Journal).isEmpty());
}

TEST_F(VoucherWindows, AFailedDeletionOfTheOldVoucherKeepsItAndTheWindow)
{
    const int old = storedReceipt();
    const QStringList oldLines = linesOf(old);
    const int next = lastTid() + 1;
    refuseDeleting(old);
    withStoredVoucher(old, [&](frmVoucher* v) {
        press(v, Qt::Key_S, "cmdSave");
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].startsWith(QStringLiteral("Error\n"))) << messages->texts()[0].toStdString();
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->LineCount, 2);
    });
    EXPECT_EQ(linesOf(old), oldLines);
    EXPECT_EQ(documents(TransTypeCode::Receipt), QList<int>{old});
    EXPECT_EQ(rowsOfDocument(next), 0);
    EXPECT_EQ(status(), QString());
}

// ------------------------------------------------------------------ printing

// The receipt's main path with the real message boxes, answered by keys.
TEST_F(VoucherWindows, AReceiptIsPrintedAfterSavingWhenTheUserSaysYes)
{
    App().PrintAfterVoucherEntry = 1;
    messages.reset(); // the real boxes from here on
    RealMessageBoxes boxes;
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        // The date typed as digits, the interest date following it.
        enter(focusWidget());
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("txtDate"));
        QTest::keyClicks(focusWidget(), QStringLiteral("07122026"));
        EXPECT_EQ(child<QDateEdit>(v, "txtDate")->date(), QDate(2026, 12, 7));
        EXPECT_EQ(child<QDateEdit>(v, "txtIDate")->date(), QDate(2026, 12, 7));
        Ui::screenshot(v, QStringLiteral("frmVoucher-TypedDate"));
        enter(focusWidget());
        enter(focusWidget());
        ASSERT_EQ(where(), QStringLiteral("txtName"));
        // Enter on an empty ledger box is a refusal, answered by Enter.
        QTest::keyClick(child<QComboBox>(v, "txtName"), Qt::Key_Home);
        enter(focusWidget());
        enter(focusWidget());
        boxes.answer(Qt::Key_Return);
        enter(focusWidget());
        EXPECT_TRUE(boxes.allAnswered());
        Ui::activate(v);
        EXPECT_EQ(where(), QStringLiteral("txtName"));
        line(v, QStringLiteral("kap"), QStringLiteral("Cheque 4512"), Credit, QStringLiteral("2464.18"));
        takeCashProposal(v, QStringLiteral("txtDebit"), QStringLiteral("2464.18"));
        boxes.answer(Qt::Key_Y, Qt::AltModifier);
        enter(focusWidget());
        EXPECT_TRUE(boxes.allAnswered());
        Ui::activate(v);
        EXPECT_EQ(v->LineCount, 0);
    });
    EXPECT_EQ(boxes.texts, (QStringList{"Select Party name", "Print Voucher?"}));
    ASSERT_EQ(previews, QStringList{QStringLiteral("Reciept.rpt")});
    pagesAsPng(previewPdfs.first(), QStringLiteral("Receipt"));
    const QString text = pdfText(previewPdfs.first()).simplified();
    for (const QString& t : {QStringLiteral("RECEIPT VOUCHER"), QStringLiteral("Receipt No.: 1"), QStringLiteral("Kapoor & Sons"),
                             QStringLiteral("Cheque 4512"), QStringLiteral("2464.18"), AmountInWords(money("2464.18")),
                             QStringLiteral("Sharma's Traders")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(linesOf(documents(TransTypeCode::Receipt).value(0)),
              (QStringList{"Kapoor & Sons|0|2464.18|Cheque 4512", "Cash|2464.18|0|Cheque 4512"}));
    EXPECT_EQ(voucherOf(documents(TransTypeCode::Receipt).value(0)).section(u'|', 1, 2), QStringLiteral("2026-12-07|2026-12-07"));
}

TEST_F(VoucherWindows, NoPrintIsOfferedForADebitNoteOrWhenSwitchedOff)
{
    App().PrintAfterVoucherEntry = 1;
    messages->push(MsgAnswer::Yes);
    withNewVoucher(TransTypeCode::DebitNote, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("kap"), QStringLiteral("short"), Debit, QStringLiteral("10"));
        line(v, QStringLiteral("ren"), QString(), Credit, QString());
        enter(focusWidget());
    });
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Print Voucher?")});
    EXPECT_TRUE(previews.isEmpty()); // a debit note has no print
    App().PrintAfterVoucherEntry = 0;
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        toLedgerBox(v);
        line(v, QStringLiteral("kap"), QStringLiteral("x"), Credit, QStringLiteral("10"));
        takeCashProposal(v, QStringLiteral("txtDebit"), QStringLiteral("10"));
        enter(focusWidget());
    });
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(documents(TransTypeCode::Receipt).size(), 1);
}

// ------------------------------------------------------------------ keys

TEST_F(VoucherWindows, TheKeysOfTheLineEditor)
{
    withNewVoucher(TransTypeCode::Payment, [&](frmVoucher* v) {
        auto* name = child<QComboBox>(v, "txtName");
        auto* type = child<QComboBox>(v, "txtType");
        // F2 copies the ledger; F3 pastes it, here and in a voucher opened later.
        toLedgerBox(v);
        search(name, QStringLiteral("gup"));
        key(name, Qt::Key_F2);
        QTest::keyClick(name, Qt::Key_Home);
        EXPECT_EQ(name->currentText(), QString());
        key(name, Qt::Key_F3);
        EXPECT_EQ(name->currentText(), QStringLiteral("Gupta's Wholesale"));

        // Another type: its colour and its next number (a journal numbered 4 exists).
        VoucherForm j;
        j.vType = TransTypeCode::Journal;
        j.vNo = QStringLiteral("4");
        j.date = j.iDate = QDate(2026, 8, 1);
        j.lines = {{QStringLiteral("Cash"), {}, QStringLiteral("1"), {}}, {QStringLiteral("Rent A/c"), {}, {}, QStringLiteral("1")}};
        ASSERT_TRUE(SaveVoucher(j).saved());
        QTest::keyClick(v, Qt::Key_T, Qt::AltModifier); // the type's label
        ASSERT_EQ(where(), QStringLiteral("txtType"));
        key(type, Qt::Key_Down); // "Journal" follows "Payment"
        EXPECT_EQ(type->currentText(), QStringLiteral("Journal"));
        EXPECT_EQ(v->VType, TransTypeCode::Journal);
        EXPECT_EQ(child<QLineEdit>(v, "txtVNo")->text(), QStringLiteral("5"));
        EXPECT_EQ(v->palette().color(QPalette::Window), QColor(255, 255, 0));

        // Three lines, the first removed: the others move up, the totals follow.
        enter(type);
        enter(focusWidget());
        enter(focusWidget());
        line(v, QStringLiteral("ren"), QStringLiteral("a"), Debit, QStringLiteral("5"));
        line(v, QStringLiteral("kap"), QStringLiteral("b"), Debit, QStringLiteral("7.25"));
        line(v, QStringLiteral("cas"), QStringLiteral("c"), Credit, QString());
        EXPECT_EQ(grid(v).last(), QStringLiteral("Cash|c||12.25"));
        EXPECT_EQ(where(), QStringLiteral("cmdSave"));
        auto* grid1 = child<QTableWidget>(v, "FGrid1");
        for (int i = 0; i < 3; ++i)
            key(focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(where(), QStringLiteral("FGrid1"));
        key(grid1, Qt::Key_Home, Qt::ControlModifier);
        press(v, Qt::Key_R, "cmdRemove");
        EXPECT_EQ(grid(v), (QStringList{"Kapoor & Sons|b|7.25|", "Cash|c||12.25"}));
        EXPECT_EQ(child<QLineEdit>(v, "txtDebitAmount")->text(), QStringLiteral("7.25"));
        EXPECT_EQ(child<QLineEdit>(v, "txtCreditAmount")->text(), QStringLiteral("12.25"));
        // Below the last line, Modify and Remove do nothing.
        key(grid1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_GT(grid1->currentRow(), 2);
        press(v, Qt::Key_R, "cmdRemove");
        press(v, Qt::Key_M, "cmdModify");
        EXPECT_EQ(v->LineCount, 2);
        EXPECT_EQ(v->ModifyRow, -1);

        // Ctrl+L makes a ledger; the list then has it and the box is empty.
        bool ledgerForm = false;
        ui.whenModal<frmLedger>([&](frmLedger* l) {
            ledgerForm = true;
            QTest::keyClick(l, Qt::Key_Escape);
        });
        QTest::keyClick(focusWidget(), Qt::Key_L, Qt::ControlModifier);
        Ui::activate(v);
        EXPECT_TRUE(ledgerForm);
        EXPECT_EQ(name->currentText(), QString());
        EXPECT_GE(name->findText(QStringLiteral("Cash")), 1);

        // The narration list, by Tab and Enter: a narration added there is offered,
        // and the one being typed stays.
        QTest::keyClick(v, Qt::Key_L, Qt::AltModifier); // the ledger's label
        ASSERT_EQ(where(), QStringLiteral("txtName"));
        key(focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(focusWidget(), QStringLiteral("half typed"));
        key(focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(where(), QStringLiteral("cmdNewNarration"));
        bool narrations = false;
        ui.whenModal<frmNameList>([&](frmNameList* n) {
            narrations = true;
            typeInto(child<QLineEdit>(n, "txtName"), QStringLiteral("Being cash paid"));
            enter(focusWidget());
            QTest::keyClick(n, Qt::Key_Escape);
        });
        enter(focusWidget());
        Ui::activate(v);
        EXPECT_TRUE(narrations);
        auto* desc = child<QComboBox>(v, "txtDesc");
        EXPECT_EQ(desc->currentText(), QStringLiteral("half typed"));
        EXPECT_GE(desc->findText(QStringLiteral("Being cash paid")), 0);
    });
    withNewVoucher(TransTypeCode::Receipt, [&](frmVoucher* v) {
        auto* name = child<QComboBox>(v, "txtName");
        toLedgerBox(v);
        key(name, Qt::Key_F3);
        EXPECT_EQ(name->currentText(), QStringLiteral("Gupta's Wholesale"));
        // A receipt's first line taken as a debit gets the cash line on the
        // side that balances it: a credit of 500.
        enter(name);
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("txtCredit"));
        key(focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(where(), QStringLiteral("txtDebit"));
        QTest::keyClicks(focusWidget(), QStringLiteral("500"));
        EXPECT_EQ(child<QLineEdit>(v, "txtCredit")->text(), QString());
        QTest::keyClick(child<QLineEdit>(v, "txtDebit"), Qt::Key_Return);
        enter(focusWidget());
        Ui::screenshot(v, QStringLiteral("frmVoucher-ReceiptDebitFirst"));
        takeCashProposal(v, QStringLiteral("txtCredit"), QStringLiteral("500"));
        EXPECT_EQ(child<QLineEdit>(v, "txtDebit")->text(), QString());
        EXPECT_EQ(grid(v), (QStringList{"Gupta's Wholesale||500|", "Cash|||500"}));
    });

    // Without an interest date, Enter on the date goes to the ledger box; a
    // Sunday is said when the window opens and when the date is left.
    App().InterestDateVoucher = 1;
    App().WorkingDate = QDate(2026, 8, 16);
    Messages::clearLog();
    withNewVoucher(TransTypeCode::Journal, [&](frmVoucher* v) {
        EXPECT_FALSE(child<QDateEdit>(v, "txtIDate")->isVisible());
        EXPECT_FALSE(child<QLabel>(v, "lblIDate")->isVisible());
        enter(focusWidget());
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("txtDate"));
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("txtName"));
    });
    EXPECT_EQ(messages->texts(), (QStringList{"Sunday!!", "Sunday!!"}));
}

// ------------------------------------------------------------------ group entry

TEST_F(VoucherWindows, GroupEntryPostsAReceiptForEachLedgerByKeys)
{
    modTransaction::AddAccountGroup(QStringLiteral("Staff"), QString(), 2, 0);
    for (const char* n : {"Anil", "Bala"})
        ledger(QString::fromLatin1(n), QStringLiteral("Staff"));
    withWindow<frmGroupEntry>([&](frmGroupEntry* g) {
        auto* date = child<QLineEdit>(g, "txtDate");
        auto* iDate = child<QLineEdit>(g, "txtIDate");
        EXPECT_EQ(where(), QStringLiteral("txtDate"));
        EXPECT_EQ(date->text(), QStringLiteral("14/08/26"));
        EXPECT_EQ(iDate->text(), QStringLiteral("14/Aug/2026"));
        EXPECT_EQ(child<QComboBox>(g, "txtName")->currentText(), QStringLiteral("Cash"));
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClicks(date, QStringLiteral("150826"));
        EXPECT_EQ(iDate->text(), QStringLiteral("15/Aug/2026")); // the interest date follows
        enter(date);
        EXPECT_EQ(where(), QStringLiteral("txtIDate"));
        enter(iDate);
        EXPECT_EQ(where(), QStringLiteral("txtGroup"));
        search(focusWidget(), QStringLiteral("staf"));
        EXPECT_EQ(child<QComboBox>(g, "txtGroup")->currentText(), QStringLiteral("Staff"));
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("opnPayment"));
        key(focusWidget(), Qt::Key_Right);
        EXPECT_TRUE(child<QRadioButton>(g, "opnReciept")->isChecked());
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("chkGetPreAmount"));
        enter(focusWidget());
        QTest::keyClicks(focusWidget(), QStringLiteral("7.5"));
        enter(focusWidget());
        EXPECT_EQ(child<QLineEdit>(g, "txtAmount")->text(), QStringLiteral("7.50"));
        EXPECT_EQ(where(), QStringLiteral("txtName"));
        enter(focusWidget());
        QTest::keyClicks(focusWidget(), QStringLiteral("Tea money"));
        enter(focusWidget());
        EXPECT_EQ(where(), QStringLiteral("cmdOK"));
        Ui::screenshot(g, QStringLiteral("frmGroupEntry"));
        enter(focusWidget());
        // Emptied for another run of the same group.
        EXPECT_EQ(child<QLineEdit>(g, "txtAmount")->text(), QString());
        EXPECT_EQ(child<QLineEdit>(g, "txtDesc")->text(), QString());
        EXPECT_EQ(child<QComboBox>(g, "txtGroup")->currentText(), QStringLiteral("Staff"));
        EXPECT_EQ(where(), QStringLiteral("txtDate"));
        // Nothing typed: a refusal.
        press(g, Qt::Key_O, "cmdOK");
        EXPECT_EQ(messages->texts(), QStringList{kEnterValidAmountMessage});
        EXPECT_EQ(where(), QStringLiteral("txtAmount"));
        press(g, Qt::Key_X, "cmdExit");
        EXPECT_FALSE(g->isVisible());
    }, [] { ASSERT_TRUE(OpenWindow(Window::frmGroupEntry, nullptr)); });
    const QList<int> receipts = documents(TransTypeCode::Receipt);
    ASSERT_EQ(receipts.size(), 2);
    EXPECT_EQ(voucherOf(receipts[0]), QStringLiteral("2|2026-08-15|2026-08-15|0|7.5|Tea money"));
    EXPECT_EQ(linesOf(receipts[0]), (QStringList{"Anil|0|7.5|Tea money", "Cash|7.5|0|Tea money"}));
    EXPECT_EQ(linesOf(receipts[1]), (QStringList{"Bala|0|7.5|Tea money", "Cash|7.5|0|Tea money"}));
}

// Group entry's main path with the real message boxes, answered by keys.
TEST_F(VoucherWindows, GroupEntrysRefusalsComeInRealBoxesAndThePostingFollows)
{
    modTransaction::AddAccountGroup(QStringLiteral("Staff"), QString(), 2, 0);
    ledger(QStringLiteral("Anil"), QStringLiteral("Staff"));
    messages.reset(); // the real boxes from here on
    RealMessageBoxes boxes;
    withWindow<frmGroupEntry>([&](frmGroupEntry* g) {
        // OK with no amount, then with no group: each refusal answered by Enter.
        boxes.answer(Qt::Key_Return);
        press(g, Qt::Key_O, "cmdOK");
        EXPECT_TRUE(boxes.allAnswered());
        Ui::activate(g);
        EXPECT_EQ(where(), QStringLiteral("txtAmount"));
        QTest::keyClicks(focusWidget(), QStringLiteral("100"));
        boxes.answer(Qt::Key_Return);
        press(g, Qt::Key_O, "cmdOK");
        EXPECT_TRUE(boxes.allAnswered());
        Ui::activate(g);
        EXPECT_EQ(where(), QStringLiteral("txtGroup"));
        search(focusWidget(), QStringLiteral("staf"));
        press(g, Qt::Key_O, "cmdOK");
        EXPECT_EQ(child<QLineEdit>(g, "txtAmount")->text(), QString()); // emptied after the run
        press(g, Qt::Key_X, "cmdExit");
    }, [] { ASSERT_TRUE(OpenWindow(Window::frmGroupEntry, nullptr)); });
    EXPECT_EQ(boxes.texts, (QStringList{kEnterValidAmountMessage, kSelectGroupMessage}));
    const QList<int> payments = documents(TransTypeCode::Payment);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(linesOf(payments[0]), (QStringList{"Anil|100|0|", "Cash|0|100|"}));
}

} // namespace
} // namespace korvana::testing
