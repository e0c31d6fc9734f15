// What the statement and day-book lists read, through the paged model,
// against the same rows read whole by plain SQL.
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/db/saveguard.h"
#include "posting/balances.h"
#include "reports/ledgers/statementlines.h"
#include "reports/registers/daybook.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <random>

using namespace korvana;
using korvana::testing::CompanyTest;
using korvana::testing::rowsOf;

namespace {

constexpr int kBusy = 9001;  // a line in every document: read from the days' index
constexpr int kQuiet = 9002; // a line in every 40th document: read from its own lines

// Every row of the model, fetching to the end, cells joined by '|' as rowsOf does.
QStringList listed(PagedTableModel& m, const QStringList& columns)
{
    while (m.canFetchMore({}))
        m.fetchMore({});
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList row;
        for (const QString& c : columns) {
            const QVariant v = m.value(r, c);
            row << (v.isNull() ? QStringLiteral("<null>")
                    : v.typeId() == qMetaTypeId<Currency>() ? QString::number(v.value<Currency>().raw())
                    : v.typeId() == QMetaType::QDate       ? v.toDate().toString(Qt::ISODate)
                                                            : v.toString());
        }
        out << row.join(u'|');
    }
    return out;
}

class ReportLines : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Connection& c = db();
        SaveGuard guard(c);
        c.execute(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) VALUES (?, 'Busy', 'Busy', 1), (?, 'Quiet', 'Quiet', 1)"),
                  {kBusy, kQuiet});
        // Documents entered out of date order (ids do not follow dates), several
        // a day, voucher numbers repeating and missing; one document without a
        // voucher row; an opening entry dated 1901.
        std::mt19937 rng(7);
        const int first = int(c.scalar(QStringLiteral(R"(SELECT ifnull(max(T_ID), 0) FROM "Transaction")")).toLongLong()) + 1;
        for (int i = 0; i < 2400; ++i) {
            const int tid = first + i;
            const QDate day = QDate(2025, 4, 1).addDays(int(rng() % 200));
            c.execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (?, ?, ?, 1))"),
                      {tid, 1 + int(rng() % 5), day});
            if (i != 17)
                c.execute(QStringLiteral("INSERT INTO Voucher (T_ID, VNo, Amount) VALUES (?, ?, 0)"),
                          {tid, i % 13 == 0 ? QVariant() : QVariant(int(rng() % 300))});
            const Currency amount = Currency::fromPaise(qint64(rng() % 100000) + 1);
            const bool debit = rng() % 2;
            auto line = [&](int ledger) {
                c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?, ?, ?, ?, ?)"),
                          {ledger, tid, QVariant::fromValue(debit ? amount : Currency()), QVariant::fromValue(debit ? Currency() : amount),
                           QStringLiteral("Line of %1").arg(tid)});
            };
            line(kBusy);
            if (i % 40 == 0)
                line(kQuiet);
        }
        const int opening = first + 2400;
        c.execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (?, 8, '1901-01-01', 1))"), {opening});
        for (int ledger : {kBusy, kQuiet})
            c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (?, ?, 1234500, 0)"), {ledger, opening});
        guard.commit();
    }
    Connection& db() { return DataEnv().Connection1(); }
};

} // namespace

