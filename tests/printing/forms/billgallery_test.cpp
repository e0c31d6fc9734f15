// The bill gallery: every bill layout printed with the names a pharmacy or a
// trader really types (24 to 30 characters, and 38 to 72) and with the
// widest figures a bill reaches (a rate of 99,999,999.99 times 999; 49 to 74
// crore in every column), each page read back word by word with its box:
// how many pages, no two words on top of each other or closer than 2 pt, no
// figure cut or wrapped, no word below the smallest legible size, the totals
// printed once and on one page with the signatures.
#include "billprint_fixture.h"
#include "printing/forms/billprints.h"

#include <QRegularExpression>
#include <functional>

using namespace korvana;
using namespace korvana::testing;

namespace {

// The smallest size a printed word may have (points); a figure wider than
// its column at that size prints smaller still rather than break, but the
// widest a bill reaches keeps to this.
constexpr double kSmallestLegible = 6.0;
constexpr double kSmallestFigure = 5.0;
// The room two words side by side keep between them (points).
constexpr double kLeastGap = 2.0;
// DejaVu Sans: a word's box is the font's ascent and descent high, a blank
// is this part of the size wide.
constexpr double kBoxPerPoint = 0.928 + 0.236;
constexpr double kBlankPerPoint = 651.0 / 2048.0;

// What a print must show, beside what every bill shows.
struct Expected {
    QStringList figures; // each printed whole, on one line
    QString totalCaption; // printed once, on the page of the signatures, its line holding `total`
    QString total;
    int pages = 0;        // 0: as many as it needs
    bool widest = false;  // figures wider than their columns at six points
    bool taxNames = false; // a column of tax names follows the amounts
};

// A tax name stands clearly apart from the amount before it, so that the
// two never read as one ("92800.00 VAT 5%"), and its heading from "Amount".
constexpr double kTaxNameGap = 6.0;

// A word of digits and the marks that go with them.
bool isFigure(const QString& word)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[\\d.,/%()]*\\d[\\d.,/%()]*$"));
    return figure.match(word).hasMatch();
}

QString describe(const PdfWord& w)
{
    return QStringLiteral("\"%1\" (page %2, %3..%4 x %5..%6)")
        .arg(w.text)
        .arg(w.page)
        .arg(w.xMin, 0, 'f', 2)
        .arg(w.xMax, 0, 'f', 2)
        .arg(w.yMin, 0, 'f', 2)
        .arg(w.yMax, 0, 'f', 2);
}

// Two words of one printed text stand side by side on one line, a blank of
// their size apart.
bool blankApart(const PdfWord& a, const PdfWord& b, double gap)
{
    const double h = a.yMax - a.yMin;
    const bool sameLine = std::abs(a.yMin - b.yMin) < 0.05 && std::abs(a.yMax - b.yMax) < 0.05;
    return sameLine && std::abs(gap - h / kBoxPerPoint * kBlankPerPoint) < 0.1;
}

