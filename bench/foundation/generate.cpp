// Writes a company file holding four years of books shaped like a trading
// firm's, with about N ledger lines (default one million):
//   korvana_bench_generate <output.sdb> [lines]
//   korvana_bench_generate --describe <company.sdb>   (rows per table, busiest ledger)
//
// The books: about 1,500 ledgers in 60 groups (cash, banks, sale and purchase
// accounts, tax ledgers, expenses, some 1,000 customers and 400 suppliers)
// with their opening balances; about 2,000 items in 40 groups, counted in
// units with alternative units, with their opening stock, every fourth kept
// by three batches; then day by day sale and purchase bills of 2 to 12
// stock lines (some with a free quantity) with item taxes, bill taxes,
// surcharge, round-off and detail rows, sale and purchase returns, receipts,
// payments, journals, debit and credit notes, production and consumption.
// Use is skewed as in a real firm: a few parties and items take most of the
// trade, and the cash, bank, sale, purchase and tax ledgers carry most lines
// (the busiest, the 4% output tax ledger, about 15% of them).
//
// Everything goes through the posting engine's own writers (documents,
// voucher rows, ledger lines, stock lines, masters with their openings),
// nested in one transaction; the rows whose writers belong to later parts of
// the program (tax types, areas, tax rows, bill detail rows) are written with
// prepared statements of the same shape. A fixed seed makes the same books
// every time.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/commands.h"
#include "core/settings.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace korvana;

namespace {

[[noreturn]] void fail(const QString& what, const QString& why)
{
    std::fprintf(stderr, "generator: %s failed: %s\n", qPrintable(what), qPrintable(why));
    std::exit(1);
}

void check(bool ok, const QString& what)
{
    if (!ok)
        fail(what, modTransaction::ErrorText() + u' ' + modInventory::ErrorText() + u' ' + modAccount::ErrorText());
}

// A choice among n things where the k-th (from 0) is taken in proportion to
// 1 / (k + 1)^s: a few are used a lot, most a little.
class Skewed {
public:
    Skewed() = default;
    Skewed(int n, double s)
    {
        std::vector<double> w(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            w[size_t(k)] = 1.0 / std::pow(double(k + 1), s);
        dist_ = std::discrete_distribution<int>(w.begin(), w.end());
    }
    int operator()(std::mt19937_64& rng) { return dist_(rng); }

private:
    std::discrete_distribution<int> dist_;
};

struct TaxType {
    int id;
    double percent;  // 0 for a fixed amount
    int saleLedger;
    int purchaseLedger;
};

struct Item {
    int no;
    QString name;
    Currency price;   // per primary unit
    QString unit;
    QString altUnit;  // "" when it has none
    double conv = 0;
    int tax = -1;     // index into the item taxes, -1 tax free
    bool short_ = false; // bought in small lots: its stock runs negative
    std::vector<int> batches; // the ids of its batches; none for most items
};

class Books {
public:
    Books(Connection& c, long long target) : c_(c), target_(target) {}

