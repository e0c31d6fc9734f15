#include "interestruns.h"

#include "core/converters.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"
#include "postingsource.h"

#include <QHash>
#include <cmath>
#include <deque>
#include <limits>

namespace korvana {

namespace {

// The largest interest a row may hold: the largest amount the books keep.
constexpr double kLargestInterest = double(std::numeric_limits<std::int64_t>::max()) / 10000;

// The interest of `amount` for `days` (grace already taken off) by the
// request. One that is no number or beyond the largest amount is refused
// here, before anything is written (InterestRangeError).
double interestOf(Currency amount, double days, const InterestParameters& p)
{
    const double interest =
        ComputeInterestAmount(amount.toDouble(), WholeInterestDays(days), p.rate, DaysInYearOf(p.daysInYear));
    if (!(std::fabs(interest) < kLargestInterest))
        throw InterestRangeError(InterestRangeMessage(p.rate));
    return interest;
}

Currency asMoney(double interest)
{
    return Currency::fromDouble(interest, Rounding::HalfEven);
}

} // namespace

// ------------------------------------------------------------------ product method

ProductInterest ProductMethodInterest(PostingSource& source, const InterestParameters& p)
{
    ProductInterest r;
    r.opening = source.balanceBefore(p.from);
    Currency balance = r.opening;
    if (p.from < p.to) {
        // Read once for the whole range; each period takes its own in turn.
        const std::vector<InterestPosting> postings = source.postings(p.from, p.to);
        r.rows.reserve(postings.size() + 16);
        size_t next = 0;
        QDate start = p.from;
        QDate end = NextPeriodEnd(p.from, p.period, p.to);
        for (int sn = 1; start < p.to; ++sn) {
            if (sn > kMostInterestPeriods)
                throw InterestError(QStringLiteral("Overflow: more than %1 periods from %2 to %3.")
                                        .arg(kMostInterestPeriods)
                                        .arg(p.from.toString(Qt::ISODate), p.to.toString(Qt::ISODate)));
            const auto period = std::int16_t(sn);
            r.periods.push_back({period, start, end});

            InterestDetailRow opening;
            opening.sn = period;
            opening.date1 = opening.tDate = start;
            opening.voucher = kOpeningBalanceVoucher;
            opening.amount = balance;
            opening.days = GracedDays(InterestDays(start, end, p.daysInYear), balance.toDouble(), p.graceOn, p.graceDays);
            opening.interest = interestOf(balance, opening.days, p);
            balance += asMoney(opening.interest);
            opening.balance = balance;
            r.rows.push_back(std::move(opening));

            // A posting dated on the boundary belongs to the later period only.
            const QDate last = end == p.to ? p.to : end.addDays(-1);
            for (; next < postings.size() && postings[next].date <= last; ++next) {
                const InterestPosting& x = postings[next];
                InterestDetailRow row;
                row.sn = period;
                row.date1 = x.date;
                row.tDate = x.tDate;
                row.voucher = x.voucher;
                row.amount = x.debit - x.credit;
                row.days = GracedDays(InterestDays(x.date, end, p.daysInYear), row.amount.toDouble(), p.graceOn, p.graceDays);
                row.interest = interestOf(row.amount, row.days, p);
                balance += asMoney(row.interest) + row.amount;
                row.balance = balance;
                r.rows.push_back(std::move(row));
            }
            start = end;
            end = NextPeriodEnd(end, p.period, p.to);
        }
    }
    r.closing = balance;
    return r;
}

// ------------------------------------------------------------------ bill-wise

namespace {

struct OpenItem {
    Currency amount; // positive: a debit, negative: a credit
    QDate date;
};

class Settlement {
public:
    Settlement(const InterestParameters& p, BillwiseInterest& r) : p_(p), r_(r) {}

    void opening(Currency balance)
    {
        if (balance.isZero())
            return;
        SettlementRow row = newRow(SettlementRowKind::Opening, p_.from, p_.from);
        row.debit = balance.isNegative() ? Currency() : balance;
        row.credit = balance.isNegative() ? -balance : Currency();
        r_.rows.push_back(row);
        sn_ = 2;
        // A credit opening is shown, never settled.
        if (!balance.isNegative())
            open_.push_back({balance, p_.from});
    }