// What is wrong with a printed bill: one line a fault; none when it is sound.
QStringList faultsOf(const QString& pdf, const Expected& e)
{
    QStringList faults;
    const std::vector<PdfWord> words = pdfWords(pdf);
    if (words.empty())
        return {QStringLiteral("nothing printed")};
    const int pages = words.back().page;
    if (e.pages > 0 && pages != e.pages)
        faults << QStringLiteral("%1 pages, not %2").arg(pages).arg(e.pages);

    for (size_t i = 0; i < words.size(); ++i) {
        const PdfWord& a = words[i];
        const double smallest = e.widest && isFigure(a.text) ? kSmallestFigure : kSmallestLegible;
        if (a.yMax - a.yMin < smallest * kBoxPerPoint - 0.05)
            faults << QStringLiteral("below %1 pt: %2").arg(smallest).arg(describe(a));
        for (size_t j = i + 1; j < words.size() && words[j].page == a.page; ++j) {
            const PdfWord& b = words[j];
            const double across = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (across <= 0.1 * std::min(a.yMax - a.yMin, b.yMax - b.yMin))
                continue; // on lines of their own
            const double gap = std::max(a.xMin, b.xMin) - std::min(a.xMax, b.xMax);
            if (gap < 0)
                faults << QStringLiteral("overlap: %1 and %2").arg(describe(a), describe(b));
            else if (gap < kLeastGap && !blankApart(a, b, gap))
                faults << QStringLiteral("%1 pt apart: %2 and %3").arg(gap, 0, 'f', 2).arg(describe(a), describe(b));
        }
    }

    // Figures whole: each a word of its own; no piece of a figure left on a line.
    QHash<QString, int> printed;
    for (const PdfWord& w : words)
        ++printed[w.text];
    for (const QString& f : e.figures)
        if (!printed.contains(f))
            faults << QStringLiteral("figure %1 not printed whole").arg(f);
    static const QRegularExpression piece(QStringLiteral("^-?\\d+\\.\\d?$|^\\.\\d*$"));
    for (const PdfWord& w : words)
        if (piece.match(w.text).hasMatch())
            faults << QStringLiteral("a piece of a figure: %1").arg(describe(w));

    if (e.taxNames)
        for (const PdfWord& w : words) {
            if (w.text != QLatin1String("VAT") && w.text != QLatin1String("Cess") && w.text != QLatin1String("Tax"))
                continue;
            const PdfWord* left = nullptr;
            for (const PdfWord& v : words)
                if (v.page == w.page && std::abs(v.yMin - w.yMin) < 0.5 * (w.yMax - w.yMin) && v.xMax <= w.xMin &&
                    (!left || v.xMax > left->xMax))
                    left = &v;
            if (left && w.xMin - left->xMax < kTaxNameGap)
                faults << QStringLiteral("tax name run into: %1 after %2").arg(describe(w), describe(*left));
        }

    // The totals once, on the page of the signatures.
    const QStringList caption = e.totalCaption.split(u' ');
    std::vector<const PdfWord*> starts;
    for (size_t i = 0; i + caption.size() <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < caption.size() && all; ++k)
            all = words[i + size_t(k)].text == caption[k];
        if (all)
            starts.push_back(&words[i]);
    }
    if (starts.size() != 1) {
        faults << QStringLiteral("\"%1\" printed %2 times").arg(e.totalCaption).arg(starts.size());
    } else {
        const PdfWord& c = *starts.front();
        bool onLine = false;
        for (const PdfWord& w : words)
            onLine = onLine || (w.page == c.page && w.text == e.total && std::abs((w.yMin + w.yMax) - (c.yMin + c.yMax)) < 3);
        if (!onLine)
            faults << QStringLiteral("\"%1\" without %2 on its line").arg(e.totalCaption, e.total);
        const PdfWord signature = findWord(words, QStringLiteral("Signatory"));
        if (signature.page != c.page)
            faults << QStringLiteral("the totals on page %1, the signatures on page %2").arg(c.page).arg(signature.page);
    }
    return faults;
}

// A bill's figures: the names and the size of its amounts.
enum class Names { Short, Long };
enum class Figures { Ordinary, WidestRate, Crores };

const char* const kShortNames[] = {"Paracetamol Tablets IP 500 mg", "Ibuprofen Tablets 400 mg",
                                   "Azithromycin Tablets 500 mg",  "Cetirizine Hydrochloride 10mg",
                                   "Pantoprazole Gastro Resist 40", "Metformin Hydrochloride 500 mg",
                                   "Vitamin B Complex with Zinc",  "Ondansetron Orally Disint 4mg"};
const char* const kLongNames[] = {
    "Amoxicillin and Potassium Clavulanate Tablets IP 625 mg",
    "Paracetamol, Phenylephrine and Chlorpheniramine Maleate Suspension 60 ml",
    "Calcium Carbonate with Vitamin D3 Tablets IP 500 mg",
    "Multivitamin Multimineral Capsules 30s",
    "Ferrous Ascorbate and Folic Acid Tablets 100 mg",
    "Oral Rehydration Salts Citrate Formula Orange Flavour Sachet",
    "Dextromethorphan Hydrobromide Cough Syrup IP 100 ml Bottle",
    "Omeprazole Delayed Release Capsules IP 20 mg"};

