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
// the comments before it and the closing semicolon.
std::vector<DerivedObject> parseObjects()
{
    static const QRegularExpression create(
        QStringLiteral(R"re(^CREATE\s+(TABLE|INDEX|VIEW|TRIGGER)\s+"([^"]+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<DerivedObject> out;
    QString pending;
    const QStringList lines = QString::fromUtf8(kCompanyDerivedSql).split(u'\n');
    for (const QString& line : lines) {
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
        out.push_back({m.captured(1).toLower(), m.captured(2), sql});
    }
    return out;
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

} // namespace

const std::vector<DerivedObject>& DerivedObjects()
{
    static const std::vector<DerivedObject> objects = parseObjects();
    return objects;
}

void RebuildDerivedTables(Connection& c)
{
    SaveGuard guard(c);
    c.executeScript(QStringLiteral(R"(
        DELETE FROM "LedgerDayTotal";
        DELETE FROM "LedgerMonthTotal";
        DELETE FROM "VoucherNumber";
        DELETE FROM "LedgerLineOrder";
        DELETE FROM "DayBookHead";
        DELETE FROM "DayBookDayTotal";
        INSERT INTO "LedgerDayTotal" (Ledger_ID, Date1, Debit, Credit, Lines)
            SELECT LD.Ledger_ID, ifnull(T.Date1, '9999-12-31'), sum(ifnull(LD.Debit, 0)), sum(ifnull(LD.Credit, 0)), count(*)
            FROM "Ledger_detail" LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
            GROUP BY LD.Ledger_ID, ifnull(T.Date1, '9999-12-31');
        INSERT INTO "LedgerMonthTotal" (Ledger_ID, Date1, Debit, Credit, Lines)
            SELECT Ledger_ID, substr(Date1, 1, 7) || '-01', sum(Debit), sum(Credit), sum(Lines)
            FROM "LedgerDayTotal" GROUP BY Ledger_ID, substr(Date1, 1, 7);
        INSERT INTO "VoucherNumber" SELECT * FROM "VoucherNumberSource";
        DELETE FROM "ItemDayTotal";
        DELETE FROM "ItemMonthTotal";
        DELETE FROM "ItemYearTotal";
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
    )") + rollUpItemTotals("ItemDayTotal", "ItemMonthTotal", 7, "-01") +
                      rollUpItemTotals("ItemMonthTotal", "ItemYearTotal", 4, "-01-01") + QStringLiteral(R"(
        INSERT INTO "LedgerLineOrder" (Line, Ledger_ID, Date1, VNo, T_ID)
            SELECT LD.rowid, LD.Ledger_ID, T.Date1,
                   (SELECT V.VNo FROM "Voucher" V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1), LD.T_ID
            FROM "Ledger_detail" LD JOIN "Transaction" T ON T.T_ID = LD.T_ID;
        INSERT INTO "DayBookHead" SELECT * FROM "DayBookHeadSource";
        INSERT INTO "DayBookDayTotal" (Date1, Trans_Type, Debit, Credit, Documents)
            SELECT Date1, Trans_Type, sum(ifnull(Debit, 0)), sum(ifnull(Credit, 0)), count(*)
            FROM "DayBookHead" GROUP BY Date1, Trans_Type;
    )"));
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

    bool complete = true;
    for (const DerivedObject& o : DerivedObjects())
        complete = complete && stored.value(o.name) == o.sql;
    if (complete)
        return false;

    // Something is missing or declared otherwise: make them all again, so
    // that triggers and tables always belong together.
    SaveGuard guard(c);
    const auto& objects = DerivedObjects();
    for (auto o = objects.rbegin(); o != objects.rend(); ++o) {
        if (!stored.contains(o->name) || o->type == QLatin1String("index"))
            continue; // an index goes with its table
        c.execute(QStringLiteral(R"(DROP %1 IF EXISTS "%2")").arg(o->type.toUpper(), o->name));
    }
    for (const DerivedObject& o : objects)
        c.execute(o.sql);
    RebuildDerivedTables(c);
    guard.commit();
    return true;
}

} // namespace korvana
