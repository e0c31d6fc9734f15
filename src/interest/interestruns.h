#pragma once
// The two interest runs over a posting source, their rows, the writer of the
// stored tables they fill, and RunInterest: the one door a window calls.
//
// Product method ("Normal"): the balance brought into each compounding
// period earns interest from the period's start to its end, each posting of
// the period on its own amount from its date to the period's end; every
// row's interest joins the running balance, so later periods earn on it.
// Rows: one per period (table Interest), per period an opening row and one
// per posting (table InterestDetail).
//
// Bill-wise settlement ("Cross"): debits and credits stand open from their
// dates, oldest first, until postings of the other side settle them; the part
// settled earns interest for the days it stood open, and what is still open
// after the last posting earns up to To. No compounding. Rows: table CInterest.
//
// Both take the opening balance by transaction date (the balance before
// From) and the postings by interest date from From to To, as the book
// always has: a line whose two dates lie on either side of From counts twice
// or not at all. A credit opening of the bill-wise run is shown but never
// settles or earns anything. Grace days are not floored: a row with fewer
// days than the grace gets interest of the opposite sign.
#include "core/workingdate.h" // kCheckDateMessage
#include "interest.h"
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

class Connection;
class PostingSource;

// ------------------------------------------------------------------ product method

// A row of table Interest: one compounding period.
struct InterestPeriod {
    std::int16_t sn = 0; // 1, 2, ...
    QDate dateFrom, dateTo;
};

// A row of table InterestDetail.
struct InterestDetailRow {
    std::int16_t sn = 0; // the period's
    QDate date1;         // opening row: the period's start; posting: its interest date
    QDate tDate;         // opening row: the period's start; posting: its transaction date
    QString voucher;     // kOpeningBalanceVoucher, the type's name, a manual entry's narration
    Currency amount;     // opening row: the running balance; posting: debit less credit
    double days = 0;     // to the period's end, less grace where it applies
    double interest = 0; // not rounded
    Currency balance;    // the running balance after the row (not stored)
};

struct ProductInterest {
    std::vector<InterestPeriod> periods;
    std::vector<InterestDetailRow> rows; // by period; in a period the opening row first
    Currency opening;                    // the balance brought in at From
    Currency closing;                    // the running balance after the last row
};

// Runs the product method over `source` with `p` (p.account and p.method are
// not read). From equal to To gives no period. Throws InterestError (more
// than kMostInterestPeriods periods, days or amounts beyond their range),
// DbError (a read) or CurrencyOverflow.
ProductInterest ProductMethodInterest(PostingSource& source, const InterestParameters& p);

// ------------------------------------------------------------------ bill-wise

enum class SettlementRowKind {
    Opening,    // the opening balance, when it is not 0
    Posting,    // a posting that settles nothing and stands open
    Settlement, // one open item settled, wholly or in part, by a posting
    Closing,    // an item still open after the last posting, to To
};

// A row of table CInterest.
struct SettlementRow {
    SettlementRowKind kind = SettlementRowKind::Posting;
    std::int16_t sn = 1;                   // 1, or 2 after an opening row
    QDate iDate, tDate;                    // the posting's dates; From (opening), To (closing)
    std::optional<Currency> debit, credit; // empty on a posting's later settlement rows (stored Null)
    double days = 0;                       // settlement and closing rows, less grace where it applies
    double interest = 0;                   // not rounded
    Currency intAmount;                    // the part settled or left open, with the item's sign
};

struct BillwiseInterest {
    std::vector<SettlementRow> rows;
    Currency opening;
    std::int64_t postings = 0; // postings in the range; none: the run has nothing to report
};

// Runs the bill-wise settlement over `source` with `p` (p.account, p.method
// and p.period are not read). The open items are a queue: settling its head
// costs the same whatever its length. A line is a debit posting of Debit less
// Credit when that is above 0, else a credit posting of Credit less Debit.
// Throws as ProductMethodInterest.
BillwiseInterest BillwiseSettlementInterest(PostingSource& source, const InterestParameters& p);

// ------------------------------------------------------------------ stored tables

// Empties Interest and InterestDetail and writes the rows, in one transaction
// (nothing changes when a write fails: DbError).
void StoreProductInterest(Connection& c, const ProductInterest& r);
// Empties CInterest and writes the rows in their order, in one transaction.
void StoreBillwiseInterest(Connection& c, const BillwiseInterest& r);

// ------------------------------------------------------------------ the run

struct InterestRunResult {
    enum class Outcome {
        Done,    // rows computed and stored
        Refused, // bad parameters, or figures they give that the books cannot keep:
                 // `message` is the text to show; nothing was written
        Failed,  // the run met an error: `message` is its description; the stored tables are unchanged
    };
    Outcome outcome = Outcome::Failed;
    QString message;
    InterestMethod method = InterestMethod::Normal;
    ProductInterest product;   // method Normal
    BillwiseInterest billwise; // method Cross
    // Normal: always after Done. Cross: only when the range held a posting
    // (the stored table then holds at most the opening row).
    bool hasReport() const
    {
        return outcome == Outcome::Done && (method == InterestMethod::Normal || billwise.postings > 0);
    }
};

// "The interest at a rate of 1e+308% is beyond the largest amount that can be
// kept (922337203685477.58)."
QString InterestRangeMessage(double rate);

// One interest request of the interest windows: the account's source by
// p.account, the run of p.method, its rows stored (Interest and
// InterestDetail, or CInterest) in one transaction. Refused with
// kCheckDateMessage when a date is invalid or To lies before From, and with a
// description when the rate or the grace days are not finite numbers, before
// anything is read. Refused with InterestRangeMessage, with the stored tables
// unchanged, when a row's interest (or the running balance with it) is no
// number or beyond the largest amount the books keep: a rate too large for
// the account's amounts and days. Everything else that stops it (too many
// periods, days beyond a whole number, a read or a write) comes back as
// Failed with the cause.
InterestRunResult RunInterest(Connection& c, const InterestParameters& p);

} // namespace korvana
