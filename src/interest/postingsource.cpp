#include "postingsource.h"

#include "platform/db/connection.h"
#include "posting/balances.h"

#include <algorithm>
#include <tuple>
#include <sqlite3.h>

namespace korvana {

namespace {

// A money column: stored counts read straight, anything else through the
// data layer's conversion; Null as 0.
Currency moneyAt(const Statement& st, int i)
{
    switch (sqlite3_column_type(st.raw(), i)) {
    case SQLITE_NULL: return Currency();
    case SQLITE_INTEGER: return Currency::fromRaw(st.int64(i));
    default: return st.value(i, ColumnKind::Money).value<Currency>();
    }
}

QDate dateAt(const Statement& st, int i) { return st.value(i, ColumnKind::Date).toDate(); }

} // namespace

// ------------------------------------------------------------------ ledger

Currency LedgerPostings::balanceBefore(const QDate& day)
{
    return LedgerBalanceBefore(c_, ledgerId_, day);
}

std::vector<InterestPosting> LedgerPostings::postings(const QDate& from, const QDate& to)
{
    if (!typesRead_) {
        auto types = c_.prepare(QStringLiteral(R"(SELECT ID, "Value" FROM "TransactionType")"));
        types->bindAll({});
        while (types->step())
            typeNames_.insert(types->int64(0), types->text(1));
        types->reset();
        typesRead_ = true;
    }
    // The ledger's lines from its index, each transaction by its key (a party
    // ledger's lines are far fewer than a year's transactions), put in order
    // here: the engine's sorter would cost more than the whole read. The
    // interest date, stored as text, is compared as text: compared as the
    // column's numeric kind, the engine would first try each of the ledger's
    // dates as a number.
    auto st = c_.prepare(QStringLiteral(R"(
        SELECT T.IDate, T.Date1, T.Trans_Type, L.Debit, L.Credit, T.T_ID, L.rowid
        FROM "Ledger_detail" L CROSS JOIN "Transaction" T ON T.T_ID = L.T_ID
        WHERE L.Ledger_ID = ?1 AND CAST(T.IDate AS TEXT) BETWEEN ?2 AND ?3)"));
    st->bindAll({ledgerId_, from, to});
    struct Key {
        qint64 day, tId, line;
        size_t at;
        bool operator<(const Key& o) const { return std::tie(day, tId, line) < std::tie(o.day, o.tId, o.line); }
    };
    std::vector<InterestPosting> read;
    std::vector<Key> keys;
    while (st->step()) {
        const QDate d = dateAt(*st, 0);
        keys.push_back({d.toJulianDay(), st->int64(5), st->int64(6), read.size()});
        read.push_back({d, dateAt(*st, 1), typeNames_.value(st->int64(2)), moneyAt(*st, 3), moneyAt(*st, 4)});
    }
    st->reset();
    std::sort(keys.begin(), keys.end());
    std::vector<InterestPosting> out;
    out.reserve(read.size());
    for (const Key& k : keys)
        out.push_back(std::move(read[k.at]));
    return out;
}

// ------------------------------------------------------------------ manual account

Currency ManualPostings::balanceBefore(const QDate& day)
{
    auto st = c_.prepare(QStringLiteral(R"(
        SELECT ifnull(sum(Debit), 0), ifnull(sum(Credit), 0) FROM "mInterest" WHERE LID = ?1 AND TDate < ?2)"));
    st->bindAll({accountId_, day});
    Currency balance;
    if (st->step())
        balance = moneyAt(*st, 0) - moneyAt(*st, 1);
    st->reset();
    return balance;
}

std::vector<InterestPosting> ManualPostings::postings(const QDate& from, const QDate& to)
{
    auto st = c_.prepare(QStringLiteral(R"(
        SELECT TDate, "Desc", Debit, Credit FROM "mInterest"
        WHERE LID = ?1 AND TDate >= ?2 AND TDate <= ?3
        ORDER BY TDate, TID)"));
    st->bindAll({accountId_, from, to});
    std::vector<InterestPosting> out;
    while (st->step()) {
        const QDate d = dateAt(*st, 0);
        out.push_back({d, d, st->text(1), moneyAt(*st, 2), moneyAt(*st, 3)});
    }
    st->reset();
    return out;
}

std::unique_ptr<PostingSource> PostingSourceOf(Connection& c, const InterestAccount& account)
{
    if (account.book == InterestBook::Manual)
        return std::make_unique<ManualPostings>(c, account.id);
    return std::make_unique<LedgerPostings>(c, account.id);
}

// ------------------------------------------------------------------ a list

ListedPostings::ListedPostings(std::vector<InterestPosting> postings, Currency opening)
    : postings_(std::move(postings)), opening_(opening)
{
    std::stable_sort(postings_.begin(), postings_.end(),
                     [](const InterestPosting& a, const InterestPosting& b) { return a.date < b.date; });
}

Currency ListedPostings::balanceBefore(const QDate& day)
{
    Currency balance = opening_;
    for (const InterestPosting& p : postings_)
        if (p.tDate < day)
            balance += p.debit - p.credit;
    return balance;
}

std::vector<InterestPosting> ListedPostings::postings(const QDate& from, const QDate& to)
{
    std::vector<InterestPosting> out;
    for (const InterestPosting& p : postings_)
        if (p.date >= from && p.date <= to)
            out.push_back(p);
    return out;
}

} // namespace korvana
