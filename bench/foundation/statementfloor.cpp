#include "statementfloor.h"

#include "platform/currency.h"

#include <optional>

namespace korvana::bench {

namespace {

// a / b to the nearest integer, halves to the even one (b above 0, both integers).
std::string halfEven(const std::string& a, const std::string& b)
{
    const std::string q = "((" + a + ") / (" + b + "))", r = "abs((" + a + ") % (" + b + "))";
    return "(" + q + " + CASE WHEN 2 * " + r + " > (" + b + ") OR (2 * " + r + " = (" + b + ") AND " + q +
           " % 2 <> 0) THEN CASE WHEN (" + a + ") < 0 THEN -1 ELSE 1 END ELSE 0 END)";
}

std::string dayText(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

bool endsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

} // namespace

ThroughDay ReadThrough(const QDate& day)
{
    // The day after decides: a day that ends its month (or year) is read
    // from that month's (year's) total whole.
    QDate next = day.addDays(1);
    if (!next.isValid() || next.year() > 9999)
        next = day;
    return {dayText(QDate(next.year(), 1, 1)), dayText(QDate(next.year(), next.month(), 1)), dayText(day)};
}

namespace {

// The ledger totals of the whole months [firstMonth, endMonth) and of the
// days [firstDay, lastDay], each part only when not empty.
std::string ledgerSums(const QDate& firstMonth, const QDate& endMonth, const QDate& firstDay, const QDate& lastDay,
                       const QDate& otherFirstDay = {}, const QDate& otherLastDay = {})
{
    std::vector<std::string> parts;
    if (firstMonth < endMonth)
        parts.push_back("SELECT Ledger_ID, Debit, Credit, Lines FROM LedgerMonthTotal WHERE Date1 >= '" + dayText(firstMonth) +
                        "' AND Date1 < '" + dayText(endMonth) + "'");
    for (const auto& [a, b] : {std::pair{firstDay, lastDay}, std::pair{otherFirstDay, otherLastDay}})
        if (a.isValid() && a <= b)
            parts.push_back("SELECT Ledger_ID, Debit, Credit, Lines FROM LedgerDayTotal WHERE Date1 >= '" + dayText(a) + "' AND Date1 <= '" +
                            dayText(b) + "'");
    std::string all;
    for (const std::string& p : parts)
        all += (all.empty() ? "" : " UNION ALL ") + p;
    if (all.empty())
        all = "SELECT Ledger_ID, Debit, Credit, Lines FROM LedgerDayTotal WHERE 0";
    return "SELECT Ledger_ID, sum(Debit) - sum(Credit) AS Net, sum(Lines) AS Lines FROM (" + all + ") GROUP BY Ledger_ID";
}

QDate monthOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }

} // namespace

std::string LedgerSumsThrough(const QDate& day)
{
    const ThroughDay t = ReadThrough(day);
    const QDate month = QDate::fromString(QString::fromStdString(t.monthStart), Qt::ISODate);
    return ledgerSums(QDate(1, 1, 1), month, month, day);
}

std::string LedgerSumsOver(const QDate& from, const QDate& to)
{
    // Whole months from the first one that starts on or after From to the
    // last one that ends on or before To; the days on either side.
    const QDate firstMonth = from.day() == 1 ? from : monthOf(from).addMonths(1);
    const QDate endMonth = to.addDays(1).day() == 1 ? to.addDays(1) : monthOf(to);
    if (firstMonth >= endMonth)
        return ledgerSums({}, {}, from, to);
    return ledgerSums(firstMonth, endMonth, from, firstMonth.addDays(-1), endMonth, to);
}

std::vector<std::string> StockRateSums(int method)
{
    if (method < 1 || method > 12 || method == 9)
        return {};
    std::vector<std::string> sums{"InRates", "InRateSum", "OutRates", "OutRateSum"};
    switch (method) {
    case 1: sums.push_back("SaleRateMin"); break;
    case 2: sums.push_back("SaleRateMax"); break;
    case 3: sums.insert(sums.end(), {"SaleRates", "SaleRateSum"}); break;
    case 4: sums.push_back("BuyRateMin"); break;
    case 5: sums.push_back("BuyRateMax"); break;
    case 6: sums.insert(sums.end(), {"BuyRates", "BuyRateSum"}); break;
    case 7: sums.push_back("LastOutRate"); break;
    case 8: sums.push_back("LastInRate"); break;
    default: break;
    }
    return sums;
}

std::string ItemSumsThrough(const std::vector<std::string>& sums, const ThroughDay& t)
{
    // Each part's sums of the columns of table `q`, and how the parts combine.
    auto inner = [&](const std::string& q) {
        std::string out;
        for (size_t i = 0; i < sums.size(); ++i) {
            const std::string& s = sums[i];
            std::string in;
            if (endsWith(s, "Min"))
                in = "min(" + q + s + ")";
            else if (endsWith(s, "Max"))
                in = "max(" + q + s + ")";
            else if (s == "LastInRate" || s == "LastOutRate")
                // The rate after the T_ID written to a fixed width: the
                // greatest text is the last line's.
                in = "max(printf('%010d', " + q + (s == "LastInRate" ? "LastInT_ID" : "LastOutT_ID") + ") || ifnull(" + q + s + ", ''))";
            else
                in = "sum(" + q + s + ")";
            out += ", " + in + " AS s" + std::to_string(i);
        }
        return out;
    };
    std::string outer;
    for (size_t i = 0; i < sums.size(); ++i) {
        const std::string& s = sums[i];
        const std::string part = "s" + std::to_string(i);
        const std::string out = endsWith(s, "Min")                            ? "min(" + part + ")"
                                : endsWith(s, "Max")                          ? "max(" + part + ")"
                                : s == "LastInRate" || s == "LastOutRate" ? "CAST(nullif(substr(max(" + part + "), 11), '') AS INTEGER)"
                                                                              : "sum(" + part + ")";
        outer += ", " + out + " AS " + s;
    }
    // Only the parts the day needs.
    std::vector<std::string> parts{"SELECT Item_No" + inner("") + " FROM ItemYearTotal WHERE Date1 < '" + t.yearStart + "' GROUP BY Item_No"};
    if (t.monthStart > t.yearStart)
        parts.push_back("SELECT M.Item_No" + inner("M.") + " FROM ItemYearTotal Y CROSS JOIN ItemMonthTotal M ON M.Item_No = Y.Item_No AND M.Date1 >= '" +
                        t.yearStart + "' AND M.Date1 < '" + t.monthStart + "' WHERE Y.Date1 = '" + t.yearStart + "' GROUP BY M.Item_No");
    if (t.monthStart <= t.day)
        parts.push_back("SELECT Item_No" + inner("") + " FROM ItemDayTotal WHERE Date1 >= '" + t.monthStart + "' AND Date1 <= '" + t.day +
                        "' GROUP BY Item_No");
    std::string all;
    for (const std::string& p : parts)
        all += (all.empty() ? "" : " UNION ALL ") + p;
    return "SELECT Item_No" + outer + " FROM (" + all + ") GROUP BY Item_No";
}

std::string WithStockValue(const std::string& source, int method, const std::string& prefix)
{
    const auto c = [&](const char* name) { return prefix + name; };
    if (StockRateSums(method).empty())
        return "SELECT *, 0 AS " + c("Value") + " FROM (" + source + ")";
    const std::string in = "CASE WHEN ifnull(" + c("InRates") + ", 0) > 0 THEN " + halfEven(c("InRateSum"), c("InRates")) + " ELSE 0 END";
    const std::string fallback = "CASE WHEN ifnull(" + c("OutRates") + ", 0) <= 0 OR ifnull(" + c("OutRateSum") + ", 0) = 0 THEN " +
                                 c("PIn") + " WHEN " + c("PIn") + " = 0 THEN " + halfEven(c("OutRateSum"), c("OutRates")) + " ELSE " +
                                 halfEven(c("OutRateSum") + " + " + c("PIn") + " * " + c("OutRates"), "2 * " + c("OutRates")) + " END";
    auto mean = [&](const char* side) {
        const std::string n = c(side) + "Rates", sum = c(side) + "RateSum";
        return "CASE WHEN ifnull(" + n + ", 0) > 0 THEN " + halfEven(sum, n) + " ELSE " + c("FB") + " END";
    };
    std::string rate;
    switch (method) {
    case 1: rate = "coalesce(" + c("SaleRateMin") + ", " + c("FB") + ")"; break;
    case 2: rate = "coalesce(" + c("SaleRateMax") + ", " + c("FB") + ")"; break;
    case 3: rate = mean("Sale"); break;
    case 4: rate = "coalesce(" + c("BuyRateMin") + ", " + c("FB") + ")"; break;
    case 5: rate = "coalesce(" + c("BuyRateMax") + ", " + c("FB") + ")"; break;
    case 6: rate = mean("Buy"); break;
    case 7: rate = "coalesce(" + c("LastOutRate") + ", " + c("FB") + ")"; break;
    case 8: rate = "coalesce(" + c("LastInRate") + ", " + c("FB") + ")"; break;
    case 10: rate = c("FB"); break;
    case 11: rate = mean("In"); break;
    default: rate = "CASE WHEN ifnull(" + c("Master") + ", 0) = 0 THEN " + c("FB") + " ELSE " + c("Master") + " END"; break;
    }
    // The product rate x quantity as the rate times the whole quantity
    // (exact) plus the rate times its fraction, so that its fraction is
    // exact enough to tell a half. One step a table, each over the last.
    const std::vector<std::string> steps{
        in + " AS " + c("PIn"),
        fallback + " AS " + c("FB"),
        rate + " AS " + c("Rate") + ", CAST(" + c("Quantity") + " AS INTEGER) AS " + c("QI"),
        c("Rate") + " * (" + c("Quantity") + " - " + c("QI") + ") AS " + c("B"),
        c("Rate") + " * " + c("QI") + " + CAST(" + c("B") + " AS INTEGER) - (" + c("B") + " < CAST(" + c("B") + " AS INTEGER)) AS " + c("F") +
            ", " + c("B") + " - CAST(" + c("B") + " AS INTEGER) + (" + c("B") + " < CAST(" + c("B") + " AS INTEGER)) AS " + c("Frac"),
        c("F") + " + CASE WHEN abs(" + c("Frac") + " - 0.5) < 1e-6 THEN " + c("F") + " % 2 <> 0 WHEN " + c("Frac") +
            " > 0.5 THEN 1 ELSE 0 END AS " + c("R4"),
        halfEven(c("R4"), "100") + " * 100 AS " + c("Value")};
    // A step whose columns the next ones use several times is kept whole,
    // not folded into them (the folded expressions would grow with each).
    const std::string step = "Step" + prefix;
    std::string q = "WITH " + step + "0 AS (" + source + ")";
    for (size_t i = 0; i < steps.size(); ++i)
        q += ", " + step + std::to_string(i + 1) + (i == 0 || i == 2 ? " AS (" : " AS MATERIALIZED (") + "SELECT *, " + steps[i] +
             " FROM " + step + std::to_string(i) + ")";
    return "SELECT * FROM (" + q + " SELECT * FROM " + step + std::to_string(steps.size()) + ")";
}

namespace {

// The items of the stock summary with their sums through the day (the
// quantities, the fallback's figures, the method's) and their master price.
std::string summaryItems(int method, bool opening, const ThroughDay& t)
{
    std::vector<std::string> sums{"InQty", "OutQty"};
    for (const std::string& s : StockRateSums(method))
        sums.push_back(s);
    const std::string master = opening ? "I.OpenStockPrice" : "I.ClosStockPrice";
    return "SELECT S.*, S.InQty - S.OutQty AS Quantity, " + master + " AS Master FROM (" + ItemSumsThrough(sums, t) +
           ") S JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID";
}

std::optional<Currency> meanOf(long long sum, long long count)
{
    if (count <= 0)
        return std::nullopt;
    return Currency::fromRaw(divideRounded(sum, count, Rounding::HalfEven));
}

// The fallback: the mean rate in p (to four decimals) and out c; (c + p) / 2
// rounded once when both are not 0, else the one that is.
Currency fallbackRate(long long inN, long long inSum, long long outN, long long outSum)
{
    const Currency p = meanOf(inSum, inN).value_or(Currency());
    if (outN <= 0 || outSum == 0)
        return p;
    if (p.isZero())
        return *meanOf(outSum, outN);
    const __int128 num = __int128(outSum) + __int128(p.raw()) * outN, den = __int128(2) * outN;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && q % 2 != 0))
            q += num < 0 ? -1 : 1;
    }
    return Currency::fromRaw(std::int64_t(q));
}

} // namespace