    void post(const InterestPosting& x)
    {
        const Currency net = x.debit - x.credit;
        if (net > Currency())
            side(x, net, +1);
        else
            side(x, -net, -1);
    }

    void close()
    {
        for (; !open_.empty(); open_.pop_front()) {
            SettlementRow row = newRow(SettlementRowKind::Closing, p_.to, p_.to);
            row.debit = row.credit = Currency();
            finish(row, open_.front(), open_.front().amount, p_.to);
        }
    }

private:
    // A posting of `amount` (0 or more) on the debit (+1) or credit (-1) side.
    void side(const InterestPosting& x, Currency amount, int sign)
    {
        const bool othersOpen = !open_.empty() && (sign > 0 ? !(open_.front().amount > Currency())
                                                            : !(open_.front().amount < Currency()));
        if (!othersOpen) {
            SettlementRow row = newRow(SettlementRowKind::Posting, x.date, x.tDate);
            row.debit = x.debit;
            row.credit = x.credit;
            r_.rows.push_back(row);
            open_.push_back({amount * sign, x.date});
            return;
        }
        bool first = true;
        while (!amount.isZero() && !open_.empty()) {
            SettlementRow row = newRow(SettlementRowKind::Settlement, x.date, x.tDate);
            if (first) {
                row.debit = x.debit;
                row.credit = x.credit;
                first = false;
            }
            OpenItem& head = open_.front();
            const Currency headSize = head.amount.abs();
            if (amount < headSize) {
                // Part of the head: it keeps the rest and its date.
                const OpenItem settled{amount * -sign, head.date};
                head.amount += amount * sign;
                amount = Currency();
                finish(row, settled, settled.amount, x.date);
            } else {
                const OpenItem settled = head;
                amount -= headSize;
                open_.pop_front();
                finish(row, settled, settled.amount, x.date);
            }
        }
        if (!amount.isZero())
            open_.push_back({amount * sign, x.date});
    }

    SettlementRow newRow(SettlementRowKind kind, const QDate& iDate, const QDate& tDate) const
    {
        SettlementRow row;
        row.kind = kind;
        row.sn = sn_;
        row.iDate = iDate;
        row.tDate = tDate;
        return row;
    }

    void finish(SettlementRow& row, const OpenItem& item, Currency intAmount, const QDate& until)
    {
        row.intAmount = intAmount;
        row.days = GracedDays(InterestDays(item.date, until, p_.daysInYear), intAmount.toDouble(), p_.graceOn, p_.graceDays);
        row.interest = interestOf(intAmount, row.days, p_);
        r_.rows.push_back(row);
    }

