#include "derivedtables.h"

#include "company_derived_sql.h"
#include "platform/db/connection.h"
#include "platform/longwork.h"
#include "platform/db/saveguard.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

namespace korvana {

namespace {

// Splits the script into its statements (a trigger's body holds semicolons of
// its own, so a statement ends where SQLite says it is complete) and keeps
// each CREATE statement as SQLite stores it: from CREATE to the end, without
// the comments before it and the closing semicolon. Each section, a heading
// between two banner lines, is a family.
std::vector<DerivedObject> parseObjects()
{
    static const QRegularExpression create(
        QStringLiteral(R"re(^CREATE\s+(TABLE|INDEX|VIEW|TRIGGER)\s+"([^"]+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression banner(QStringLiteral("^-- -{10,}$"));
    std::vector<DerivedObject> out;
    QString pending;
    int banners = 0;
    const QStringList lines = QString::fromUtf8(kCompanyDerivedSql).split(u'\n');
    for (const QString& line : lines) {
        if (pending.isEmpty() && banner.match(line.trimmed()).hasMatch())
            ++banners;
        if (pending.isEmpty() && (line.trimmed().isEmpty() || line.trimmed().startsWith(QStringLiteral("--"))))
            continue;
        pending += line + u'\n';
        if (!sqlite3_complete(pending.toUtf8().constData()))
            continue;
        QString sql = pending.trimmed();
        pending.clear();
        if (sql.endsWith(u';'))
            sql.chop(1);
        const auto m = create.match(sql);
        if (!m.hasMatch())
            continue;
        const auto family = DerivedFamily(1u << (banners / 2 - 1));
        Q_ASSERT(banners >= 2 && kAllDerivedFamilies.testFlag(family));
        out.push_back({m.captured(1).toLower(), m.captured(2), sql, family});
    }
    return out;
}

// `families` with every family linked to one of them, and so on: two families
// are linked when an object of one names an object of the other (a trigger of
// one keeping the other's table, a view reading it), for then neither's rows
// can be trusted when the other's objects were declared otherwise.
DerivedFamilies withLinkedFamilies(DerivedFamilies families)
{
    static const std::vector<DerivedFamilies> links = [] {
        std::vector<DerivedFamilies> out;
        const auto& objects = DerivedObjects();
        for (const DerivedObject& named : objects) {
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(named.name)));
            for (const DerivedObject& o : objects)
                if (o.family != named.family && word.match(o.sql).hasMatch())
                    out.push_back(DerivedFamilies(o.family) | named.family);
        }
        return out;
    }();
    for (bool grown = true; grown;) {
        grown = false;
        for (const DerivedFamilies link : links)
            if ((families & link) && (families & link) != link) {
                families |= link;
                grown = true;
            }
    }
    return families;
}

// The item totals of `coarse` made from those of `fine`: each coarse row keyed
// by the first `keep` characters of the fine rows' Date1 followed by `first`
// (its month's or year's first day), its fine rows those up to that prefix
// followed by `last`; quantities, counts and amounts added, the least and
// greatest rates kept. The last line in (and out) is the fine row's of the
// highest LastInT_ID: one row at most, since a transaction has one date. Its
// rate is read back from that row through the key, once a coarse row is
// made, rather than carried through the grouping by a window over every
// fine row.
QString rollUpItemTotals(const char* fine, const char* coarse, int keep, const char* first, const char* last)
{
    return QStringLiteral(R"(
        INSERT INTO "%2" (Item_No, Date1, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum, BuyRates,
                          BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax, LastInT_ID,
                          LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty, ConsAmt)
            SELECT G.Item_No, G.Prefix || '%4', G.InQty, G.OutQty, G.InLines, G.OutLines, G.InRates, G.InRateSum, G.OutRates,
                   G.OutRateSum, G.BuyRates, G.BuyRateSum, G.BuyRateMin, G.BuyRateMax, G.SaleRates, G.SaleRateSum,
                   G.SaleRateMin, G.SaleRateMax, G.LastInT_ID,
                   (SELECT F.LastInRate FROM "%1" F WHERE F.Item_No = G.Item_No AND F.Date1 BETWEEN G.Prefix || '%4'
                           AND G.Prefix || '%5' AND F.LastInT_ID = G.LastInT_ID),
                   G.LastOutT_ID,
                   (SELECT F.LastOutRate FROM "%1" F WHERE F.Item_No = G.Item_No AND F.Date1 BETWEEN G.Prefix || '%4'
                           AND G.Prefix || '%5' AND F.LastOutT_ID = G.LastOutT_ID),
                   G.InAmt, G.OutAmt, G.ProdQty, G.ProdAmt, G.ConsQty, G.ConsAmt
            FROM (SELECT Item_No, substr(Date1, 1, %3) AS Prefix, total(InQty) AS InQty, total(OutQty) AS OutQty,
                         sum(InLines) AS InLines, sum(OutLines) AS OutLines, sum(InRates) AS InRates, sum(InRateSum) AS InRateSum,
                         sum(OutRates) AS OutRates, sum(OutRateSum) AS OutRateSum, sum(BuyRates) AS BuyRates,
                         sum(BuyRateSum) AS BuyRateSum, min(BuyRateMin) AS BuyRateMin, max(BuyRateMax) AS BuyRateMax,
                         sum(SaleRates) AS SaleRates, sum(SaleRateSum) AS SaleRateSum, min(SaleRateMin) AS SaleRateMin,
                         max(SaleRateMax) AS SaleRateMax, max(LastInT_ID) AS LastInT_ID, max(LastOutT_ID) AS LastOutT_ID,
                         sum(InAmt) AS InAmt, sum(OutAmt) AS OutAmt, total(ProdQty) AS ProdQty, sum(ProdAmt) AS ProdAmt,
                         total(ConsQty) AS ConsQty, sum(ConsAmt) AS ConsAmt
                  FROM "%1" GROUP BY Item_No, substr(Date1, 1, %3)) G;
    )")
        .arg(QLatin1String(fine), QLatin1String(coarse))
        .arg(keep)
        .arg(QLatin1String(first), QLatin1String(last));
}

// The item totals by day, one side at a time: the stock lines of goods in
// (Production) of each item and day added up and written, then those of
// goods out (Consumption) written beside them, into the day's row when it
// has one. Each line meets only its own side's sums. The last line of a
// side is the greatest of "T_ID, line, rate" written as text of fixed width
// (the rate as it reads back the same: a whole number as it is, a fraction
// with every digit it needs), its rate read from the text's 23rd character
// on: it comes out of the one grouping of the lines, with neither a second
// ordering of every line nor a look-up of each day's last.
QString fillItemDayTotals()
{
    struct Column {
        const char* name;
        const char* in;  // its value from goods in
        const char* out; // from goods out
    };
    static const Column columns[] = {
        {"LowT_ID", "LowT_ID", "LowT_ID"}, {"HighT_ID", "HighT_ID", "HighT_ID"},
        {"InQty", "Qty", "0"}, {"OutQty", "0", "Qty"}, {"InLines", "Lines", "0"}, {"OutLines", "0", "Lines"},
        {"InRates", "Rates", "0"}, {"InRateSum", "RateSum", "0"}, {"OutRates", "0", "Rates"}, {"OutRateSum", "0", "RateSum"},
        {"BuyRates", "Priced", "0"}, {"BuyRateSum", "PricedSum", "0"}, {"BuyRateMin", "PricedMin", "NULL"},
        {"BuyRateMax", "PricedMax", "NULL"}, {"SaleRates", "0", "Priced"}, {"SaleRateSum", "0", "PricedSum"},
        {"SaleRateMin", "NULL", "PricedMin"}, {"SaleRateMax", "NULL", "PricedMax"},
        {"LastInT_ID", "LastT_ID", "NULL"}, {"LastInRate", "LastRate", "NULL"},
        {"LastOutT_ID", "NULL", "LastT_ID"}, {"LastOutRate", "NULL", "LastRate"},
        {"InAmt", "Amt", "0"}, {"OutAmt", "0", "Amt"}, {"ProdQty", "EntryQty", "0"}, {"ProdAmt", "EntryAmt", "0"},
        {"ConsQty", "0", "EntryQty"}, {"ConsAmt", "0", "EntryAmt"},
    };
    QString names = QStringLiteral("Item_No, Date1");
    QString in = QStringLiteral("Item_No, Day"), out = in, outUpdate;
    for (const Column& c : columns) {
        names += QStringLiteral(", ") + QLatin1String(c.name);
        in += QStringLiteral(", ") + QLatin1String(c.in);
        out += QStringLiteral(", ") + QLatin1String(c.out);
        if (qstrcmp(c.in, c.out) != 0 && qstrcmp(c.out, "0") != 0 && qstrcmp(c.out, "NULL") != 0)
            outUpdate += QStringLiteral(", %1 = excluded.%1").arg(QLatin1String(c.name));
    }
    // The sums of one side: `table` its lines, the rates of documents of
    // type `priced` (a purchase's or a sale's) and the entries of type
    // `entry` (production or consumption) counted apart.
    const auto side = [](const char* table, int priced, int entry) {
        const QString t = QLatin1String(table);
        return QStringLiteral(R"(
            SELECT L.Item_No AS Item_No, ifnull(T.Date1, '9999-12-31') AS Day, min(L.T_ID) AS LowT_ID, max(L.T_ID) AS HighT_ID,
                   total(L.PQuantity) AS Qty, count(*) AS Lines,
                   sum(CASE WHEN L.PRate IS NOT NULL AND L.Quantity <> 0 THEN 1 ELSE 0 END) AS Rates,
                   sum(CASE WHEN L.PRate IS NOT NULL AND L.Quantity <> 0 THEN L.PRate ELSE 0 END) AS RateSum,
                   sum(CASE WHEN T.Trans_Type = PRICED AND L.PRate IS NOT NULL THEN 1 ELSE 0 END) AS Priced,
                   ifnull(sum(CASE WHEN T.Trans_Type = PRICED THEN L.PRate ELSE 0 END), 0) AS PricedSum,
                   min(CASE WHEN T.Trans_Type = PRICED THEN L.PRate END) AS PricedMin,
                   max(CASE WHEN T.Trans_Type = PRICED THEN L.PRate END) AS PricedMax,
                   max(L.T_ID) AS LastT_ID,
                   nullif(substr(max(printf('%010d%012d', L.T_ID, L.rowid) || CASE WHEN typeof(L.PRate) = 'real'
                          THEN printf('%!.17g', L.PRate) ELSE ifnull(L.PRate, '') END), 23), '') AS LastRate,
                   ifnull(sum(L.Amount), 0) AS Amt,
                   total(CASE WHEN T.Trans_Type = ENTRY THEN L.PQuantity END) AS EntryQty,
                   ifnull(sum(CASE WHEN T.Trans_Type = ENTRY THEN L.Amount END), 0) AS EntryAmt
            FROM "TABLE" L NOT INDEXED JOIN "Transaction" T ON T.T_ID = L.T_ID
            GROUP BY L.Item_No, ifnull(T.Date1, '9999-12-31'))")
            // (Not arg(): the printf formats hold what arg() takes for its own markers.)
            .replace(QStringLiteral("TABLE"), t)
            .replace(QStringLiteral("PRICED"), QString::number(priced))
            .replace(QStringLiteral("ENTRY"), QString::number(entry));
    };
    const QString insert = QStringLiteral(R"(INSERT INTO "ItemDayTotal" ()") + names + QStringLiteral(") SELECT ");
    return insert + in + QStringLiteral(" FROM (") + side("Production", 5, 6) + QStringLiteral(");\n") + insert + out +
           QStringLiteral(" FROM (") + side("Consumption", 1, 7) +
           QStringLiteral(") WHERE true ON CONFLICT (Item_No, Date1) DO UPDATE SET LowT_ID = min(LowT_ID, excluded.LowT_ID), "
                          "HighT_ID = max(HighT_ID, excluded.HighT_ID)") +
           outUpdate + u';';
}

// The statement that fills a derived table from the stored rows (and from
// the tables before it in its family), the table being empty.
QString fillSql(const QString& table)
{
    static const QHash<QString, QString> fills = {
        {QStringLiteral("LedgerDayTotal"), QStringLiteral(R"(
            INSERT INTO "LedgerDayTotal" (Ledger_ID, Date1, Debit, Credit, Lines)
                SELECT LD.Ledger_ID, ifnull(T.Date1, '9999-12-31'), sum(ifnull(LD.Debit, 0)), sum(ifnull(LD.Credit, 0)), count(*)
                FROM "Ledger_detail" LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                GROUP BY LD.Ledger_ID, ifnull(T.Date1, '9999-12-31');
        )")},
        {QStringLiteral("LedgerMonthTotal"), QStringLiteral(R"(
            INSERT INTO "LedgerMonthTotal" (Ledger_ID, Date1, Debit, Credit, Lines)
                SELECT Ledger_ID, substr(Date1, 1, 7) || '-01', sum(Debit), sum(Credit), sum(Lines)
                FROM "LedgerDayTotal" GROUP BY Ledger_ID, substr(Date1, 1, 7);
        )")},
        {QStringLiteral("VoucherNumber"), QStringLiteral(R"(
            INSERT INTO "VoucherNumber" SELECT * FROM "VoucherNumberSource";
        )")},
        {QStringLiteral("ItemDayTotal"), fillItemDayTotals()},
        {QStringLiteral("ItemMonthTotal"), rollUpItemTotals("ItemDayTotal", "ItemMonthTotal", 7, "-01", "-31")},
        {QStringLiteral("ItemYearTotal"), rollUpItemTotals("ItemMonthTotal", "ItemYearTotal", 4, "-01-01", "-12-31")},
        {QStringLiteral("LedgerLineOrder"), QStringLiteral(R"(
            INSERT INTO "LedgerLineOrder" (Line, Ledger_ID, Date1, VNo, T_ID)
                SELECT LD.rowid, LD.Ledger_ID, T.Date1, V.VNo, LD.T_ID
                FROM "Ledger_detail" LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                     LEFT JOIN (SELECT T_ID, VNo, min(rowid) FROM "Voucher" GROUP BY T_ID) V ON V.T_ID = LD.T_ID
                ORDER BY LD.rowid;
        )")},
        {QStringLiteral("DayBookHead"), QStringLiteral(R"(
            INSERT INTO "DayBookHead" SELECT * FROM "DayBookHeadSource";
        )")},
        {QStringLiteral("DayBookDayTotal"), QStringLiteral(R"(
            INSERT INTO "DayBookDayTotal" (Date1, Trans_Type, Debit, Credit, Documents)
                SELECT Date1, Trans_Type, sum(ifnull(Debit, 0)), sum(ifnull(Credit, 0)), count(*)
                FROM "DayBookHead" GROUP BY Date1, Trans_Type;
        )")},
    };
    Q_ASSERT(fills.contains(table));
    return fills.value(table);
}

// What filling a table adds up, in the words of the step under way.
QString fillWords(const QString& table)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("LedgerDayTotal"), QStringLiteral("the ledger totals by day")},
        {QStringLiteral("LedgerMonthTotal"), QStringLiteral("the ledger totals by month")},
        {QStringLiteral("VoucherNumber"), QStringLiteral("the voucher numbers")},
        {QStringLiteral("ItemDayTotal"), QStringLiteral("the item totals by day")},
        {QStringLiteral("ItemMonthTotal"), QStringLiteral("the item totals by month")},
        {QStringLiteral("ItemYearTotal"), QStringLiteral("the item totals by year")},
        {QStringLiteral("LedgerLineOrder"), QStringLiteral("the order of every ledger's lines")},
        {QStringLiteral("DayBookHead"), QStringLiteral("the day book's amounts")},
        {QStringLiteral("DayBookDayTotal"), QStringLiteral("the day book's totals by day")},
    };
    return words.value(table, table);
}

// One statement (or several) of the work that makes kept tables, with what
// it does as the window tells it.
struct WorkStep {
    QString text;
    QString sql;
};

// The work that makes every object of `families` again as declared and fills
// their tables from the stored rows, the objects of theirs that the file holds
// (`stored`, by name) taken away first. Each table is filled by one set-wise
// statement while it has no index but its key and no trigger of its family
// exists yet; its indexes are then built once from the filled rows and the
// triggers that keep it from now on come last.
std::vector<WorkStep> remakeSteps(DerivedFamilies families, const QHash<QString, QString>& stored)
{
    const auto& objects = DerivedObjects();
    std::vector<WorkStep> steps;
    QString drop;
    for (auto o = objects.rbegin(); o != objects.rend(); ++o)
        if (families.testFlag(o->family) && stored.contains(o->name) && o->type != QLatin1String("index"))
            drop += QStringLiteral(R"(DROP %1 IF EXISTS "%2";)").arg(o->type.toUpper(), o->name); // an index goes with its table
    if (!drop.isEmpty())
        steps.push_back({QStringLiteral("Taking away the kept totals as they were"), drop});
    // The fills read the views of their family.
    QString make;
    for (const DerivedObject& o : objects)
        if (families.testFlag(o.family) && (o.type == QLatin1String("table") || o.type == QLatin1String("view")))
            make += o.sql + u';';
    steps.push_back({QStringLiteral("Making the tables of the kept totals"), make});
    // In the template's order: a table rolled up from another of its family
    // comes after it.
    for (const DerivedObject& o : objects)
        if (families.testFlag(o.family) && o.type == QLatin1String("table"))
            steps.push_back({QStringLiteral("Adding up %1 from the stored rows").arg(fillWords(o.name)), fillSql(o.name)});
    QString keep;
    for (const char* type : {"index", "trigger"})
        for (const DerivedObject& o : objects)
            if (families.testFlag(o.family) && o.type == QLatin1String(type))
                keep += o.sql + u';';
    steps.push_back({QStringLiteral("Indexing the kept totals"), keep});
    return steps;
}

// Runs `steps` in order, in one transaction (a savepoint inside the caller's),
// as long work: on a file of years of books they take seconds.
void runSteps(Connection& c, const std::vector<WorkStep>& steps)
{
    SaveGuard guard(c);
    c.lendToLongWork(QStringLiteral("Preparing the company file for this version (done once)"),
                     [&c, &steps](sqlite3* db, WorkProgress& progress) {
                         const int n = int(steps.size());
                         for (int k = 0; k < n; ++k) {
                             const WorkStep& s = steps[size_t(k)];
                             progress.step(QStringLiteral("%1 (step %2 of %3)").arg(s.text).arg(k + 1).arg(n), k, n);
                             char* err = nullptr;
                             const int rc = sqlite3_exec(db, s.sql.toUtf8().constData(), nullptr, nullptr, &err);
                             sqlite3_free(err);
                             if (rc != SQLITE_OK)
                                 throw c.engineError(rc);
                         }
                     },
                     true);
    guard.commit();
}

// The kept objects the file holds: name -> the statement that made it.
// Only their own rows of the schema are read: every opening asks.
QHash<QString, QString> storedObjects(Connection& c)
{
    static const auto [sql, names] = [] {
        QVariantList names;
        QStringList marks;
        for (const DerivedObject& o : DerivedObjects()) {
            names << o.name;
            marks << QStringLiteral("?");
        }
        return std::pair{QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name IN (%1)")
                             .arg(marks.join(u',')),
                         names};
    }();
    QHash<QString, QString> stored;
    auto st = c.prepare(sql);
    st->bindAll(names);
    while (st->step())
        stored.insert(st->value(0).toString(), st->value(1).toString());
    st->reset();
    return stored;
}

} // namespace

const std::vector<DerivedObject>& DerivedObjects()
{
    static const std::vector<DerivedObject> objects = parseObjects();
    return objects;
}

QStringList DerivedTablesScript(DerivedFamilies families)
{
    QStringList out;
    for (const WorkStep& s : remakeSteps(families, {}))
        out << s.sql;
    return out;
}

void RebuildDerivedTables(Connection& c, DerivedFamilies families)
{
    runSteps(c, remakeSteps(families, storedObjects(c)));
}

bool EnsureDerivedTables(Connection& c)
{
    const QHash<QString, QString> stored = storedObjects(c);
    DerivedFamilies stale;
    for (const DerivedObject& o : DerivedObjects())
        if (stored.value(o.name) != o.sql)
            stale |= o.family;
    if (!stale)
        return false;
    // A family with an object missing or declared otherwise is made again
    // whole, so that its triggers and tables always belong together; the
    // others keep their rows.
    runSteps(c, remakeSteps(withLinkedFamilies(stale), stored));
    return true;
}

} // namespace korvana
