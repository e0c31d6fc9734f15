#include "derivedtables.h"

#include "company_derived_sql.h"
#include "platform/db/connection.h"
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
// by the first `keep` characters of the fine rows' Date1 followed by `rest`
// (its month's or year's first day); quantities, counts and amounts added,
// the least and greatest rates kept, the last lines those of the highest T_ID.
QString rollUpItemTotals(const char* fine, const char* coarse, int keep, const char* rest)
{
    return QStringLiteral(R"(
        INSERT INTO "%2" (Item_No, Date1, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum, BuyRates,
                          BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax, LastInT_ID,
                          LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty, ConsAmt)
            SELECT Item_No, Part, total(InQty), total(OutQty), sum(InLines), sum(OutLines), sum(InRates), sum(InRateSum),
                   sum(OutRates), sum(OutRateSum), sum(BuyRates), sum(BuyRateSum), min(BuyRateMin), max(BuyRateMax),
                   sum(SaleRates), sum(SaleRateSum), min(SaleRateMin), max(SaleRateMax),
                   max(LastInT_ID), max(CASE WHEN LastIn = 1 THEN LastInRate END),
                   max(LastOutT_ID), max(CASE WHEN LastOut = 1 THEN LastOutRate END),
                   sum(InAmt), sum(OutAmt), total(ProdQty), sum(ProdAmt), total(ConsQty), sum(ConsAmt)
            FROM (SELECT *, substr(Date1, 1, %3) || '%4' AS Part,
                         row_number() OVER (PARTITION BY Item_No, substr(Date1, 1, %3) ORDER BY LastInT_ID DESC) AS LastIn,
                         row_number() OVER (PARTITION BY Item_No, substr(Date1, 1, %3) ORDER BY LastOutT_ID DESC) AS LastOut
                  FROM "%1")
            GROUP BY Item_No, Part;
    )")
        .arg(QLatin1String(fine), QLatin1String(coarse))
        .arg(keep)
        .arg(QLatin1String(rest));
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
        {QStringLiteral("ItemDayTotal"), QStringLiteral(R"(
            INSERT INTO "ItemDayTotal" (Item_No, Date1, LowT_ID, HighT_ID, InQty, OutQty, InLines, OutLines, InRates, InRateSum,
                                        OutRates, OutRateSum, BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum,
                                        SaleRateMin, SaleRateMax, LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt,
                                        ProdQty, ProdAmt, ConsQty, ConsAmt)
                SELECT Item_No, Day, min(T_ID), max(T_ID),
                       total(CASE WHEN Inward THEN PQuantity END), total(CASE WHEN NOT Inward THEN PQuantity END),
                       sum(Inward), sum(1 - Inward),
                       sum(CASE WHEN Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN 1 ELSE 0 END),
                       sum(CASE WHEN Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN PRate ELSE 0 END),
                       sum(CASE WHEN NOT Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN 1 ELSE 0 END),
                       sum(CASE WHEN NOT Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN PRate ELSE 0 END),
                       sum(CASE WHEN Inward AND Trans_Type = 5 AND PRate IS NOT NULL THEN 1 ELSE 0 END),
                       ifnull(sum(CASE WHEN Inward AND Trans_Type = 5 THEN PRate ELSE 0 END), 0),
                       min(CASE WHEN Inward AND Trans_Type = 5 THEN PRate END), max(CASE WHEN Inward AND Trans_Type = 5 THEN PRate END),
                       sum(CASE WHEN NOT Inward AND Trans_Type = 1 AND PRate IS NOT NULL THEN 1 ELSE 0 END),
                       ifnull(sum(CASE WHEN NOT Inward AND Trans_Type = 1 THEN PRate ELSE 0 END), 0),
                       min(CASE WHEN NOT Inward AND Trans_Type = 1 THEN PRate END), max(CASE WHEN NOT Inward AND Trans_Type = 1 THEN PRate END),
                       max(CASE WHEN Inward AND Last = 1 THEN T_ID END), max(CASE WHEN Inward AND Last = 1 THEN PRate END),
                       max(CASE WHEN NOT Inward AND Last = 1 THEN T_ID END), max(CASE WHEN NOT Inward AND Last = 1 THEN PRate END),
                       ifnull(sum(CASE WHEN Inward THEN Amount END), 0), ifnull(sum(CASE WHEN NOT Inward THEN Amount END), 0),
                       total(CASE WHEN Inward AND Trans_Type = 6 THEN PQuantity END),
                       ifnull(sum(CASE WHEN Inward AND Trans_Type = 6 THEN Amount END), 0),
                       total(CASE WHEN NOT Inward AND Trans_Type = 7 THEN PQuantity END),
                       ifnull(sum(CASE WHEN NOT Inward AND Trans_Type = 7 THEN Amount END), 0)
                FROM (SELECT *, row_number() OVER (PARTITION BY Item_No, Day, Inward ORDER BY T_ID DESC, Line DESC) AS Last
                      FROM "ItemLine")
                GROUP BY Item_No, Day;
        )")},
        {QStringLiteral("ItemMonthTotal"), rollUpItemTotals("ItemDayTotal", "ItemMonthTotal", 7, "-01")},
        {QStringLiteral("ItemYearTotal"), rollUpItemTotals("ItemMonthTotal", "ItemYearTotal", 4, "-01-01")},
        {QStringLiteral("LedgerLineOrder"), QStringLiteral(R"(
            INSERT INTO "LedgerLineOrder" (Line, Ledger_ID, Date1, VNo, T_ID)
                SELECT LD.rowid, LD.Ledger_ID, T.Date1,
                       (SELECT V.VNo FROM "Voucher" V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1), LD.T_ID
                FROM "Ledger_detail" LD JOIN "Transaction" T ON T.T_ID = LD.T_ID;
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

} // namespace

const std::vector<DerivedObject>& DerivedObjects()
{
    static const std::vector<DerivedObject> objects = parseObjects();
    return objects;
}

void RebuildDerivedTables(Connection& c, DerivedFamilies families)
{
    // In the template's order: a table rolled up from another of its family
    // comes after it.
    QString script;
    for (const DerivedObject& o : DerivedObjects())
        if (o.type == QLatin1String("table") && families.testFlag(o.family))
            script += QStringLiteral(R"(DELETE FROM "%1";)").arg(o.name) + fillSql(o.name);
    SaveGuard guard(c);
    c.executeScript(script);
    guard.commit();
}

bool EnsureDerivedTables(Connection& c)
{
    QHash<QString, QString> stored; // name -> sql, of the objects the file has
    auto st = c.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
    st->bindAll({});
    while (st->step())
        stored.insert(st->value(0).toString(), st->value(1).toString());
    st->reset();

    DerivedFamilies stale;
    for (const DerivedObject& o : DerivedObjects())
        if (stored.value(o.name) != o.sql)
            stale |= o.family;
    if (!stale)
        return false;

    // A family with an object missing or declared otherwise is made again
    // whole, so that its triggers and tables always belong together; the
    // others keep their rows.
    stale = withLinkedFamilies(stale);
    SaveGuard guard(c);
    const auto& objects = DerivedObjects();
    for (auto o = objects.rbegin(); o != objects.rend(); ++o) {
        if (!stale.testFlag(o->family) || !stored.contains(o->name) || o->type == QLatin1String("index"))
            continue; // an index goes with its table
        c.execute(QStringLiteral(R"(DROP %1 IF EXISTS "%2")").arg(o->type.toUpper(), o->name));
    }
    for (const DerivedObject& o : objects)
        if (stale.testFlag(o.family))
            c.execute(o.sql);
    RebuildDerivedTables(c, stale);
    guard.commit();
    return true;
}

} // namespace korvana
