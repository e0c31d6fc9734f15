// The collection report's builder: its two work tables on the fixture's books
// as tables of expected rows, and against an independent computation that
// follows the report's rule literally (each ledger's balance asked for day
// after day, walking back from the as-on day), on the fixture and on random
// books.
#include "analyses_fixture.h"

#include "reports/ledgers/collection.h"

#include <random>

namespace korvana::testing {
namespace {

class Collection : public AnalysesTest {
protected:
    static QStringList ugrahiRows()
    {
        return textRowsOf(db(), QStringLiteral("SELECT LedgerName, Ledger_ID, Net FROM temp.Ugrahi ORDER BY rowid"));
    }
    static QStringList detailRows()
    {
        return textRowsOf(db(), QStringLiteral("SELECT Ledger_ID, TDate, BillNo, Dr, Cr FROM temp.UgrahiDetail ORDER BY rowid"));
    }

    // A ledger's balance up to a day as the report defines it: one query over
    // its lines; Null when it has none.
    static QVariant netBalance(int ledgerId, const QDate& day)
    {
        return value(QStringLiteral(R"(SELECT sum(LD.Debit) - sum(LD.Credit) FROM Ledger_detail LD, "Transaction" T
                                       WHERE LD.Ledger_ID = ? AND LD.T_ID = T.T_ID AND T.Date1 <= ?)"),
                     {ledgerId, day});
    }