class BillGallery : public BillPrintTest {
protected:
    void SetUp() override
    {
        BillPrintTest::SetUp();
        const char* groups[] = {"Tablets", "Capsules", "Syrups", "Nutrition"};
        for (int g = 0; g < 4; ++g)
            db().execute(QStringLiteral("INSERT INTO ItemGroup (ID, Name) VALUES (?, ?)"), {100 + g, QString::fromLatin1(groups[g])});
        const char* packs[] = {"10x10", "15 tab", "100 ml", "200 g tub"};
        for (int n = 0; n < 8; ++n) {
            for (auto [names, items] : {std::pair{kShortNames, &shortItems}, {kLongNames, &longItems}}) {
                const int no = item(QString::fromLatin1(names[n]), QStringLiteral("Strip"));
                db().execute(QStringLiteral("UPDATE Item SET Description = ?, Packing = ?, MRP = ?, GroupID = ? WHERE Item_No = ?"),
                             {n % 2 ? QStringLiteral("Cipla") : QStringLiteral("Mankind"), QString::fromLatin1(packs[n % 4]),
                              QVariant::fromValue(money("99.50")), 100 + n % 4, no});
                items->push_back(no);
            }
        }
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name, Expiry) VALUES (1, ?, 'BX22310A', '2027-03-31')"),
                     {shortItems[0]});
        refresh();
    }

    // Eight lines: by twos tax free, at the first and the second payable
    // rate, and at a rate that is not payable; freight, a discount, a
    // surcharge and a round-off on the bill.
    Bill galleryBill(int type, int party, Names names, Figures figures) const
    {
        Bill b;
        b.type = type;
        b.vNo = 2731;
        b.party = party;
        b.billType = 1;
        b.vehicle = QStringLiteral("PB-10-AB-1234");
        b.lrrr = QStringLiteral("LR 5531");
        b.transporter = QStringLiteral("Punjab Roadways");
        const std::vector<int>& items = names == Names::Short ? shortItems : longItems;
        const int taxes[] = {0, Vat125, Vat4, Cess1};
        const double rates[] = {0, 12.5, 4, 1};
        for (int n = 0; n < 8; ++n) {
            BillLine l;
            l.item = items[size_t(n)];
            l.unit = QStringLiteral("Strip");
            l.quantity = n + 2;
            l.free = n % 3 == 0 ? 1 : 0;
            l.batch = n == 0 && names == Names::Short ? 1 : 0;
            l.rate = money("18.50") + Currency::fromPaise(n * 1275);
            if (figures == Figures::Crores) {
                // Two lines a column, 49 to 74 crore in each.
                const char* amounts[] = {"246914716.25", "369999999.99", "300000000.00", "275000000.05"};
                l.amount = money(amounts[n % 4]);
                l.quantity = 10;
                l.rate = Currency::fromRaw(l.amount.raw() / 10).rounded(2, Rounding::HalfEven);
            } else if (figures == Figures::WidestRate && n == 1) {
                l.rate = money("99999999.99");
                l.quantity = 999;
            }
            if (!(figures == Figures::Crores))
                l.amount = l.rate.times(l.quantity, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
            const int tax = taxes[n % 4];
            if (tax != 0)
                l.taxes = {{tax, l.amount.times(rates[n % 4] / 100, Rounding::HalfEven).rounded(2, Rounding::HalfEven)}};
            b.lines.push_back(l);
        }
        b.otherTaxes = {{Freight, money("50.00")}, {Discount, money("-20.00")}};
        b.surcharge = money("5.00");
        b.roundOff = money("-0.60");
        return b;
    }

    std::vector<int> shortItems, longItems;
};

// Every setting the half-page bill has a part for.
struct Setting {
    const char* name;
    bool heading, summary, balance, terms;
};
const Setting kSettings[] = {
    {"none", false, false, false, false},        {"heading lines", true, false, false, false},
    {"item summary", false, true, false, false}, {"balance lines", false, false, true, false},
    {"terms", false, false, false, true},        {"all", true, true, true, true},
};

