#include "statementfloor.h"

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

std::string WholeStockValueSql(int method, bool opening, const ThroughDay& t)
{
    std::vector<std::string> sums{"InQty", "OutQty"};
    for (const std::string& s : StockRateSums(method))
        sums.push_back(s);
    const std::string master = opening ? "I.OpenStockPrice" : "I.ClosStockPrice";
    const std::string items = "SELECT S.*, S.InQty - S.OutQty AS Quantity, " + master + " AS Master FROM (" + ItemSumsThrough(sums, t) +
                              ") S JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID";
    return "SELECT ifnull(sum(Value), 0) FROM (" + WithStockValue(items, method, "") + ")";
}

} // namespace korvana::bench
