#include "punjabvat.h"
#include "vatprintsteps.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/longwork.h"
#include "printing/printframe.h"

#include <array>
#include <map>
#include <unordered_map>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

constexpr const char* kVat24Punjab = "Vat24Punjab";

// The period's purchase bills with their seller and the seller's Type; the
// head of the three grouped queries below (?1, ?2 the period).
const QString kPurchases = QStringLiteral(R"(WITH D AS MATERIALIZED (
        SELECT SD.T_ID, SD.CrID AS Party, L."Type" AS LT
        FROM "Transaction" T JOIN PurchaseDetail SD ON SD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = SD.CrID
        WHERE T.Date1 >= ?1 AND T.Date1 <= ?2) )");

// One seller's twelve amounts, NField1..NField12 at 0..11; a slot column
// is empty (no value) until a chosen payable tax fills it.
struct SellerAmounts {
    std::array<qint64, 12> v{};
    // Goods columns are 0 when nothing was bought; the chosenSlots start empty.
    std::array<bool, 12> set{true, true, false, false, false, false, false, false, true, true, true, true};
    void add(int field, qint64 amount)
    {
        v[field - 1] += amount;
        set[field - 1] = true;
    }
};

// The column of goods of an item kind bought from a seller Type, 0 for none:
// exempted goods count only inside the state.
int goodsField(qint64 sellerType, qint64 itemType)
{
    struct Place {
        qint64 sellerType, itemType;
        int field;
    };
    static constexpr Place places[] = {{0, 0, 1}, {0, 1, 2}, {2, 0, 9}, {2, 2, 10}, {1, 0, 11}, {1, 2, 12}};
    for (const Place& p : places)
        if (p.sellerType == sellerType && p.itemType == itemType)
            return p.field;
    return 0;
}

QVariant rupees(const SellerAmounts& a, int i)
{
    return a.set[i] ? QVariant(double(a.v[i]) / 10000.0) : QVariant();
}

} // namespace

std::vector<std::optional<ChosenTax>> Vat24PunjabSlots()
{
    const AppState& s = App();
    const std::array<int, 3> chosen = {s.stVAT1stTax, s.stVAT2ndTax, s.stVAT3rdTax};
    std::vector<std::optional<ChosenTax>> chosenSlots(chosen.size());
    // Each payable type in the order of its ID goes to the first setting that
    // names it; a type no setting names is dropped.
    auto st = db().prepare(QStringLiteral("SELECT ID, Name FROM TAXTYPE WHERE TaxPayable = 1 ORDER BY ID"));
    st->bindAll({});
    while (st->step()) {
        const int id = int(st->int64(0));
        for (size_t i = 0; i < chosen.size(); ++i)
            if (id == chosen[i]) {
                chosenSlots[i] = ChosenTax{id, st->text(1)};
                break;
            }
    }
    return chosenSlots;
}