void apply(const Setting& s)
{
    AppState& a = App();
    a.billoptional1 = s.heading ? QStringLiteral("D.L. No. 20B/PB/1234, 21B/PB/1235") : QString();
    a.billoptional2 = s.heading ? QStringLiteral("GSTIN 03ABCDE1234F1Z5") : QString();
    a.billoptional3 = s.heading ? QStringLiteral("Open 9 am to 9 pm, Sundays closed") : QString();
    a.billoptional4 = s.heading ? QStringLiteral("Free home delivery in Model Town") : QString();
    a.ShowSaleSummaryInBill = s.summary ? 1 : 0;
    a.ShowOldBalanceSale = s.balance ? 1 : 0;
    a.ShowOldBalancePurchase = s.balance ? 1 : 0;
    a.BillText = s.terms ? QStringLiteral("Medicines once sold are not taken back. Please check the expiry date and the "
                                          "batch number before leaving the counter. Subject to Ludhiana jurisdiction.")
                         : QString();
    a.ShowDateInSaleInvoice = 1;
    a.UseSurcharge = 1;
}

// The figures a pharmacy bill prints: each line's rate and amount, the
// column totals and taxes, the bill amount.
Expected medicalExpected(const Bill& b)
{
    Expected e;
    Currency columns[4], taxes[4];
    for (const BillLine& l : b.lines) {
        e.figures << l.rate.toString2() << l.amount.toString2();
        const int column = l.taxes.empty() ? 0 : l.taxes.front().first == Vat125 ? 1 : l.taxes.front().first == Vat4 ? 2 : 3;
        columns[column] += l.amount;
        for (const auto& t : l.taxes)
            taxes[column] += t.second;
    }
    for (int c = 0; c < 4; ++c) {
        e.figures << columns[c].toString2();
        if (c > 0)
            e.figures << taxes[c].toString2();
    }
    e.totalCaption = QStringLiteral("Bill Amount");
    e.total = b.total().toString2();
    e.figures << e.total;
    e.figures.removeDuplicates();
    return e;
}

// The figures the other bills print: each line's rate and amount, the goods
// value and the bill amount.
Expected billExpected(const Bill& b, const char* caption)
{
    Expected e;
    Currency goods;
    for (const BillLine& l : b.lines) {
        e.figures << l.rate.toString2() << l.amount.toString2();
        goods += l.amount;
    }
    e.figures << goods.toString2();
    e.totalCaption = QString::fromLatin1(caption);
    e.total = b.total().toString2();
    e.figures << e.total;
    e.figures.removeDuplicates();
    return e;
}

void PrintTo(Names n, std::ostream* os) { *os << (n == Names::Short ? "short names" : "long names"); }
void PrintTo(Figures f, std::ostream* os)
{
    *os << (f == Figures::Ordinary ? "ordinary figures" : f == Figures::WidestRate ? "widest rate" : "crores per column");
}

QString nameOf(Names n) { return n == Names::Short ? QStringLiteral("ShortNames") : QStringLiteral("LongNames"); }
QString nameOf(Figures f)
{
    return f == Figures::Ordinary ? QStringLiteral("OrdinaryFigures")
           : f == Figures::WidestRate ? QStringLiteral("WidestRate")
                                      : QStringLiteral("CroresPerColumn");
}

// Prints the bill through `print` as `layout` and says what is wrong with it.
class GalleryPrint : public BillGallery {
protected:
    void expectSound(const char* layout, const std::function<PrintResult()>& print, const Expected& e, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(printsAs(layout, print, QStringLiteral("Gallery-") + what));
        const QStringList faults = faultsOf(printed, e);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.mid(0, 12).join(u'\n').toStdString();
    }
};

class HalfPageGallery : public GalleryPrint, public ::testing::WithParamInterface<std::tuple<Names, Figures>> {};

struct Layout {
    const char* file;
    int type; // the document's Trans_Type
    int printerType, roll;
    PrintResult (*print)(std::int32_t);
    const char* totalCaption;
    bool taxNames = false; // a column of tax names after the amounts
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.file; }

PrintResult saleBill(std::int32_t t) { return PrintSaleBill(t, false, false); }
PrintResult releaseMemo(std::int32_t t) { return PrintReleaseMemo(t, false); }
PrintResult purchaseBill(std::int32_t t) { return PrintPurchaseBill(t, false); }
PrintResult purchaseReturn(std::int32_t t) { return PrintPurchaseReturnBill(t, false); }
PrintResult saleReturn(std::int32_t t) { return PrintSaleReturnBill(t, false); }
PrintResult medicalBill(std::int32_t t) { return PrintMedicalSaleBill(t, false); }

