// Ledger balances on a date from the ledger totals the file keeps, and next
// numbers from the voucher numbers it keeps: both stay equal to what the
// stored rows give after saves, modifications, deletions and changes made in
// place or by plain SQL; both are read from their indexes, not from the lines.
#include "posting_fixture.h"

#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/saveguard.h"

#include <QRegularExpression>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <sqlite3.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Opening entries are expected on this day: Party A's 1000 shows in a balance on 1901-01-01 and is
// absent on 1900-12-31. The probe dates below take both sides of it.
const QDate kOpening(1901, 1, 1);

// The query plans of every statement run on `c` while `f` runs.
QStringList plansOf(Connection& c, const std::function<void()>& f)
{
    // The trace callback has no captures, so that it converts to the plain function pointer SQLite
    // wants; the list reaches it through the context pointer instead.
    QStringList sqls;
    auto trace = [](unsigned, void* ctx, void* p, void*) -> int {
        // The expanded text has the bound values written into it, so it can be explained later
        // with nothing left to bind. SQLite allocates it, hence sqlite3_free, and gives null when
        // it cannot build it; such a statement is skipped.
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
        if (sql)
            static_cast<QStringList*>(ctx)->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
        return 0;
    };
    sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, trace, &sqls);
    f();
    // Tracing ends before the plans are asked for. Otherwise each EXPLAIN would itself be traced
    // and appended to sqls while the loop below is walking that list.
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
    QStringList plans;
    for (const QString& sql : sqls) {
        if (!sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            continue;
        plans << rowsOf(c, QStringLiteral("EXPLAIN QUERY PLAN ") + sql).join(u'\n');
    }
    return plans;
}

// Rows as one text, so that a difference reads plainly.
std::string text(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

} // namespace