std::string WholeStockValueSql(int method, bool opening, const ThroughDay& t)
{
    return "SELECT ifnull(sum(Value), 0) FROM (" + WithStockValue(summaryItems(method, opening, t), method, "") + ")";
}

StockValueAsRead::StockValueAsRead(sqlite3* db, int method, bool opening, const ThroughDay& through)
    : method_(method), query_(db, summaryItems(method, opening, through).c_str())
{
}

long long StockValueAsRead::value()
{
    Currency total;
    items_ = negative_ = 0;
    if (StockRateSums(method_).empty()) // any other code values nothing
        return 0;
    query_.run({}, [&](sqlite3_stmt* st) {
        // Item_No, InQty, OutQty, the figures, then Quantity and Master.
        const int n = sqlite3_column_count(st);
        const double quantity = sqlite3_column_double(st, n - 2);
        total += Currency::fromRaw(ItemValue(method_, st, 3, quantity, sqlite3_column_int64(st, n - 1)));
        ++items_;
        negative_ += quantity < 0;
    });
    return total.raw();
}

long long ItemValue(int method, sqlite3_stmt* st, int first, double quantity, long long master)
{
    if (StockRateSums(method).empty())
        return 0;
    const long long inN = sqlite3_column_int64(st, first), inSum = sqlite3_column_int64(st, first + 1);
    const long long outN = sqlite3_column_int64(st, first + 2), outSum = sqlite3_column_int64(st, first + 3);
    const Currency fallback = fallbackRate(inN, inSum, outN, outSum);
    const int own = first + 4; // the method's own figures
    auto orFallback = [&] {
        return sqlite3_column_type(st, own) == SQLITE_NULL ? fallback : Currency::fromRaw(sqlite3_column_int64(st, own));
    };
    Currency rate;
    switch (method) {
    case 1: case 2: case 4: case 5: case 7: case 8: rate = orFallback(); break;
    case 3: case 6: rate = meanOf(sqlite3_column_int64(st, own + 1), sqlite3_column_int64(st, own)).value_or(fallback); break;
    case 11: rate = meanOf(inSum, inN).value_or(fallback); break;
    case 12: rate = master == 0 ? fallback : Currency::fromRaw(master); break;
    default: rate = fallback; break;
    }
    return rate.times(quantity, Rounding::HalfEven).rounded(2, Rounding::HalfEven).raw();
}

} // namespace korvana::bench
