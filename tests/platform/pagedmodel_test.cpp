// The paged list model against the same query read whole: same rows, same
// order, across page borders, after sorting, with a running total, and with
// only a few pages in memory however far the list has been read.
#include "platform/pagedmodel_fixture.h"

#include <gtest/gtest.h>

using namespace korvana;
using korvana::testing::PagedModel;
using korvana::testing::cellText;

TEST_F(PagedModel, ListsTheQueryRowsInOrderAcrossPageBorders)
{
    PagedTableModel m;
    m.setRowsKept(40);
    m.setQuery(db(), lines(), 10);
    EXPECT_EQ(m.rowCount(), 10); // one page to start with
    EXPECT_TRUE(m.canFetchMore({}));
    EXPECT_EQ(m.columnNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Day")}));
    EXPECT_EQ(listed(m), expected(QStringLiteral("Day, ID")));
    EXPECT_TRUE(m.atEnd());
    EXPECT_EQ(m.rowCount(), 257);
    // Only the last pages keep their rows (scrolling reads longer pages); the
    // first ones are read again by their key when they are looked at again.
    EXPECT_LE(m.pagesInMemory(), 2);
    EXPECT_LE(m.rowsInMemory(), 80 + 80);
    const QStringList all = expected(QStringLiteral("Day, ID"));
    for (int r : {3, 9, 10, 150, 0}) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << cellText(m.data(m.index(r, c), Qt::EditRole));
        EXPECT_EQ(row.join(u'|'), all[r]) << r;
    }
    EXPECT_LE(m.pagesInMemory(), 3);
    // A page size that divides the rows exactly still ends.
    PagedQuerySpec s = lines();
    s.sql = QStringLiteral("SELECT ID, Name, Amount, Day FROM Lines WHERE ID <= ?");
    s.params = {250};
    m.setQuery(db(), s, 50);
    EXPECT_EQ(listed(m).size(), 250);
}

TEST_F(PagedModel, SortsThroughTheQueryWithTiesAndNulls)
{
    PagedTableModel m;
    m.setQuery(db(), lines(), 7);
    const struct {
        int column;
        Qt::SortOrder order;
        const char* sql; // SQLite's own order of the same rows
    } cases[] = {
        {1, Qt::AscendingOrder, "Name ASC, Day, ID"},
        {1, Qt::DescendingOrder, "Name DESC, Day, ID"},
        {2, Qt::DescendingOrder, "Amount DESC, Day, ID"},
        {3, Qt::DescendingOrder, "Day DESC, ID"},
        {0, Qt::DescendingOrder, "ID DESC"},
    };
    for (const auto& c : cases) {
        m.sort(c.column, c.order);
        EXPECT_TRUE(m.lastError().isEmpty()) << m.lastError().toStdString();
        EXPECT_EQ(listed(m), expected(QString::fromLatin1(c.sql))) << c.sql;
    }
    // Back to the query's own order.
    m.sort(-1);
    EXPECT_EQ(listed(m), expected(QStringLiteral("Day, ID")));
}

TEST_F(PagedModel, RunningTotalCarriesAcrossPagesToThePaisa)
{
    PagedQuerySpec s = lines();
    s.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Amount"), {},
                                        QVariant::fromValue(Currency::fromPaise(-12345)), ColumnKind::Money, {}};
    s.hidden = {QStringLiteral("ID")};
    PagedTableModel m;
    m.setQuery(db(), s, 16);
    EXPECT_EQ(m.columnNames(), (QStringList{QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Day"),
                                            QStringLiteral("Balance")}));
    QStringList want = expected(QStringLiteral("Day, ID"),
                                QStringLiteral(", -1234500 + sum(Amount) OVER (ORDER BY Day, ID) AS Balance"));
    for (QString& row : want) {
        row = row.section(u'|', 1); // the hidden ID
        const qint64 raw = row.section(u'|', -1).toLongLong();
        row = row.section(u'|', 0, -2) + QStringLiteral("|Rs%1").arg(raw);
    }
    EXPECT_EQ(listed(m), want);
    // The hidden key is still there for the window to act on.
    EXPECT_EQ(m.value(0, u"ID").toLongLong(), expected(QStringLiteral("Day, ID"))[0].section(u'|', 0, 0).toLongLong());
    EXPECT_EQ(m.data(m.index(0, 3)).toString(),
              (Currency::fromPaise(-12345) + m.value(0, u"Amount").value<Currency>()).toString2());
}

