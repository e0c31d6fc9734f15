#pragma once
// Where an interest run reads an account: its balance before a day and its
// postings of a range of days, in a fixed order. Two books: a ledger of the
// company and an account of the manual-interest book; tests and benchmarks
// hand postings over in a list.
#include "interest.h"
#include "platform/currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvana {

class Connection;

// One posting of an account.
struct InterestPosting {
    QDate date;      // the interest date (a manual entry: its date)
    QDate tDate;     // the transaction date (a manual entry: its date)
    QString voucher; // the transaction type's name (a manual entry: its narration); "" when there is none
    Currency debit;  // a Null amount reads as 0
    Currency credit;
};

class PostingSource {
public:
    virtual ~PostingSource() = default;
    // The account's balance (debits less credits) of its postings dated
    // before `day`; a ledger counts its lines by their transaction date.
    virtual Currency balanceBefore(const QDate& day) = 0;
    // The postings whose date (a ledger: the interest date) lies from `from`
    // to `to`, both included, ordered by that date and then as the book keeps
    // them apart. Read at once, in one read.
    virtual std::vector<InterestPosting> postings(const QDate& from, const QDate& to) = 0;
};

// A ledger's lines. The balance comes from the ledger totals kept by day and
// month (by transaction date, Transaction.Date1); the postings are its
// Ledger_detail lines chosen and ordered by interest date
// (Transaction.IDate), then T_ID, then the line's rowid, each named after its
// transaction type (empty when the type has no name row). Reads throw DbError.
class LedgerPostings : public PostingSource {
public:
    LedgerPostings(Connection& c, std::int32_t ledgerId) : c_(c), ledgerId_(ledgerId) {}
    Currency balanceBefore(const QDate& day) override;
    std::vector<InterestPosting> postings(const QDate& from, const QDate& to) override;

private:
    Connection& c_;
    std::int32_t ledgerId_;
    QHash<std::int64_t, QString> typeNames_;
    bool typesRead_ = false;
};

// An account of the manual-interest book: its mInterest entries (LID = the
// account's ID), each with one date, TDate, ordered by TDate then TID; the
// narration Desc stands as the voucher. Reads throw DbError.
class ManualPostings : public PostingSource {
public:
    ManualPostings(Connection& c, std::int32_t accountId) : c_(c), accountId_(accountId) {}
    Currency balanceBefore(const QDate& day) override;
    std::vector<InterestPosting> postings(const QDate& from, const QDate& to) override;

private:
    Connection& c_;
    std::int32_t accountId_;
};

// The source of an account: LedgerPostings or ManualPostings by its book.
std::unique_ptr<PostingSource> PostingSourceOf(Connection& c, const InterestAccount& account);

// Postings held in a list, sorted by date when made (one day's postings
// keep their order). The balance before a day is `opening` plus the
// postings whose transaction date lies before it, as a ledger counts.
class ListedPostings : public PostingSource {
public:
    ListedPostings(std::vector<InterestPosting> postings, Currency opening = {});
    Currency balanceBefore(const QDate& day) override;
    std::vector<InterestPosting> postings(const QDate& from, const QDate& to) override;

private:
    std::vector<InterestPosting> postings_;
    Currency opening_;
};

} // namespace korvana