    void run()
    {
        company();
        masters();
        documents();
    }
    long long lines() const { return lines_; }
    long long documentsWritten() const { return documents_; }

private:
    // ------------------------------------------------------------ randomness
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return real(0, 1) < p; }
    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(uniform(0, int(v.size()) - 1))]; }
    Currency rupees(int lo, int hi) { return Currency::fromPaise(std::int64_t(uniform(lo, hi)) * 100); }

    // ------------------------------------------------------------ masters
    void company()
    {
        c_.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address2, Address3, Phone, ITN, STN, VAT,
                                         BooksFrom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                   {QStringLiteral("Bench Traders"), QStringLiteral("BENCH TRADERS"), QStringLiteral("12 Grain Market"),
                    QStringLiteral("Ludhiana"), QStringLiteral("Punjab"), QStringLiteral("0161-2400000"),
                    QStringLiteral("AAAPB1234C"), QStringLiteral("03123456789"), QStringLiteral("03123456789"), kStart});
        for (const auto& [key, value] : {std::pair{"Date1", "31/Mar/2026"}, std::pair{"PeriodFrom", "01-Apr-2025"},
                                         std::pair{"PeriodTo", "31-Mar-2026"}})
            c_.execute(QStringLiteral(R"(UPDATE GenVar SET "Value" = ? WHERE Name = ?)"),
                       {QString::fromLatin1(value), QString::fromLatin1(key)});
    }

    int group(const char* name, int kind, int priority)
    {
        const int id = modTransaction::AddAccountGroup(QString::fromLatin1(name), QString(), kind, priority);
        check(id > 0, QStringLiteral("group %1").arg(QLatin1String(name)));
        return id;
    }

    int ledger(const QString& name, const QString& groupName, Currency opening = {}, const QString& area = {})
    {
        LedgerFields f;
        f.name = name;
        f.name1 = name;
        if (opening.isNegative())
            f.credit = -opening;
        else
            f.debit = opening;
        f.address1 = area;
        const int id = modTransaction::AddLedgerWithOpening(f, groupName, area);
        check(id > 0, QStringLiteral("ledger %1").arg(name));
        ++lines_;
        return id;
    }

    void masters()
    {
        // 33 groups beside the template's 27: 60 in all.
        static const char* debtorGroups[] = {"Debtors Ludhiana", "Debtors Jalandhar", "Debtors Amritsar", "Debtors Patiala",
                                             "Debtors Bathinda", "Debtors Moga", "Debtors Hoshiarpur", "Debtors Other States"};
        static const char* creditorGroups[] = {"Creditors Mills", "Creditors Wholesalers", "Creditors Transport",
                                               "Creditors Services", "Creditors Other States"};
        static const char* expenseGroups[] = {"Freight & Cartage", "Salaries & Wages", "Rent, Rates & Taxes",
                                              "Power & Fuel", "Repairs & Maintenance", "Travelling & Conveyance",
                                              "Printing & Stationery", "Communication", "Bank Charges & Interest",
                                              "Advertisement", "Insurance", "Legal & Professional", "Vehicle Running",
                                              "Packing Material", "Staff Welfare", "General Expenses"};
        for (const char* g : debtorGroups) {
            group(g, 1, 41);
            debtorGroups_.push_back(QString::fromLatin1(g));
        }
        for (const char* g : creditorGroups) {
            group(g, 0, 71);
            creditorGroups_.push_back(QString::fromLatin1(g));
        }
        for (const char* g : expenseGroups) {
            group(g, 2, 31);
            expenseGroups_.push_back(QString::fromLatin1(g));
        }
        group("Input Tax", 1, 55);
        group("Output Tax", 0, 81);
        group("Other Sale Accounts", 3, 11);
        group("Other Purchase Accounts", 2, 11);

        // Areas, written as the area master would.
        static const char* towns[] = {"Ludhiana", "Jalandhar", "Amritsar", "Patiala", "Bathinda", "Moga", "Hoshiarpur",
                                      "Khanna", "Phagwara", "Kapurthala", "Sangrur", "Barnala", "Firozpur", "Faridkot",
                                      "Muktsar", "Mansa", "Rajpura", "Nabha", "Samrala", "Jagraon", "Batala",
                                      "Pathankot", "Gurdaspur", "Tarn Taran", "Nawanshahr", "Ropar", "Mohali",
                                      "Fazilka", "Abohar", "Malerkotla"};
        for (int i = 0; i < int(std::size(towns)); ++i) {
            c_.execute(QStringLiteral(R"(INSERT INTO "Area" (ID, Name, Pin, DISTRICTID) VALUES (?, ?, ?, 1))"),
                       {i + 1, QString::fromLatin1(towns[i]), QString::number(141000 + i * 37)});
            areas_.push_back(QString::fromLatin1(towns[i]));
        }
        DataEnv().closeAllRecordsets();

        // Cash (1), sales (2), purchases (3) come with the template.
        cash_ = 1;
        sales_ = {2};
        purchases_ = {3};
        for (const char* b : {"State Bank Current A/c", "Punjab Bank Current A/c", "City Co-op Bank A/c", "Cash Credit A/c"})
            banks_.push_back(ledger(QString::fromLatin1(b), QStringLiteral("Bank Accounts"), rupees(50000, 900000)));
        for (const char* s : {"Sales Interstate", "Sales Exempt", "Sales Scrap"})
            sales_.push_back(ledger(QString::fromLatin1(s), QStringLiteral("Other Sale Accounts")));
        for (const char* p : {"Purchase Interstate", "Purchase Exempt"})
            purchases_.push_back(ledger(QString::fromLatin1(p), QStringLiteral("Other Purchase Accounts")));

        // Tax types with their ledgers: item taxes first, then bill taxes.
        const struct {
            const char* name;
            double percent;
        } itemTaxes[] = {{"VAT 4%", 4}, {"VAT 12.5%", 12.5}, {"VAT 1%", 1}, {"CST 2%", 2}};
        int taxId = 0;
        for (const auto& t : itemTaxes) {
            const int out = ledger(QStringLiteral("Output %1").arg(QLatin1String(t.name)), QStringLiteral("Output Tax"));
            const int in = ledger(QStringLiteral("Input %1").arg(QLatin1String(t.name)), QStringLiteral("Input Tax"));
            itemTaxes_.push_back({++taxId, t.percent, out, in});
            addTaxType(itemTaxes_.back(), QString::fromLatin1(t.name), true, true);
        }
        surcharge_ = ledger(QStringLiteral("Surcharge on VAT"), QStringLiteral("Output Tax"));
        roundOff_ = ledger(QStringLiteral("Round Off"), QStringLiteral("Indirect Expenses"));
        // The company computes what its bills carry: a surcharge of 10% on the
        // item taxes and the net rounded to whole rupees, to these ledgers.
        for (const auto& [key, value] : {std::pair{"UseSurcharge", QStringLiteral("1")}, std::pair{"SurchargeValue", QStringLiteral("10")},
                                         std::pair{"SurchargeAccount", QString::number(surcharge_)},
                                         std::pair{"UseRoundOff", QStringLiteral("1")},
                                         std::pair{"RoundOffAccount", QString::number(roundOff_)}})
            SaveCompanySetting(c_, QString::fromLatin1(key), value);
        const int freightOut = ledger(QStringLiteral("Freight Outward"), QStringLiteral("Freight & Cartage"));
        const int freightIn = ledger(QStringLiteral("Freight Inward"), QStringLiteral("Freight & Cartage"));
        const int discAllowed = ledger(QStringLiteral("Discount Allowed"), QStringLiteral("Indirect Expenses"));
        const int discReceived = ledger(QStringLiteral("Discount Received"), QStringLiteral("Indirect Incomes"));
        discountAllowed_ = discAllowed;
        discountReceived_ = discReceived;
        freight_ = {++taxId, 0, freightOut, freightIn};
        addTaxType(freight_, QStringLiteral("Freight"), false, true);
        billDiscount_ = {++taxId, 2, discAllowed, discReceived};
        addTaxType(billDiscount_, QStringLiteral("Cash Discount"), false, false);

        // Capital, loans, assets and the expense heads.
        ledger(QStringLiteral("Capital A/c Partner A"), QStringLiteral("Capital Account"), -rupees(500000, 2000000));
        ledger(QStringLiteral("Capital A/c Partner B"), QStringLiteral("Capital Account"), -rupees(500000, 2000000));
        for (const char* a : {"Furniture & Fixtures", "Computers", "Delivery Van", "Godown Building", "Weighing Scales"})
            misc_.push_back(ledger(QString::fromLatin1(a), QStringLiteral("Fixed Assets"), rupees(20000, 800000)));
        for (const char* l : {"Term Loan State Bank", "Car Loan", "Loan from Relatives"})
            misc_.push_back(ledger(QString::fromLatin1(l), QStringLiteral("Secured Loans"), -rupees(100000, 900000)));
        for (const QString& g : expenseGroups_)
            for (int k = 1; k <= 4; ++k)
                expenses_.push_back(ledger(QStringLiteral("%1 %2").arg(g).arg(k), g));
        for (const char* i : {"Interest Received", "Commission Received", "Misc. Income"})
            misc_.push_back(ledger(QString::fromLatin1(i), QStringLiteral("Indirect Incomes")));

        // Parties: names from a few word lists, each with its town.
        static const char* first[] = {"Aggarwal", "Bansal", "Garg", "Goyal", "Jindal", "Mittal", "Singla", "Gupta",
                                      "Sharma", "Verma", "Arora", "Bhatia", "Chawla", "Dhawan", "Kapoor", "Khanna",
                                      "Malhotra", "Sethi", "Sood", "Walia", "Gill", "Sandhu", "Dhillon", "Grewal",
                                      "Brar", "Sidhu", "Bajwa", "Cheema", "Randhawa", "Virk"};
        static const char* kinds[] = {"Traders", "Stores", "Brothers", "& Sons", "Enterprises", "Agencies",
                                      "Kiryana Store", "Provision Store", "General Store", "& Co."};
        static const char* mills[] = {"Mills", "Industries", "Udyog", "Foods", "Oil Mills", "Flour Mills", "Exports",
                                      "Wholesale", "Distributors", "Suppliers"};
        for (int n = 0; n < 1000; ++n) {
            const QString area = areas_[size_t(n % int(areas_.size()))];
            const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(first[n % 30]), QLatin1String(kinds[(n / 30) % 10]), area) +
                                 (n >= 300 ? QStringLiteral(" %1").arg(n / 300 + 1) : QString());
            const Currency opening = chance(0.6) ? rupees(500, 90000) : Currency();
            customers_.push_back(ledger(name, debtorGroups_[size_t(n % int(debtorGroups_.size()))], opening, area));
        }
        for (int n = 0; n < 400; ++n) {
            const QString area = areas_[size_t((n * 7) % int(areas_.size()))];
            const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(first[n % 30]), QLatin1String(mills[(n / 30) % 10]), area) +
                                 (n >= 300 ? QStringLiteral(" %1").arg(n / 300 + 1) : QString());
            const Currency opening = chance(0.7) ? -rupees(1000, 250000) : Currency();
            suppliers_.push_back(ledger(name, creditorGroups_[size_t(n % int(creditorGroups_.size()))], opening, area));
        }
        // Where the parties trade from and their TINs, by their number (no
        // random draw, so the rest of the books stay as they were): those of
        // the other-states groups are outside the state, one supplier in ten
        // imports; six in ten have a TIN, two an empty one and two none.
        auto partyTax = [this](int ledgerId, int type, int n) {
            const QVariant tin = n % 10 < 6 ? QVariant(QStringLiteral("03%1").arg(100000000 + n * 7919))
                               : n % 10 < 8 ? QVariant(QStringLiteral("")) : QVariant();
            c_.execute(QStringLiteral(R"(UPDATE Ledger SET CST = ?, "Type" = ? WHERE Ledger_ID = ?)"), {tin, type, ledgerId});
        };
        for (int n = 0; n < int(customers_.size()); ++n)
            partyTax(customers_[size_t(n)], n % int(debtorGroups_.size()) == int(debtorGroups_.size()) - 1 ? 1 : 0, n);
        for (int n = 0; n < int(suppliers_.size()); ++n)
            partyTax(suppliers_[size_t(n)], n % int(creditorGroups_.size()) == int(creditorGroups_.size()) - 1 ? 1 : n % 10 == 3 ? 2 : 0, n);
        customerPick_ = Skewed(int(customers_.size()), 1.1);
        supplierPick_ = Skewed(int(suppliers_.size()), 1.0);
        expensePick_ = Skewed(int(expenses_.size()), 0.8);
        bankPick_ = Skewed(int(banks_.size()), 1.2);

        // 40 item groups and 2,000 items, each with its opening stock.
        static const struct {
            const char* unit;
            const char* alt;
            double conv;
            int priceLo, priceHi;
        } units[] = {{"Kg", "Bag", 50, 20, 180}, {"Kg", "Qtl", 100, 15, 90}, {"Pcs", "Box", 12, 5, 400},
                     {"Ltr", "Can", 15, 60, 250}, {"Pkt", "Carton", 48, 10, 120}, {"Nos", "Dozen", 12, 8, 600},
                     {"Mtr", "Roll", 50, 20, 300}, {"Kg", "", 0, 40, 900}};
        static const char* itemGroups[] = {"Rice", "Wheat & Atta", "Pulses", "Sugar & Gur", "Edible Oil", "Ghee",
                                           "Spices", "Dry Fruits", "Tea & Coffee", "Salt", "Soaps", "Detergents",
                                           "Toiletries", "Biscuits", "Confectionery", "Beverages", "Dairy",
                                           "Frozen Foods", "Pickles", "Sauces", "Noodles & Pasta", "Cereals",
                                           "Baby Care", "Household", "Cleaning", "Stationery", "Plastics",
                                           "Utensils", "Electricals", "Hardware", "Paints", "Seeds", "Fertilisers",
                                           "Cattle Feed", "Packaging", "Tobacco", "Cosmetics", "Ayurvedic",
                                           "Pooja Items", "Miscellaneous"};
        for (const char* g : itemGroups)
            check(modInventory::AddItemGroup(QString::fromLatin1(g)) > 0, QStringLiteral("item group"));
        static const char* grades[] = {"Super", "Premium", "Regular", "Economy", "Gold", "Special", "Classic", "Fresh",
                                       "Royal", "Select"};
        for (int n = 0; n < 2000; ++n) {
            const auto& u = units[size_t(n % int(std::size(units)))];
            const char* groupName = itemGroups[n % 40];
            Item it;
            it.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(groupName), QLatin1String(grades[(n / 40) % 10])).arg(n / 400 + 1);
            it.unit = QString::fromLatin1(u.unit);
            it.altUnit = QString::fromLatin1(u.alt);
            it.conv = u.conv;
            it.price = rupees(u.priceLo, u.priceHi);
            const double r = real(0, 1); // 35% VAT 4%, 30% VAT 12.5%, 10% VAT 1%, 5% CST, the rest tax free
            it.tax = r < 0.35 ? 0 : r < 0.65 ? 1 : r < 0.75 ? 2 : r < 0.80 ? 3 : -1;
            ItemFields f;
            f.name = it.name;
            f.unit = it.unit;
            f.altUnit1 = it.altUnit;
            f.convUnit1 = it.conv;
            f.price = it.price;
            f.openingStock = uniform(0, 400);
            // Taxable with a tax; of the tax-free ones every fifth is exempted.
            f.itemType = it.tax >= 0 ? 2 : n % 5 == 0 ? 1 : 0;
            f.tax = it.tax < 0 ? -1 : itemTaxes_[size_t(it.tax)].id;
            // The master prices the stock was valued at last year and is now;
            // a few items have none.
            if (!chance(0.04)) {
                f.openStockPrice = it.price.times(real(0.85, 1.0)).rounded(2, Rounding::HalfUp);
                f.closStockPrice = it.price.times(real(1.0, 1.12)).rounded(2, Rounding::HalfUp);
            }
            it.short_ = chance(0.03);
            it.no = modTransaction::AddItemWithOpeningStock(f, QString::fromLatin1(groupName));
            check(it.no > 0, QStringLiteral("item %1").arg(it.name));
            items_.push_back(it);
        }
        // A few items point at an item group that is gone.
        for (size_t n = 13; n < items_.size(); n += 97)
            c_.execute(QStringLiteral(R"(UPDATE Item SET GroupID = -1 WHERE Item_No = ?)"), {items_[n].no});
        itemPick_ = Skewed(int(items_.size()), 0.9);
        // Every fourth item is kept by batches, three each; the makers'
        // batch numbers repeat from one item to another.
        int batchId = 0;
        for (size_t n = 1; n < items_.size(); n += 4)
            for (int k = 0; k < 3; ++k) {
                ++batchId;
                c_.execute(QStringLiteral(R"(INSERT INTO "Batch" (ID, ItemId, Name, Expiry) VALUES (?, ?, ?, ?))"),
                           {batchId, items_[n].no, QStringLiteral("B-%1").arg(int(n % 97) * 3 + k + 101),
                            QDate(2027 + k, 1 + int(n % 12), 28)});
                items_[n].batches.push_back(batchId);
            }
    }

    // The batch of a stock line of a batch-kept item, spread over its
    // batches by the document and line (no draw of the random numbers, so
    // the books are otherwise as they were); 0 for other items.
    static int batchOf(const Item& item, int tid, int sn)
    {
        return item.batches.empty() ? 0 : item.batches[size_t((tid + sn) % int(item.batches.size()))];
    }

    void addTaxType(const TaxType& t, const QString& name, bool onItem, bool add)
    {
        c_.execute(QStringLiteral(R"(INSERT INTO "TAXTYPE" (ID, Name, "Value", Fixed, OnItem, Mode, LedgerSale, LedgerPurchase,
                                         TaxPayable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                   {t.id, name, t.percent, t.percent == 0, onItem, add, t.saleLedger, t.purchaseLedger, onItem ? 1 : 0});
    }

    // ------------------------------------------------------------ documents
    struct Line {
        const Item* item;
        QString unit;
        double quantity;
        double free;
        Currency rate;
        Currency amount;
        Currency tax;
    };

    std::vector<Line> billLines(int lo, int hi, bool purchase)
    {
        std::vector<Line> lines(size_t(uniform(lo, hi)));
        for (Line& l : lines) {
            l.item = &items_[size_t(itemPick_(rng_))];
            const bool alt = !l.item->altUnit.isEmpty() && chance(0.45);
            l.unit = alt ? l.item->altUnit : l.item->unit;
            l.quantity = alt ? uniform(1, 20) : uniform(1, 60);
            // A trader buys in lots larger than he sells in, so most items
            // keep a stock; the few bought in small lots run short.
            if (purchase)
                l.quantity = std::max(1.0, std::round(l.quantity * (l.item->short_ ? real(0.3, 0.8) : real(3.6, 5.2))));
            l.free = chance(0.05) ? 1 : 0;
            const double margin = purchase ? real(0.85, 0.95) : real(0.98, 1.15);
            l.rate = l.item->price.times(margin * (alt ? l.item->conv : 1)).rounded(2, Rounding::HalfUp);
            l.amount = l.rate.times(l.quantity).rounded(2, Rounding::HalfUp);
            if (l.item->tax >= 0)
                l.tax = l.amount.times(itemTaxes_[size_t(l.item->tax)].percent / 100).rounded(2, Rounding::HalfUp);
        }
        return lines;
    }

    void entry(int ledgerId, Currency debit, Currency credit, int tid, const QString& text = {})
    {
        check(modAccount::AddLedgerEntry(ledgerId, text, debit, credit, tid), QStringLiteral("ledger line"));
        ++lines_;
    }
    // A line on the debit side for a positive amount, else on the credit side.
    void signedEntry(int ledgerId, Currency amount, int tid)
    {
        if (amount.isNegative())
            entry(ledgerId, {}, -amount, tid);
        else
            entry(ledgerId, amount, {}, tid);
    }

    void taxRow(int tid, int taxId, Currency amount, int sn, bool add, bool fixed, double value)
    {
        c_.execute(QStringLiteral(R"(INSERT INTO "Tax" (T_ID, ID, Amount, SN, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, ?, ?, ?))"),
                   {tid, taxId, QVariant::fromValue(amount), sn, add, fixed, QVariant::fromValue(Currency::fromDouble(value))});
    }
    void otherTaxRow(int tid, int taxId, Currency amount, bool add, bool fixed, double value)
    {
        c_.execute(QStringLiteral(R"(INSERT INTO "OtherTax" (T_ID, Amount, ID, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, ?, ?))"),
                   {tid, QVariant::fromValue(amount), taxId, add, fixed, QVariant::fromValue(Currency::fromDouble(value))});
    }

    // A sale (direction +1) or purchase (-1) bill: stock lines with their
    // taxes, the bill's taxes, surcharge, round-off, the party and the account.
    void bill(const QDate& date, bool sale)
    {
        const std::vector<Line> lines = billLines(2, 12, !sale);
        const int party = sale ? (chance(0.3) ? cash_ : customers_[size_t(customerPick_(rng_))])
                               : suppliers_[size_t(supplierPick_(rng_))];
        const int account = sale ? (chance(0.85) ? sales_[0] : pick(sales_)) : (chance(0.85) ? purchases_[0] : pick(purchases_));
        const int billType = sale && party != cash_ && chance(0.45) ? BillTypeCode::VAT : BillTypeCode::Retail;
        // Sales: +1 posts the party on the debit side; purchases mirror it.
        const int side = sale ? 1 : -1;

        Currency goods, taxes;
        for (const Line& l : lines)
            goods += l.amount, taxes += l.tax;
        const bool freight = chance(0.15), discount = chance(0.10), surcharge = !taxes.isZero();
        const Currency freightAmount = freight ? rupees(50, 900) : Currency();
        const Currency discountAmount = discount ? goods.times(0.02).rounded(2, Rounding::HalfUp) : Currency();
        // As the bill forms compute them: the surcharge on the item taxes (to
        // the paisa on a sale, four places on a purchase), the net to whole
        // rupees, halves to even.
        Currency surchargeAmount = surcharge ? taxes.times(0.10) : Currency();
        if (sale)
            surchargeAmount = surchargeAmount.rounded(2, Rounding::HalfEven);
        const Currency exact = goods + taxes + freightAmount - discountAmount + surchargeAmount;
        const Currency total = exact.rounded(0, Rounding::HalfEven);
        const Currency roundOff = total - exact;

        modTransaction::DocumentSave doc(date, interestDate(date, true), sale ? TransTypeCode::Sale : TransTypeCode::Purchase);
        check(doc.ok(), QStringLiteral("bill"));
        const int t = doc.tid();
        const int vNo = sale ? ++saleNo_[billType] : ++number_[TransTypeCode::Purchase];
        check(modAccount::AddVoucherRow(QString(), t, total, vNo), QStringLiteral("voucher row"));
        int sn = 0;
        for (const Line& l : lines) {
            ++sn;
            const int batch = batchOf(*l.item, t, sn);
            const bool ok = sale ? modInventory::AddConsumptionLine(l.item->no, l.unit, QString(), t, l.rate, l.quantity,
                                                                     l.amount, l.free, batch, sn)
                                 : modInventory::AddProductionLine(l.item->no, l.unit, QString(), t, l.rate, l.quantity,
                                                                    l.amount, l.free, batch, sn);
            check(ok, QStringLiteral("stock line"));
            if (l.item->tax >= 0) {
                const TaxType& tax = itemTaxes_[size_t(l.item->tax)];
                taxRow(t, tax.id, l.tax, sn, true, false, tax.percent);
                signedEntry(sale ? tax.saleLedger : tax.purchaseLedger, -l.tax * side, t);
            }
        }
        if (freight) {
            otherTaxRow(t, freight_.id, freightAmount, true, true, double(freightAmount.wholeRupees()));
            signedEntry(sale ? freight_.saleLedger : freight_.purchaseLedger, -freightAmount * side, t);
        }
        if (discount) {
            otherTaxRow(t, billDiscount_.id, -discountAmount, false, false, billDiscount_.percent);
            signedEntry(sale ? billDiscount_.saleLedger : billDiscount_.purchaseLedger, discountAmount * side, t);
        }
        if (surcharge)
            signedEntry(sale ? surcharge_ : itemTaxes_[0].purchaseLedger, -surchargeAmount * side, t);
        if (!roundOff.isZero())
            signedEntry(roundOff_, -roundOff * side, t);
        signedEntry(party, total * side, t);
        signedEntry(account, -goods * side, t);
        if (sale)
            c_.execute(QStringLiteral(R"(INSERT INTO "SaleDetail" (T_ID, DrID, CrID, BillType, Vehicle, Transporter, SURCHARGE,
                                             ROUNDOFF, "Type") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                       {t, party, account, billType, chance(0.3) ? QStringLiteral("PB10-%1").arg(uniform(1000, 9999)) : QString(),
                        QString(), QVariant::fromValue(surchargeAmount), QVariant::fromValue(roundOff),
                        billType == BillTypeCode::VAT ? QVariant(1) : QVariant()});
        else
            c_.execute(QStringLiteral(R"(INSERT INTO "PurchaseDetail" (T_ID, DrID, CrID, Vehicle, Transporter, SURCHARGE, ROUNDOFF,
                                             "Type") VALUES (?, ?, ?, ?, ?, ?, ?, ?))"),
                       {t, account, party, QString(), QString(), QVariant::fromValue(surchargeAmount),
                        QVariant::fromValue(roundOff), 1});
        check(doc.commit(), QStringLiteral("bill"));
        ++documents_;
    }

    // A sale return (goods come back in) or purchase return (goods go out).
    void billReturn(const QDate& date, bool saleReturn)
    {
        const std::vector<Line> lines = billLines(1, 4, !saleReturn);
        const int party = saleReturn ? customers_[size_t(customerPick_(rng_))] : suppliers_[size_t(supplierPick_(rng_))];
        const int account = saleReturn ? sales_[0] : purchases_[0];
        const int billType = chance(0.4) ? BillTypeCode::VAT : BillTypeCode::Retail;
        const int side = saleReturn ? -1 : 1; // the party's side: credit for a sale return
        Currency goods, taxes;
        for (const Line& l : lines)
            goods += l.amount, taxes += l.tax;
        const Currency total = goods + taxes;

        const int type = saleReturn ? TransTypeCode::SaleReturn : TransTypeCode::PurchaseReturn;
        modTransaction::DocumentSave doc(date, date, type);
        check(doc.ok(), QStringLiteral("return"));
        const int t = doc.tid();
        check(modAccount::AddVoucherRow(QString(), t, total, ++number_[type]), QStringLiteral("voucher row"));
        int sn = 0;
        for (const Line& l : lines) {
            ++sn;
            const int batch = batchOf(*l.item, t, sn);
            const bool ok = saleReturn ? modInventory::AddProductionLine(l.item->no, l.unit, QString(), t, l.rate, l.quantity,
                                                                          l.amount, 0, batch, sn)
                                       : modInventory::AddConsumptionLine(l.item->no, l.unit, QString(), t, l.rate,
                                                                           l.quantity, l.amount, 0, batch, sn);
            check(ok, QStringLiteral("stock line"));
            if (l.item->tax >= 0) {
                const TaxType& tax = itemTaxes_[size_t(l.item->tax)];
                taxRow(t, tax.id, l.tax, sn, true, false, tax.percent);
                signedEntry(saleReturn ? tax.saleLedger : tax.purchaseLedger, -l.tax * side, t);
            }
        }
        signedEntry(party, total * side, t);
        signedEntry(account, -goods * side, t);
        if (saleReturn)
            c_.execute(QStringLiteral(R"(INSERT INTO "SaleRtnDetail" (T_ID, DrID, CrID, "Type") VALUES (?, ?, ?, NULL))"),
                       {t, account, party});
        else
            c_.execute(QStringLiteral(R"(INSERT INTO "PurchaseRtnDetail" (T_ID, DrID, CrID, BillType, "Type") VALUES (?, ?, ?, ?, NULL))"),
                       {t, party, account, billType});
        check(doc.commit(), QStringLiteral("return"));
        ++documents_;
    }

    // The interest date of a bill (30% from the end of a credit period of 7
    // to 45 days) or a voucher (10% from the day its cheque clears, 1 to 5
    // days on); the others the document date, never past the books' last day,
    // as the entry forms take only dates of the period. A random stream of
    // its own, so the rest of the books stay as they were.
    QDate interestDate(const QDate& date, bool bill)
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(interestRng_);
        const int later = bill ? std::uniform_int_distribution<int>(7, 45)(interestRng_)
                               : std::uniform_int_distribution<int>(1, 5)(interestRng_);
        return u < (bill ? 0.3 : 0.1) ? std::min(date.addDays(later), kEnd) : date;
    }

    int cashOrBank() { return chance(0.5) ? cash_ : banks_[size_t(bankPick_(rng_))]; }

    // Receipts, payments, journals, debit and credit notes.
    void voucher(const QDate& date, int type)
    {
        struct Posting {
            int ledger;
            Currency amount; // positive debit
        };
        std::vector<Posting> p;
        switch (type) {
        case TransTypeCode::Receipt: {
            const Currency amount = rupees(200, 150000);
            const int party = customers_[size_t(customerPick_(rng_))];
            p.push_back({cashOrBank(), amount});
            if (chance(0.15)) {
                const Currency disc = amount.times(0.01).rounded(0, Rounding::HalfUp);
                p.push_back({discountAllowed_, disc});
                p.push_back({party, -(amount + disc)});
            } else {
                p.push_back({party, -amount});
            }
            break;
        }
        case TransTypeCode::Payment: {
            const Currency amount = rupees(100, 200000);
            const int payee = chance(0.6) ? suppliers_[size_t(supplierPick_(rng_))] : expenses_[size_t(expensePick_(rng_))];
            p.push_back({payee, amount});
            if (chance(0.1)) {
                const Currency disc = amount.times(0.01).rounded(0, Rounding::HalfUp);
                p.push_back({discountReceived_, -disc});
                p.push_back({cashOrBank(), -(amount - disc)});
            } else {
                p.push_back({cashOrBank(), -amount});
            }
            break;
        }
        case TransTypeCode::Journal: {
            const int n = uniform(2, 6);
            Currency sum;
            for (int i = 0; i < n - 1; ++i) {
                const Currency a = rupees(100, 50000);
                const int l = chance(0.5) ? expenses_[size_t(expensePick_(rng_))]
                                          : chance(0.5) ? customers_[size_t(customerPick_(rng_))] : pick(misc_);
                p.push_back({l, a});
                sum += a;
            }
            p.push_back({chance(0.5) ? suppliers_[size_t(supplierPick_(rng_))] : pick(banks_), -sum});
            break;
        }
        default: { // debit note: the party owes more; credit note: less
            const Currency amount = rupees(50, 20000);
            const bool debit = type == TransTypeCode::DebitNote;
            const int party = chance(0.5) ? customers_[size_t(customerPick_(rng_))] : suppliers_[size_t(supplierPick_(rng_))];
            p.push_back({party, debit ? amount : -amount});
            p.push_back({debit ? discountReceived_ : discountAllowed_, debit ? -amount : amount});
            break;
        }
        }
        Currency total;
        for (const Posting& x : p)
            if (!x.amount.isNegative())
                total += x.amount;
        modTransaction::DocumentSave doc(date, interestDate(date, false), type);
        check(doc.ok(), QStringLiteral("voucher"));
        check(modAccount::AddVoucherRow(QStringLiteral("Being amount as per details"), doc.tid(), total, ++number_[type]),
              QStringLiteral("voucher row"));
        for (const Posting& x : p)
            signedEntry(x.ledger, x.amount, doc.tid());
        check(doc.commit(), QStringLiteral("voucher"));
        ++documents_;
    }

    // A single-item production (goods in) or consumption (goods out) entry.
    void stockEntry(const QDate& date, bool production)
    {
        const Item& it = items_[size_t(itemPick_(rng_))];
        const double qty = uniform(1, 40);
        const Currency amount = it.price.times(qty).rounded(2, Rounding::HalfUp);
        const bool ok = production
                            ? modTransaction::SaveProductionEntry(date, it.name, it.unit, QString(), it.price, qty, amount, 0, 1)
                            : modTransaction::SaveConsumptionEntry(date, it.name, it.unit, QStringLiteral("Used"), it.price, qty,
                                                                   amount, 0, QStringLiteral("0"), 1);
        check(ok, QStringLiteral("stock entry"));
        ++documents_;
    }

    // A day's weight: quiet Sundays, busy festival months and year ends, and
    // a firm that grows by a tenth a year.
    static double dayWeight(const QDate& d, int dayIndex)
    {
        double w = d.dayOfWeek() == 7 ? 0.25 : 1.0;
        if (d.month() == 10 || d.month() == 11)
            w *= 1.3;
        if (d.month() == 3)
            w *= 1.2;
        return w * (1.0 + 0.1 * dayIndex / 365.0);
    }

    void documents()
    {
        const int days = int(kStart.daysTo(kEnd)) + 1;
        std::vector<double> weight(static_cast<size_t>(days));
        double remainingWeight = 0;
        for (int d = 0; d < days; ++d)
            remainingWeight += weight[size_t(d)] = dayWeight(kStart.addDays(d), d);
        // Shares of the documents by count; bills carry most of the lines.
        static const struct {
            int type;
            double share;
        } mix[] = {{TransTypeCode::Sale, 0.40},       {TransTypeCode::Purchase, 0.14},      {TransTypeCode::Receipt, 0.20},
                   {TransTypeCode::Payment, 0.155},   {TransTypeCode::Journal, 0.035},      {TransTypeCode::SaleReturn, 0.02},
                   {TransTypeCode::PurchaseReturn, 0.01}, {TransTypeCode::DebitNote, 0.005}, {TransTypeCode::CreditNote, 0.005},
                   {TransTypeCode::Production, 0.015}, {TransTypeCode::Consumption, 0.015}};
        std::vector<double> shares;
        for (const auto& m : mix)
            shares.push_back(m.share);
        std::discrete_distribution<int> kind(shares.begin(), shares.end());

        QElapsedTimer clock;
        clock.start();
        for (int d = 0; d < days && lines_ < target_; ++d) {
            const QDate date = kStart.addDays(d);
            // Today's share of the lines still to write.
            const double budget = double(target_ - lines_) * weight[size_t(d)] / remainingWeight;
            remainingWeight -= weight[size_t(d)];
            const long long until = d == days - 1 ? target_ : lines_ + std::llround(budget);
            while (lines_ < until) {
                switch (const int type = mix[size_t(kind(rng_))].type) {
                case TransTypeCode::Sale: bill(date, true); break;
                case TransTypeCode::Purchase: bill(date, false); break;
                case TransTypeCode::SaleReturn: billReturn(date, true); break;
                case TransTypeCode::PurchaseReturn: billReturn(date, false); break;
                case TransTypeCode::Production: stockEntry(date, true); break;
                case TransTypeCode::Consumption: stockEntry(date, false); break;
                default: voucher(date, type); break;
                }
            }
            if (date.day() == 1 && date.month() % 3 == 1)
                std::fprintf(stderr, "  %s: %lld lines, %.0f s\n", qPrintable(date.toString(Qt::ISODate)), lines_,
                             clock.elapsed() / 1000.0);
        }
    }

    static inline const QDate kStart{2022, 4, 1};
    static inline const QDate kEnd{2026, 3, 31};

    Connection& c_;
    long long target_;
    long long lines_ = 4; // the template's reserved ledgers' opening lines
    long long documents_ = 0;
    std::mt19937_64 rng_{20260401};
    std::mt19937_64 interestRng_{20260402};

    std::vector<QString> areas_, debtorGroups_, creditorGroups_, expenseGroups_;
    int cash_ = 1, surcharge_ = 0, roundOff_ = 0, discountAllowed_ = 0, discountReceived_ = 0;
    std::vector<int> sales_, purchases_, banks_, customers_, suppliers_, expenses_, misc_;
    std::vector<TaxType> itemTaxes_;
    TaxType freight_{}, billDiscount_{};
    std::vector<Item> items_;
    Skewed customerPick_, supplierPick_, expensePick_, bankPick_, itemPick_;
    int saleNo_[2] = {0, 0};
    int number_[32] = {};
};

