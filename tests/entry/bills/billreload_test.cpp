// The reload of a stored bill into its form: a save, reload and save again
// of every kind stores the same rows under a new transaction; the grid comes
// back line by line with each line's taxes under it and the numbers as
// stored; a load that stops leaves what it filled and the stored bill safe.
#include "billstore_fixture.h"

namespace korvana::testing {
namespace {

using BillReload = BillStoreTest;

// Row r of the grid as "kind:cell|cell|...".
QString rowText(const BillGrid& g, int r)
{
    // The cells follow the column order of BillCol: for an item its number, name, quantity, unit,
    // description, free quantity, batch, rate and amount. A tax row puts its name in the fourth
    // cell and add or subtract, percentage or fixed, value and amount in the last four. With nine
    // columns a blank row reads as "0:" and eight bars.
    QStringList cells;
    for (int c = 0; c < BillCol::Count; ++c)
        cells << g.cell(r, c);
    return QString::number(g.kind(r)) + u':' + cells.join(u'|');
}
QStringList gridText(const BillGrid& g)
{
    // Blank rows are listed too, so comparing the whole list also fixes the number of rows in the
    // grid, not just the filled ones.
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        out << rowText(g, r);
    return out;
}

// A modification is stored as a new document and the old one is removed, so "the same rows" can
// only be judged by contents. The bill fills nearly every cell and header field, because a field
// that the load drops would be missing from the rows of the second save.
TEST_F(BillReload, SaveReloadAndSaveAgainGiveTheSameRowsUnderANewTransaction)
{
    App().UseSurcharge = 1;
    App().UseRoundOff = 1;
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "2", "Bag", "1000.5", "2001.00", "1", "B-7", "Sortex"),
                          ItemTaxRow("VAT", "Add", "Percentage", "4", "80.04"),
                          ItemTaxRow("Cess", "Add", "Fixed", "2.5", "2.50"),
                          WithAttributes(ItemRow(shirt, "Cotton Shirt", "3", "Pcs", "199.99", "599.97"),
                                         shirtAttributes("Sky Blue", "")),
                          ItemTaxRow("Discount", "Subtract", "Percentage", "5", "-30.00"),
                          BillTaxRow("Freight", "Add", "Fixed", "7", "7.00"),
                          BillTaxRow("Discount", "Subtract", "Percentage", "1.5", "-39.03")});
        // Each header field gets a text of its own, so that two fields swapped by the save or the
        // load cannot pass for each other.
        b->header.billType = 1;
        b->header.transporter = QStringLiteral("Punjab Roadways");
        b->header.vehicle = QStringLiteral("PB-10-1234");
        b->header.lrrr = QStringLiteral("LR 55");
        b->header.transportDescription = QStringLiteral("2 cartons");
        b->header.vat36 = QStringLiteral("V36");
        b->header.formC = QStringLiteral("C-9");
        b->header.typeName = QStringLiteral("C - Form");
        // The rows add up to 2001.00 + 80.04 + 2.50 + 599.97 - 30.00 + 7.00 - 39.03 = 2621.48.
        // Kinds with a surcharge add a tenth of the VAT, 8.00, which makes 2629.48, and the
        // round-off brings that to 2629.
        const Currency net = b->totals().netAmount;
        EXPECT_EQ(net, Traits(k).surchargeAndRoundOff ? money("2629") : money("2621.48"));
        const int first = save(*b);
        // The rows are read before the reload because the second save removes this document. They
        // are compared later with those of a different transaction.
        const QStringList stored = documentRows(first);

        BillDocument edit(k);
        const BillLoadResult loaded = LoadBillForModify(edit, first);
        // The test stops here if the load did not finish: the checks below read rows and
        // attributes that a stopped load may not have filled.
        ASSERT_TRUE(loaded.complete) << loaded.failure.toStdString();
        EXPECT_TRUE(edit.modifying());
        EXPECT_EQ(edit.storedTid(), first);
        const BillHeader& h = edit.header;
        EXPECT_EQ(h.billNumber, QStringLiteral("7"));
        EXPECT_EQ(h.party, nameOf(partyOf(k)));
        EXPECT_EQ(h.account, nameOf(accountOf(k)));
        EXPECT_EQ(h.typeName, QStringLiteral("C - Form"));
        EXPECT_EQ(h.date, QDate(2026, 5, 4));
        EXPECT_EQ(h.interestDate, QDate(2026, 6, 3));
        EXPECT_EQ(h.narration, QStringLiteral("Goods as per order"));
        // Six header texts are joined and compared at once. As each is different, one that is
        // missing or out of place changes the joined string.
        EXPECT_EQ(h.transporter + h.vehicle + h.lrrr + h.transportDescription + h.vat36 + h.formC,
                  QStringLiteral("Punjab RoadwaysPB-10-1234LR 552 cartonsV36C-9"));
        // The bill was saved with type 1, but a kind that does not store the type comes back with
        // 0.
        EXPECT_EQ(h.billType, Traits(k).storesBillType ? 1 : 0);
        EXPECT_EQ(edit.totals().netAmount, net) << "the totals are computed afresh";
        // Seven rows were filled, 0 to 6, so the next free row is 7.
        EXPECT_EQ(loaded.nextRow, 7);
        // The eighth entry shows that a blank row follows the bill. Amounts come back as numbers
        // without their trailing zeros: "2001.00" is read as 2001 and "-30.00" as -30. The kind
        // before the colon is 1 for an item, 2 for a tax of the line above, 3 for a tax of the
        // bill and 0 for a blank row.
        EXPECT_EQ(gridText(edit.grid()).mid(0, 8),
                  (QStringList{QStringLiteral("1:%1|Basmati Rice|2|Bag|Sortex|1|B-7|1000.5|2001").arg(rice),
                               QStringLiteral("2:|||VAT||Add|Percentage|4|80.04"),
                               QStringLiteral("2:|||Cess||Add|Fixed|2.5|2.5"),
                               QStringLiteral("1:%1|Cotton Shirt|3|Pcs||||199.99|599.97").arg(shirt),
                               QStringLiteral("2:|||Discount||Subtract|Percentage|5|-30"),
                               QStringLiteral("3:|||Freight||Add|Fixed|7|7"),
                               QStringLiteral("3:|||Discount||Subtract|Percentage|1.5|-39.03"),
                               QStringLiteral("0:||||||||")}));
        // The shirt is in row 3, after the rice and its two taxes. Attributes hang on the grid row
        // and not on the item's count within the bill, so the index here must allow for tax rows.
        if (Traits(k).lineAttributes) {
            ASSERT_TRUE(edit.grid().attributes(3).has_value());
            const LineAttributeList& a = *edit.grid().attributes(3);
            ASSERT_EQ(a.size(), 2u);
            // An attribute is tied to the stock column that keeps its value: Colour to Field3 and
            // Size to Field7. The size was left empty, yet its entry is still there, so the form
            // can ask for it.
            EXPECT_EQ(a[0].name + u'=' + a[0].value + u'@' + a[0].column, QStringLiteral("Colour=Sky Blue@Field3"));
            EXPECT_EQ(a[1].name + u'=' + a[1].value + u'@' + a[1].column + u'/' + a[1].lovRequired,
                      QStringLiteral("Size=@Field7/1"));
            ASSERT_TRUE(edit.grid().attributes(0).has_value());
            EXPECT_TRUE(edit.grid().attributes(0)->empty()) << "an item without attributes has none";
        } else {
            // Kinds without line attributes leave the list absent, which differs from the empty
            // list that the rice line has on the other kinds.
            EXPECT_FALSE(edit.grid().attributes(3).has_value());
        }

        // The reloaded document is saved untouched, so any difference between the old and the new
        // rows comes from the load or the save and not from an edit.
        const BillSaveResult again = SaveBill(edit);
        ASSERT_TRUE(again.saved()) << again.message.toStdString();
        EXPECT_TRUE(again.closeForm);
        EXPECT_NE(again.tId, first);
        EXPECT_EQ(documentRows(again.tId), stored);
        EXPECT_EQ(rowsOfDocument(first), 0) << "the stored bill went with the save";
        EXPECT_EQ(sumOf("Debit", again.tId), sumOf("Credit", again.tId));
    }
}

