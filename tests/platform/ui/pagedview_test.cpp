// The paged list model in a list view: keys scroll it to the end and it reads
// every row, with only a few pages in memory; what it shows is text.
#include "platform/pagedmodel_fixture.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvana;
using korvana::testing::PagedModel;
using korvana::testing::cellText;

TEST_F(PagedModel, ViewScrolledToTheEndByKeysFetchesEveryRow)
{
    PagedTableModel m;
    m.setRowsKept(60);
    m.setQuery(db(), lines(), 20);
    QTableView view;
    view.setModel(&m);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    view.setCurrentIndex(m.index(0, 0));
    // One Ctrl+End reads on to the last row and goes there, as in a list read whole.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(m.atEnd());
    EXPECT_EQ(m.rowCount(), 257);
    EXPECT_EQ(view.currentIndex().row(), 256);
    EXPECT_EQ(cellText(view.currentIndex().siblingAtColumn(0).data(Qt::EditRole)),
              expected(QStringLiteral("Day, ID")).last().section(u'|', 0, 0));
    EXPECT_LE(m.rowsInMemory(), 60 + 160);
    // Shown as text: money with two decimals, dates as dd-MMM-yyyy, numbers to the right.
    const QModelIndex first = m.index(0, 2);
    EXPECT_EQ(first.data().toString(), m.value(0, u"Amount").value<Currency>().toString2());
    EXPECT_TRUE(first.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
}