TEST_F(PagedModel, RunningTotalOnlyOnTheRowsThatCarryIt)
{
    // Rows without a name (detail rows under a line, say) list no total and add nothing to it.
    PagedQuerySpec s = lines();
    s.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Amount"), {},
                                        QVariant::fromValue(Currency::fromPaise(500)), ColumnKind::Money, QStringLiteral("Name")};
    PagedTableModel m;
    m.setQuery(db(), s, 16);
    QStringList want = expected(QStringLiteral("Day, ID"),
                                QStringLiteral(", CASE WHEN Name IS NOT NULL THEN 50000 + sum(CASE WHEN Name IS NOT NULL THEN Amount END) "
                                               "OVER (ORDER BY Day, ID) END AS Balance"));
    for (QString& row : want) {
        const QString balance = row.section(u'|', -1);
        if (balance != u"<null>")
            row = row.section(u'|', 0, -2) + QStringLiteral("|Rs%1").arg(balance);
    }
    EXPECT_EQ(listed(m), want);
    EXPECT_TRUE(m.value(10, u"Balance").isNull()); // ID 11 has no name
}

TEST_F(PagedModel, ChangesShowAfterRefreshAndAClosedCompanyIsReportedNotFollowed)
{
    PagedTableModel m;
    m.setQuery(db(), lines(), 10);
    db().execute(QStringLiteral("DELETE FROM Lines WHERE Day IS NULL"));
    m.refresh();
    EXPECT_EQ(listed(m), expected(QStringLiteral("Day, ID")));
    EXPECT_EQ(m.rowCount(), 257 - 36);

    // A query the database refuses is refused at once.
    PagedQuerySpec bad = lines();
    bad.sql = QStringLiteral("SELECT Nope FROM Lines");
    EXPECT_THROW(m.setQuery(db(), bad), DbError);
    PagedQuerySpec noKey = lines();
    noKey.unique = {QStringLiteral("Missing")};
    EXPECT_THROW(m.setQuery(db(), noKey), DbError);

    // A list still open when its company closes reads nothing more, from that company or the next.
    m.setQuery(db(), lines(), 10);
    DataEnv().closeCompany();
    DataEnv().openCompany(companyPath);
    ASSERT_TRUE(m.canFetchMore({}));
    m.fetchMore({});
    EXPECT_EQ(m.rowCount(), 10);
    EXPECT_FALSE(m.lastError().isEmpty());
}

TEST_F(PagedModel, WorkTableFilledSetBasedListsInTheOrderItWasWritten)
{
    const QString table = DataEnv().workTable(QStringLiteral("tblReportLedger"));
    db().execute(QStringLiteral("INSERT INTO ReportLedger (T_ID, \"Date\", VType, Debit) "
                                "SELECT ID, Day, Name, Amount FROM Lines ORDER BY Name DESC, ID"));
    PagedTableModel m;
    m.setQuery(db(), PagedTableRows(table), 25);
    EXPECT_EQ(m.columnNames().first(), QStringLiteral("T_ID")); // the row's key is not listed
    const QStringList want = expected(QStringLiteral("Name DESC, ID"));
    QStringList got;
    while (m.canFetchMore({}))
        m.fetchMore({});
    for (int r = 0; r < m.rowCount(); ++r)
        got << QStringList{cellText(m.value(r, u"T_ID")), cellText(m.value(r, u"VType")), cellText(m.value(r, u"Debit")),
                           cellText(m.value(r, u"Date"))}
                   .join(u'|');
    EXPECT_EQ(got, want);
}

TEST_F(PagedModel, FindsARowsPlaceInEverySortReadingOnToIt)
{
    PagedTableModel m;
    m.setRowsKept(40);
    m.setQuery(db(), lines(), 10);
    const struct {
        int column;
        Qt::SortOrder order;
        const char* sql;
    } cases[] = {
        {-1, Qt::AscendingOrder, "Day, ID"},
        {1, Qt::AscendingOrder, "Name ASC, Day, ID"},   // names repeat and are missing
        {3, Qt::DescendingOrder, "Day DESC, ID"},       // missing dates last
    };
    for (const auto& c : cases) {
        m.sort(c.column, c.order);
        const QStringList all = expected(QString::fromLatin1(c.sql));
        // The first row, rows on and beyond page borders, the last one; each
        // found from a freshly read first page.
        for (int want : {0, 9, 10, 11, 123, 256}) {
            m.refresh();
            const qint64 id = all[want].section(u'|', 0, 0).toLongLong();
            EXPECT_EQ(m.rowOf(u"ID", id), want) << c.sql << " row " << want;
            EXPECT_GT(m.rowCount(), want);
            EXPECT_EQ(m.value(want, u"ID").toLongLong(), id);
        }
        EXPECT_EQ(m.rowOf(u"ID", 999), -1);
        EXPECT_TRUE(m.lastError().isEmpty());
    }
    // A column the query lacks is a failure said, not a row.
    EXPECT_EQ(m.rowOf(u"Nope", 1), -1);
    EXPECT_FALSE(m.lastError().isEmpty());
}