// Shared books and checks for the tests below. save() writes documents through the posting code,
// the raw functions compute the same figures from the lines, and expectKeptEqualToRows() sets the
// kept tables and the functions reading them against those. A test changes something and then
// calls that check; a ledger has to be in `ledgers` to have its single balances checked too.
class Balances : public PostingTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since ledger() below already writes to the database it
        // prepares. Party A starts with 1000 debit and Party B with 250.50 credit, which reads as
        // -250.50 because a balance is debit less credit. Ledgers 1 to 4 are there without being
        // made here.
        PostingTest::SetUp();
        a = ledger(QStringLiteral("Party A"), QStringLiteral("Sundry Debtors"), money("1000"));
        b = ledger(QStringLiteral("Party B"), QStringLiteral("Sundry Creditors"), {}, money("250.50"));
        bank = ledger(QStringLiteral("Bank"), QStringLiteral("Bank Accounts"));
        ledgers = {1, 2, 3, 4, a, b, bank};
    }

    // One ledger line. A line normally fills one side and leaves the other at zero; nothing here
    // makes a document's debits equal its credits, and some tests unbalance one on purpose.
    struct Posting {
        int ledger;
        Currency debit;
        Currency credit;
    };
    // A document of the type on the date with its lines and voucher number;
    // with replaced > 0 it replaces that document (a modification).
    int save(int type, const QDate& date, const std::vector<Posting>& lines, int vNo = 1, int replaced = -1,
             int saleBook = -1)
    {
        // The document's id exists as soon as the save is open, and the voucher row and lines hang
        // on it. Nothing lasts without the commit at the end: a DocumentSave that goes out of
        // scope uncommitted is undone, which other tests here use. A replaced id of -1 means a new
        // document, and a saleBook of -1 leaves out the SaleDetail row.
        modTransaction::DocumentSave doc(date, date, type, replaced);
        EXPECT_TRUE(doc.ok());
        // The voucher's amount is 1 rupee whatever the lines add up to. Ledger balances come from
        // the lines, so they do not depend on it.
        EXPECT_TRUE(modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), Currency::fromRupees(1), vNo));
        for (const Posting& p : lines)
            EXPECT_TRUE(modAccount::AddLedgerEntry(p.ledger, QString(), p.debit, p.credit, doc.tid()));
        if (saleBook >= 0)
            detail("SaleDetail", doc.tid(), 1, 2, saleBook);
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    }

    // What the lines themselves give: the balance of one ledger's lines dated
    // on or before (or before) a date, and every ledger's sums up to a date.
    static Currency rawBalance(int ledgerId, const QDate& date, bool throughDate = true)
    {
        // The comparison sign is put into the text because an operator cannot be bound, while the
        // ledger and date are bound. A transaction with a null date fails both comparisons, so its
        // lines are in no dated balance. A ledger without matching lines gives zero through
        // ifnull.
        return moneyOf(QStringLiteral(R"(SELECT ifnull(sum(LD.Debit), 0) - ifnull(sum(LD.Credit), 0)
                                         FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                         WHERE LD.Ledger_ID = ? AND T.Date1 %1 ?)")
                           .arg(throughDate ? QStringLiteral("<=") : QStringLiteral("<")),
                       {ledgerId, date});
    }
    static QStringList rawTrialBalance(const QDate& date)
    {
        // The column order here and the format in trialBalance() have to stay alike, as the two
        // lists are compared as text. Ledgers without a line up to the date get no row from the
        // GROUP BY, which is also what the kept totals must give.
        return rowsOf(db(), QStringLiteral(R"(SELECT LD.Ledger_ID, sum(LD.Debit), sum(LD.Credit), count(*)
                                               FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                               WHERE T.Date1 <= '%1' GROUP BY LD.Ledger_ID ORDER BY LD.Ledger_ID)")
                                    .arg(date.toString(Qt::ISODate)));
    }
    static QStringList trialBalance(const QDate& date)
    {
        // Amounts go out as raw integers, the form the lines store, at 10000 to the rupee. Ledger
        // 1 with an empty opening line and one debit of 100 reads 1|1000000|0|2.
        QStringList out;
        for (const LedgerTotals& t : LedgerBalancesOn(db(), date))
            out << QStringLiteral("%1|%2|%3|%4").arg(t.ledgerId).arg(t.debit.raw()).arg(t.credit.raw()).arg(t.lines);
        return out;
    }

    // The dates worth asking about: every stored date, the days around it and
    // the ends of its month, the opening date and the day before it.
    static QList<QDate> probeDates()
    {
        // The fixed dates are asked even when the books hold little else. A stored 2024-05-31 adds
        // 30 May, 31 May, 1 June, 1 May and 31 May again; repeats do no harm. These are the days
        // where a balance made of whole months plus single days would go wrong by one.
        QList<QDate> dates{kOpening.addDays(-1), kOpening, QDate(2024, 1, 1)};
        // Null dates are left out because there is no day to ask about; a balance on an invalid
        // date throws instead of answering.
        for (const QString& d : rowsOf(db(), QStringLiteral(R"(SELECT DISTINCT Date1 FROM "Transaction" WHERE Date1 IS NOT NULL)"))) {
            const QDate day = QDate::fromString(d, Qt::ISODate);
            dates << day.addDays(-1) << day << day.addDays(1) << QDate(day.year(), day.month(), 1)
                  << QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1);
        }
        return dates;
    }

    // The kept totals, every balance asked through them, the whole-ledger
    // balance and the next numbers all agree with the stored rows.
    void expectKeptEqualToRows(const QString& when)
    {
        // The kept tables are compared row for row, so a leftover row with zero lines fails as
        // surely as a wrong sum. Lines of a transaction without a date are kept under 9999-12-31,
        // and under 9999-12-01 by month: out of reach of ordinary dates, yet still part of the
        // ledger's whole balance.
        SCOPED_TRACE(when.toStdString());
        // The kept rows, exactly as the lines group by day and by month.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM LedgerDayTotal ORDER BY Ledger_ID, Date1"))),
                  text(rowsOf(db(), QStringLiteral(R"(SELECT LD.Ledger_ID, ifnull(T.Date1, '9999-12-31') AS D, sum(ifnull(LD.Debit, 0)),
                                                  sum(ifnull(LD.Credit, 0)), count(*)
                                                  FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                                  GROUP BY LD.Ledger_ID, D ORDER BY LD.Ledger_ID, D)"))));
        // A month is keyed by its first day: 2024-05-31 is cut to 2024-05 and becomes 2024-05-01.
        // The undated lines go through the same cut.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM LedgerMonthTotal ORDER BY Ledger_ID, Date1"))),
                  text(rowsOf(db(), QStringLiteral(R"(SELECT LD.Ledger_ID, substr(ifnull(T.Date1, '9999-12-31'), 1, 7) || '-01' AS M,
                                                  sum(ifnull(LD.Debit, 0)), sum(ifnull(LD.Credit, 0)), count(*)
                                                  FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                                  GROUP BY LD.Ledger_ID, M ORDER BY LD.Ledger_ID, M)"))));
        // Each line's place in its statement, and the day book's head amounts by document and by day.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM LedgerLineOrder ORDER BY Line"))),
                  text(rowsOf(db(), QStringLiteral(R"(SELECT LD.rowid, LD.Ledger_ID, T.Date1,
                                                  (SELECT V.VNo FROM Voucher V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1), LD.T_ID
                                                  FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID ORDER BY LD.rowid)"))));
        // The head amounts are checked against DayBookHeadSource, not against the lines, so an
        // error in that source itself would not show here.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM DayBookHead ORDER BY T_ID"))),
                  text(rowsOf(db(), QStringLiteral("SELECT * FROM DayBookHeadSource ORDER BY T_ID"))));
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM DayBookDayTotal ORDER BY Date1, Trans_Type"))),
                  text(rowsOf(db(), QStringLiteral(R"(SELECT Date1, Trans_Type, sum(ifnull(Debit, 0)), sum(ifnull(Credit, 0)), count(*)
                                                  FROM DayBookHeadSource GROUP BY Date1, Trans_Type ORDER BY Date1, Trans_Type)"))));
        // The trial balance is checked once for each date, the single balances for each listed
        // ledger on that date. Running both "on" and "before" catches a day counted on the wrong
        // side of the limit.
        for (const QDate& d : probeDates()) {
            EXPECT_EQ(text(trialBalance(d)), text(rawTrialBalance(d))) << d.toString(Qt::ISODate).toStdString();
            for (int l : ledgers) {
                EXPECT_EQ(LedgerBalanceOn(db(), l, d).toPlainString(), rawBalance(l, d).toPlainString()) << l << " on " << d.toString(Qt::ISODate).toStdString();
                EXPECT_EQ(LedgerBalanceBefore(db(), l, d).toPlainString(), rawBalance(l, d, false).toPlainString())
                    << l << " before " << d.toString(Qt::ISODate).toStdString();
            }
        }
        for (int l : ledgers) {
            // This balance has no date limit, so it includes undated lines, unlike the ones above.
            // An empty record set stands for a ledger without lines and is read as zero, to match
            // the ifnull in the query it is compared with.
            Recordset& rs = DataEnv().run(QStringLiteral("GetBalance"), {l});
            const Currency kept = rs.isEOF() ? Currency() : rs.value(u"bal").value<Currency>();
            EXPECT_EQ(kept.toPlainString(),
                      moneyOf(QStringLiteral("SELECT ifnull(sum(Debit), 0) - ifnull(sum(Credit), 0) FROM Ledger_detail "
                                             "WHERE Ledger_ID = ?"),
                              {l})
                          .toPlainString())
                << "whole balance of " << l;
        }
        expectNextNumbersFromRows();
    }

    // The kept voucher numbers, row for row, and the next numbers against the
    // queries over the stored rows themselves.
    void expectNextNumbersFromRows()
    {
        // The LEFT JOIN keeps vouchers that have no SaleDetail row, with 0 as the flag and a null
        // book. That flag separates a sale that counts for the sale numbers from one that does
        // not.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM VoucherNumber ORDER BY T_ID, VNo, BillType"))),
                  text(rowsOf(db(), QStringLiteral(R"(SELECT V.T_ID, T.Trans_Type, V.VNo, S.T_ID IS NOT NULL, S.BillType
                                                      FROM Voucher V JOIN "Transaction" T ON T.T_ID = V.T_ID
                                                      LEFT JOIN SaleDetail S ON S.T_ID = V.T_ID
                                                      ORDER BY V.T_ID, V.VNo, S.BillType)"))));
        // The setting is global to the application and is switched back and forth below, so its
        // value is kept here and put back at the end.
        const int separate = App().UseSeparateBooksForRetailAndVAT;
        auto fromRows = [](const QString& sql, const QVariantList& p) {
            // With no voucher of the kind, max() is null and numbering starts at 1; a highest
            // number of 7 gives 8. Gaps are not filled, and deleting the highest voucher makes its
            // number free again.
            const QVariant v = value(sql, p);
            return v.isNull() ? QStringLiteral("1") : QString::number(v.toLongLong() + 1);
        };
        // Type 1 is missing from this list because its next number also depends on the SaleDetail
        // row and the book, which the loop further down checks.
        for (int type : {2, 3, 4, 5, 9, 10}) {
            EXPECT_EQ(modTransaction::GetNextVoucherNumber(type, 0),
                      fromRows(QStringLiteral(R"(SELECT max(VNo) FROM Voucher V, "Transaction" T WHERE V.T_ID = T.T_ID AND T.Trans_Type = ?)"),
                               {type}))
                << "type " << type;
        }
        const QString sales = QStringLiteral(R"(SELECT max(VNo) FROM Voucher V, "Transaction" T, SaleDetail S
                                                WHERE V.T_ID = T.T_ID AND S.T_ID = T.T_ID AND T.Trans_Type = 1)");
        for (int book : {0, 1}) {
            // With separate books on, each book has its own highest number; with them off, both
            // books share one. Either way a sale without a SaleDetail row is not counted. If book
            // 0 ends at 12 and book 1 at 40, the next numbers are 13 and 41 with separate books,
            // and 41 for both without.
            App().UseSeparateBooksForRetailAndVAT = 1;
            EXPECT_EQ(modTransaction::GetNextVoucherNumber(1, book), fromRows(sales + QStringLiteral(" AND S.BillType = ?"), {book}))
                << "sale book " << book;
            App().UseSeparateBooksForRetailAndVAT = 0;
            EXPECT_EQ(modTransaction::GetNextVoucherNumber(1, book), fromRows(sales, {}));
        }
        App().UseSeparateBooksForRetailAndVAT = separate;
    }

    int a = 0, b = 0, bank = 0;
    std::vector<int> ledgers;
};

// Pins the balances to figures worked out by hand, where the other tests compare two computed
// sides. The documents sit on the last day of March, the first of April and mid-April, so answers
// need a whole month, a part of one, or a month's very edge.
TEST_F(Balances, OnADateBeforeItAndForEveryLedgerFromTheTotals)
{
    // Ledger A goes from 1000 to 900 on 31 March and to 819.50 on 15 April, when 2 x 40.25 is
    // credited. Ledger 1 ends at 100 + 80.50 = 180.50, and B at -250.50 + 40.25 = -210.25.
    const Currency hundred = money("100"), forty = money("40.25");
    save(TransTypeCode::Receipt, QDate(2024, 3, 31), {{1, hundred, {}}, {a, {}, hundred}});
    save(TransTypeCode::Payment, QDate(2024, 4, 1), {{b, forty, {}}, {bank, {}, forty}});
    save(TransTypeCode::Receipt, QDate(2024, 4, 15), {{1, forty, {}}, {1, forty, {}}, {a, {}, forty * 2}});

    // The opening entries count from their own day on.
    EXPECT_EQ(LedgerBalanceOn(db(), a, kOpening.addDays(-1)), Currency());
    EXPECT_EQ(LedgerBalanceOn(db(), a, kOpening), money("1000"));
    // Before the day of the first receipt the 1000 still stands, while "on" that day gives 900:
    // the two functions differ by exactly that day's lines.
    EXPECT_EQ(LedgerBalanceBefore(db(), a, QDate(2024, 3, 31)), money("1000"));
    EXPECT_EQ(LedgerBalanceOn(db(), a, QDate(2024, 3, 31)), money("900"));
    EXPECT_EQ(LedgerBalanceOn(db(), a, QDate(2024, 4, 14)), money("900"));
    EXPECT_EQ(LedgerBalanceOn(db(), a, QDate(2024, 4, 15)), money("819.50"));
    EXPECT_EQ(LedgerBalanceBefore(db(), 1, QDate(2024, 4, 15)), hundred);
    EXPECT_EQ(LedgerBalanceOn(db(), 1, QDate(2030, 1, 1)), money("180.50"));
    EXPECT_EQ(LedgerBalanceOn(db(), b, QDate(2024, 4, 1)), money("-210.25"));
    EXPECT_EQ(LedgerBalanceOn(db(), 999, QDate(2024, 4, 1)), Currency()); // no such ledger

    // Every ledger with a line up to the date: two lines of one ledger in one
    // document count as two; a ledger whose lines all come later is left out.
    const auto tb = LedgerBalancesOn(db(), QDate(2024, 3, 31));
    // All seven ledgers appear although some have no movement by then: Bank's first document is
    // dated 1 April, so it is here through its opening line. Ledger 1's count of 2 is likewise its
    // opening line and the receipt.
    ASSERT_EQ(tb.size(), 7u);
    EXPECT_EQ(tb[0].ledgerId, 1);
    EXPECT_EQ(tb[0].debit, hundred);
    EXPECT_EQ(tb[0].lines, 2);
    const auto april = LedgerBalancesOn(db(), QDate(2024, 4, 30));
    EXPECT_EQ(april[0].balance(), money("180.50"));
    // The opening line, the March receipt and the two April lines of one document make 4; counting
    // documents would give 3.
    EXPECT_EQ(april[0].lines, 4);
    // An invalid date is refused with an exception. A zero in its place could be taken for a real
    // balance.
    EXPECT_THROW(LedgerBalanceOn(db(), 1, QDate()), DbError);
    EXPECT_THROW(LedgerBalancesOn(db(), QDate()), DbError);

    // A statement's two balances read together equal each read alone, across
    // month ends and on days without lines.
    const struct {
        int ledger;
        QDate from, to;
    } periods[] = {{a, kOpening, QDate(2024, 4, 15)}, {a, QDate(2024, 3, 31), QDate(2024, 3, 31)},
                   {1, QDate(2024, 4, 1), QDate(2024, 4, 14)}, {b, QDate(2024, 4, 2), QDate(2030, 1, 1)},
                   {999, QDate(2024, 1, 1), QDate(2024, 12, 31)}};
    // The opening balance excludes the first day and the closing one includes the last. The
    // one-day period of 31 March therefore opens at 1000 and closes at 900, and the period from 1
    // to 14 April, without lines, opens and closes at 100.
    for (const auto& p : periods) {
        const LedgerBalances both = LedgerBalancesAround(db(), p.ledger, p.from, p.to);
        EXPECT_EQ(both.opening, LedgerBalanceBefore(db(), p.ledger, p.from)) << p.ledger << " from " << p.from.toString().toStdString();
        EXPECT_EQ(both.closing, LedgerBalanceOn(db(), p.ledger, p.to)) << p.ledger << " to " << p.to.toString().toStdString();
    }
    EXPECT_EQ(LedgerBalancesAround(db(), a, QDate(2024, 3, 31), QDate(2024, 4, 15)).opening, money("1000"));
    EXPECT_EQ(LedgerBalancesAround(db(), a, QDate(2024, 3, 31), QDate(2024, 4, 15)).closing, money("819.50"));
    EXPECT_THROW(LedgerBalancesAround(db(), a, QDate(), QDate(2024, 4, 15)), DbError);
    expectKeptEqualToRows(QStringLiteral("three documents"));
}

// Runs one kind of change at a time against the kept tables, most of them around 31 May so that a
// month end is involved. Changes made by plain SQL pass none of the posting code, so the tables
// can follow them only from inside the database.
TEST_F(Balances, KeptEqualToTheRowsAfterEachKindOfChange)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Currency c50 = money("50"), c75 = money("75.75"), c10 = money("10");
    const Case cases[] = {
        {"a voucher saved", [&] { save(2, QDate(2024, 5, 31), {{1, c50, {}}, {a, {}, c50}}, 7); }},
        {"a modification moves the document to another day, month and ledger",
         [&] {
             // The replaced document's share has to leave the May rows of ledgers 1 and A while
             // the new one enters June under Bank and B. A total that only added the new lines
             // would keep 50 too much in May.
             const int old = save(2, QDate(2024, 5, 31), {{1, c50, {}}, {a, {}, c50}}, 7);
             save(2, QDate(2024, 6, 1), {{bank, c75, {}}, {b, {}, c75}}, 8, old);
         }},
        {"a document deleted", [&] {
             // Two like documents on one day, and the first is deleted: B's row for 2 May must
             // fall from 20 with 2 lines to 10 with 1 line, not disappear. The next number stays
             // 3, because voucher 2 remains.
             const int doc = save(3, QDate(2024, 5, 2), {{b, c10, {}}, {1, {}, c10}});
             save(3, QDate(2024, 5, 2), {{b, c10, {}}, {1, {}, c10}}, 2);
             EXPECT_TRUE(modVoucher::DeleteTransaction(doc));
         }},
        {"a save rolled back", [&] {
             // There is no commit, so leaving this block undoes the save. The kept rows must go
             // back along with the lines that changed them.
             modTransaction::DocumentSave doc(QDate(2024, 5, 3), QDate(2024, 5, 3), 4);
             EXPECT_TRUE(modAccount::AddLedgerEntry(a, QString(), c50, {}, doc.tid()));
             EXPECT_TRUE(modAccount::AddLedgerEntry(b, QString(), {}, c50, doc.tid()));
         }},
        {"an opening balance rewritten in place", [&] {
             EXPECT_TRUE(modTransaction::SetLedgerOpeningEntry(a, money("-12.34")));
         }},
        {"a transaction's date changed in place", [&] {
             // A has two lines in this document, so changing one transaction row must move 60 and
             // a count of 2 out of May into July, although no ledger line is itself updated.
             const int doc = save(4, QDate(2024, 5, 31), {{a, c50, {}}, {a, c10, {}}, {b, {}, c50 + c10}});
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2024-07-09' WHERE T_ID = ?)"), {doc});
         }},
        {"a line moved to another ledger and amount", [&] {
             // The old ledger loses 50 and the new one gains 75.75, so the update has to work with
             // both the old and the new values of the line. The document no longer balances, which
             // does not matter for the totals.
             const int doc = save(4, QDate(2024, 5, 31), {{a, c50, {}}, {b, {}, c50}});
             db().execute(QStringLiteral("UPDATE Ledger_detail SET Ledger_ID = ?, Debit = ? WHERE T_ID = ? AND Debit > 0"),
                          {bank, QVariant::fromValue(c75), doc});
         }},
        {"one line deleted alone", [&] {
             // This was B's only line on that day. Its day and month rows must vanish and not stay
             // behind as zeros, as grouping the lines gives no row for them.
             const int doc = save(4, QDate(2024, 5, 31), {{a, c50, {}}, {b, {}, c50}});
             db().execute(QStringLiteral("DELETE FROM Ledger_detail WHERE T_ID = ? AND Credit > 0"), {doc});
         }},
        {"a line written through the table's record set", [&] {
             const int doc = save(4, QDate(2024, 5, 31), {{a, c50, {}}, {b, {}, c50}});
             Recordset& rs = DataEnv().table(QStringLiteral("tblLedger_Detail"));
             // AddNew opens a blank row and Update writes it; the values belong between the two.
             // The line reaches the table without AddLedgerEntry, and the totals must notice it
             // all the same.
             rs.AddNew();
             rs.setValue(u"Ledger_ID", bank);
             rs.setValue(u"T_ID", doc);
             rs.setValue(u"Debit", QVariant::fromValue(c10));
             rs.setValue(u"Credit", QVariant::fromValue(Currency()));
             rs.Update();
         }},
        {"every document deleted but the openings", [&] {
             save(2, QDate(2024, 5, 31), {{1, c50, {}}, {a, {}, c50}});
             save(3, QDate(2025, 1, 1), {{b, c10, {}}, {1, {}, c10}});
             modTransaction::DeleteAllTransactions(false);
         }},
        {"a transaction without a date counts over all dates only", [&] {
             // Ledger 1's 50 moves to the far-off date: its balance on a probed day falls back to
             // 0, while its whole balance stays 50.
             const int doc = save(2, QDate(2024, 5, 31), {{1, c50, {}}, {a, {}, c50}});
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = NULL WHERE T_ID = ?)"), {doc});
         }},
        {"a voucher row's number and amount changed, then the row removed", [&] {
             // The first document has no SaleDetail row, so its new number 90 must not touch the
             // sale numbers. Removing the other's voucher sends type 3 back to 1 and leaves its
             // lines without a voucher number in LedgerLineOrder.
             const int doc = save(1, QDate(2024, 5, 31), {{a, c50, {}}, {2, {}, c50}}, 3);
             const int other = save(3, QDate(2024, 5, 31), {{b, c10, {}}, {1, {}, c10}}, 4);
             db().execute(QStringLiteral("UPDATE Voucher SET VNo = 90, Amount = ? WHERE T_ID = ?"), {QVariant::fromValue(c75), doc});
             db().execute(QStringLiteral("DELETE FROM Voucher WHERE T_ID = ?"), {other});
         }},
        {"a document's type changed in place", [&] {
             // Both types' numbers change at once: type 2 has no voucher left and returns to 1,
             // while type 3 now has voucher 1 and goes to 2.
             const int doc = save(2, QDate(2024, 5, 31), {{1, c50, {}}, {a, {}, c50}});
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Trans_Type = 3 WHERE T_ID = ?)"), {doc});
         }},
        {"numbers: a sale's detail row added, rebooked and removed", [&] {
             // Afterwards the sales numbered 40 and 41 have no detail row, and the third has
             // number 60 in book 1. The next number is then 61 for book 1 and 1 for book 0, or 61
             // for either when the books are not separate.
             const int s1 = save(1, QDate(2024, 5, 31), {{a, c50, {}}, {2, {}, c50}}, 40, -1, BillTypeCode::VAT);
             save(1, QDate(2024, 5, 31), {{a, c50, {}}, {2, {}, c50}}, 41);
             const int s3 = save(1, QDate(2024, 6, 1), {{a, c50, {}}, {2, {}, c50}}, 12, -1, BillTypeCode::Retail);
             db().execute(QStringLiteral("UPDATE Voucher SET VNo = 60 WHERE T_ID = ?"), {s3});
             db().execute(QStringLiteral("UPDATE SaleDetail SET BillType = 1 WHERE T_ID = ?"), {s3});
             db().execute(QStringLiteral("DELETE FROM SaleDetail WHERE T_ID = ?"), {s1});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The guard is made before the change, so the saves inside the case are undone with it,
        // even those that committed. The check after the loop shows that the undoing restored the
        // kept tables too.
        SaveGuard g(db()); // each case on the same books, undone afterwards
        k.change();
        refresh();
        expectKeptEqualToRows(QString::fromLatin1(k.what));
        g.rollback();
        refresh();
    }
    expectKeptEqualToRows(QStringLiteral("all cases undone"));
}

// Random saves, modifications, deletions and in-place changes (dates, lines,
// numbers, sale books) over three months around two month ends, checked
// against the rows as they go.
TEST_F(Balances, KeptEqualToTheRowsThroughARandomRun)
{
    // A fixed seed gives the same run each time with the same standard library, so a failing step
    // can be repeated. Adding or reordering a draw changes every later step.
    std::mt19937 rng(1312);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto amount = [&] { return Currency::fromPaise(uniform(1, 5000000)); };
    // The days run from 25 March to 3 June 2024, few enough that documents often share one and
    // rows are shared and then partly emptied.
    auto date = [&] { return QDate(2024, 3, 25).addDays(uniform(0, 70)); };
    auto documents = [&] {
        // Documents of types 8 and 13 are kept out of the draw, so no step picks one as the
        // document to change or delete.
        return rowsOf(db(), QStringLiteral(R"(SELECT T_ID FROM "Transaction" WHERE Trans_Type NOT IN (8, 13))"));
    };
    auto anyDocument = [&]() -> int {
        const QStringList docs = documents();
        return docs.isEmpty() ? -1 : docs[uniform(0, int(docs.size()) - 1)].toInt();
    };
    auto randomDocument = [&](int replaced) {
        std::vector<Posting> lines;
        Currency sum;
        // One to four debit lines and one credit for their sum, so the document balances when
        // saved. Ledgers are drawn independently, so one may come up several times or on both
        // sides, which tests the line counts as well as the sums.
        for (int n = uniform(1, 4); n > 0; --n) {
            const Currency x = amount();
            lines.push_back({ledgers[size_t(uniform(0, int(ledgers.size()) - 1))], x, {}});
            sum += x;
        }
        lines.push_back({ledgers[size_t(uniform(0, int(ledgers.size()) - 1))], {}, sum});
        const int type = std::array{1, 2, 3, 4, 5}[size_t(uniform(0, 4))];
        // Numbers from 1 to 30 repeat often, so the highest one may be held by several vouchers
        // and must survive the loss of one of them. About three sales in four get a detail row, in
        // either book; the rest must stay out of the sale numbers.
        save(type, date(), lines, uniform(1, 30), replaced, type == 1 && uniform(0, 3) > 0 ? uniform(0, 1) : -1);
    };

    for (int step = 1; step <= 300; ++step) {
        const int op = uniform(0, 11);
        const int doc = anyDocument();
        // With no document to work on, a new one is made whatever was drawn, so the branches below
        // can rely on a valid id.
        if (op <= 3 || doc < 0) {
            randomDocument(-1);
        } else if (op == 4) {
            randomDocument(doc); // a modification: new document, old one deleted
        } else if (op == 5) {
            EXPECT_TRUE(modVoucher::DeleteTransaction(doc));
        } else if (op == 6) {
            db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"), {date(), doc});
        } else if (op == 7) {
            // Changes the document's earliest remaining line. If earlier steps took all its lines,
            // min() is null, no row matches and the step does nothing.
            db().execute(QStringLiteral(R"(UPDATE Ledger_detail SET Ledger_ID = ?, Debit = ?
                                           WHERE rowid = (SELECT min(rowid) FROM Ledger_detail WHERE T_ID = ?))"),
                         {ledgers[size_t(uniform(0, int(ledgers.size()) - 1))], QVariant::fromValue(amount()), doc});
        } else if (op == 8) {
            // Takes the line added last, which at first is the credit. Repeated on one document it
            // can remove every line, leaving a transaction that no total may count.
            db().execute(QStringLiteral("DELETE FROM Ledger_detail WHERE rowid = (SELECT max(rowid) FROM Ledger_detail WHERE T_ID = ?)"),
                         {doc});
        } else if (op == 10) {
            // A sale moved to the other book.
            const QStringList sales = rowsOf(db(), QStringLiteral("SELECT T_ID FROM SaleDetail ORDER BY T_ID"));
            if (!sales.isEmpty())
                db().execute(QStringLiteral("UPDATE SaleDetail SET BillType = 1 - BillType WHERE T_ID = ?"),
                             {sales[uniform(0, int(sales.size()) - 1)].toInt()});
        } else if (op == 11) {
            // Up to 40 is more than new documents get, so a renumbering can set a new highest
            // number as well as lower it. The other half removes the sale detail, which does
            // nothing for a document that is not a sale.
            if (uniform(0, 1))
                db().execute(QStringLiteral("UPDATE Voucher SET VNo = ? WHERE T_ID = ?"), {uniform(1, 40), doc});
            else
                db().execute(QStringLiteral("DELETE FROM SaleDetail WHERE T_ID = ?"), {doc});
        } else {
            // Reached by draw 9. The opening entry is rewritten while the save is open, so it must
            // be undone together with the new document when the block ends.
            modTransaction::DocumentSave dropped(date(), date(), 4); // never committed
            EXPECT_TRUE(modAccount::AddLedgerEntry(a, QString(), amount(), {}, dropped.tid()));
            EXPECT_TRUE(modTransaction::SetLedgerOpeningEntry(b, Currency::fromPaise(uniform(-100000, 100000))));
        }
        refresh();
        // Twelve checks over the 300 steps. A first failure places the cause within the last 25
        // steps, since the tables matched at the check before.
        if (step % 25 == 0)
            expectKeptEqualToRows(QStringLiteral("step %1").arg(step));
    }
    // About four steps in twelve add a document and one deletes one, so the books grow. This makes
    // sure the comparisons did not run over nearly empty tables.
    EXPECT_GT(documents().size(), 20);
}

// Looks at the query plans instead of the results: a lookup that went back to reading the lines
// would still give right figures and pass the other tests.
TEST_F(Balances, ReadFromTheTotalsAndNumbersNeverFromEveryLine)
{
    // Odd numbers become receipts and even ones sales, which alternate between book 1 (2, 6, 10)
    // and book 0 (4, 8, 12). They are five days apart, from 6 January to 30 May, so the date asked
    // below has months on both sides.
    for (int n = 1; n <= 30; ++n)
        save(n % 2 ? 2 : 1, QDate(2024, 1, 1).addDays(n * 5), {{1, money("5"), {}}, {a, {}, money("5")}}, n, -1,
             n % 2 ? -1 : n % 4 / 2);
    const QStringList plans = plansOf(db(), [&] {
        LedgerBalanceOn(db(), a, QDate(2024, 2, 10));
        LedgerBalanceBefore(db(), a, QDate(2024, 2, 10));
        LedgerBalancesOn(db(), QDate(2024, 2, 10));
        // The setting may lead to a different query for each value, so the sale lookups are traced
        // under both.
        for (int separate : {1, 0}) {
            App().UseSeparateBooksForRetailAndVAT = separate;
            modTransaction::GetNextVoucherNumber(TransTypeCode::Sale, BillTypeCode::VAT);
            modTransaction::FindSaleBillTransaction(4, TransTypeCode::Sale, BillTypeCode::Retail);
            modTransaction::FindSaleBillTransactionInPeriod(4, TransTypeCode::Sale, BillTypeCode::Retail);
        }
        modTransaction::GetNextVoucherNumber(TransTypeCode::Receipt, 0);
        modTransaction::FindVoucherTransaction(3, TransTypeCode::Receipt);
        modTransaction::FindVoucherTransactionInPeriod(3, TransTypeCode::Receipt);
        modTransaction::FindPurchaseReturnBillTransaction(3, TransTypeCode::PurchaseReturn, 0);
    });
    // Without enough plans the loop below would have little or nothing to check and would pass.
    // The block makes thirteen calls that read.
    ASSERT_GE(plans.size(), 12);
    // A walk over a table (not over a subquery's own rows).
    static const QRegularExpression tableScan(QStringLiteral("SCAN [A-Za-z_]"));
    int walks = 0;
    for (const QString& plan : plans) {
        EXPECT_FALSE(plan.contains(QStringLiteral("Ledger_detail"))) << plan.toStdString();
        // Only the trial balance walks a table, the month totals once, and
        // groups what it reads by ledger.
        if (plan.contains(QStringLiteral("SCAN LedgerMonthTotal"))) {
            // This plan skips the last two checks, as grouping by ledger may need a temporary
            // tree. The count of one table scan still holds it to a single walk.
            ++walks;
            EXPECT_EQ(plan.count(tableScan), 1) << plan.toStdString();
            continue;
        }
        // SQLite writes SEARCH for a lookup through an index or key and SCAN for a walk, so no
        // SCAN of a table may show. A temporary B-tree would mean that rows are sorted or grouped
        // after reading, not taken in index order.
        EXPECT_FALSE(plan.contains(tableScan)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
    // Exactly one walk: none would mean that the trial balance was not traced or reads otherwise,
    // and two that another query had begun to walk the month totals.
    EXPECT_EQ(walks, 1);
}

// A file made before the kept tables gets them, filled from its rows; a
// damaged one is made whole again; a complete one is left as it is.
TEST_F(Balances, MadeFilledAndRepairedWhenTheFileLacksThem)
{
    save(2, QDate(2024, 5, 31), {{1, money("50"), {}}, {a, {}, money("50")}}, 3);
    save(1, QDate(2024, 6, 2), {{a, money("9"), {}}, {2, {}, money("9")}}, 5, -1, BillTypeCode::VAT);
    const QStringList declared = rowsOf(db(), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));

    // Nothing to do on a complete file: not a single row is written.
    const int changes = sqlite3_total_changes(db().handle());
    EXPECT_FALSE(EnsureDerivedTables(db()));
    EXPECT_EQ(sqlite3_total_changes(db().handle()), changes);

    // An older file: none of the objects.
    for (const char* drop : {R"(DROP VIEW "VoucherNumberSource")", R"(DROP TABLE "VoucherNumber")",
                             R"(DROP TABLE "LedgerDayTotal")", R"(DROP TABLE "LedgerMonthTotal")"})
        db().execute(QString::fromLatin1(drop));
    // Triggers on the ledger and voucher tables outlive the dropped tables they write to and would
    // make the next save fail. IF EXISTS is needed because dropping a table has already removed
    // its own triggers.
    for (const DerivedObject& o : DerivedObjects())
        if (o.type == QLatin1String("trigger"))
            db().execute(QStringLiteral(R"(DROP TRIGGER IF EXISTS "%1")").arg(o.name));
    save(3, QDate(2024, 7, 1), {{b, money("4"), {}}, {1, {}, money("4")}}, 2); // written while they are missing
    EXPECT_TRUE(EnsureDerivedTables(db()));
    EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))), text(declared));
    expectKeptEqualToRows(QStringLiteral("made on an older file"));

    // A damaged file: one trigger gone while lines were written.
    db().execute(QStringLiteral(R"(DROP TRIGGER "trg_Ledger_detail_insert")"));
    save(3, QDate(2024, 7, 2), {{b, money("6"), {}}, {1, {}, money("6")}}, 3);
    EXPECT_TRUE(EnsureDerivedTables(db()));
    expectKeptEqualToRows(QStringLiteral("repaired"));
    EXPECT_FALSE(EnsureDerivedTables(db()));

    // Inside a save that fails, nothing of it stays.
    db().execute(QStringLiteral(R"(DROP TABLE "LedgerDayTotal")"));
    {
        // The guard is never committed, so its end rolls back the table made inside it. SQLite's
        // CREATE TABLE belongs to the transaction like any other write.
        SaveGuard g(db());
        EXPECT_TRUE(EnsureDerivedTables(db()));
    }
    EXPECT_TRUE(rowsOf(db(), QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'LedgerDayTotal'")).isEmpty());
}

// A file whose kept tables of one family are missing or declared otherwise
// (as an upgraded file holds the objects of an older version) has that family
// made again and filled as a whole rebuild fills it, with any family whose
// triggers keep its tables; the other families keep their rows as they were.
// Each case starts with every kept table emptied: a family left alone stays
// empty, one made again has the rebuild's rows.
TEST_F(Balances, AFileMadeOtherwiseHasOnlyTheFamiliesDeclaredOtherwiseMadeAgain)
{
    save(2, QDate(2024, 5, 31), {{1, money("50"), {}}, {a, {}, money("50")}}, 3);
    save(1, QDate(2024, 6, 2), {{a, money("9"), {}}, {2, {}, money("9")}}, 5, -1, BillTypeCode::VAT);
    // The production document gives the item tables something to hold. Each kept table needs at
    // least one row in this test, which the assertion after the rebuild enforces.
    const int rice = item(QStringLiteral("Rice"));
    {
        modTransaction::DocumentSave doc(QDate(2024, 6, 3), QDate(2024, 6, 3), 5);
        EXPECT_TRUE(modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), money("120"), 1));
        EXPECT_TRUE(modInventory::AddProductionLine(rice, QString(), QString(), doc.tid(), money("40"), 3, money("120"), 0, 0, 1));
        EXPECT_TRUE(doc.commit());
    }
    const auto master = [] { return text(rowsOf(db(), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))); };
    const auto rows = [](const DerivedObject& table) {
        QStringList r = rowsOf(db(), QStringLiteral(R"(SELECT * FROM "%1")").arg(table.name));
        // Sorted as text, because a refill may insert the rows in another order than the first
        // fill and the query asks for none.
        r.sort();
        return text(r);
    };
    // Returns a copy of the declared SQL, so the cases can cut a piece out of it without altering
    // the list that EnsureDerivedTables works from. An unknown name fails the test and does not
    // quietly run an empty statement.
    const auto declared = [](const char* name) {
        for (const DerivedObject& o : DerivedObjects())
            if (o.name == QLatin1String(name))
                return o.sql;
        ADD_FAILURE() << name;
        return QString();
    };
    std::vector<DerivedObject> tables;
    for (const DerivedObject& o : DerivedObjects())
        if (o.type == QLatin1String("table"))
            tables.push_back(o);

    RebuildDerivedTables(db());
    // The schema text and the rows after a full rebuild are what every case is measured against,
    // so both are taken before anything is dropped.
    const std::string objects = master();
    std::map<QString, std::string> rebuilt;
    for (const DerivedObject& t : tables) {
        rebuilt[t.name] = rows(t);
        ASSERT_FALSE(rebuilt[t.name].empty()) << t.name.toStdString(); // so that a refill shows
    }

    struct Case {
        const char* what;
        std::function<void()> makeOlder;
        DerivedFamilies remade;
    };
    const Case cases[] = {
        {"item totals of the older shape: no year totals, a day table without a column",
         [&] {
             db().execute(QStringLiteral(R"(DROP TABLE "ItemYearTotal")"));
             db().execute(QStringLiteral(R"(DROP TABLE "ItemDayTotal")"));
             db().execute(declared("ItemDayTotal").remove(QRegularExpression(QStringLiteral(R"(\n\s*ConsAmt\s+MONEY NOT NULL,)"))));
         },
         DerivedFamily::ItemTotals},
        {"a day book trigger of old that does not place a voucher's lines in their statement",
         [&] {
             db().execute(QStringLiteral(R"(DROP TRIGGER "trg_Voucher_insert_books")"));
             // The text removed must match the declaration to the letter, or the trigger comes
             // back unchanged and EnsureDerivedTables finds nothing to do. Two families are
             // expected because this day book trigger also feeds the line order.
             db().execute(declared("trg_Voucher_insert_books").remove(QStringLiteral(R"(INSERT INTO "LedgerLineOrderChange" VALUES (NEW.T_ID);)")));
         },
         DerivedFamilies(DerivedFamily::DayBook) | DerivedFamily::LedgerLineOrder},
        {"the month totals of the ledgers missing", [&] { db().execute(QStringLiteral(R"(DROP TABLE "LedgerMonthTotal")")); },
         DerivedFamily::LedgerTotals},
        {"an index of the voucher numbers missing", [&] { db().execute(QStringLiteral(R"(DROP INDEX "ix_VoucherNumber_T_ID")")); },
         DerivedFamily::VoucherNumbers},
        {"none of the objects",
         [&] {
             const auto& all = DerivedObjects();
             // Goes through the list backwards, so what is declared later is dropped first. IF
             // EXISTS covers the indexes and triggers that a dropped table has already taken with
             // it.
             for (auto o = all.rbegin(); o != all.rend(); ++o)
                 db().execute(QStringLiteral(R"(DROP %1 IF EXISTS "%2")").arg(o->type.toUpper(), o->name));
         },
         kAllDerivedFamilies},
    };
    // The cases run one after the other without undoing. That works because each ends with the
    // full schema again, and the kept tables are emptied anew before the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const DerivedObject& t : tables)
            db().execute(QStringLiteral(R"(DELETE FROM "%1")").arg(t.name));
        k.makeOlder();
        EXPECT_TRUE(EnsureDerivedTables(db()));
        EXPECT_EQ(master(), objects);
        for (const DerivedObject& t : tables)
            EXPECT_EQ(rows(t), k.remade.testFlag(t.family) ? rebuilt[t.name] : std::string()) << t.name.toStdString();
        // Families left alone are still empty here, and nothing is done about it:
        // EnsureDerivedTables goes by how the objects are declared, not by whether their rows are
        // right.
        EXPECT_FALSE(EnsureDerivedTables(db()));
    }
}

// Every kept sum of a ledger (of a day, of a month, of all its lines) and its
// balance stay whole numbers within what an amount holds, and so does the day
// book's sum of a day's documents of a kind: whichever writer brings a line
// that would take one past it, the document is refused before anything of
// it stays, naming the ledger (or the kind) and the largest amount.
TEST_F(Balances, NoKeptSumPassesTheLargestAmount)
{
    // The largest raw value, 9223372036854775807, is 922337203685477.5807 rupees and appears in
    // messages with two decimals. One half of 500000000000000 fits, two of them do not.
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency half = money("500000000000000"), paisa = money("0.01"), zero;
    const QString limit = QStringLiteral("922337203685477.58");
    // A line on the case's own ledger (edge) or on its counter-ledger.
    struct Line {
        bool edge;
        Currency debit, credit;
    };
    // A journal on a day of the case's own year, in place of stored[replaces] when given.
    struct Doc {
        // replaces is a position in the case's stored list, not a document id; the ids are known
        // only once those documents are saved.
        int month, day;
        std::vector<Line> lines;
        int replaces = -1;
    };
    struct Case {
        const char* what;
        std::vector<Doc> stored;
        // Gets the case's ledger and the function that posts a document, and returns whether the
        // change was accepted. An attempt may ignore either of them.
        std::function<bool(int edge, const std::function<bool(const Doc&)>& post)> attempt;
        bool refused;
        const char* says = ""; // besides the limit; "" names the edge ledger
    };
    const auto journal = [](Doc d) { return [d](int, const std::function<bool(const Doc&)>& post) { return post(d); }; };
    const auto both = [](Currency amount) { return std::vector<Line>{{true, amount, {}}, {false, {}, amount}}; };
    const std::vector<Doc> atEdge{{5, 4, both(max)}};
    // The June line brings the sum of all lines down to about 422 trillion, so there a paisa fits
    // easily. On 4 May it still passes that day's sum, and on 9 May only the month's.
    const std::vector<Doc> dayAtEdge{{5, 4, both(max)}, {6, 1, both(-half)}}; // all lines: max - half
    // Together 900 trillion. Replacing the second document by 520 leaves 920, which fits; by 530
    // it leaves 930, which does not. Counting the old document along with the new one would
    // wrongly refuse the first too.
    const std::vector<Doc> nearEdge{{5, 4, both(money("400000000000000"))}, {5, 9, both(half)}};
    const int dayParty = ledger(QStringLiteral("Day Party")), dayCounter = ledger(QStringLiteral("Day Counter"));
    // The lambdas hold this by reference and so see the year of the case being run. Separate years
    // keep one case's day and month sums out of another's, above all the day book's, which covers
    // all ledgers together.
    int year = 2026; // each case on days of its own year
    // A balance can pass the limit while both sums fit: 500 trillion debit less a credit of -500
    // trillion makes 1000 trillion.
    const Case cases[] = {
        {"a balance at the edge", {}, journal({5, 4, both(max)}), false},
        {"one line past it", atEdge, journal({6, 1, both(paisa)}), true},
        {"two documents that together pass it", {{5, 4, both(half)}}, journal({5, 9, both(half)}), true},
        {"credits past it", {{5, 4, {{true, {}, max}, {false, max, {}}}}}, journal({6, 1, {{true, {}, paisa}, {false, paisa, {}}}}),
         true},
        {"the balance past it, by a negative credit", {}, journal({5, 4, {{true, half, {}}, {true, {}, -half}}}), true},
        {"a day's sum past it while all lines fit", dayAtEdge, journal({5, 4, both(paisa)}), true},
        {"a month's sum past it while each day fits", dayAtEdge, journal({5, 9, both(paisa)}), true},
        {"a change judged by what it leaves", nearEdge, journal({5, 9, both(money("520000000000000")), 1}), false},
        {"a change past it", nearEdge, journal({5, 9, both(money("530000000000000")), 1}), true},
        {"the day book's sum of a day's journals past it, on other ledgers", {{5, 4, both(half)}},
         [&](int, auto&) {
             // Same day and kind as the stored document but on other ledgers, so each ledger holds
             // only 500 trillion. The sum of the day's journals would be 1000 trillion, and only
             // that can cause the refusal.
             modTransaction::DocumentSave doc(QDate(year, 5, 4), QDate(year, 5, 4), TransTypeCode::Journal);
             return doc.ok() && modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), half, 2) &&
                    modAccount::AddLedgerEntry(dayParty, {}, half, zero, doc.tid()) &&
                    modAccount::AddLedgerEntry(dayCounter, {}, zero, half, doc.tid()) && doc.commit();
         },
         true, "day's Journal documents"},
        {"an opening balance past it", atEdge, [&](int edge, auto&) { return modTransaction::SetLedgerOpeningEntry(edge, paisa); },
         true},
        {"an opening balance rewritten with its ledger", atEdge,
         [&](int edge, auto&) {
             // The present name is passed back in, so the opening amount is the one thing meant to
             // change. When it is refused, the ledger's own row must stay as it was too, which the
             // snapshot covers.
             LedgerFields f;
             f.name = f.name1 = modAccount::GetLedgerName(edge);
             f.debit = paisa;
             return modTransaction::UpdateLedgerWithOpening(edge, f, QStringLiteral("Sundry Debtors"), {});
         },
         true},
        {"a new ledger opened at the edge", {},
         [&](int, auto&) {
             LedgerFields f;
             f.name = f.name1 = QStringLiteral("Opened At The Edge");
             f.credit = max;
             return modTransaction::AddLedgerWithOpening(f, QStringLiteral("Sundry Creditors"), {}) > 0;
         },
         false},
    };
    // The snapshot takes in the source tables as well as the totals, so a refused document that
    // left a voucher or a line behind would show.
    const auto kept = [] {
        QStringList all;
        for (const char* t : {"LedgerDayTotal", "LedgerMonthTotal", "DayBookDayTotal", "Ledger_detail", "\"Transaction\"", "Voucher", "Ledger"})
            all << rowsOf(db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        return all;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ++year;
        const QString name = QStringLiteral("Edge %1").arg(year);
        const int edge = ledger(name), other = ledger(QStringLiteral("Counter %1").arg(year), QStringLiteral("Sundry Creditors"));
        // Joining the list puts both ledgers into the balance checks after the loop, where sums
        // right at the limit are read back.
        ledgers.push_back(edge);
        ledgers.push_back(other);
        std::vector<int> tids;
        const auto post = [&](const Doc& d) {
            const QDate day(year, d.month, d.day);
            modTransaction::DocumentSave doc(day, day, TransTypeCode::Journal, d.replaces >= 0 ? tids[size_t(d.replaces)] : -1);
            // After the first refusal the remaining steps are skipped, and doc goes out of scope
            // uncommitted, which undoes what was already written.
            bool ok = doc.ok() && modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), Currency::fromRupees(1), 1);
            for (const Line& l : d.lines)
                ok = ok && modAccount::AddLedgerEntry(l.edge ? edge : other, QString(), l.debit, l.credit, doc.tid());
            ok = ok && doc.commit();
            // An entry is added on failure too, so positions in tids keep matching those in the
            // stored list.
            tids.push_back(ok ? doc.tid() : -1);
            return ok;
        };
        for (const Doc& d : k.stored)
            ASSERT_TRUE(post(d)) << modAccount::ErrorText().toStdString() << modTransaction::ErrorText().toStdString();
        refresh();
        // Error text left from earlier work could satisfy the checks below, so both texts are
        // emptied just before the attempt.
        modAccount::ErrorText().clear();
        modTransaction::ErrorText().clear();
        const QStringList before = kept();
        EXPECT_EQ(k.attempt(edge, post), !k.refused);
        refresh();
        // Either module may be the one that refuses, depending on the writer used, so the two
        // texts are searched together.
        const QString said = modAccount::ErrorText() + modTransaction::ErrorText();
        if (k.refused) {
            EXPECT_EQ(kept(), before);
            EXPECT_TRUE(said.contains(limit)) << said.toStdString();
            // An empty says means that the message must name the case's own ledger in quotes;
            // otherwise it must contain the given phrase.
            EXPECT_TRUE(said.contains(*k.says ? QString::fromUtf8(k.says) : u'"' + name + u'"')) << said.toStdString();
        } else {
            // An accepted attempt must have changed something, so a writer that reports success
            // without storing anything fails here.
            EXPECT_NE(kept(), before);
        }
    }
    // What was kept is every line's sum, exactly, as whole numbers.
    expectKeptEqualToRows(QStringLiteral("after every case"));
    // SQLite turns an integer addition that overflows into a floating-point value without an
    // error, which would lose the last digits. Any such sum would show here as a type other than
    // integer.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT Debit, Credit FROM LedgerDayTotal UNION ALL "
                                   "SELECT Debit, Credit FROM LedgerMonthTotal UNION ALL SELECT Debit, Credit FROM DayBookDayTotal) "
                                   "WHERE typeof(Debit) <> 'integer' OR typeof(Credit) <> 'integer'")),
              0);
}
