#include "interestruns.h"

#include "core/converters.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"
#include "postingsource.h"

#include <QHash>
#include <sqlite3.h>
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

// A value as the file keeps it, bound as the connection binds it (a text in
// UTF-8, the file's own encoding, so the engine need not convert it).
struct StoredCell {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

StoredCell cellOf(qint64 v) { return {StoredCell::Integer, v, 0, {}}; }
StoredCell cellOf(double v) { return {StoredCell::Real, 0, v, {}}; }
StoredCell cellOf(Currency m) { return cellOf(qint64(m.raw())); }
StoredCell cellOf(const std::optional<Currency>& m) { return m ? cellOf(*m) : StoredCell{}; }

// A text or date in its stored form, as Statement::bind stores it.
StoredCell storedCell(const QVariant& value)
{
    const QVariant v = toStored(value, ColumnKind::Plain);
    if (!v.isValid() || v.isNull())
        return {};
    const QString s = v.toString();
    if (!s.utf16()) // what the engine is handed as no text at all
        return {};
    return {StoredCell::Text, 0, 0, s.toUtf8()};
}

// The stored form of the run's dates and names, made once each: a year's
// rows share a few hundred days and a few type names. A date the file cannot
// keep is refused (DbError).
class StoredTexts {
public:
    const StoredCell& operator()(const QDate& d)
    {
        auto it = dates_.find(d.toJulianDay());
        if (it == dates_.end())
            it = dates_.insert(d.toJulianDay(), storedCell(QVariant(d)));
        return *it;
    }
    const StoredCell& operator()(const QString& text)
    {
        auto it = texts_.find(text);
        if (it == texts_.end())
            it = texts_.insert(text, storedCell(QVariant(text)));
        return *it;
    }

private:
    QHash<qint64, StoredCell> dates_;
    QHash<QString, StoredCell> texts_;
};

// Writes rows into one table many to a statement (one INSERT of up to
// kRows rows), so that a year's rows cost little besides the engine's own
// work. The writes go through the connection's statements, which tell the
// tables written as every write does; a failing write throws DbError.
class RowInserter {
public:
    static constexpr int kRows = 64;

    RowInserter(Connection& c, const char* table, std::initializer_list<const char*> columns)
        : c_(c), table_(QString::fromLatin1(table)), width_(int(columns.size()))
    {
        QStringList names;
        for (const char* n : columns)
            names << QString::fromLatin1(n);
        columns_ = names.join(QStringLiteral(", "));
        cells_.reserve(size_t(width_) * kRows);
    }
    // One row's values, in the columns' order.
    void add(std::initializer_list<StoredCell> row)
    {
        cells_.insert(cells_.end(), row.begin(), row.end());
        if (int(cells_.size()) == width_ * kRows)
            write();
    }
    // Writes the rows still held.
    void finish()
    {
        if (!cells_.empty())
            write();
    }

private:
    void write()
    {
        const int rows = int(cells_.size()) / width_;
        // The last rows, fewer than a statement's, have a statement of their own.
        std::shared_ptr<Statement>& st = rows == kRows ? full_ : rest_;
        if (!st || (rows != kRows && rows != restRows_)) {
            const QString one = QStringLiteral("(?") + QStringLiteral(", ?").repeated(width_ - 1) + u')';
            st = c_.prepare(QStringLiteral(R"(INSERT INTO "%1" (%2) VALUES %3)")
                                .arg(table_, columns_, (one + u',').repeated(rows - 1) + one));
            if (rows != kRows)
                restRows_ = rows;
        }
        sqlite3_stmt* raw = st->raw();
        int at = 1;
        for (const StoredCell& v : cells_) {
            int rc = SQLITE_OK;
            switch (v.kind) {
            case StoredCell::Null: rc = sqlite3_bind_null(raw, at); break;
            case StoredCell::Integer: rc = sqlite3_bind_int64(raw, at, v.integer); break;
            case StoredCell::Real: rc = sqlite3_bind_double(raw, at, v.real); break;
            case StoredCell::Text: rc = sqlite3_bind_text(raw, at, v.text.constData(), int(v.text.size()), SQLITE_STATIC); break;
            }
            if (rc != SQLITE_OK)
                throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
            ++at;
        }
        st->step();
        st->reset();
        cells_.clear();
    }

    Connection& c_;
    QString table_, columns_;
    int width_;
    std::vector<StoredCell> cells_;
    std::shared_ptr<Statement> full_, rest_;
    int restRows_ = 0;
};

} // namespace

void StoreProductInterest(Connection& c, const ProductInterest& r)
{
    SaveGuard guard(c);
    c.execute(QStringLiteral(R"(DELETE FROM "InterestDetail")"));
    c.execute(QStringLiteral(R"(DELETE FROM "Interest")"));
    StoredTexts stored;
    RowInserter period(c, "Interest", {"SN", "DateFrom", "DateTo"});
    for (const InterestPeriod& x : r.periods)
        period.add({cellOf(qint64(x.sn)), stored(x.dateFrom), stored(x.dateTo)});
    period.finish();
    RowInserter detail(c, "InterestDetail", {"SN", "Date1", "TDate", "Voucher", "Amount", "Days", "Interest"});
    for (const InterestDetailRow& x : r.rows)
        detail.add({cellOf(qint64(x.sn)), stored(x.date1), stored(x.tDate), stored(x.voucher), cellOf(x.amount),
                    cellOf(x.days), cellOf(x.interest)});
    detail.finish();
    guard.commit();
}

void StoreBillwiseInterest(Connection& c, const BillwiseInterest& r)
{
    SaveGuard guard(c);
    c.execute(QStringLiteral(R"(DELETE FROM "CInterest")"));
    StoredTexts stored;
    RowInserter row(c, "CInterest", {"SN", "IDate", "TDate", "Debit", "Credit", "Days", "Interest", "IntAmount"});
    for (const SettlementRow& x : r.rows)
        row.add({cellOf(qint64(x.sn)), stored(x.iDate), stored(x.tDate), cellOf(x.debit), cellOf(x.credit), cellOf(x.days),
                 cellOf(x.interest), cellOf(x.intAmount)});
    row.finish();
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