namespace {

// Lines with rows under each that the query does not give: as many as the
// line's ID leaves over after dividing by 4 (none under some), read as each
// line is listed. Only the lines carry the running total.
PagedQuerySpec linesWithRowsUnder()
{
    PagedQuerySpec s;
    s.sql = QStringLiteral("SELECT ID, Name, Amount, Day, 0 AS Part FROM Lines WHERE ID <> ?");
    s.params = {999};
    s.order = {{QStringLiteral("Day"), true}};
    s.unique = {QStringLiteral("ID"), QStringLiteral("Part")};
    s.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Amount"), {},
                                        QVariant::fromValue(Currency::fromPaise(700)), ColumnKind::Money, QStringLiteral("Amount")};
    s.under = PagedQuerySpec::Under{1, [](Connection&, const QVariant* line, std::vector<QVariant>& cells) {
                                        const qint64 id = line[0].toLongLong();
                                        for (qint64 k = 1; k <= id % 4; ++k) {
                                            cells.push_back(line[0]);
                                            cells.emplace_back(QStringLiteral("under %1.%2").arg(id).arg(k));
                                            cells.emplace_back();
                                            cells.push_back(line[3]);
                                            cells.emplace_back(k);
                                        }
                                    }};
    return s;
}

} // namespace

TEST_F(PagedModel, RowsUnderEachRowFollowItAcrossEveryPageBorder)
{
    // The whole list built by hand from the query's rows in order.
    QStringList want;
    qint64 balance = 70000;
    for (const QString& line : expected(QStringLiteral("Day, ID"))) {
        balance += line.section(u'|', 2, 2).mid(2).toLongLong();
        want << QStringLiteral("%1|0|Rs%2").arg(line).arg(balance);
        const qint64 id = line.section(u'|', 0, 0).toLongLong();
        for (qint64 k = 1; k <= id % 4; ++k)
            want << QStringLiteral("%1|under %1.%2|<null>|%3|%2|<null>").arg(id).arg(k).arg(line.section(u'|', 3, 3));
    }
    ASSERT_GT(want.size(), 257 * 2);
    // Pages end on lines and inside the rows under them; dropped pages are
    // read again from keys that lie under a line.
    for (int pageRows : {1, 2, 3, 5, 8, 13}) {
        PagedTableModel m;
        m.setRowsKept(20);
        m.setQuery(db(), linesWithRowsUnder(), pageRows);
        EXPECT_EQ(listed(m), want) << pageRows;
        EXPECT_LE(m.rowsInMemory(), 20 + 2 * 8 * pageRows) << pageRows;
    }
    // Such a list keeps its own order and has no row positions to count.
    PagedTableModel m;
    m.setQuery(db(), linesWithRowsUnder(), 7);
    m.sort(1, Qt::DescendingOrder);
    EXPECT_FALSE(m.lastError().isEmpty());
    EXPECT_EQ(listed(m), want);
    EXPECT_EQ(m.rowOf(u"ID", 5), -1);
    EXPECT_FALSE(m.lastError().isEmpty());
}

