// Voucher numbering per type and bill type, and the duplicate-number finders.
#include "posting_fixture.h"

#include "core/appstate.h"
#include "platform/db/saveguard.h"

using namespace korvana;
using namespace korvana::testing;

// These tests check which voucher number is proposed next and which transaction already holds a
// given number. They write small documents through the engine, then ask GetNextVoucherNumber or
// one of the Find functions, which answer with a transaction id or -1. For sales and purchase
// returns the search goes by the bill type kept in a detail row, so a voucher row alone is not
// enough there. The separate-books switch and the period dates in App() steer some of the answers,
// so their values at the moment of the call matter.
class Numbering : public PostingTest {
protected:
    // A document of the type with a voucher row and, for bills, its detail row.
    int document(int type, int vNo, const QDate& date = QDate(2026, 5, 4), int billType = -1)
    {
        // The transaction comes first because the voucher row and the detail row both carry its
        // id.
        const int t = transaction(type, date);
        EXPECT_TRUE(modAccount::AddVoucherRow({}, t, Currency::fromRupees(1), vNo));
        // The default bill type -1 leaves the detail row out, while 0 and above write one. Any
        // type other than sale and quotation goes to PurchaseRtnDetail, so besides those two pass
        // a bill type for purchase returns alone.
        if (billType >= 0)
            detail(type == TransTypeCode::Sale || type == TransTypeCode::Quotation ? "SaleDetail" : "PurchaseRtnDetail", t, 1, 2,
                   billType);
        return t;
    }
    static QString next(int type, int billType = 0) { return modTransaction::GetNextVoucherNumber(type, billType); }
};

TEST_F(Numbering, ProposalIsLargestOfTheTypeOverAllDatesPlusOne)
{
    EXPECT_EQ(next(TransTypeCode::Receipt), QStringLiteral("1"));
    SaveGuard g(db()); // one transaction for the many documents
    // The numbers are scattered over 2022 to 2026 so that number order and date order differ: 34
    // falls on 2026-11-01, the latest date, but 41 on 2023-06-01. A proposal taken from the latest
    // date would be 35, not 42.
    for (int n = 1; n <= 41; ++n)
        document(TransTypeCode::Receipt, n, QDate(2022 + n % 5, 1 + n % 12, 1));
    document(TransTypeCode::Payment, 900);
    g.commit();
    EXPECT_EQ(next(TransTypeCode::Receipt), QStringLiteral("42"));
    EXPECT_EQ(next(TransTypeCode::Payment, 1), QStringLiteral("901")); // bill type only counts for sales
    EXPECT_EQ(next(TransTypeCode::Journal), QStringLiteral("1"));
}

TEST_F(Numbering, SalesCountPerBillTypeWhileBooksAreSeparate)
{
    document(TransTypeCode::Sale, 120, QDate(2026, 5, 4), BillTypeCode::Retail);
    // Written after 120 but smaller, so a proposal of 121 shows that the largest number counts and
    // not the newest row.
    document(TransTypeCode::Sale, 7, QDate(2026, 5, 4), BillTypeCode::Retail);
    document(TransTypeCode::Sale, 35, QDate(2026, 5, 4), BillTypeCode::VAT);
    document(TransTypeCode::Sale, 500); // no sale detail row: does not count
    ASSERT_EQ(App().UseSeparateBooksForRetailAndVAT, 1); // the default
    EXPECT_EQ(next(TransTypeCode::Sale, BillTypeCode::Retail), QStringLiteral("121"));
    EXPECT_EQ(next(TransTypeCode::Sale, BillTypeCode::VAT), QStringLiteral("36"));
    // With one common series the larger of 120 and 35 gives 121 for both bill types. The 500
    // without a detail row still stays out.
    App().UseSeparateBooksForRetailAndVAT = 0;
    EXPECT_EQ(next(TransTypeCode::Sale, BillTypeCode::Retail), QStringLiteral("121"));
    EXPECT_EQ(next(TransTypeCode::Sale, BillTypeCode::VAT), QStringLiteral("121"));
}

TEST_F(Numbering, UnusableMaximum)
{
    const int t = transaction(TransTypeCode::Journal);
    // Plain SQL is needed because AddVoucherRow is given the number as an int. A text that is no
    // number leaves the type numbered as if it had no voucher yet.
    db().execute(QStringLiteral("INSERT INTO Voucher (T_ID, VNo) VALUES (?, 'abc')"), {t});
    EXPECT_EQ(next(TransTypeCode::Journal), QStringLiteral("1"));
    // After the largest number a voucher carries none is proposed, and no
    // failure stops the form that asks.
    document(TransTypeCode::Payment, 2147483647);
    // 2147483647 is the largest 32-bit signed value, so adding one has no int result to propose.
    EXPECT_EQ(next(TransTypeCode::Payment), QString());
}

TEST_F(Numbering, SaleFindersFollowTheSeparateBooksSetting)
{
    const int vat7 = document(TransTypeCode::Sale, 7, QDate(2026, 5, 4), BillTypeCode::VAT);
    // The same number under the other bill type is no duplicate while the books are separate.
    EXPECT_EQ(modTransaction::FindSaleBillTransaction(7, TransTypeCode::Sale, BillTypeCode::Retail), -1);
    EXPECT_EQ(modTransaction::FindSaleBillTransaction(7, TransTypeCode::Sale, BillTypeCode::VAT), vat7);
    App().UseSeparateBooksForRetailAndVAT = 0;
    EXPECT_EQ(modTransaction::FindSaleBillTransaction(7, TransTypeCode::Sale, BillTypeCode::Retail), vat7);
    // A quotation of the number is another series.
    EXPECT_EQ(modTransaction::FindSaleBillTransaction(7, TransTypeCode::Quotation, BillTypeCode::VAT), -1);
}