// The middle line has two taxes and the lines around it have none, so a tax put under the wrong
// line shows at once. The rice comes twice, which means that lines cannot be matched by item
// number.
TEST_F(BillReload, EachLinesTaxesComeUnderItAndTheBillTaxesAfterTheLastLine)
{
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "12.5", "12.50"),
                          ItemRow(shirt, "Cotton Shirt", "2", "Pcs", "50", "100.00"),
                          ItemTaxRow("VAT", "Add", "Percentage", "4", "4.00"),
                          ItemTaxRow("Cess", "Add", "Percentage", "1", "1.00"),
                          ItemRow(rice, "Basmati Rice", "0.25", "Kg", "40", "10.00"),
                          BillTaxRow("Freight", "Add", "Fixed", "7", "7.00")});
        const int tid = save(*b);
        // A stored description left empty reads as no description.
        db().execute(QStringLiteral("UPDATE %1 SET Description = NULL WHERE T_ID = ?")
                         .arg(QLatin1String(Traits(k).goodsOut ? "Consumption" : "Production")),
                     {tid});

        BillDocument edit(k);
        edit.grid().setRows(9); // a longer grid keeps its rows
        const BillLoadResult r = LoadBillForModify(edit, tid);
        ASSERT_TRUE(r.complete) << r.failure.toStdString();
        // The next row counts what the load filled, not the nine rows of the grid: five item and
        // tax rows and the freight make 6.
        EXPECT_EQ(r.nextRow, 6);
        EXPECT_EQ(gridText(edit.grid()),
                  (QStringList{QStringLiteral("1:%1|Basmati Rice|1|Kg||||12.5|12.5").arg(rice),
                               QStringLiteral("1:%1|Cotton Shirt|2|Pcs||||50|100").arg(shirt),
                               QStringLiteral("2:|||VAT||Add|Percentage|4|4"),
                               QStringLiteral("2:|||Cess||Add|Percentage|1|1"),
                               QStringLiteral("1:%1|Basmati Rice|0.25|Kg||||40|10").arg(rice),
                               QStringLiteral("3:|||Freight||Add|Fixed|7|7"), QStringLiteral("0:||||||||"),
                               QStringLiteral("0:||||||||"), QStringLiteral("0:||||||||")}));
        // The net is 12.50 + 100.00 + 4.00 + 1.00 + 10.00 + 7.00 = 134.50. The taxes amount takes
        // in the bill tax as well: 4.00 + 1.00 + 7.00 = 12.00.
        EXPECT_EQ(edit.totals().netAmount, money("134.50"));
        EXPECT_EQ(edit.totals().taxesAmount, money("12.00"));
    }
}