    // The rows both tables should hold, worked out ledger by ledger and day by day.
    static std::pair<QStringList, QStringList> expectedByWalking(const QDate& asOn, int groupId, const QDate& periodFrom)
    {
        QStringList ugrahi, detail;
        auto st = db().prepare(QStringLiteral("SELECT Ledger_ID, Name1 FROM Ledger WHERE Group_ID = ? ORDER BY Ledger_ID"));
        st->bindAll({groupId});
        std::vector<std::pair<int, QString>> ledgers;
        while (st->step())
            ledgers.emplace_back(int(st->int64(0)), st->value(1).toString());
        st->reset();
        for (const auto& [id, name1] : ledgers) {
            const QVariant net = netBalance(id, asOn);
            if (net.isNull() || net.toLongLong() == 0)
                continue;
            QDate d = asOn;
            for (;;) {
                if (d < periodFrom)
                    break;
                d = d.addDays(-1);
                const QVariant v = netBalance(id, d);
                if (!v.isNull() && v.toLongLong() == 0)
                    break;
            }
            ugrahi << QStringLiteral("%1|%2|%3").arg(name1).arg(id).arg(Currency::fromRaw(net.toLongLong()).toPlainString());
            const QString range = QStringLiteral(" AND L.Ledger_ID = %1 AND T.Date1 > '%2' AND T.Date1 <= '%3'")
                                      .arg(id)
                                      .arg(d.toString(Qt::ISODate), asOn.toString(Qt::ISODate));
            const QString order = QStringLiteral(" ORDER BY T.Date1, T.T_ID, LD.rowid");
            detail << textRowsOf(db(), QStringLiteral(R"(SELECT L.Ledger_ID, T.Date1, V.VNo, LD.Debit, 0
                FROM "Transaction" T, Ledger L, Ledger_Detail LD, Voucher V, SaleDetail SD
                WHERE T.T_ID = V.T_ID AND T.T_ID = SD.T_ID AND T.T_ID = LD.T_ID AND L.Ledger_ID = LD.Ledger_ID
                      AND SD.DrID = L.Ledger_ID)") + range + order);
            detail << textRowsOf(db(), QStringLiteral(R"(SELECT L.Ledger_ID, T.Date1, V.VNo, 0, LD.Credit
                FROM "Transaction" T, Ledger L, Ledger_Detail LD, Voucher V, PurchaseDetail SD
                WHERE T.T_ID = V.T_ID AND T.T_ID = SD.T_ID AND T.T_ID = LD.T_ID AND L.Ledger_ID = LD.Ledger_ID
                      AND SD.CrID = L.Ledger_ID)") + range + order);
            detail << textRowsOf(db(), QStringLiteral(R"(SELECT L.Ledger_ID, T.Date1, V.VNo, LD.Debit, LD.Credit
                FROM "Transaction" T, Ledger L, Ledger_Detail LD, Voucher V
                WHERE T.T_ID = V.T_ID AND T.T_ID = LD.T_ID AND L.Ledger_ID = LD.Ledger_ID
                      AND T.Trans_Type IN (2, 3, 4, 11, 12))") + range + order);
        }
        return {ugrahi, detail};
    }

    void expectAsWalked(const QDate& asOn, int groupId, const QDate& periodFrom, const char* what)
    {
        BuildCollectionReport(asOn, groupId, periodFrom);
        const auto [ugrahi, detail] = expectedByWalking(asOn, groupId, periodFrom);
        EXPECT_EQ(ugrahiRows(), ugrahi) << what << " " << asOn.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(detailRows(), detail) << what << " " << asOn.toString(Qt::ISODate).toStdString();
    }
};

TEST_F(Collection, EachLedgerWithABalanceAndItsDocumentsSinceItsLastNilDay)
{
    EXPECT_EQ(BuildCollectionReport(QDate(2026, 8, 15), 9, QDate(2026, 4, 1)), 8);
    // Settled Traders is nil and left out; a credit balance keeps its sign.
    EXPECT_EQ(ugrahiRows(), (QStringList{
                                QStringLiteral("Kapoor & Sons|%1|199.5").arg(kapoor),
                                QStringLiteral("Mehta Stores|%1|1540").arg(mehta),
                                QStringLiteral("Mehta Stores Rajpura|%1|135.5").arg(mehtaRajpura),
                                QStringLiteral("O'Brien Traders|%1|165").arg(obrien),
                                QStringLiteral("Faridkot Agencies|%1|10").arg(faridkot),
                                QStringLiteral("Walk-in Customer|%1|200").arg(walkIn),
                                QStringLiteral("Advance Party|%1|-300").arg(advance),
                                QStringLiteral("Null Area Party|%1|50").arg(nullArea),
                            }));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Net FROM temp.Ugrahi WHERE Ledger_ID = ?"), {kapoor}), money("199.50"));
    // Kapoor was nil from his receipt of 10 June to the end of June: his sale
    // of 1 July (billed to him, though its voucher row names O'Brien) and his
    // part payment follow. Mehta was never nil since the period began: his
    // sale and his purchase (not the sale return, not the sale without a
    // voucher row). O'Brien was nil up to the day before the working date.
    // The account-only sale and the openings give no rows.
    EXPECT_EQ(detailRows(), (QStringList{
                                QStringLiteral("%1|01/07/26|9|320|0").arg(kapoor),
                                QStringLiteral("%1|05/07/26|13|0|120.5").arg(kapoor),
                                QStringLiteral("%1|08/05/26|8|2400|0").arg(mehta),
                                QStringLiteral("%1|25/05/26|4|0|720").arg(mehta),
                                QStringLiteral("%1|15/08/26|10|165|0").arg(obrien),
                                QStringLiteral("%1|20/05/26|15|0|300").arg(advance),
                            }));

    // The report's rows: every ledger with its documents, one bare row for a ledger without.
    QStringList report;
    for (const QVariantList& row : pagedRows(db(), CollectionDetailRows(), 4))
        report << QStringLiteral("%1|%2").arg(row[2].toInt()).arg(NullToText(row[4]));
    EXPECT_EQ(report, (QStringList{QStringLiteral("%1|9").arg(kapoor), QStringLiteral("%1|13").arg(kapoor),
                                   QStringLiteral("%1|8").arg(mehta), QStringLiteral("%1|4").arg(mehta),
                                   QStringLiteral("%1|").arg(mehtaRajpura), QStringLiteral("%1|10").arg(obrien),
                                   QStringLiteral("%1|").arg(faridkot), QStringLiteral("%1|").arg(walkIn),
                                   QStringLiteral("%1|15").arg(advance), QStringLiteral("%1|").arg(nullArea)}));
}

TEST_F(Collection, TheNilDayAndTheLookBackFollowTheDayByDayRule)
{
    const struct {
        const char* name;
        QDate asOn;
        int group;
    } cases[] = {
        {"the working date", QDate(2026, 8, 15), 9},
        {"the day after Kapoor's settling receipt", QDate(2026, 6, 11), 9},
        {"the day of Kapoor's settling receipt", QDate(2026, 6, 10), 9},
        {"the first day of the period", QDate(2026, 4, 1), 9},
        {"before the period: balances without documents", QDate(2026, 3, 31), 9},
        {"long before the period", QDate(2025, 12, 31), 9},
        {"the creditors", QDate(2026, 8, 15), 10},
        {"a group without ledgers", QDate(2026, 8, 15), 5},
    };
    for (const auto& c : cases)
        expectAsWalked(c.asOn, c.group, QDate(2026, 4, 1), c.name);
    // A later period start looks back less far (and with fewer days' lines
    // than the ledgers have, the documents are read by day).
    expectAsWalked(QDate(2026, 8, 15), 9, QDate(2026, 7, 3), "a period from 3 July");
    expectAsWalked(QDate(2026, 8, 15), 9, QDate(2026, 8, 1), "a period from 1 August");
}

TEST_F(Collection, RandomBooksAgreeWithTheDayByDayRule)
{
    // Six suppliers, a hundred and fifty documents over fourteen months; now
    // and then a receipt that settles a ledger to the paisa.
    std::mt19937 random(20260401);
    std::vector<int> parties;
    for (int i = 0; i < 6; ++i)
        parties.push_back(party(QStringLiteral("Supplier %1").arg(i), QStringLiteral("Sundry Creditors"), kNoAreaId,
                                i % 3 == 0 ? Currency::fromPaise(10000 * (i + 1)) : Currency()));
    const QDate first(2026, 1, 1);
    for (int n = 0; n < 150; ++n) {
        const int who = parties[size_t(random() % parties.size())];
        const QDate day = first.addDays(int(random() % 420));
        const int kind = int(random() % 4);
        if (kind == 0) { // a settling receipt: the balance up to that day
            const QVariant due = netBalance(who, day);
            const qint64 paise = due.isNull() ? 0 : due.toLongLong() / 100;
            if (paise > 0)
                voucher(TransTypeCode::Receipt, 500 + n, 1, who, day, Currency::fromPaise(paise));
            continue;
        }
        const Currency amount = Currency::fromPaise(qint64(100 + random() % 90000));
        if (kind == 1)
            bill(BillBook::Sale, day, 600 + n, who, {{rice, 1, 1, qPrintable(amount.toPlainString())}});
        else if (kind == 2)
            bill(BillBook::Purchase, day, 700 + n, who, {{dal, 1, 1, qPrintable(amount.toPlainString())}});
        else
            voucher(n % 2 ? TransTypeCode::Journal : TransTypeCode::Payment, 800 + n, who, 1, day, amount);
    }
    refresh();
    for (const QDate& day : {QDate(2026, 6, 30), QDate(2026, 12, 31), QDate(2027, 2, 20)})
        expectAsWalked(day, 10, QDate(2026, 4, 1), "random books");
    // Nil days cut some ledgers' documents short: fewer rows than every
    // document of the listed ledgers since the period began.
    const qint64 sincePeriod = count(QStringLiteral(R"(SELECT count(*) FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
        JOIN Voucher V ON V.T_ID = T.T_ID WHERE LD.Ledger_ID IN (SELECT Ledger_ID FROM temp.Ugrahi)
        AND T.Date1 >= '2026-04-01' AND T.Date1 <= '2027-02-20')"));
    EXPECT_LT(count(QStringLiteral("SELECT count(*) FROM temp.UgrahiDetail")), sincePeriod);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM temp.UgrahiDetail")), 0);
    expectAsWalked(QDate(2027, 2, 20), 10, QDate(2027, 2, 1), "random books, a short look back");
}

TEST_F(Collection, ASecondRunReplacesTheFirst)
{
    BuildCollectionReport(QDate(2026, 8, 15), 9, QDate(2026, 4, 1));
    EXPECT_EQ(BuildCollectionReport(QDate(2026, 8, 15), 10, QDate(2026, 4, 1)), 1);
    EXPECT_EQ(ugrahiRows(), QStringList{QStringLiteral("Gupta's Wholesale|%1|-2310").arg(gupta)});
    EXPECT_EQ(detailRows(), (QStringList{QStringLiteral("%1|10/05/26|3|0|1550").arg(gupta)}));
    EXPECT_EQ(BuildCollectionReport(QDate(2026, 8, 15), 5, QDate(2026, 4, 1)), 0);
    EXPECT_TRUE(ugrahiRows().isEmpty());
    EXPECT_TRUE(detailRows().isEmpty());
}

} // namespace
} // namespace korvana::testing