const Layout kLayouts[] = {
    {"Sale.rpt", 1, 0, 0, saleBill, "Net Amount", true},
    {"dSale.rpt", 1, 1, 0, saleBill, "Net Amount", true},
    {"RSale.rpt", 1, 0, 1, saleBill, "NET AMOUNT"},
    {"ReleaseMemo.rpt", 1, 0, 0, releaseMemo, "Invoice Amount", true},
    {"Purchase.rpt", 5, 0, 0, purchaseBill, "Net Amount", true},
    {"RPurchase.rpt", 5, 0, 1, purchaseBill, "NET AMOUNT"},
    {"PurchaseRtn.rpt", 10, 0, 0, purchaseReturn, "Net Amount", true},
    {"dPurchaseRtn.rpt", 10, 1, 0, purchaseReturn, "Net Amount", true},
    {"SaleRtn.rpt", 9, 0, 0, saleReturn, "Net Amount", true},
    {"dSaleRtn.rpt", 9, 1, 0, saleReturn, "Net Amount", true},
    {"SaleMedical.rpt", 1, 0, 0, medicalBill, "Bill Amount"},
};

class LayoutGallery : public GalleryPrint, public ::testing::WithParamInterface<Layout> {};

} // namespace

// The half-page pharmacy bill of eight lines keeps to one half page in every
// setting with names of up to 30 characters; with longer names it may go on
// to a second page, its totals and signatures together. Every figure whole.
TEST_P(HalfPageGallery, EightLinesInEverySetting)
{
    const auto [names, figures] = GetParam();
    App().MedicalBillNotFullPage = 1;
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 1 WHERE ID = ?"), {int(Cess1)});
    refresh();
    const Bill b = galleryBill(1, buyer, names, figures);
    const int t = post(b);
    Expected e = medicalExpected(b);
    e.widest = figures == Figures::WidestRate;
    if (names == Names::Short)
        e.pages = 1;
    for (const Setting& s : kSettings) {
        apply(s);
        expectSound("SaleMedicalNotFullPage.rpt", [t] { return PrintMedicalSaleBill(t, false); }, e,
                    QStringLiteral("HalfPage-%1-%2-%3").arg(nameOf(names), nameOf(figures), QString::fromLatin1(s.name)).replace(u' ', u'-'));
        EXPECT_NEAR(pdfInfo(printed).heightPt, 8419 / 20.0, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Bills, HalfPageGallery,
                         ::testing::Combine(::testing::Values(Names::Short, Names::Long),
                                            ::testing::Values(Figures::Ordinary, Figures::WidestRate, Figures::Crores)),
                         [](const auto& info) {
                             return (nameOf(std::get<0>(info.param)) + nameOf(std::get<1>(info.param))).toStdString();
                         });

// Every other bill layout with both lengths of names and every size of
// figures, with none of the optional parts and with all of them.
TEST_P(LayoutGallery, LongNamesAndTheWidestFigures)
{
    const Layout& l = GetParam();
    App().MedicalBillNotFullPage = 0;
    App().PrinterType = l.printerType;
    App().PrintBillOnRoll = l.roll;
    const int party = l.type == 5 || l.type == 9 ? supplier : buyer;
    for (Names names : {Names::Short, Names::Long}) {
        for (Figures figures : {Figures::Ordinary, Figures::WidestRate, Figures::Crores}) {
            const Bill b = galleryBill(l.type, party, names, figures);
            const int t = post(b);
            Expected e = l.print == medicalBill ? medicalExpected(b) : billExpected(b, l.totalCaption);
            e.widest = figures == Figures::WidestRate;
            e.taxNames = l.taxNames;
            for (const Setting* s : {&kSettings[0], &kSettings[5]}) {
                apply(*s);
                expectSound(l.file, [&] { return l.print(t); }, e,
                            QStringLiteral("%1-%2-%3-%4")
                                .arg(QString::fromLatin1(l.file).chopped(4), nameOf(names), nameOf(figures), QString::fromLatin1(s->name)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bills, LayoutGallery, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return QString::fromLatin1(info.param.file).chopped(4).toStdString(); });