// The load goes by the stored SN and not by the order in which the rows were written. To show it,
// the numbers are changed in the tables after the save.
TEST_F(BillReload, LinesComeInTheirNumbersOrderAndWhatIsGoneIsLeftOut)
{
    auto b = bill(BillKind::Purchase, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00"),
                                       ItemTaxRow("VAT", "Add", "Percentage", "4", "0.40"),
                                       ItemRow(shirt, "Cotton Shirt", "1", "Pcs", "20", "20.00"),
                                       ItemTaxRow("Cess", "Add", "Percentage", "1", "0.20"),
                                       BillTaxRow("Freight", "Add", "Fixed", "7", "7.00")});
    const int tid = save(*b);
    // The lines swap their numbers (their taxes with them); the freight's tax type goes.
    db().execute(QStringLiteral("UPDATE Production SET SN = 3 - SN WHERE T_ID = ?"), {tid});
    // A row of Tax carries the SN of its line. 3 - SN turns 1 into 2 and 2 into 1, and without
    // this second swap the VAT would come under the shirt and the Cess under the rice.
    db().execute(QStringLiteral("UPDATE Tax SET SN = 3 - SN WHERE T_ID = ?"), {tid});
    db().execute(QStringLiteral("DELETE FROM TAXTYPE WHERE Name = 'Freight'"));
    BillDocument edit(BillKind::Purchase);
    ASSERT_TRUE(LoadBillForModify(edit, tid).complete);
    // The comparison takes in the whole grid: four filled rows and one blank. The freight is left
    // out without stopping the load, although its tax type can no longer be found.
    EXPECT_EQ(gridText(edit.grid()),
              (QStringList{QStringLiteral("1:%1|Cotton Shirt|1|Pcs||||20|20").arg(shirt),
                           QStringLiteral("2:|||Cess||Add|Percentage|1|0.2"),
                           QStringLiteral("1:%1|Basmati Rice|1|Kg||||10|10").arg(rice),
                           QStringLiteral("2:|||VAT||Add|Percentage|4|0.4"), QStringLiteral("0:||||||||")}));

    // An item that is gone takes its line along.
    db().execute(QStringLiteral("DELETE FROM Item WHERE Item_No = ?"), {shirt});
    // A second document is loaded from the same stored bill, so rows left from the first load
    // cannot hide what is missing.
    BillDocument again(BillKind::Purchase);
    ASSERT_TRUE(LoadBillForModify(again, tid).complete);
    EXPECT_EQ(gridText(again.grid()).first(), QStringLiteral("1:%1|Basmati Rice|1|Kg||||10|10").arg(rice));
    // Three rows are enough for the rice, its VAT and a blank one: the shirt's Cess is left out
    // along with the shirt.
    EXPECT_EQ(again.grid().rows(), 3);
}

