// An independent check on generated ledgers of random lines (some with an
// interest date apart from the document date): with "365" and no grace, each
// period's interest of the product method and the whole interest of the
// bill-wise settlement equal the sum of each day's balance x rate / 365 / 100,
// to the paisa.
#include "interest_fixture.h"
#include "platform/db/saveguard.h"

#include <map>
#include <random>

namespace korvana::testing {
namespace {

struct Line {
    QDate date1, iDate;
    Currency debit, credit;
};

class DayByDayTest : public InterestTest {
protected:
    // A new ledger with `opening` (a debit, or 0) and `n` random lines dated
    // from `first` on, posted through the writers; returns the lines.
    std::vector<Line> generated(std::uint32_t seed, int& ledgerId, Currency opening, const QDate& first, int n)
    {
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        ledgerId = ledger(QStringLiteral("Party %1").arg(seed), QStringLiteral("Sundry Debtors"), opening);
        std::vector<Line> lines;
        SaveGuard all(db());
        for (int k = 0; k < n; ++k) {
            Line l;
            l.date1 = first.addDays(uniform(0, 640));
            // A third of the documents carry interest from another day, before or after.
            l.iDate = uniform(0, 2) == 0 ? l.date1.addDays(uniform(-10, 60)) : l.date1;
            const Currency amount = Currency::fromPaise(uniform(1, 200000000));
            switch (uniform(0, 19)) {
            case 0: l.debit = amount, l.credit = Currency::fromPaise(uniform(0, 100000000)); break; // both sides
            case 1: break;                                                                          // 0/0
            default:
                if (uniform(0, 9) < 6)
                    l.debit = amount;
                else
                    l.credit = amount;
            }
            post(ledgerId, l.date1, l.iDate, l.debit > l.credit ? TransTypeCode::Sale : TransTypeCode::Receipt, l.debit,
                 l.credit);
            lines.push_back(l);
        }
        all.commit();
        return lines;
    }

    // The balance brought in (lines by document date before From) and each
    // day's change from From to To (lines by interest date).
    static double openingOf(const std::vector<Line>& lines, Currency opening, const QDate& from)
    {
        double b = opening.toDouble();
        for (const Line& l : lines)
            if (l.date1 < from)
                b += (l.debit - l.credit).toDouble();
        return b;
    }
    static std::map<QDate, double> changes(const std::vector<Line>& lines, const QDate& from, const QDate& to)
    {
        std::map<QDate, double> out;
        for (const Line& l : lines)
            if (l.iDate >= from && l.iDate <= to)
                out[l.iDate] += (l.debit - l.credit).toDouble();
        return out;
    }
};

TEST_F(DayByDayTest, InterestEqualsTheSumOfEachDaysInterest)
{
    int checkedPeriods = 0;
    for (std::uint32_t seed : {11u, 12u, 13u, 14u}) {
        const bool debitOpening = seed % 2 == 0;
        const QDate from(2024, 1, 1), to(2025, 2, 15);
        const Currency opening = debitOpening ? money("500000") : Currency();
        // A zero opening: no line dated before From.
        int party = 0;
        const std::vector<Line> lines = generated(seed, party, opening, debitOpening ? QDate(2023, 6, 1) : from, 160);
        const double rate = std::vector<double>{9, 12.5, 18, 24}[seed % 4];
        const double start = openingOf(lines, opening, from);
        ASSERT_GE(start, 0) << "seed " << seed << ": the bill-wise check needs a debit or zero opening";
        const std::map<QDate, double> delta = changes(lines, from, to);
        auto changeOn = [&](const QDate& day) {
            const auto it = delta.find(day);
            return it == delta.end() ? 0.0 : it->second;
        };

        for (CompoundingPeriod period : {CompoundingPeriod::Simple, CompoundingPeriod::OneMonth,
                                         CompoundingPeriod::ThreeMonth, CompoundingPeriod::SixMonth,
                                         CompoundingPeriod::OneYear}) {
            const ProductInterest r = product(params(party, from, to, period, YearDays::Days365, 0, GraceOn::Dr, rate));
            ASSERT_FALSE(r.periods.empty());
            EXPECT_EQ(r.periods.front().dateFrom, from);
            EXPECT_EQ(r.periods.back().dateTo, to);
            double balance = start;
            for (size_t k = 0; k < r.periods.size(); ++k) {
                const InterestPeriod& p = r.periods[k];
                if (k > 0) {
                    EXPECT_EQ(p.dateFrom, r.periods[k - 1].dateTo);
                }
                double daily = 0;
                for (QDate day = p.dateFrom; day < p.dateTo; day = day.addDays(1)) {
                    balance += changeOn(day);
                    daily += balance * rate / 365 / 100;
                }
                double engine = 0;
                for (const InterestDetailRow& row : r.rows)
                    if (row.sn == p.sn)
                        engine += row.interest;
                EXPECT_NEAR(engine, daily, 0.005) << "seed " << seed << " period " << int(period) << " #" << p.sn;
                balance += daily; // compounding at the period's end
                ++checkedPeriods;
            }
            balance += changeOn(to);
            EXPECT_NEAR(r.closing.toDouble(), balance, 0.01) << "seed " << seed << " period " << int(period);
        }

        // Bill-wise: every open item earns for the days it stands open, so the
        // whole equals the day-by-day sum (the opening is a debit or 0).
        const BillwiseInterest b = billwise(params(party, from, to, {}, YearDays::Days365, 0, GraceOn::Dr, rate));
        double balance = start, daily = 0, engine = 0;
        for (QDate day = from; day < to; day = day.addDays(1)) {
            balance += changeOn(day);
            daily += balance * rate / 365 / 100;
        }
        for (const SettlementRow& row : b.rows)
            engine += row.interest;
        EXPECT_NEAR(engine, daily, 0.005) << "seed " << seed;
        EXPECT_GT(b.rows.size(), 100u);
    }
    EXPECT_GT(checkedPeriods, 4 * 20);
}

} // namespace
} // namespace korvana::testing
