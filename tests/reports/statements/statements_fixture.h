#pragma once
// Tests of the statement work tables, the stock valuation and the statement
// prints: the account masters' company (a stand-in main window, the shipped
// layouts, previews saved as PDF), the statement commands, and items with
// stock documents saved through the posting engine.
#include "core/appstate.h"
#include "masters/accounts/accounts_fixture.h"
#include "platform/db/dataenvironment.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"

#include <QDate>
#include <vector>

namespace korvana::testing {

class StatementsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        RegisterStatementCommands();
        App().CompanySTN = QStringLiteral("03123456789");
        App().CompanyITN = QStringLiteral("AAAPS1234C");
    }

    // An item with its opening stock and master prices, in the group `group`
    // (made when missing).
    static int stockItem(const QString& name, double opening = 0, const char* price = "0", const char* openPrice = "0",
                         const char* closPrice = "0", const QString& group = QStringLiteral("General"),
                         const QString& unit = QStringLiteral("Kg"), const QString& alt = {}, double conv = 0)
    {
        itemGroup(group);
        ItemFields f;
        f.name = name;
        f.unit = unit;
        f.altUnit1 = alt;
        f.convUnit1 = conv;
        f.price = money(price);
        f.openingStock = opening;
        f.openStockPrice = money(openPrice);
        f.closStockPrice = money(closPrice);
        const int no = modTransaction::AddItemWithOpeningStock(f, group);
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        return no;
    }

    struct Line {
        int item;
        double quantity;
        const char* rate;
        double free = 0;
        QString unit = {};
    };
    // A stock document of the type on the date: goods in for purchases (5),
    // sale returns (9), production (6); goods out for the others.
    static int stockDocument(int type, const QDate& date, const std::vector<Line>& lines)
    {
        const bool in = type == 5 || type == 9 || type == 6;
        modTransaction::DocumentSave doc(date, date, type);
        EXPECT_TRUE(doc.ok());
        int sn = 0;
        for (const Line& l : lines) {
            const Currency rate = money(l.rate);
            const Currency amount = rate.times(l.quantity).rounded(2, Rounding::HalfEven);
            const bool ok = in ? modInventory::AddProductionLine(l.item, l.unit, QString(), doc.tid(), rate, l.quantity, amount,
                                                                 l.free, 0, ++sn)
                               : modInventory::AddConsumptionLine(l.item, l.unit, QString(), doc.tid(), rate, l.quantity,
                                                                  amount, l.free, 0, ++sn);
            EXPECT_TRUE(ok) << modInventory::ErrorText().toStdString();
        }
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    }

    static void setMethods(int closing, int opening)
    {
        App().ClosingStockEvaluation = std::int16_t(closing);
        App().OpeningStockEvaluation = std::int16_t(opening);
    }

    // Name|Quantity|Amount of every row of the stock summary, in order.
    static QStringList summaryRows()
    {
        QStringList out;
        Recordset& rs = DataEnv().rs(QStringLiteral("StockSummary"));
        if (!rs.isOpen() || rs.RecordCount() == 0)
            return out;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            out << QStringLiteral("%1|%2|%3")
                       .arg(rs.value(u"Name").toString(), QString::number(rs.value(u"Quantity").toDouble()),
                            rs.value(u"Amount").value<Currency>().toString2());
        return out;
    }
};

} // namespace korvana::testing