TEST_F(Numbering, PurchaseReturnsAreSearchedPerBillTypeButNumberedTogether)
{
    const int retail5 = document(TransTypeCode::PurchaseReturn, 5, QDate(2026, 5, 4), BillTypeCode::Retail);
    document(TransTypeCode::PurchaseReturn, 9, QDate(2026, 5, 4), BillTypeCode::VAT);
    App().UseSeparateBooksForRetailAndVAT = 0; // makes no difference here
    EXPECT_EQ(modTransaction::FindPurchaseReturnBillTransaction(5, TransTypeCode::PurchaseReturn, BillTypeCode::VAT), -1);
    EXPECT_EQ(modTransaction::FindPurchaseReturnBillTransaction(5, TransTypeCode::PurchaseReturn, BillTypeCode::Retail), retail5);
    // The proposal passes over the bill type: the largest of 5 and 9 gives 10, where a count of
    // retail returns alone would give 6.
    EXPECT_EQ(next(TransTypeCode::PurchaseReturn, BillTypeCode::Retail), QStringLiteral("10"));
}

TEST_F(Numbering, PeriodSearchIncludesBothEndsAndOnlyThePeriod)
{
    App().PeriodFrom = QDate(2026, 4, 1);
    App().PeriodTo = QDate(2027, 3, 31);
    // Number 9 is used twice, here before the period and again on 2026-08-15 inside it, so the two
    // kinds of finder can be told apart.
    const int last = document(TransTypeCode::Receipt, 9, QDate(2025, 6, 1));
    const int firstDay = document(TransTypeCode::Receipt, 11, QDate(2026, 4, 1));
    const int lastDay = document(TransTypeCode::Receipt, 12, QDate(2027, 3, 31));
    document(TransTypeCode::Receipt, 13, QDate(2027, 4, 1));
    const int current = document(TransTypeCode::Receipt, 9, QDate(2026, 8, 15));

    const int any = modTransaction::FindVoucherTransaction(9, TransTypeCode::Receipt);
    // Without a period either holder is a right answer, so the test must not depend on row order.
    EXPECT_TRUE(any == last || any == current);
    EXPECT_EQ(modTransaction::FindVoucherTransactionInPeriod(9, TransTypeCode::Receipt), current);
    EXPECT_EQ(modTransaction::FindVoucherTransactionInPeriod(11, TransTypeCode::Receipt), firstDay);
    EXPECT_EQ(modTransaction::FindVoucherTransactionInPeriod(12, TransTypeCode::Receipt), lastDay);
    EXPECT_EQ(modTransaction::FindVoucherTransactionInPeriod(13, TransTypeCode::Receipt), -1);

    const int sale = document(TransTypeCode::Sale, 9, QDate(2025, 6, 1), BillTypeCode::Retail);
    EXPECT_EQ(modTransaction::FindSaleBillTransaction(9, TransTypeCode::Sale, BillTypeCode::Retail), sale);
    EXPECT_EQ(modTransaction::FindSaleBillTransactionInPeriod(9, TransTypeCode::Sale, BillTypeCode::Retail), -1);
    // Dated on the first day of the period, so this bill finder must count that day as inside too.
    const int pr = document(TransTypeCode::PurchaseReturn, 9, QDate(2026, 4, 1), BillTypeCode::VAT);
    EXPECT_EQ(modTransaction::FindPurchaseReturnBillTransactionInPeriod(9, TransTypeCode::PurchaseReturn, BillTypeCode::VAT), pr);
}

TEST_F(Numbering, FindersSeeOnlyTheRightTypeAndNeverHideAnotherHolder)
{
    const int mine = document(TransTypeCode::Payment, 9);
    EXPECT_EQ(modTransaction::FindVoucherTransaction(9, TransTypeCode::Receipt), -1); // another type holds it
    EXPECT_EQ(modTransaction::FindVoucherTransaction(10, TransTypeCode::Payment), -1);
    // The document being modified does not count against itself...
    EXPECT_EQ(modTransaction::FindVoucherTransaction(9, TransTypeCode::Payment, mine), -1);
    // ...but any other holder of the number is found, whichever row comes first.
    const int other = document(TransTypeCode::Payment, 9);
    EXPECT_EQ(modTransaction::FindVoucherTransaction(9, TransTypeCode::Payment, mine), other);
    // Leaving out each holder in turn covers both row orders. A finder that looked at one row and
    // then compared it with the excluded id would miss the duplicate in one of the two calls.
    EXPECT_EQ(modTransaction::FindVoucherTransaction(9, TransTypeCode::Payment, other), mine);

    const int s1 = document(TransTypeCode::Sale, 3, QDate(2026, 5, 4), BillTypeCode::Retail);
    const int s2 = document(TransTypeCode::Sale, 3, QDate(2026, 5, 4), BillTypeCode::Retail);
    EXPECT_EQ(modTransaction::FindSaleBillTransaction(3, TransTypeCode::Sale, BillTypeCode::Retail, s1), s2);
    // This test sets no period, so it needs the company's own period to contain 4 May 2026.
    EXPECT_EQ(modTransaction::FindSaleBillTransactionInPeriod(3, TransTypeCode::Sale, BillTypeCode::Retail, s2), s1);
    const int p1 = document(TransTypeCode::PurchaseReturn, 4, QDate(2026, 5, 4), BillTypeCode::VAT);
    EXPECT_EQ(modTransaction::FindPurchaseReturnBillTransaction(4, TransTypeCode::PurchaseReturn, BillTypeCode::VAT, p1), -1);
}
