// A paged list's rows as a print reads them: every row the window lists, in
// its order, with its running total, whatever the page borders, and again
// from the start each time the report is laid out.
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "printing/pagedrows.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace korvana;
using korvana::testing::CompanyTest;

namespace {

QString cellText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("<null>");
    if (v.typeId() == qMetaTypeId<Currency>())
        return QStringLiteral("Rs%1").arg(v.value<Currency>().raw());
    return v.toString();
}

class PrintedRows : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // 301 lines over a few days, several a day, so that pages end inside days.
        Connection& c = DataEnv().Connection1();
        c.execute(QStringLiteral("CREATE TEMP TABLE Lines (ID INTEGER PRIMARY KEY, Amount MONEY, Day DATE)"));
        for (int i = 1; i <= 301; ++i)
            c.execute(QStringLiteral("INSERT INTO Lines (ID, Amount, Day) VALUES (?, ?, ?)"),
                      {i, QVariant::fromValue(Currency::fromPaise((i * 7919) % 100001 - 50000)), QDate(2026, 4, 1).addDays(i * 13 % 40)});
        spec.sql = QStringLiteral("SELECT ID, Amount, Day FROM Lines WHERE Day >= ?");
        spec.params = {QDate(2026, 1, 1)};
        spec.lowerBoundParam = 0;
        spec.order = {{QStringLiteral("Day"), true}};
        spec.unique = {QStringLiteral("ID")};
        spec.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Amount"), {},
                                               QVariant::fromValue(Currency::fromPaise(99)), ColumnKind::Money, {}};
    }

    PagedQuerySpec spec;
};

} // namespace

TEST_F(PrintedRows, EveryListedRowInOrderWithItsRunningTotalAcrossGrowingPages)
{
    Connection& c = DataEnv().Connection1();
    PagedTableModel window;
    window.setQuery(c, spec, 7);
    while (window.canFetchMore({}))
        window.fetchMore({});
    ASSERT_EQ(window.rowCount(), 301);
    QStringList listed;
    Currency sum = Currency::fromPaise(99);
    for (int r = 0; r < window.rowCount(); ++r) {
        sum += window.value(r, u"Amount").value<Currency>();
        listed << QStringList{window.value(r, u"ID").toString(), cellText(window.value(r, u"Balance"))}.join(u'|');
        EXPECT_EQ(window.value(r, u"Balance").value<Currency>(), sum) << "row " << r;
    }

    // Small first pages, so that the print's pages grow and reach their longest.
    const auto rows = PagedReportRows(c, spec, 4);
    const int id = int(rows->columns().indexOf(QStringLiteral("ID")));
    const int balance = int(rows->columns().indexOf(QStringLiteral("Balance")));
    ASSERT_GE(id, 0);
    ASSERT_GE(balance, 0);
    for (int layout = 0; layout < 2; ++layout) { // each laying out reads afresh
        QStringList printed;
        for (auto cursor = rows->open(); cursor->next();)
            printed << QStringList{cursor->row()[size_t(id)].toString(), cellText(cursor->row()[size_t(balance)])}.join(u'|');
        EXPECT_EQ(printed, listed) << "laying out " << layout;
    }
}