// The size is cleared in the stock table itself, since Field7 holds it there. Only sales and
// purchases are run, the kinds that keep line attributes.
TEST_F(BillReload, AnAttributeNeverGivenLoadsEmpty)
{
    for (BillKind k : {BillKind::Sale, BillKind::Purchase}) {
        SCOPED_TRACE(Traits(k).caption);
        auto b = bill(k, {WithAttributes(ItemRow(shirt, "Cotton Shirt", "1", "Pcs", "20", "20.00"),
                                         shirtAttributes("Red", "M"))});
        const int tid = save(*b);
        db().execute(QStringLiteral("UPDATE %1 SET Field7 = NULL WHERE T_ID = ?")
                         .arg(QLatin1String(Traits(k).goodsOut ? "Consumption" : "Production")),
                     {tid});
        BillDocument edit(k);
        ASSERT_TRUE(LoadBillForModify(edit, tid).complete);
        const LineAttributeList& a = edit.grid().attributes(0).value();
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0].value, QStringLiteral("Red"));
        // The entry stays in the list with an empty value. Qt treats a null and an empty QString
        // as equal, so this check does not tell the two apart.
        EXPECT_EQ(a[1].value, QString());
    }
}

TEST_F(BillReload, ABillOfManyLinesLoadsWhole)
{
    // More lines than the old forms could hold, each with its attributes.
    std::vector<BillRow> rows;
    // Each line has its own number as its size, so the last line can be checked for its own
    // attribute and not a neighbour's. The pointer from constData lives only until the end of the
    // statement, which is long enough for the call that takes it.
    for (int i = 0; i < 250; ++i)
        rows.push_back(WithAttributes(ItemRow(shirt, "Cotton Shirt", "1", "Pcs", "10", "10.00"),
                                      shirtAttributes("Red", QString::number(i).toLatin1().constData())));
    auto b = bill(BillKind::Sale, rows);
    const int tid = save(*b);
    BillDocument edit(BillKind::Sale);
    const BillLoadResult r = LoadBillForModify(edit, tid);
    ASSERT_TRUE(r.complete) << r.failure.toStdString();
    // There are no tax rows, so rows and lines are the same count, and 250 lines of 10.00 come to
    // 2500.
    EXPECT_EQ(r.nextRow, 250);
    EXPECT_EQ(edit.grid().attributes(249).value()[1].value, QStringLiteral("249"));
    EXPECT_EQ(edit.totals().netAmount, money("2500"));
}