WorkTableBuild ComputeVat24Punjab(const QDate& from, const QDate& to)
{
    // Its rows are written at once at the end, in the request's transaction.
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString table = FreshReportTemplate();
    Connection& c = db();
    const std::vector<std::optional<ChosenTax>> chosenSlots = Vat24PunjabSlots();
    std::unordered_map<qint64, int> slotOfTax;
    std::map<qint64, SellerAmounts> sellers;
    for (size_t i = 0; i < chosenSlots.size(); ++i)
        if (chosenSlots[i])
            slotOfTax.emplace(chosenSlots[i]->id, int(i));
    auto fillSlots = [&](SellerAmounts& a) {
        for (size_t i = 0; i < chosenSlots.size(); ++i)
            if (chosenSlots[i]) {
                a.set[2 + 2 * i] = true;
                a.set[3 + 2 * i] = true;
            }
    };
    auto seller = [&](qint64 id) -> SellerAmounts& {
        auto [it, added] = sellers.try_emplace(id);
        if (added)
            fillSlots(it->second);
        return it->second;
    };
    const QVariantList period = {from, to};

    // Goods by seller, its Type and item kind.
    auto goods = c.prepare(kPurchases + QStringLiteral(R"(
        SELECT D.Party, D.LT, I.ItemType, sum(C.Amount) FROM D JOIN Production C ON C.T_ID = D.T_ID
             JOIN Item I ON I.Item_No = C.Item_No
        GROUP BY D.Party, D.LT, I.ItemType)"));
    goods->bindAll(period);
    // Local taxable lines and their item taxes by seller and payable tax type.
    auto lineTaxes = c.prepare(kPurchases + QStringLiteral(R"(
        SELECT D.Party, X.ID, sum(C.Amount), sum(X.Amount)
        FROM D JOIN Production C ON C.T_ID = D.T_ID JOIN Item I ON I.Item_No = C.Item_No AND I.ItemType = 2
             JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN JOIN TAXTYPE TT ON TT.ID = X.ID AND TT.TaxPayable = 1
        WHERE D.LT = 0 GROUP BY D.Party, X.ID)"));
    lineTaxes->bindAll(period);
    // Local bills' payable bill taxes by seller and tax type.
    auto billTaxes = c.prepare(kPurchases + QStringLiteral(R"(
        SELECT D.Party, OT.ID, sum(OT.Amount)
        FROM D JOIN OtherTax OT ON OT.T_ID = D.T_ID JOIN TAXTYPE TT ON TT.ID = OT.ID AND TT.TaxPayable = 1
        WHERE D.LT = 0 GROUP BY D.Party, OT.ID)"));
    billTaxes->bindAll(period);
    // Every purchase line of the period, three times: seconds on big books.
    try {
        c.lendToLongWork(QStringLiteral("Adding up each seller's bills for the return"), [&](sqlite3*, WorkProgress& progress) {
            progress.step(QStringLiteral("The goods bought from each seller"), 0, 3);
            while (goods->stepWhileLent()) {
                SellerAmounts& a = seller(goods->int64(0));
                if (goods->isNull(1) || goods->isNull(2))
                    continue;
                if (const int f = goodsField(goods->int64(1), goods->int64(2)))
                    a.add(f, goods->int64(3));
            }
            progress.step(QStringLiteral("The taxes of each seller's items"), 1, 3);
            while (lineTaxes->stepWhileLent()) {
                SellerAmounts& a = seller(lineTaxes->int64(0));
                const auto slot = slotOfTax.find(lineTaxes->int64(1));
                if (slot == slotOfTax.end())
                    continue;
                a.add(3 + 2 * slot->second, lineTaxes->int64(2));
                a.add(4 + 2 * slot->second, lineTaxes->int64(3));
            }
            progress.step(QStringLiteral("The taxes of each seller's bills"), 2, 3);
            while (billTaxes->stepWhileLent()) {
                SellerAmounts& a = seller(billTaxes->int64(0));
                const auto slot = slotOfTax.find(billTaxes->int64(1));
                if (slot != slotOfTax.end())
                    a.add(4 + 2 * slot->second, billTaxes->int64(2));
            }
        }, false, Leaving::Allowed);
    } catch (...) {
        for (const auto& st : {goods, lineTaxes, billTaxes})
            st->reset();
        throw;
    }
    for (const auto& st : {goods, lineTaxes, billTaxes})
        st->reset();

    // One row per seller in ledger order, when its amounts add up to above 0.
    auto insert = c.prepare(QStringLiteral(R"(INSERT INTO temp."%1" (SField1, SField2, NField1, NField2, NField3, NField4,
            NField5, NField6, NField7, NField8, NField9, NField10, NField11, NField12)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))")
                                .arg(table));
    auto ledgers = c.prepare(QStringLiteral(R"(SELECT L.Ledger_ID, ifnull(L.Name, '') || ' ' || ifnull(A.Name, ''), ifnull(L.CST, '')
        FROM Ledger L LEFT JOIN Area A ON A.ID = L.Area ORDER BY L.Ledger_ID)"));
    ledgers->bindAll({});
    while (ledgers->step()) {
        const auto it = sellers.find(ledgers->int64(0));
        if (it == sellers.end())
            continue;
        const SellerAmounts& a = it->second;
        qint64 total = 0;
        for (qint64 v : a.v)
            total += v;
        if (total <= 0)
            continue;
        QVariantList row = {ledgers->text(1), ledgers->text(2)};
        for (int i = 0; i < 12; ++i)
            row << rupees(a, i);
        insert->bindAll(row);
        insert->step();
    }
    const WorkTableBuild built = StampReportTemplate(kVat24Punjab, from, to);
    request.keep();
    return built;
}

void PrintVat24Punjab(const WorkTableBuild& built)
{
    const QString file = QStringLiteral("Vat24Punjab.rpt");
    RunReturnPrint(file, [&] {
        Report& r = OpenPrintReport(file);
        BindReportTemplate(r, built, kVat24Punjab);
        SetPartyReturnFormulas(r, built.from, built.to);
        // A chosen tax that is not payable keeps the caption the file holds.
        const std::vector<std::optional<ChosenTax>> chosenSlots = Vat24PunjabSlots();
        for (size_t i = 0; i < chosenSlots.size(); ++i)
            if (chosenSlots[i])
                r.SetFormula(QStringLiteral("VAT%1").arg(i + 1), chosenSlots[i]->name);
        r.setPaperOrientation(2);
        SetPaperA4(r);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

// ---------------------------------------------------------------- VAT 18, VAT 19

namespace {

struct RegisterSide {
    const char* detail;
    const char* partyColumn;
    const char* lines;
    const char* file;
};
constexpr RegisterSide kVat18{"SaleDetail", "DrID", "Consumption", "Vat18.rpt"};
constexpr RegisterSide kVat19{"PurchaseDetail", "CrID", "Production", "Vat19.rpt"};

ReportQuery registerRows(const RegisterSide& side, const QDate& from, const QDate& to)
{
    // Every join an inner join but the area's, which LedgerArea leaves open:
    // a party without an area keeps its bills, its area name empty.
    return {&db(),
            QStringLiteral(R"(SELECT T.Date1, V.VNo, pd.Vat36, pd.FormC, I.Name, P.Quantity, P.Amount, L.Name AS LedgerName,
                   L.CST, pd.Transporter, pd.LRRR, ifnull(L.AreaName, '') AS AreaName
            FROM "Transaction" T JOIN "%1" pd ON pd.T_ID = T.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
                 JOIN LedgerArea L ON L.Ledger_ID = pd.%2 JOIN "%3" P ON P.T_ID = T.T_ID JOIN Item I ON I.Item_No = P.Item_No
            WHERE L."Type" = 1 AND T.Date1 >= ?1 AND T.Date1 <= ?2
            ORDER BY T.Date1, V.VNo, T.T_ID, P.SN)")
                .arg(QLatin1String(side.detail), QLatin1String(side.partyColumn), QLatin1String(side.lines)),
            {from, to},
            {}};
}

// The period each register was loaded for, on which opening of the company.
struct Loaded {
    QDate from, to;
    quint64 generation = 0;
};
std::optional<Loaded>& loaded(const RegisterSide& side)
{
    static std::optional<Loaded> vat18, vat19;
    return &side == &kVat18 ? vat18 : vat19;
}

void load(const RegisterSide& side, const QDate& from, const QDate& to)
{
    loaded(side) = Loaded{from, to, db().generation()};
}

void printRegister(const RegisterSide& side, const QDate& from, const QDate& to)
{
    const QString file = QLatin1String(side.file);
    RunReturnPrint(file, [&] {
        Report& r = OpenPrintReport(file);
        const std::optional<Loaded>& l = loaded(side);
        if (l && l->generation == db().generation())
            r.SetDataSource(1, registerRows(side, l->from, l->to));
        else
            r.SetDataSource(1, registerRows(side, QDate(), QDate()));
        r.SetDataSource(2, ReportQuery{&db(), QStringLiteral(R"(SELECT * FROM "Company" LIMIT 1)"), {}, {}});
        r.SetFormula(1, Dates::formatDdMmmYy(from) + QStringLiteral(" TO ") + Dates::formatDdMmmYy(to));
        r.setPaperOrientation(2);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace

ReportQuery Vat18Rows(const QDate& from, const QDate& to) { return registerRows(kVat18, from, to); }
ReportQuery Vat19Rows(const QDate& from, const QDate& to) { return registerRows(kVat19, from, to); }
void LoadVat18Data(const QDate& from, const QDate& to) { load(kVat18, from, to); }
void LoadVat19Data(const QDate& from, const QDate& to) { load(kVat19, from, to); }
void PrintVat18(const QDate& from, const QDate& to) { printRegister(kVat18, from, to); }
void PrintVat19(const QDate& from, const QDate& to) { printRegister(kVat19, from, to); }

} // namespace korvana
