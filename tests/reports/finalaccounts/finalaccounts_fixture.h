#pragma once
// A company for the final accounts: the trial balance's (ledgers in five
// balance-sheet groups, opening entries 50.00 to the debit, 20 kg of rice
// valued 200.00 opening and 220.00 closing by the masters' prices) with
// income and expenses added: a sale of 3000.00 (Sales A/c, group 15), a
// purchase of 1800.00 (Purchase A/c, group 16), commission received 250.50
// and a discount of 20.00 against it (Indirect Incomes), repairs that net to
// 0 (Indirect Expenses), and rent of 500.00 before the period.
//
// In the period 1 April 2026 to 31 March 2027 (N = -130.50):
//   Purchase Accounts 1800.00 Dr, Indirect Expenses 1300.00 Dr,
//   Sales Accounts 3000.00 Cr, Indirect Incomes 230.50 Cr.
// Balances on 31 March 2027 (G = 369.50, a loss, W = 0):
//   Sundry Debtors 1520.60 Dr, Bank Accounts 5000.00 Dr,
//   Sundry Creditors 1150.25 Cr, Cash-in-Hand 5689.85 Cr.
#include "reports/finalaccounts/finalaccounts.h"
#include "reports/trialbalance/trialbalance_fixture.h"

namespace korvana::testing {

// The rows of a two-sided work table in order, DGroup|DGAmount|DName|DAmount
// || CGroup|CGAmount|CName|CAmount, Null "" and amounts with two decimals.
inline QStringList TwoSidedRows(StatementTable table)
{
    auto cell = [](const QVariant& v) { return v.isNull() ? QString() : v.value<Currency>().toString2(); };
    QStringList out;
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral("SELECT DGroup, DGAmount, DName, DAmount, CGroup, CGAmount, CName, CAmount FROM temp.\"%1\" ORDER BY rowid")
            .arg(StatementTableName(table)));
    st->bindAll({});
    while (st->step())
        out << QStringLiteral("%1|%2|%3|%4||%5|%6|%7|%8")
                   .arg(st->value(0).toString(), cell(st->value(1, ColumnKind::Money)), st->value(2).toString(),
                        cell(st->value(3, ColumnKind::Money)), st->value(4).toString(), cell(st->value(5, ColumnKind::Money)),
                        st->value(6).toString(), cell(st->value(7, ColumnKind::Money)));
    st->reset();
    return out;
}

class FinalAccountsTest : public TrialBalanceTest {
protected:
    void SetUp() override
    {
        TrialBalanceTest::SetUp();
        commission = ledger(QStringLiteral("Commission Received"), QStringLiteral("Indirect Incomes"));
        discount = ledger(QStringLiteral("Discount Back"), QStringLiteral("Indirect Incomes"));
        repairs = ledger(QStringLiteral("Repairs"), QStringLiteral("Indirect Expenses"));
        postLine(kSales, money("-3000"), QDate(2026, 6, 1));
        postLine(kPurchase, money("1800"), QDate(2026, 6, 2));
        postLine(commission, money("-250.50"), QDate(2026, 9, 1));
        postLine(discount, money("20"), QDate(2026, 10, 1));
        postLine(repairs, money("75"), QDate(2026, 10, 5));
        postLine(repairs, money("-75"), QDate(2026, 10, 6));
        postLine(rent, money("500"), QDate(2026, 3, 15));
        refresh();
    }

    static FinalAccountSettings settings(int stockIn, int showSalePurchase = 1)
    {
        FinalAccountSettings s;
        s.stockInProfitLoss = std::int16_t(stockIn);
        s.showSalePurchase = showSalePurchase;
        return s;
    }

    static constexpr int kSales = 2, kPurchase = 3, kProfitTransfer = 4;
    int commission = 0, discount = 0, repairs = 0;
};

} // namespace korvana::testing