    const InterestParameters& p_;
    BillwiseInterest& r_;
    std::deque<OpenItem> open_;
    std::int16_t sn_ = 1;
};

} // namespace

BillwiseInterest BillwiseSettlementInterest(PostingSource& source, const InterestParameters& p)
{
    BillwiseInterest r;
    Settlement s(p, r);
    r.opening = source.balanceBefore(p.from);
    s.opening(r.opening);
    const std::vector<InterestPosting> postings = source.postings(p.from, p.to);
    r.postings = std::int64_t(postings.size());
    if (postings.empty())
        return r;
    r.rows.reserve(r.rows.size() + postings.size() * 2);
    for (const InterestPosting& x : postings)
        s.post(x);
    s.close();
    return r;
}

// ------------------------------------------------------------------ stored tables

namespace {

// The stored form of the run's dates, made once each: a year's rows share a
// few hundred days. A date the file cannot keep is refused (DbError).
class DateTexts {
public:
    const QVariant& operator()(const QDate& d)
    {
        auto it = texts_.find(d.toJulianDay());
        if (it == texts_.end())
            it = texts_.insert(d.toJulianDay(), toStored(QVariant(d), ColumnKind::Plain));
        return *it;
    }

private:
    QHash<qint64, QVariant> texts_;
};

QVariant moneyValue(Currency m) { return QVariant::fromValue<qint64>(m.raw()); }
QVariant moneyValue(const std::optional<Currency>& m) { return m ? moneyValue(*m) : QVariant(); }

} // namespace

void StoreProductInterest(Connection& c, const ProductInterest& r)
{
    SaveGuard guard(c);
    c.execute(QStringLiteral(R"(DELETE FROM "InterestDetail")"));
    c.execute(QStringLiteral(R"(DELETE FROM "Interest")"));
    DateTexts date;
    auto period = c.prepare(QStringLiteral(R"(INSERT INTO "Interest" (SN, DateFrom, DateTo) VALUES (?, ?, ?))"));
    for (const InterestPeriod& x : r.periods) {
        period->reset();
        period->bind(0, int(x.sn)).bind(1, date(x.dateFrom)).bind(2, date(x.dateTo));
        period->step();
    }
    period->reset();
    auto detail = c.prepare(QStringLiteral(
        R"(INSERT INTO "InterestDetail" (SN, Date1, TDate, Voucher, Amount, Days, Interest) VALUES (?, ?, ?, ?, ?, ?, ?))"));
    for (const InterestDetailRow& x : r.rows) {
        detail->reset();
        detail->bind(0, int(x.sn)).bind(1, date(x.date1)).bind(2, date(x.tDate)).bind(3, x.voucher);
        detail->bind(4, moneyValue(x.amount)).bind(5, x.days).bind(6, x.interest);
        detail->step();
    }
    detail->reset();
    guard.commit();
}

void StoreBillwiseInterest(Connection& c, const BillwiseInterest& r)
{
    SaveGuard guard(c);
    c.execute(QStringLiteral(R"(DELETE FROM "CInterest")"));
    DateTexts date;
    auto row = c.prepare(QStringLiteral(
        R"(INSERT INTO "CInterest" (SN, IDate, TDate, Debit, Credit, Days, Interest, IntAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?))"));
    for (const SettlementRow& x : r.rows) {
        row->reset();
        row->bind(0, int(x.sn)).bind(1, date(x.iDate)).bind(2, date(x.tDate)).bind(3, moneyValue(x.debit));
        row->bind(4, moneyValue(x.credit)).bind(5, x.days).bind(6, x.interest).bind(7, moneyValue(x.intAmount));
        row->step();
    }
    row->reset();
    guard.commit();
}

// ------------------------------------------------------------------ the run

QString InterestRangeMessage(double rate)
{
    return AmountRangeMessage(QStringLiteral("interest at a rate of %1%").arg(QString::number(rate, 'g', 15)));
}

InterestRunResult RunInterest(Connection& c, const InterestParameters& p)
{
    InterestRunResult out;
    out.method = p.method;
    if (!p.from.isValid() || !p.to.isValid() || p.to < p.from) {
        out.outcome = InterestRunResult::Outcome::Refused;
        out.message = kCheckDateMessage;
        return out;
    }
    if (!std::isfinite(p.rate) || !std::isfinite(p.graceDays)) {
        out.outcome = InterestRunResult::Outcome::Refused;
        out.message = !std::isfinite(p.rate) ? QStringLiteral("The rate is not a number.")
                                             : QStringLiteral("The grace days are not a number.");
        return out;
    }
    try {
        const auto source = PostingSourceOf(c, p.account);
        if (p.method == InterestMethod::Normal) {
            out.product = ProductMethodInterest(*source, p);
            StoreProductInterest(c, out.product);
        } else {
            out.billwise = BillwiseSettlementInterest(*source, p);
            StoreBillwiseInterest(c, out.billwise);
        }
        out.outcome = InterestRunResult::Outcome::Done;
    } catch (const InterestRangeError& e) {
        out.outcome = InterestRunResult::Outcome::Refused;
        out.message = e.text();
    } catch (const InterestError& e) {
        out.message = e.text();
    } catch (const DbError& e) {
        out.message = e.text();
    } catch (const CurrencyOverflow&) { // interest that takes the balance beyond what money holds
        out.outcome = InterestRunResult::Outcome::Refused;
        out.message = InterestRangeMessage(p.rate);
    } catch (const std::exception& e) {
        out.message = QString::fromUtf8(e.what());
    }
    if (out.outcome != InterestRunResult::Outcome::Done) {
        out.product = {};
        out.billwise = {};
    }
    return out;
}

} // namespace korvana