TEST_F(ReportLines, StatementListsEveryLineInDateAndNumberOrderWithItsRunningBalance)
{
    const struct {
        int ledger;
        QDate from, to;
    } cases[] = {
        {kBusy, QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {kBusy, QDate(2025, 6, 10), QDate(2025, 7, 20)},
        {kQuiet, QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {kQuiet, QDate(2025, 8, 1), QDate(2025, 8, 1)},
        {kQuiet, QDate(2030, 1, 1), QDate(2030, 12, 31)}, // no line
    };
    // Line rows only: no bill in these books has detail rows to show.
    StatementSwitches linesOnly;
    linesOnly.transport = linesOnly.items = false;
    for (const auto& c : cases) {
        const std::string what = QStringLiteral("ledger %1 from %2").arg(c.ledger).arg(c.from.toString(Qt::ISODate)).toStdString();
        const LedgerStatement s = BuildLedgerStatement(db(), c.ledger, c.from, c.to, linesOnly);
        // The balance before the first day: every earlier line, the opening entry's too.
        EXPECT_EQ(s.opening.raw(), db().scalar(QStringLiteral(R"(SELECT sum(Debit - Credit) FROM Ledger_detail LD JOIN "Transaction" T
            ON T.T_ID = LD.T_ID WHERE Ledger_ID = ? AND Date1 < ?)"), {c.ledger, c.from}).toLongLong()) << what;
        PagedTableModel m;
        m.setQuery(db(), s.rows, 64);
        // Every line of the days, that of the document without a voucher row too.
        const QStringList want = rowsOf(db(), QStringLiteral(R"(
            SELECT LD.T_ID, T.Trans_Type, V.VNo, T.Date1, TT.Value, LD.Debit, LD.Credit, LD.Description,
                   %1 + sum(LD.Debit - LD.Credit) OVER (ORDER BY T.Date1, V.VNo, LD.T_ID, LD.rowid)
            FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID LEFT JOIN Voucher V ON V.T_ID = T.T_ID
                 JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE LD.Ledger_ID = %2 AND T.Date1 BETWEEN '%3' AND '%4'
            ORDER BY T.Date1, V.VNo, LD.T_ID, LD.rowid)")
                                                  .arg(s.opening.raw())
                                                  .arg(c.ledger)
                                                  .arg(c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate)));
        const QStringList got = listed(m, {QStringLiteral("T_ID"), QStringLiteral("Trans_Type"), QStringLiteral("VNo"), QStringLiteral("Date"),
                                           QStringLiteral("VType"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                                           QStringLiteral("Desc"), QStringLiteral("Balance")});
        EXPECT_EQ(got, want) << what;
        EXPECT_EQ(m.columnNames(), (QStringList{QStringLiteral("Date"), QStringLiteral("VType"), QStringLiteral("Desc"), QStringLiteral("VNo"),
                                               QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance")}));
        // The last running balance is the closing balance.
        if (!got.isEmpty()) {
            EXPECT_EQ(m.value(m.rowCount() - 1, u"Balance").value<Currency>(), s.closing) << what;
        }
        EXPECT_EQ(s.closing, LedgerBalanceOn(db(), c.ledger, c.to)) << what;
    }
}

TEST_F(ReportLines, DayBookListsTheDaysDocumentsWithAVoucherRowInIdOrder)
{
    for (const QDate& day : {QDate(2025, 5, 3), QDate(2025, 9, 1)}) {
        PagedTableModel m;
        m.setQuery(db(), DayBookDocuments(day, day.addDays(3)), 10);
        const QStringList want = rowsOf(db(), QStringLiteral(R"(
            SELECT V.T_ID, V.VNo, T.Date1, T.Trans_Type, TT.Value FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID
                 JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE T.Date1 BETWEEN '%1' AND '%2' ORDER BY T.Date1, T.T_ID)")
                                                  .arg(day.toString(Qt::ISODate), day.addDays(3).toString(Qt::ISODate)));
        ASSERT_GT(want.size(), 20); // several pages
        EXPECT_EQ(listed(m, {QStringLiteral("T_ID"), QStringLiteral("VNo"), QStringLiteral("Date1"), QStringLiteral("Trans_Type"),
                             QStringLiteral("Value")}),
                  want);
    }
}

// Ctrl+End: the last screen read back from the end, its balances counted
// back from the closing balance, then the rows above read back page by page
// as the view scrolls up: the same rows and balances as a scroll from the top.
TEST_F(ReportLines, StatementReadFromItsEndListsWhatAScrollFromTheTopLists)
{
    const struct {
        int ledger;
        QDate from, to;
        int pageRows;
    } cases[] = {
        {kBusy, QDate(2025, 4, 1), QDate(2026, 3, 31), 40},
        {kBusy, QDate(2025, 6, 10), QDate(2025, 7, 20), 7},
        {kQuiet, QDate(2025, 4, 1), QDate(2026, 3, 31), 40}, // fewer lines than a page
        {kQuiet, QDate(2030, 1, 1), QDate(2030, 12, 31), 40}, // no line
    };
    StatementSwitches linesOnly;
    linesOnly.transport = linesOnly.items = false;
    const QStringList columns{QStringLiteral("T_ID"), QStringLiteral("LineID"), QStringLiteral("VNo"), QStringLiteral("Date"),
                              QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance")};
    for (const auto& c : cases) {
        const std::string what = QStringLiteral("ledger %1 from %2").arg(c.ledger).arg(c.from.toString(Qt::ISODate)).toStdString();
        const LedgerStatement s = BuildLedgerStatement(db(), c.ledger, c.from, c.to, linesOnly);
        PagedTableModel whole;
        whole.setQuery(db(), s.rows, c.pageRows);
        const QStringList scrolled = listed(whole, columns);

        PagedTableModel m;
        m.setQuery(db(), s.rows, c.pageRows);
        ASSERT_TRUE(m.readLast()) << what;
        EXPECT_TRUE(m.atEnd()) << what;
        EXPECT_EQ(m.rowCount(), std::min<int>(c.pageRows, int(scrolled.size()))) << what;
        EXPECT_EQ(listed(m, columns), scrolled.mid(scrolled.size() - m.rowCount())) << what;
        if (m.rowCount() > 0) {
            EXPECT_EQ(m.value(m.rowCount() - 1, u"Balance").value<Currency>(), s.closing) << what;
        }
        EXPECT_EQ(m.atStart(), m.rowCount() == scrolled.size()) << what;
        while (m.canFetchBefore())
            m.fetchBefore();
        EXPECT_EQ(listed(m, columns), scrolled) << what;
        EXPECT_TRUE(m.lastError().isEmpty()) << m.lastError().toStdString();
    }
}

// The statement's pages come in the index's order: no page of it, from the
// start, on from a key or back from the end, sorts its rows.
TEST_F(ReportLines, StatementPagesAreReadInTheIndexOrderWithoutASort)
{
    for (bool rowsUnder : {false, true}) {
        StatementSwitches show;
        show.transport = show.items = rowsUnder;
        const LedgerStatement s = BuildLedgerStatement(db(), kBusy, QDate(2025, 4, 1), QDate(2026, 3, 31), show);
        PagedQuery q(db(), s.rows, 40);
        const PagedQuery::Page first = q.fetch(std::nullopt);
        ASSERT_EQ(first.rows, 40);
        for (const auto& [key, backward] : {std::pair{std::optional<PagedQuery::Key>(), false},
                                           std::pair{std::optional<PagedQuery::Key>(first.lastKey), false},
                                           std::pair{std::optional<PagedQuery::Key>(), true},
                                           std::pair{std::optional<PagedQuery::Key>(first.lastKey), true}}) {
            const QString plan = q.pagePlan(key, backward);
            EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
            EXPECT_TRUE(plan.contains(QStringLiteral("ix_LedgerLineOrder"))) << plan.toStdString();
        }
    }
}