// Rows of every table that holds any, and the busiest ledger's lines.
int describe(const QString& path)
{
    Connection c(QStringLiteral("describe"));
    c.open(path, Connection::Mode::ReadOnly);
    auto tables = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    tables->bindAll({});
    QStringList names;
    while (tables->step())
        names << tables->value(0).toString();
    tables->reset();
    std::fprintf(stderr, "books %s:\n", qPrintable(path));
    for (const QString& t : names) {
        const qint64 n = c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)).toLongLong();
        if (n > 0)
            std::fprintf(stderr, "  %-22s %10lld rows\n", qPrintable(t), n);
    }
    auto busiest = c.prepare(QStringLiteral(R"(SELECT L.Name, B.n FROM (SELECT Ledger_ID, count(*) AS n FROM Ledger_detail
                                               GROUP BY Ledger_ID ORDER BY n DESC LIMIT 3) B JOIN Ledger L ON L.Ledger_ID = B.Ledger_ID
                                               ORDER BY B.n DESC)"));
    busiest->bindAll({});
    while (busiest->step())
        std::fprintf(stderr, "  busy ledger: %-28s %8lld lines\n", qPrintable(busiest->value(0).toString()),
                     busiest->value(1).toLongLong());
    busiest->reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--describe") == 0)
        return describe(QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.sdb> [lines]\n       %s --describe <company.sdb>\n", argv[0], argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const long long target = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const QString scratch = out + QStringLiteral(".part");
    QFile::remove(scratch);
    if (!QFile::copy(bench::templatePath(), scratch)) {
        std::fprintf(stderr, "cannot copy the template %s\n", qPrintable(bench::templatePath()));
        return 2;
    }
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);

    QElapsedTimer clock;
    clock.start();
    RegisterCoreCommands();
    RegisterPostingCommands();
    DataEnvironment& env = DataEnv();
    env.openCompany(scratch);
    Connection& c = env.Connection1();
    c.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    c.execute(QStringLiteral("PRAGMA synchronous=OFF")); // a scratch file until it is complete
    Books books(c, target);
    try {
        SaveGuard guard(c);
        books.run();
        guard.commit();
    } catch (const std::exception& e) {
        fail(QStringLiteral("the books"), QString::fromUtf8(e.what()));
    }
    env.closeCompany();
    // Only complete books take the name the benchmarks look for.
    QFile::remove(out);
    if (!QFile::rename(scratch, out)) {
        std::fprintf(stderr, "cannot rename %s\n", qPrintable(scratch));
        return 2;
    }
    std::fprintf(stderr, "wrote %lld ledger lines in %lld documents to %s in %.1f s\n", books.lines(),
                 books.documentsWritten(), qPrintable(out), clock.elapsed() / 1000.0);
    return describe(out);
}
