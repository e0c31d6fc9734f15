// The paged list model in a list view: a key or the scroll bar takes it to
// its end reading only the last screen, back up reads the rows above, with
// only a few pages in memory; what it shows is text.
#include "platform/pagedmodel_fixture.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace korvana;
using korvana::testing::PagedModel;
using korvana::testing::cellText;

namespace {
// Shows the view over the model, the keyboard in it on the first row.
void showOnFirstRow(QAbstractItemView& view, PagedTableModel& m)
{
    view.setModel(&m);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, korvana::testing::kWaitLimitMs));
    view.setFocus();
    view.setCurrentIndex(m.index(0, 0));
}
} // namespace

TEST_F(PagedModel, ViewGoesToTheEndByKeysAndScrollBarReadingOnlyTheLastScreen)
{
    PagedTableModel m;
    m.setRowsKept(60);
    m.setQuery(db(), lines(), 20);
    const QStringList ids = [&] {
        QStringList out;
        for (const QString& row : expected(QStringLiteral("Day, ID")))
            out << row.section(u'|', 0, 0);
        return out;
    }();
    ASSERT_EQ(ids.size(), 257);
    auto idAt = [&](int row) { return cellText(m.value(row, u"ID")); };
    QTableView view;
    showOnFirstRow(view, m);

    // Ctrl+End lists the last screen at once, read from the end, and goes to its last row.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m.rowCount(), 20);
    EXPECT_FALSE(m.atStart());
    EXPECT_EQ(view.currentIndex().row(), 19);
    EXPECT_EQ(idAt(19), ids.last());
    EXPECT_EQ(idAt(0), ids[257 - 20]);
    // Up past the first row read reads the rows above, the current row kept.
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_GT(m.rowCount(), 20);
    EXPECT_EQ(idAt(view.currentIndex().row()), ids[257 - 1 - 25]);
    for (int r = 0; r < m.rowCount(); ++r)
        ASSERT_EQ(idAt(r), ids[257 - m.rowCount() + r]) << r;
    // Ctrl+Home: the first rows again.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(m.atStart());
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(idAt(0), ids.first());

    // The scroll bar's Bottom does as Ctrl+End; a scroll to its top reads the rows above.
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.rowCount(), 20);
    EXPECT_EQ(view.currentIndex().row(), 19);
    EXPECT_EQ(idAt(19), ids.last());
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCoreApplication::processEvents();
    EXPECT_GT(m.rowCount(), 20);
    EXPECT_EQ(idAt(m.rowCount() - 1), ids.last());
    EXPECT_LE(m.rowsInMemory(), 60 + 160);

    // Shown as text: money with two decimals, dates as dd-MMM-yyyy, numbers to the right.
    const QModelIndex first = m.index(0, 2);
    EXPECT_EQ(first.data().toString(), m.value(0, u"Amount").value<Currency>().toString2());
    EXPECT_TRUE(first.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    // In a list that is not a table, End alone goes down to the last row: the same jump.
    m.refresh();
    QTreeView tree;
    tree.setRootIsDecorated(false);
    showOnFirstRow(tree, m);
    QTest::keyClick(&tree, Qt::Key_End);
    EXPECT_EQ(m.rowCount(), 20);
    EXPECT_EQ(tree.currentIndex().row(), 19);
    EXPECT_EQ(idAt(19), ids.last());
}

// A list that cannot be read from its end (a balance over rows it does not
// give, with no end kept) is read on to its last row by Ctrl+End.
TEST_F(PagedModel, AListThatCannotBeReadBackIsReadOnToItsEnd)
{
    PagedQuerySpec s = lines();
    s.sql = QStringLiteral("SELECT ID, Name, Amount, Day, 0 AS Part FROM Lines WHERE ID <> ?");
    s.unique = {QStringLiteral("ID"), QStringLiteral("Part")};
    s.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Amount"), {}, {}, ColumnKind::Money, {}};
    s.under = PagedQuerySpec::Under{1, [](Connection&, const QVariant*, std::vector<QVariant>&) {}};
    PagedTableModel m;
    m.setRowsKept(60);
    m.setQuery(db(), s, 20);
    QTableView view;
    showOnFirstRow(view, m);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(m.atEnd());
    EXPECT_TRUE(m.atStart());
    EXPECT_EQ(m.rowCount(), 257);
    EXPECT_EQ(view.currentIndex().row(), 256);
    EXPECT_EQ(cellText(m.value(256, u"ID")), expected(QStringLiteral("Day, ID")).last().section(u'|', 0, 0));
    EXPECT_LE(m.rowsInMemory(), 60 + 160);
}
