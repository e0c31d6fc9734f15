#pragma once
// Interest on one account over a range of days, without a window: the
// choices of one request, the year lengths and their day counts, the grace
// rule and the interest of one amount for a number of days. The two runs
// (product method, bill-wise settlement) are in interestruns.h; where their
// postings come from is in postingsource.h.
#include <QDate>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace korvana {

// An interest run that cannot go on: too many periods, a number of days or
// an amount beyond what it can hold. The text says which.
class InterestError : public std::runtime_error {
public:
    explicit InterestError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// An interest figure the books cannot keep: no number, or beyond the
// largest amount. The run refuses it before anything is written.
class InterestRangeError : public InterestError {
public:
    using InterestError::InterestError;
};

// Which book the account belongs to.
enum class InterestBook {
    Ledger, // a ledger of the company: Ledger_ID
    Manual, // an account of the manual-interest book: mLedger.ID
};

// The account of a run, by its id; nothing here looks a name up. An id that
// no account has gives no opening balance and no postings.
struct InterestAccount {
    InterestBook book = InterestBook::Ledger;
    std::int32_t id = -1;
};

// The compounding period of the product method; the values are the entries'
// positions in the period list.
enum class CompoundingPeriod : int { Simple = 0, OneMonth = 1, ThreeMonth = 2, SixMonth = 3, OneYear = 4 };

// The method; the values are the item data of the interest-type list.
enum class InterestMethod : int { Normal = 0, Cross = 1 };

// The side the grace days shorten.
enum class GraceOn { Dr, Cr, Both };
// "Dr" and "Cr" exactly; any other text is both sides.
GraceOn GraceOnFromText(const QString& text);

// The year length the interest formula divides by, and the day count it goes with.
enum class YearDays : int { Days360 = 360, Days365 = 365 };
inline double DaysInYearOf(YearDays y) { return double(int(y)); }

// The choices of one interest request.
struct InterestParameters {
    InterestAccount account;
    QDate from, to;                   // both included; from not after to
    double rate = 0;                  // percent a year
    CompoundingPeriod period = CompoundingPeriod::Simple; // the product method only
    double graceDays = 0;             // may have a fraction; not floored
    GraceOn graceOn = GraceOn::Dr;
    YearDays daysInYear = YearDays::Days360;
    InterestMethod method = InterestMethod::Normal;
};

// The days from `d` to `e`. Days360: 30 for every month boundary between them
// plus the difference of the days of the month (15 January to 31 March: 76;
// 31 January to 28 February: 27), whatever the months' lengths. Days365: the
// calendar days, leap years as they fall.
std::int32_t InterestDays(const QDate& d, const QDate& e, YearDays year);

// The grace rule: `days` less the grace days when the grace applies to an
// amount of this sign (Dr: above 0, Cr: below 0, Both: always). The result
// may be 0 or below.
double GracedDays(double days, double amount, GraceOn on, double graceDays);

// The whole days the interest formula takes: `days` rounded to the nearest
// whole number, halves to even. Throws InterestError beyond 32 bits.
std::int32_t WholeInterestDays(double days);

// days x amount / daysInYear x ratePercent / 100, from left to right in
// floating point, not rounded: a debit (positive) amount gives positive
// interest, a credit amount negative interest.
double ComputeInterestAmount(double amount, std::int32_t days, double ratePercent, double daysInYear);

// The end of the product method's next period, from the end of the one just
// finished (the first time: From): Simple: `to`; OneMonth, ThreeMonth,
// SixMonth: 1, 3 or 6 calendar months on, OneYear: one year on, keeping the
// day of the month or taking the last day of a shorter month; `to` when that
// lies after it. Each step adds to the previous end, so monthly periods from
// 31 January end on 29 February (a leap year), 29 March, 29 April...
QDate NextPeriodEnd(const QDate& previousEnd, CompoundingPeriod period, const QDate& to);

// The periods' number is 16-bit: a run of more is refused.
inline constexpr int kMostInterestPeriods = 32767;

// The text of the opening row of each period of the product method.
inline const QString kOpeningBalanceVoucher = QStringLiteral("OpeningBal");

} // namespace korvana