TEST_F(BillReload, ALoadThatStopsKeepsWhatItFilledAndTheStoredBill)
{
    // Each case saves a good bill, spoils its stored rows with SQL and loads it. The failure text
    // needs only to be contained in the message, as the start of some messages is not fixed here.
    struct Stop {
        const char* what;
        std::function<void(int tId)> spoil;
        const char* failure;
        int filledRows; // item and tax rows written before the stop
    };
    const std::vector<Stop> stops = {
        {"a tax without its value",
         [](int t) { db().execute(QStringLiteral(R"(UPDATE Tax SET "Value" = NULL WHERE T_ID = ?)"), {t}); },
         "The stored Value is empty (Invalid use of Null).", 1},
        {"no voucher row", [](int t) { db().execute(QStringLiteral("DELETE FROM Voucher WHERE T_ID = ?"), {t}); },
         "has no voucher row", 0},
        {"no detail row",
         [](int t) {
             // The case is given the transaction number but not the kind, so it deletes from the
             // detail tables of all four kinds. The number picks out the one row that belongs to
             // this bill.
             for (const char* d : {"SaleDetail", "PurchaseDetail", "SaleRtnDetail", "PurchaseRtnDetail"})
                 db().execute(QStringLiteral("DELETE FROM %1 WHERE T_ID = ?").arg(QLatin1String(d)), {t});
         },
         "row, or a ledger of it is missing.", 0},
        {"a date outside the period",
         [](int t) { db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2026-03-01' WHERE T_ID = ?)"), {t}); },
         "The bill's date 01-Mar-2026 lies outside the period 01-Apr-2026 to 31-Mar-2027.", 0},
    };
    for (const Stop& s : stops)
        for (BillKind k : kBillKinds) {
            SCOPED_TRACE(std::string(s.what) + " / " + Traits(k).caption);
            auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00"),
                              ItemTaxRow("VAT", "Add", "Percentage", "4", "0.40")},
                          "");
            // The bill is saved without a number. Bills from earlier rounds stay in the database,
            // and a repeated number would be refused on the kinds that check for it.
            const int tid = save(*b);
            s.spoil(tid);
            // The rows are read after the spoiling: the spoiled state is what must still be there
            // once the save has been turned away.
            const QStringList stored = documentRows(tid);

            BillDocument edit(k);
            Messages::clearLog();
            const BillLoadResult r = LoadBillForModify(edit, tid);
            EXPECT_FALSE(r.complete);
            EXPECT_TRUE(r.failure.contains(text(s.failure))) << r.failure.toStdString();
            EXPECT_TRUE(messages->texts().isEmpty()) << "the load shows nothing; its window does";
            EXPECT_EQ(r.message(), r.failure + u'\r' + kCheckBeforeModifying);
            // A stop before the first line leaves the grid blank, while the tax without its value
            // stops the load after the item line has been written.
            EXPECT_EQ(edit.grid().kind(0), s.filledRows > 0 ? ItemLine : Blank);
            if (s.filledRows > 0) {
                // The tax row was begun: its name and amount, but not yet its kind.
                EXPECT_EQ(rowText(edit.grid(), 1), QStringLiteral("0:|||VAT|||||0.4"));
                EXPECT_TRUE(edit.totals().netAmount.isZero()) << "no totals after a stop";
            }

            // A document whose load stopped cannot be saved. Otherwise the half-filled form would
            // replace the stored bill and its remaining lines would be lost.
            const BillSaveResult saved = SaveBill(edit);
            EXPECT_FALSE(saved.saved());
            EXPECT_TRUE(saved.message.startsWith(QStringLiteral("The stored bill did not load completely")));
            EXPECT_EQ(documentRows(tid), stored);
        }
}

// The fixture gives the shirt two attributes. Fields 3 to 31 add 29 more, which makes 31, one
// above the limit of 30. The bill is saved first, because the attributes are to be in the way of
// the load and not of the first save.
TEST_F(BillReload, AnItemWithMoreAttributesThanALineKeepsStopsTheLoad)
{
    auto b = bill(BillKind::Sale, {ItemRow(shirt, "Cotton Shirt", "1", "Pcs", "20", "20.00")});
    const int tid = save(*b);
    for (int i = 3; i <= 31; ++i)
        db().execute(QStringLiteral("INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) "
                                    "VALUES (?, 0, 0, ?, 1)"),
                     {shirt, QStringLiteral("Field%1").arg(i)});
    BillDocument edit(BillKind::Sale);
    const BillLoadResult r = LoadBillForModify(edit, tid);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.failure, QStringLiteral("The item %1 has 31 attributes; a bill line keeps at most 30.").arg(shirt));
    EXPECT_FALSE(SaveBill(edit).saved());
}

} // namespace
} // namespace korvana::testing