TEST_F(PagedModel, RowsUnderARowThatWentAreNotFollowedAfterIt)
{
    // A page ends under a line; the line goes before the next page is read:
    // the next page starts with the line after it, nothing of the others lost.
    PagedTableModel m;
    m.setQuery(db(), linesWithRowsUnder(), 3);
    const QStringList all = listed(m);
    m.setQuery(db(), linesWithRowsUnder(), 3);
    // Read on until a page ends under a line with more rows under it to come.
    auto endsUnderALine = [&] {
        const int r = m.rowCount() - 1;
        const qint64 part = m.value(r, u"Part").toLongLong();
        return part > 0 && part < m.value(r, u"ID").toLongLong() % 4;
    };
    while (!endsUnderALine()) {
        ASSERT_TRUE(m.canFetchMore({}));
        m.fetchMore({});
    }
    const int page = m.rowCount();
    const qint64 gone = m.value(page - 1, u"ID").toLongLong();
    QStringList want = all.mid(0, page);
    for (const QString& row : all.mid(page))
        if (row.section(u'|', 0, 0).toLongLong() != gone)
            want << row;
    db().execute(QStringLiteral("DELETE FROM Lines WHERE ID = ?"), {gone});
    const QStringList got = listed(m);
    ASSERT_EQ(got.size(), want.size());
    for (int r = 0; r < got.size(); ++r) // balances after the line that went differ by its amount
        EXPECT_EQ(got[r].section(u'|', 0, -2), want[r].section(u'|', 0, -2)) << r;
}

// Every list reads its last screen straight from its end, and the rows above
// back as the view scrolls up: the same rows, balances to the paisa, as a
// read from the start, with no more than a screen read for the end. A running
// total whose end nobody keeps takes it from one summed read; over rows the
// query does not give, it cannot, and the list is read on instead.
TEST_F(PagedModel, EveryListReadsItsLastScreenFromItsEnd)
{
    auto withBalance = [](PagedQuerySpec s, const QString& onlyWhere) {
        s.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Amount"), {},
                                            QVariant::fromValue(Currency::fromPaise(-12345)), ColumnKind::Money, onlyWhere};
        return s;
    };
    PagedQuerySpec underWithEnd = linesWithRowsUnder();
    {
        PagedTableModel whole;
        whole.setQuery(db(), underWithEnd, 1000);
        QStringList all = listed(whole);
        while (!all.last().section(u'|', -1).startsWith(u"Rs")) // the rows under the last line carry none
            all.removeLast();
        underWithEnd.running->end = QVariant::fromValue(Currency::fromRaw(all.last().section(u'|', -1).mid(2).toLongLong()));
    }
    const struct {
        const char* what;
        PagedQuerySpec spec;
        std::optional<SortKey> sortedBy;
    } cases[] = {
        {"plain", lines(), {}},
        {"sorted by name, down", lines(), SortKey{QStringLiteral("Name"), false}},
        {"a balance from the summed read", withBalance(lines(), {}), {}},
        {"a balance on the named rows only", withBalance(lines(), QStringLiteral("Name")), {}},
        {"rows under the rows, the end kept", underWithEnd, {}},
    };
    for (const auto& c : cases) {
        PagedTableModel whole;
        whole.setQuery(db(), c.spec, 1000);
        if (c.sortedBy)
            whole.sort(whole.columnNames().indexOf(c.sortedBy->column), c.sortedBy->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        const QStringList all = listed(whole);
        ASSERT_GT(all.size(), 100) << c.what;

        PagedTableModel m;
        m.setRowsKept(40);
        m.setQuery(db(), c.spec, 16);
        if (c.sortedBy)
            m.sort(m.columnNames().indexOf(c.sortedBy->column), c.sortedBy->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        EXPECT_TRUE(m.jumpsToEnd()) << c.what;
        ASSERT_TRUE(m.readLast()) << c.what << " " << m.lastError().toStdString();
        EXPECT_EQ(m.rowCount(), 16) << c.what;
        EXPECT_FALSE(m.atStart()) << c.what;
        EXPECT_FALSE(m.canFetchMore({})) << c.what;
        EXPECT_EQ(listed(m), all.mid(all.size() - 16)) << c.what;
        // Back up to the first row, pages dropped and read again on the way.
        for (int guard = 0; m.canFetchBefore() && guard < 100; ++guard)
            m.fetchBefore();
        EXPECT_TRUE(m.atStart()) << c.what;
        EXPECT_EQ(listed(m), all) << c.what;
        EXPECT_LE(m.rowsInMemory(), 40 + 2 * 8 * 16) << c.what;
    }

    // A balance over rows under the rows, with no end kept: read on, not back.
    PagedTableModel m;
    m.setQuery(db(), linesWithRowsUnder(), 16);
    EXPECT_FALSE(m.jumpsToEnd());
    EXPECT_FALSE(m.readLast());
    EXPECT_EQ(m.rowCount(), 16);
    EXPECT_TRUE(m.atStart());
    EXPECT_TRUE(m.lastError().isEmpty());
}
