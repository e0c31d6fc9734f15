// The bill grid model: rows keep their kind, cells and line attributes
// together when rows are put in, taken out, cleared or added at the end,
// and a view sees every change.
#include "entry/bills/billgrid.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvana::testing {
namespace {

std::vector<LineAttribute> colour(const char* value)
{
    return {{QStringLiteral("Colour"), QStringLiteral("1"), QString::fromLatin1(value), QStringLiteral("Field3")}};
}

// Row r as "kind|item no|attribute value" ("-" when not loaded).
QString describe(const BillGrid& g, int r)
{
    const auto& a = g.attributes(r);
    return QStringLiteral("%1|%2|%3")
        .arg(g.kind(r))
        .arg(g.cell(r, BillCol::ItemNo), a ? (a->empty() ? QStringLiteral("none") : a->front().value) : QStringLiteral("-"));
}
QStringList describeAll(const BillGrid& g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        out << describe(g, r);
    return out;
}

TEST(BillGrid, RowsMoveWithTheirKindCellsAndAttributes)
{
    BillGrid g;
    EXPECT_EQ(describeAll(g), QStringList{"0||-"}) << "a bill starts with one blank row";

    g.setRows(3);
    g.setKind(0, ItemLine);
    g.setCell(0, BillCol::ItemNo, QStringLiteral("7"));
    g.setAttributes(0, colour("Red"));
    g.setKind(1, ItemTaxLine);
    g.setKind(2, ItemLine);
    g.setCell(2, BillCol::ItemNo, QStringLiteral("9"));
    g.setAttributes(2, colour("Blue"));
    EXPECT_EQ(describeAll(g), (QStringList{"1|7|Red", "2||-", "1|9|Blue"}));

    // A row put in under the first item line (its next item tax).
    ASSERT_TRUE(g.insertRow(1));
    EXPECT_EQ(describeAll(g), (QStringList{"1|7|Red", "0||-", "2||-", "1|9|Blue"}));
    // The first item line dropped: the second keeps its own attributes.
    ASSERT_TRUE(g.removeRow(0));
    EXPECT_EQ(describeAll(g), (QStringList{"0||-", "2||-", "1|9|Blue"}));
    EXPECT_FALSE(g.removeRow(3));
    EXPECT_FALSE(g.insertRow(5));

    // Clearing empties cells only; forgetting attributes leaves cells and kinds.
    g.setAttributes(0, std::vector<LineAttribute>{});
    g.clearCells();
    EXPECT_EQ(describeAll(g), (QStringList{"0||none", "2||-", "1||Blue"}));
    g.clearAttributes();
    EXPECT_EQ(describeAll(g), (QStringList{"0||-", "2||-", "1||-"}));

    // Fewer rows drop the last ones, more append blank rows.
    g.setRows(1);
    g.setRows(3);
    EXPECT_EQ(describeAll(g), (QStringList{"0||-", "0||-", "0||-"}));
}

TEST(BillGrid, AViewSeesCellsKindsAndRows)
{
    BillGrid g;
    EXPECT_EQ(g.columnCount(), 9);
    EXPECT_EQ(g.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Amount"));
    EXPECT_EQ(g.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));

    QSignalSpy changed(&g, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&g, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&g, &QAbstractItemModel::rowsRemoved);
    g.setCell(0, BillCol::Amount, QStringLiteral("12.50"));
    g.setCell(0, BillCol::Amount, QStringLiteral("12.50")); // no change, no signal
    EXPECT_TRUE(g.setData(g.index(0, 0, {}), BillTaxLine, BillGrid::KindRole));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(g.data(g.index(0, BillCol::Amount, {})).toString(), QStringLiteral("12.50"));
    EXPECT_EQ(g.data(g.index(0, 3, {}), BillGrid::KindRole).toInt(), int(BillTaxLine));
    EXPECT_FALSE(g.flags(g.index(0, 0, {})).testFlag(Qt::ItemIsEditable)) << "cells are written by the screen's editors";

    g.setRows(4);
    g.removeRow(1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(g.rowCount(), 3);
}

} // namespace
} // namespace korvana::testing
