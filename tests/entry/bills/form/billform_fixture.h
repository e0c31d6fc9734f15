#pragma once
// A company for the bill forms: the posting engine's helpers, items with
// their units, tax types on items and on the bill, batches, parties with
// balances, and grids set up line by line. The forms' memory starts fresh.
#include "entry/bills/form/billformcontroller.h"
#include "masters/inventory/taxes.h"
#include "posting/posting_fixture.h"

#include <vector>

namespace korvana::testing {

// A grid row as a test writes it: its kind and its cells from column 0 on.
struct TestRow {
    int kind = Blank;
    std::vector<QString> cells;
};

class BillFormFixture {
public:
    // An item of the group "General" with its opening stock, as the item window adds it.
    static int item(const ItemFields& f)
    {
        Connection& c = DataEnv().Connection1();
        if (c.scalar(QStringLiteral("SELECT count(*) FROM ItemGroup WHERE Name = 'General'")).toInt() == 0)
            modInventory::AddItemGroup(QStringLiteral("General"));
        const int no = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        DataEnv().closeAllRecordsets();
        return no;
    }
    // An item with a primary unit, three alternative units (any may be empty) and a price.
    static int item(const QString& name, const QString& unit, const QString& alt1 = {}, const QString& alt2 = {},
                    const QString& alt3 = {})
    {
        Connection& c = DataEnv().Connection1();
        ItemFields f;
        f.name = name;
        f.unit = unit;
        f.price = Currency::fromRupees(10);
        const int no = item(f);
        c.execute(
            QStringLiteral("UPDATE Item SET AltUnit1 = ?, ConvUnit1 = 2, AltUnit2 = ?, ConvUnit2 = 3, AltUnit3 = ?, "
                           "ConvUnit3 = 4 WHERE Item_No = ?"),
            {alt1.isEmpty() ? QVariant() : alt1, alt2.isEmpty() ? QVariant() : alt2, alt3.isEmpty() ? QVariant() : alt3,
             no});
        DataEnv().closeAllRecordsets();
        return no;
    }
    static int tax(const QString& name, bool onItem, double value = 5, bool fixed = false, bool add = true)
    {
        TaxTypeFields f;
        f.name = name;
        f.onItem = onItem;
        f.value = value;
        f.fixed = fixed;
        f.add = add;
        const int id = modTax::AddTaxType(f);
        EXPECT_GT(id, 0) << modTax::ErrorText().toStdString();
        return id;
    }
    static void batch(int id, int itemNo, const QString& name, const QVariant& expiry)
    {
        DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name, Expiry) VALUES (?, ?, ?, ?)"),
                                        {id, itemNo, name, expiry});
    }
    static void setRows(BillGrid& grid, const std::vector<TestRow>& rows)
    {
        std::vector<BillRow> out;
        for (const TestRow& r : rows) {
            BillRow b;
            b.kind = r.kind;
            for (size_t c = 0; c < r.cells.size() && c < size_t(BillCol::Count); ++c)
                b.cells[c] = r.cells[c];
            out.push_back(b);
        }
        grid.setAllRows(std::move(out));
    }
};

// The logic tests: a fresh company and fresh form memory.
class BillFormLogicTest : public PostingTest, public BillFormFixture {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        ResetBillFormMemory();
    }
    void TearDown() override
    {
        ResetBillFormMemory();
        PostingTest::TearDown();
    }
    using BillFormFixture::item;
};

} // namespace korvana::testing
