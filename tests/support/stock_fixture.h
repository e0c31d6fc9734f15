#pragma once
// A company with stock of every kind, for the stock reports and the returns
// that read stock lines: items with their opening stock (1 January 1901) and
// master prices, in item groups (one named with an apostrophe), and documents
// of April 2026 saved through the posting engine: purchases, sales (one line
// with a free quantity, two sales on one day), a sale return, a purchase
// return, production and consumption, a quotation. Sugar has only its
// opening line; Jaggery's group row is missing; Cardamom's goods in (0.1 and
// 0.2) and out (0.3) leave it with nothing but what binary fractions leave
// behind; Wheat Flour runs negative. Closing stock is valued by the master
// price (method 12).
//
//   item          group              opening  April
//   Basmati Rice  Grains             100      +50 (5th), -30 free 2 and -1 (10th), +3 (12th),
//                                             -5 (15th), quotation -4 (20th)      = 111
//   Wheat Flour   Grains             0        +20 and -8 (10th), -15 (25th)        = -3
//   Sugar         Sweets             25       none                                 = 25
//   Jaggery       (missing)          10       -2 (10th)                            = 8
//   Cardamom      Nuts 'n' Spices    0        +0.1 and +0.2 (5th), -0.3 (25th)      = 0
//
// The sums a test checks the stock queries against come from the lines
// themselves, by plain SQL written here, not by the program's queries.
#include "reports/statements/statements_fixture.h"
#include "platform/db/recordset.h"
#include "reports/stock/stockqueries.h"

#include <QDate>
#include <vector>

namespace korvana::testing {

class StockBooksTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        makeStockBooks();
    }

    struct StockItems {
        int rice = 0, flour = 0, sugar = 0, jaggery = 0, cardamom = 0;
        std::vector<int> all() const { return {rice, flour, sugar, jaggery, cardamom}; }
    };
    StockItems items;
    // The transaction of each document, by what it is.
    struct StockDocuments {
        int purchase = 0, sale = 0, secondSale = 0, production = 0, consumption = 0, saleReturn = 0,
            purchaseReturn = 0, quotation = 0, lateSale = 0;
    };
    StockDocuments documents;

    static QDate april(int day) { return QDate(2026, 4, day); }
    static const QString& nutsGroup()
    {
        static const QString name = QStringLiteral("Nuts 'n' Spices");
        return name;
    }

    void makeStockBooks()
    {
        setMethods(12, 12);
        items.rice = stockItem(QStringLiteral("Basmati Rice"), 100, "60", "40", "45", QStringLiteral("Grains"));
        items.flour = stockItem(QStringLiteral("Wheat Flour"), 0, "30", "28", "30", QStringLiteral("Grains"));
        items.sugar = stockItem(QStringLiteral("Sugar"), 25, "40", "36", "38.5", QStringLiteral("Sweets"));
        items.jaggery = stockItem(QStringLiteral("Jaggery"), 10, "50", "45", "48", QStringLiteral("Sweets"));
        items.cardamom = stockItem(QStringLiteral("Cardamom"), 0, "2400", "2000", "2200", nutsGroup());
        // Jaggery's group row goes missing.
        db().execute(QStringLiteral("UPDATE Item SET GroupID = 999 WHERE Item_No = ?"), {items.jaggery});
        refresh();

        documents.purchase = stockDocument(5, april(5), {{items.rice, 50, "42"}, {items.cardamom, 0.1, "2000"},
                                                         {items.cardamom, 0.2, "2100"}});
        documents.sale = stockDocument(1, april(10), {{items.rice, 30, "55", 2}, {items.jaggery, 2, "50"}});
        documents.secondSale = stockDocument(1, april(10), {{items.rice, 1, "55"}});
        documents.production = stockDocument(6, april(10), {{items.flour, 20, "28"}});
        documents.consumption = stockDocument(7, april(10), {{items.flour, 8, "28"}});
        documents.saleReturn = stockDocument(9, april(12), {{items.rice, 3, "55"}});
        documents.purchaseReturn = stockDocument(10, april(15), {{items.rice, 5, "42"}});
        documents.quotation = stockDocument(21, april(20), {{items.rice, 4, "56"}});
        documents.lateSale = stockDocument(1, april(25), {{items.flour, 15, "35"}, {items.cardamom, 0.3, "2500"}});
    }

    // An item's goods in and goods out dated from..to (both included), summed
    // straight from its lines.
    struct LineSums {
        double in = 0, out = 0;
        qint64 lines = 0, linesIn = 0, linesOut = 0;
        Currency amountIn, amountOut;
    };
    static LineSums linesOf(int itemNo, const QDate& from, const QDate& to)
    {
        LineSums s;
        for (const char* table : {"Production", "Consumption"}) {
            const bool in = qstrcmp(table, "Production") == 0;
            auto st = db().prepare(QStringLiteral(R"(SELECT total(L.PQuantity), count(*), ifnull(sum(L.Amount), 0)
                FROM %1 L, "Transaction" T WHERE T.T_ID = L.T_ID AND L.Item_No = ? AND T.Date1 BETWEEN ? AND ?)")
                                       .arg(QLatin1String(table)));
            st->bindAll({itemNo, from, to});
            EXPECT_TRUE(st->step());
            (in ? s.in : s.out) = st->value(0, ColumnKind::Plain).toDouble();
            (in ? s.linesIn : s.linesOut) = st->value(1, ColumnKind::Plain).toLongLong();
            s.lines += in ? s.linesIn : s.linesOut;
            (in ? s.amountIn : s.amountOut) = Currency::fromRaw(st->value(2, ColumnKind::Plain).toLongLong());
            st->reset();
        }
        return s;
    }
    // Up to and including `date`.
    static LineSums linesUpTo(int itemNo, const QDate& date) { return linesOf(itemNo, QDate(1, 1, 1), date); }

    // Every row of a record set, the named columns as the lists write them, joined by '|'.
    static QStringList rowsOf(Recordset& rs, const QStringList& columns)
    {
        QStringList out;
        if (!rs.isOpen() || rs.RecordCount() == 0)
            return out;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            QStringList cells;
            for (const QString& c : columns) {
                const QVariant v = rs.value(c);
                if (v.typeId() == QMetaType::Double)
                    cells << QuantityText(v.toDouble());
                else if (v.typeId() == qMetaTypeId<Currency>())
                    cells << AmountText(v.value<Currency>());
                else if (v.typeId() == QMetaType::QDate)
                    cells << v.toDate().toString(Qt::ISODate);
                else
                    cells << v.toString();
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace korvana::testing
