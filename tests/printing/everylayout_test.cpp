// Every shipped layout printed whole: each is given rows holding the widest
// figures the program shows (the money range's largest, positive and
// negative) and enough of them for three pages, printed to PDF and read back.
// Every amount must print whole, on one line, and equal to its row's, every
// row once, the pages numbered "n of 3" and the totals once. A layout added to the Reports
// folder without a line in the table below fails the first test.
#include "printing/pdftools.h"
#include "core/converters.h"
#include "platform/currency.h"
#include "printing/report.h"
#include "printing/reportrender.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <map>

using namespace korvana;
using namespace korvana::testing;

namespace {

// The largest amount the money type holds, and its negative.
const Currency kWidest = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
// The largest whole quantity printed with all its digits.
constexpr double kWidestQuantity = 922337203685477.0;

// The widest amount less `paise`, as the prints' formula fields show it.
QString widest(int paise = 0) { return (kWidest - Currency::fromPaise(paise)).toString2(); }
QString widestDrCr() { return FormatDrCr(kWidest); }

enum class Shape {
    List,     // rows enough for three pages
    Document, // one document: its amounts, on one page
};

struct LayoutCase {
    const char* file;
    Shape shape = Shape::List;
    // Columns the layout prints without a format that hold money, or
    // quantities ("Table.Column" or "Column"); every other unformatted
    // column gets a short text.
    QStringList money = {};
    QStringList quantities = {};
    // Formula fields the print fills with an amount, and that text.
    std::vector<std::pair<QString, QString>> amountFormulas = {};
    // Formula fields the print fills with a long text (an amount in words),
    // printed whole over as many lines as it needs.
    std::vector<std::pair<QString, QString>> longTexts = {};
    // The subreport whose table holds the rows ("" the report's own detail table).
    QString rowsIn = {};
    // Columns the rows leave empty: they share their place with another
    // column, which a row of the report fills instead.
    QStringList blank = {};
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.file; }

// A statement's row names a group or a ledger in one place.
const QStringList kGroupNames = {QStringLiteral("CGroup"), QStringLiteral("DGroup")};
const QStringList kBillMoney = {QStringLiteral("GetVoucherDetail.Amount")};
const QStringList kBillQuantities = {QStringLiteral("Quantity")};
std::vector<std::pair<QString, QString>> billFormulas()
{
    return {{QStringLiteral("PreviousBalance"), QStringLiteral("Previous Balance: ") + widestDrCr()},
            {QStringLiteral("NetBalance"), QStringLiteral("Net Balance: ") + widestDrCr()}};
}
std::vector<std::pair<QString, QString>> billWords() { return {{QStringLiteral("AmountInWords"), AmountInWords(kWidest)}}; }
std::vector<std::pair<QString, QString>> medicalFormulas()
{
    auto f = billFormulas();
    int paise = 0;
    for (const char* name : {"VATAMOUNT2", "VATAMOUNT3", "VATAMOUNT4", "Surcharge", "RoundOff", "TotalBillAmount"})
        f.push_back({QString::fromLatin1(name), widest(++paise)});
    return f;
}
std::vector<std::pair<QString, QString>> ledgerFormulas()
{
    return {{QStringLiteral("OpeningBalance"), QStringLiteral("Opening Balance ") + widestDrCr()},
            {QStringLiteral("ClosingBalance"), QStringLiteral("Closing Balance ") + widestDrCr()}};
}
std::vector<std::pair<QString, QString>> dayBookFormulas()
{
    return {{QStringLiteral("TotalDebit"), widest(1)}, {QStringLiteral("TotalCredit"), widest(2)}};
}
std::vector<std::pair<QString, QString>> trialBalanceFormulas()
{
    return {{QStringLiteral("DebitTotal"), widest(1)}, {QStringLiteral("CreditTotal"), widest(2)}};
}

const QStringList kMedicalMoney = {QStringLiteral("NField2"), QStringLiteral("NField3")};

// Every shipped layout. A figure is never broken over lines: where the page
// has no room for the widest at six points (the roll bills on 80 mm paper,
// the pharmacy bills and the forms with a dozen amount columns), it prints
// smaller still, whole on one line.
const LayoutCase kLayouts[] = {
    {.file = "16A.rpt", .shape = Shape::Document},
    {.file = "BalanceSheet.rpt", .blank = kGroupNames},
    {.file = "Batch.rpt", .money = {QStringLiteral("Value")}},
    {.file = "CInterest.rpt"},
    {.file = "CapitalAccount.rpt"},
    {.file = "CashBook.rpt", .money = {QStringLiteral("Value")}},
    {.file = "CashInHand.rpt", .money = {QStringLiteral("ClosingBal"), QStringLiteral("OpeningBal")}},
    {.file = "CashInHandGraph.rpt"},
    {.file = "ConsumptionDetail.rpt"},
    {.file = "DayBook.rpt", .amountFormulas = dayBookFormulas()},
    {.file = "Group.rpt"},
    {.file = "Interest.rpt", .amountFormulas = {{QStringLiteral("Balance"), widest()}}},
    {.file = "ItemList.rpt", .quantities = {QStringLiteral("OpeningStock")}},
    {.file = "Journal.rpt"},
    {.file = "LedgerList.rpt"},
    {.file = "LedgerPurchaseSummary.rpt", .quantities = {QStringLiteral("Quantity")}},
    {.file = "LedgerSaleSummary.rpt", .quantities = {QStringLiteral("Quantity")}},
    {.file = "OpeningBal.rpt"},
    {.file = "Payment.rpt"},
    {.file = "ProductionDetail.rpt"},
    {.file = "ProfitLoss.rpt", .blank = kGroupNames},
    {.file = "Purchase.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "PurchaseRtn.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "RPurchase.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "RSale.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "Reciept.rpt"},
    {.file = "ReleaseMemo.rpt", .money = kBillMoney, .quantities = kBillQuantities},
    {.file = "ReportAreaBalance.rpt"},
    {.file = "ReportLedger.rpt", .amountFormulas = ledgerFormulas()},
    {.file = "ReportPurchase.rpt"},
    {.file = "ReportSale.rpt"},
    {.file = "Sale.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "SaleMedical.rpt", .money = kMedicalMoney, .amountFormulas = medicalFormulas(), .longTexts = billWords()},
    {.file = "SaleMedicalNotFullPage.rpt", .money = kMedicalMoney, .amountFormulas = medicalFormulas(),
     .longTexts = billWords()},
    {.file = "SaleRtn.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "StockRegister.rpt"},
    {.file = "TradingAccount.rpt", .blank = kGroupNames},
    {.file = "TrialBalance.rpt", .amountFormulas = trialBalanceFormulas()},
    {.file = "Ugrahi.rpt"},
    {.file = "VBalanceSheet.rpt", .blank = kGroupNames},
    {.file = "Vat16.rpt",
     .shape = Shape::Document,
     .amountFormulas = {{QStringLiteral("PayableTax"), kWidest.toPlainString() + QStringLiteral(" DR")}}},
    {.file = "Vat18.rpt"},
    {.file = "Vat19.rpt"},
    {.file = "Vat23.rpt"},
    {.file = "Vat24.rpt"},
    {.file = "Vat24Punjab.rpt"},
    {.file = "VatRJ7.rpt", .rowsIn = QStringLiteral("Subreport1")},
    {.file = "VatRJ7New.rpt"},
    {.file = "VatRJ8.rpt"},
    {.file = "VatRJ9.rpt"},
    {.file = "dCashInHand.rpt", .money = {QStringLiteral("ClosingBal"), QStringLiteral("OpeningBal")}},
    {.file = "dDayBook.rpt", .amountFormulas = dayBookFormulas()},
    {.file = "dGroup.rpt"},
    {.file = "dItemList.rpt", .quantities = {QStringLiteral("OpeningStock")}},
    {.file = "dLedgerList.rpt"},
    {.file = "dPurchaseRtn.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "dReportAreaBalance.rpt"},
    {.file = "dReportLedger.rpt", .amountFormulas = ledgerFormulas()},
    {.file = "dSale.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "dSaleRtn.rpt", .money = kBillMoney, .quantities = kBillQuantities, .amountFormulas = billFormulas(),
     .longTexts = billWords()},
    {.file = "dTrialBalance.rpt", .amountFormulas = trialBalanceFormulas()},
    {.file = "mInterest.rpt"},
};

QString layoutsFolder() { return QStringLiteral(KORVANA_REPORT_LAYOUTS); }

enum class Kind { Text, Money, Quantity, Date, Group };

QString upper(const QString& s) { return s.toUpper(); }

// The rows given to one report of a print (the report or one of its
// subreports), by table, with the kinds of their columns.
struct GivenRows {
    QString detail;                     // the detail table, upper case ("" none)
    QHash<QString, ReportRows> tables;  // by table, upper case
    QHash<QString, Kind> kinds;         // by "TABLE.COLUMN", upper case
    const ReportRows& table(const QString& name) const
    {
        static const ReportRows none;
        auto it = tables.constFind(name);
        return it == tables.constEnd() ? none : *it;
    }
    int rows() const { return detail.isEmpty() ? 0 : int(table(detail).rows.size()); }
    QString tableOf(const QString& field) const
    {
        const int dot = field.lastIndexOf(u'.');
        return dot < 0 ? detail : upper(field.left(dot));
    }
    static QString columnOf(const QString& field) { return upper(field.mid(field.lastIndexOf(u'.') + 1)); }
    Kind kindOf(const QString& field) const { return kinds.value(tableOf(field) + u'.' + columnOf(field), Kind::Text); }
    // The value a field prints while detail row `row` prints: a column of that
    // row, of the row its look-up finds (one for each detail row), or of a
    // table's first row.
    QVariant valueAt(const QString& field, int row) const
    {
        const QString name = tableOf(field);
        const ReportRows& t = table(name);
        const int column = t.columnIndex(columnOf(field));
        if (column < 0 || t.rows.empty())
            return {};
        const bool perRow = name == detail || int(t.rows.size()) == rows();
        return t.rows[size_t(perRow && row >= 0 ? row : 0)][size_t(column)];
    }
};

// Gives a report and its subreports rows made from the fields their layouts
// print, so that every column they read is there and holds the widest value
// of its kind: money the largest amount less a few paise, negative in every
// other row; quantities the largest whole number a double keeps exactly.
class WidestRows {
public:
    WidestRows(Report& report, const LayoutCase& c, int rows) : c_(c), rows_(rows) { fill(report, c.rowsIn.isEmpty()); }

    const GivenRows& of(const Report& r) const { return given_.at(&r); }
    // The report whose detail rows make the pages.
    const Report& rowsReport() const { return *rowsReport_; }

private:
    // Kinds of the columns of every table of `r` that its objects print, group or link by.
    void collect(Report& r, GivenRows& g)
    {
        auto note = [&](const QString& field, Kind kind) {
            const QString k = g.tableOf(field) + u'.' + GivenRows::columnOf(field);
            auto it = g.kinds.find(k);
            if (it == g.kinds.end() || *it == Kind::Text || kind == Kind::Group)
                g.kinds[k] = kind;
        };
        for (const ReportGroup& group : r.groups())
            note(group.field, Kind::Group);
        for (int t = 0; t < r.tableCount(); ++t) {
            const ReportTable& table = r.tableAt(t);
            if (!table.linkColumn.isEmpty()) {
                note(table.name + u'.' + table.linkColumn, Kind::Text);
                note(table.linkTo, Kind::Text);
            }
        }
        for (int s = 0; s < r.sectionCount(); ++s) {
            // The fields a condition reads hold texts of their own: neither hides.
            if (!r.sectionAt(s).suppressIfField.isEmpty())
                note(r.sectionAt(s).suppressIfField, Kind::Text);
            for (const auto& o : r.sectionAt(s).objects) {
                if (!o->suppressIfField.isEmpty())
                    note(o->suppressIfField, Kind::Text);
                if (o->kind != ObjectKind::Field)
                    continue;
                const QString column = GivenRows::columnOf(o->field);
                auto listed = [&](const QStringList& names) {
                    return names.contains(o->field, Qt::CaseInsensitive) || names.contains(column, Qt::CaseInsensitive);
                };
                Kind kind = Kind::Text;
                if ((o->format == QLatin1String("number") && o->decimals > 0) || listed(c_.quantities))
                    kind = Kind::Quantity;
                if (o->format == QLatin1String("amount") || o->format == QLatin1String("money") ||
                    o->format == QLatin1String("drcr") || o->summary == Summary::Sum || listed(c_.money))
                    kind = Kind::Money;
                if (!o->dateFormat.isEmpty() && o->format.isEmpty())
                    kind = Kind::Date;
                note(o->field, kind);
            }
        }
    }

    // The value of a column in row `i`: unique to the cell, as wide as its kind gets.
    static QVariant value(Kind kind, int column, int i)
    {
        // Never within a rupee of the widest, which the formula fields print.
        const std::int64_t cell = std::int64_t(i) * 64 + column + 100;
        const bool negative = i % 2 == 1;
        switch (kind) {
        case Kind::Money: {
            const Currency v = kWidest - Currency::fromPaise(cell);
            return QVariant::fromValue(negative ? -v : v);
        }
        case Kind::Quantity: return (negative ? -1 : 1) * (kWidestQuantity - double(cell));
        case Kind::Date: return QDate(2024, 4, 1).addDays(i % 365);
        case Kind::Group: return QStringLiteral("Grp%1").arg(i / 8 + 1);
        case Kind::Text: break;
        }
        // A short text, distinct in every column and row: "C7", "AB12".
        QString letters;
        for (int n = column; n >= 0; n = n / 26 - 1)
            letters.prepend(QChar(u'A' + n % 26));
        return letters + QString::number(i + 1);
    }

    void fill(Report& r, bool holdsRows)
    {
        GivenRows& g = given_[&r];
        g.detail = r.tableCount() == 0 ? QString() : upper(r.detailTable().isEmpty() ? r.tableAt(0).name : r.detailTable());
        collect(r, g);
        if (holdsRows)
            rowsReport_ = &r;
        // The detail table first, the looked-up tables last: they take their keys from the others.
        std::vector<int> order;
        for (int pass = 0; pass < 3; ++pass)
            for (int t = 0; t < r.tableCount(); ++t) {
                const bool isDetail = upper(r.tableAt(t).name) == g.detail;
                const bool linked = !r.tableAt(t).linkColumn.isEmpty();
                if ((pass == 0 && isDetail) || (pass == 1 && !isDetail && !linked) || (pass == 2 && !isDetail && linked))
                    order.push_back(t);
            }
        for (int t : order) {
            const ReportTable& table = r.tableAt(t);
            const QString name = upper(table.name);
            ReportRows rows;
            std::vector<Kind> kinds;
            for (auto it = g.kinds.cbegin(); it != g.kinds.cend(); ++it)
                if (it.key().section(u'.', 0, 0) == name) {
                    rows.columns << it.key().section(u'.', 1);
                    kinds.push_back(*it);
                }
            int count = name == g.detail ? (holdsRows ? rows_ : 3) : 1;
            std::vector<QVariant> keys;
            if (!table.linkColumn.isEmpty()) {
                // One row for each key the rows look it up by.
                const ReportRows& from = g.tables[g.tableOf(table.linkTo)];
                const int at = from.columnIndex(GivenRows::columnOf(table.linkTo));
                for (const auto& row : from.rows)
                    if (at >= 0)
                        keys.push_back(row[size_t(at)]);
                count = std::max(1, int(keys.size()));
            }
            for (int i = 0; i < count; ++i) {
                std::vector<QVariant> row;
                for (int k = 0; k < rows.columns.size(); ++k) {
                    const QString& column = rows.columns[k];
                    if (column == upper(table.linkColumn) && i < int(keys.size()))
                        row.push_back(keys[size_t(i)]);
                    else if (c_.blank.contains(column, Qt::CaseInsensitive))
                        row.push_back(QVariant());
                    else
                        row.push_back(value(kinds[size_t(k)], number(r, name, column), i));
                }
                rows.rows.push_back(std::move(row));
            }
            g.tables.insert(name, rows);
            r.SetDataSource(t + 1, std::move(rows));
        }
        for (int s = 0; s < r.sectionCount(); ++s)
            for (const auto& o : r.sectionAt(s).objects)
                if (o->kind == ObjectKind::Subreport)
                    fill(*o->subreport, !holdsRows && o->name == c_.rowsIn);
    }

    // Each column of every report of the print has its own number, so its values differ from every other's.
    int number(const Report& r, const QString& table, const QString& column)
    {
        const QString k = QString::number(quintptr(&r)) + table + u'.' + column;
        auto it = numbers_.constFind(k);
        if (it != numbers_.constEnd())
            return *it;
        return *numbers_.insert(k, int(numbers_.size()));
    }

    const LayoutCase& c_;
    int rows_;
    std::map<const Report*, GivenRows> given_;
    const Report* rowsReport_ = nullptr;
    QHash<QString, int> numbers_;
};

// A report of the layout with `rows` rows, as its print sets it up.
std::unique_ptr<Report> openWithRows(const LayoutCase& c, int rows, std::unique_ptr<WidestRows>* given = nullptr)
{
    auto r = Report::load(QDir(layoutsFolder()).filePath(QString::fromLatin1(c.file)));
    // The margins every print routine sets from the settings' defaults.
    r->LeftMargin = 360;
    r->RightMargin = 360;
    r->TopMargin = 720;
    r->BottomMargin = 720;
    for (const auto& [name, text] : c.amountFormulas)
        r->SetFormula(name, text);
    for (const auto& [name, text] : c.longTexts)
        r->SetFormula(name, text);
    if (r->findFormula(QStringLiteral("CompanyName")))
        r->SetFormula(QStringLiteral("CompanyName"), QStringLiteral("Sharma's Traders"));
    auto made = std::make_unique<WidestRows>(*r, c, rows);
    if (given)
        *given = std::move(made);
    return r;
}

// The fewest rows that make three pages; 0 when no number up to 4096 does.
int rowsForThreePages(const LayoutCase& c)
{
    auto pages = [&](int rows) { return openWithRows(c, rows)->pageCount(); };
    int high = 8;
    while (pages(high) < 3) {
        if (high >= 4096)
            return 0;
        high *= 2;
    }
    int low = high / 2;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (pages(mid) < 3 ? low : high) = mid;
    }
    return high;
}

// The amounts a print of the given rows shows: each text as its object
// formats it, with how often it prints and which objects print it.
class ExpectedAmounts {
public:
    ExpectedAmounts(const WidestRows& given, const Report& report, int pages) : given_(given), pages_(pages)
    {
        add(report, 1, true);
    }
    QHash<QString, int> counts;
    QHash<QString, QStringList> objects;

private:
    // Whether a section or an object is hidden while row `row` prints.
    template <class T> static bool hidden(const Report& r, const GivenRows& g, const T& t, int row)
    {
        if (t.suppress)
            return true;
        QString text;
        if (!t.suppressIfField.isEmpty()) {
            text = NullToText(g.valueAt(t.suppressIfField, row));
        } else {
            const FormulaField* f = t.suppressIfFormula.isEmpty() ? nullptr : r.findFormula(t.suppressIfFormula);
            if (!f)
                return false;
            text = f->text;
        }
        return (text.trimmed() == t.suppressIfValue) != t.suppressIfNot;
    }

    void count(const QVariant& v, const ReportObject& o, int times)
    {
        if (v.isNull() || times == 0)
            return;
        const QString text = formatReportValue(v, o);
        if (text.isEmpty())
            return;
        counts[text] += times;
        objects[text] << o.name;
    }

    // The sum of a column over rows `first` to `last` of its table.
    static QVariant sum(const GivenRows& g, const QString& field, int first, int last)
    {
        const ReportRows& t = g.table(g.tableOf(field));
        const int column = t.columnIndex(GivenRows::columnOf(field));
        Currency money;
        double plain = 0;
        bool isMoney = false;
        for (int i = first; i <= last && column >= 0; ++i) {
            const QVariant& v = t.rows[size_t(i)][size_t(column)];
            if (v.typeId() == qMetaTypeId<Currency>()) {
                money += v.value<Currency>();
                isMoney = true;
            } else {
                plain += v.toDouble();
            }
        }
        return isMoney ? QVariant::fromValue(money) : QVariant(plain);
    }

    // The groups of level `level` (from 1) as runs of detail rows.
    static std::vector<std::pair<int, int>> groupRuns(const Report& r, const GivenRows& g, int level)
    {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < g.rows(); ++i) {
            bool same = i > 0;
            for (int k = 0; k < level && same; ++k)
                same = g.valueAt(r.groups()[size_t(k)].field, i) == g.valueAt(r.groups()[size_t(k)].field, i - 1);
            if (same)
                runs.back().second = i;
            else
                runs.push_back({i, i});
        }
        return runs;
    }

    void add(const Report& r, int times, bool isMain)
    {
        const GivenRows& g = given_.of(r);
        const int rows = g.rows();
        for (int s = 0; s < r.sectionCount(); ++s) {
            const ReportSection& sec = r.sectionAt(s);
            const bool details = sec.kind == SectionKind::Details;
            if (!details && hidden(r, g, sec, 0))
                continue;
            for (const auto& op : sec.objects) {
                const ReportObject& o = *op;
                if (!details && hidden(r, g, o, 0))
                    continue;
                if (o.kind == ObjectKind::Subreport) {
                    if (sec.kind == SectionKind::ReportHeader || sec.kind == SectionKind::ReportFooter)
                        add(*o.subreport, times, false);
                    continue;
                }
                if (o.kind != ObjectKind::Field)
                    continue;
                const Kind kind = g.kindOf(o.field);
                if (kind != Kind::Money && kind != Kind::Quantity)
                    continue;
                const bool ofDetail = g.tableOf(o.field) == g.detail;
                switch (sec.kind) {
                case SectionKind::Details:
                    if (o.summary == Summary::None)
                        for (int i = 0; i < rows; ++i)
                            if (!hidden(r, g, sec, i) && !hidden(r, g, o, i))
                                count(g.valueAt(o.field, i), o, times);
                    break;
                case SectionKind::ReportHeader:
                case SectionKind::ReportFooter:
                    if (o.summary == Summary::Sum)
                        count(sum(g, o.field, 0, int(g.table(g.tableOf(o.field)).rows.size()) - 1), o, times);
                    else if (o.summary == Summary::None)
                        count(g.valueAt(o.field, sec.kind == SectionKind::ReportHeader ? 0 : rows - 1), o, times);
                    break;
                case SectionKind::GroupHeader:
                case SectionKind::GroupFooter:
                    if (o.summary == Summary::Sum && ofDetail)
                        for (const auto& [first, last] : groupRuns(r, g, sec.group))
                            count(sum(g, o.field, first, last), o, times);
                    break;
                case SectionKind::PageHeader:
                case SectionKind::PageFooter:
                    if (isMain && o.summary == Summary::None && !ofDetail)
                        count(g.valueAt(o.field, 0), o, times * pages_);
                    break;
                }
            }
        }
    }

    const WidestRows& given_;
    int pages_;
};

// The printed words of a PDF, to find texts in as printed: whole on a line,
// or wrapped in their box over the lines below one another.
class PrintedWords {
public:
    explicit PrintedWords(const QString& pdf) : words_(pdfWords(pdf)) {}

    // How often `text` stands printed as a whole: not as a piece of a longer
    // figure or word, its pieces (if wrapped) one under the other. `wrapped`,
    // when given, counts those printed over several lines.
    int count(const QString& text, int* wrapped = nullptr, int page = 0) const
    {
        int n = 0;
        for (size_t i = 0; i < words_.size(); ++i) {
            bool below = false;
            if ((page == 0 || words_[i].page == page) && text.startsWith(words_[i].text) && chainFrom(i, text, below)) {
                ++n;
                if (wrapped && below)
                    ++*wrapped;
            }
        }
        return n;
    }

    QString pageText(int page) const
    {
        QStringList out;
        for (const auto& w : words_)
            if (w.page == page)
                out << w.text;
        return out.join(u' ');
    }

private:
    // Whether the words from `i` on spell `text`: after a blank the next word
    // stands to the right on the same line or starts the next line of the box;
    // inside a word, the rest of it starts the next line.
    bool chainFrom(size_t i, const QString& text, bool& wrapped) const
    {
        const PdfWord* at = &words_[i];
        double lineLeft = at->xMin; // where the line the chain is on began
        qsizetype done = at->text.size();
        while (done < text.size()) {
            const bool blank = text[done] == u' ';
            if (blank)
                ++done;
            const QStringView rest = QStringView(text).mid(done);
            const double h = at->yMax - at->yMin;
            const PdfWord* right = nullptr;
            const PdfWord* below = nullptr;
            for (const auto& w : words_) {
                if (w.page != at->page || w.text.isEmpty() || !rest.startsWith(w.text))
                    continue;
                if (blank && std::abs(w.yMin - at->yMin) < 0.3 * h && w.xMin >= at->xMax - 0.5 && w.xMin - at->xMax < 1.5 * h)
                    right = &w;
                else if (w.yMin > at->yMin + 0.5 * h && w.yMin < at->yMin + 1.8 * h &&
                         std::min(w.xMax, at->xMax) - std::max(w.xMin, lineLeft) > 0 && (!below || w.yMin < below->yMin))
                    below = &w;
            }
            if (right) {
                at = right;
            } else if (below) {
                at = below;
                lineLeft = below->xMin;
                wrapped = true;
            } else {
                return false;
            }
            done += at->text.size();
        }
        return done == text.size();
    }

    std::vector<PdfWord> words_;
};

class EveryLayout : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST(EveryLayoutTable, NamesEveryShippedLayout)
{
    QSet<QString> listed;
    for (const LayoutCase& c : kLayouts)
        listed.insert(QString::fromLatin1(c.file));
    const QStringList shipped = QDir(layoutsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    EXPECT_GE(shipped.size(), 60);
    for (const QString& f : shipped)
        EXPECT_TRUE(listed.contains(f)) << f.toStdString() << " is shipped but not printed whole by this test";
    for (const QString& f : std::as_const(listed))
        EXPECT_TRUE(shipped.contains(f)) << f.toStdString() << " is in the table but not shipped";
}

TEST_P(EveryLayout, PrintsEveryAmountWholeEveryRowOnceAndNumbersItsPages)
{
    const LayoutCase& c = GetParam();
    const int rows = c.shape == Shape::List ? rowsForThreePages(c) : 1;
    ASSERT_GT(rows, 0) << "no number of rows makes three pages: rows past a page are lost";
    std::unique_ptr<WidestRows> given;
    auto r = openWithRows(c, rows, &given);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    r->ExportPdf(pdf);
    pagesAsPng(pdf, QString::fromLatin1(c.file).section(u'.', 0, 0));
    const int pages = c.shape == Shape::List ? 3 : 1;
    ASSERT_EQ(pdfInfo(pdf).pages, pages);
    const PrintedWords printed(pdf);

    // Every amount of every row and every total, as its object formats it:
    // whole, as often as the layout prints it, on one line unless the page
    // has no room for it.
    const ExpectedAmounts expected(*given, *r, pages);
    QStringList wrong;
    QSet<QString> wrapping;
    for (auto it = expected.counts.cbegin(); it != expected.counts.cend(); ++it) {
        int wrapped = 0;
        const int n = printed.count(it.key(), &wrapped);
        if (n != it.value())
            wrong << QStringLiteral("%1 (%2) printed %3 times, not %4")
                         .arg(it.key(), expected.objects.value(it.key()).join(u','))
                         .arg(n)
                         .arg(it.value());
        if (wrapped > 0)
            for (const QString& o : expected.objects.value(it.key()))
                wrapping.insert(o);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << expected.counts.size() << " amounts, e.g.\n"
                                 << wrong.mid(0, 4).join(u'\n').toStdString() << "\non page 1:\n"
                                 << printed.pageText(1).left(1500).toStdString();
    for (const QString& o : std::as_const(wrapping))
        ADD_FAILURE() << o.toStdString() << " breaks the widest figure over lines";

    // Every row once: its first text (rows without one are told by their amounts).
    const Report& rowsReport = given->rowsReport();
    const GivenRows& g = given->of(rowsReport);
    QString key;
    for (int s = 0; s < rowsReport.sectionCount() && key.isEmpty(); ++s)
        if (rowsReport.sectionAt(s).kind == SectionKind::Details)
            for (const auto& o : rowsReport.sectionAt(s).objects)
                if (o->kind == ObjectKind::Field && !o->suppress && g.tableOf(o->field) == g.detail &&
                    g.kindOf(o->field) == Kind::Text && !g.valueAt(o->field, 0).isNull() && key.isEmpty())
                    key = o->field;
    QStringList rowsWrong;
    for (int i = 0; i < g.rows() && !key.isEmpty(); ++i) {
        const QString text = g.valueAt(key, i).toString();
        if (const int n = printed.count(text); n != 1)
            rowsWrong << QStringLiteral("%1 printed %2 times").arg(text).arg(n);
    }
    EXPECT_TRUE(rowsWrong.isEmpty()) << rowsWrong.size() << " of " << g.rows() << " rows, e.g. "
                                     << rowsWrong.mid(0, 4).join(QStringLiteral("; ")).toStdString();

    // The amounts the print puts in formula fields.
    for (const auto& [name, text] : c.amountFormulas) {
        int wrapped = 0;
        EXPECT_GE(printed.count(text, &wrapped), 1) << "formula " << name.toStdString() << ": " << text.toStdString();
        EXPECT_EQ(wrapped, 0) << name.toStdString() << " breaks the widest figure over lines";
    }

    for (const auto& [name, text] : c.longTexts)
        EXPECT_EQ(printed.count(text), 1) << "formula " << name.toStdString() << ": " << text.toStdString();

    // Pages numbered "Page n of m" (or "Page n" where the layout prints no total), once each.
    bool numbered = false;
    for (int s = 0; s < r->sectionCount(); ++s)
        for (const auto& o : r->sectionAt(s).objects)
            numbered = numbered || (o->kind == ObjectKind::Special && o->special == Special::PageNumber);
    for (int p = 1; p <= pages && pages > 1; ++p) {
        const QString text = reportNeedsPageTotal(*r) ? QStringLiteral("Page %1 of %2").arg(p).arg(pages)
                             : numbered               ? QStringLiteral("Page %1").arg(p)
                                                      : QString();
        if (!text.isEmpty()) {
            EXPECT_EQ(printed.count(text, nullptr, p), 1) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLayout, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
});
