// Configurable list views: columns from the stored layout, the layout
// dialog, and striped rows.
#include "mainwindow_fixture.h"

#include "core/settings.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "shell/ui/frmconfiglistview.h"
#include "shell/ui/listviews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

namespace korvana::testing {
namespace {

// Checks that list and table views take their columns from layout settings kept in the company's
// GenVar table, and that the layout dialog edits those settings. The fixture opens a company and a
// five-row recordset; a test may store settings first, fills a view, then compares the view and
// the stored rows. Settings are keyed by owner name, list name, field and property, so owner,
// helper functions and views must agree on "frmTaxNew" and "TaxList". The recordset is shared and
// is left at its end by a fill. Two plain tests need no company: row heights by mode, and the view
// made for reports.
class ListViewTest : public ShellTest {
protected:
    // The company has to be open before the query runs on it. NULL AS Note gives a column that
    // holds nothing in any row, which lets the tests check both Null display and a field whose
    // name comes from the query alone.
    void SetUp() override
    {
        ShellTest::SetUp();
        companyPath = makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
        DataEnv().openCompany(companyPath);
        owner.setObjectName(QStringLiteral("frmTaxNew"));
        forms.openQuery(db(), QStringLiteral(R"(SELECT ID, Name, NULL AS Note FROM "Form" ORDER BY ID)"));
    }
    // Reads the row straight from GenVar instead of asking the list code, so a test sees what was
    // really written under the key.
    QString setting(const QString& field, const char* property)
    {
        return value(QStringLiteral("SELECT Value FROM GenVar WHERE Name = ?"),
                     {ListViewLayoutKey(QStringLiteral("frmTaxNew"), QStringLiteral("TaxList"), field,
                                        QString::fromLatin1(property))})
            .toString();
    }
    // Takes the value as plain text, which lets a test store a layout no dialog would offer, such
    // as the width "wide".
    void store(const QString& field, const char* property, const QString& v)
    {
        SaveCompanySetting(ListViewLayoutKey(QStringLiteral("frmTaxNew"), QStringLiteral("TaxList"), field,
                                             QString::fromLatin1(property)),
                           v);
    }

    QString companyPath;
    // Its object name is the first part of each settings key, as the LIKE 'frmTaxNew.TaxList.%'
    // counts show.
    QWidget owner;
    // A cursor as well as data: filling a list moves it to the end, so a second fill needs
    // MoveFirst.
    Recordset forms;
};

TEST_F(ListViewTest, AFieldWithoutSettingsGetsTheDefaultsAndTheirKeys)
{
    QTreeWidget list;
    FillConfiguredListView(&owner, forms, &list, QStringLiteral("TaxList"));
    ASSERT_EQ(list.columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        // At 15 twips to the pixel, 1500 / 15 = 100.
        EXPECT_EQ(list.header()->sectionSize(c), 100) << c; // 1500 twips
        EXPECT_EQ(list.headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Name"));
    ASSERT_EQ(list.topLevelItemCount(), 5);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("VAT 47"));
    EXPECT_EQ(list.topLevelItem(0)->text(2), QString()); // a Null shows empty
    EXPECT_TRUE(forms.isEOF());
    // Showing a list also writes the defaults it used: 3 fields times 4 properties (Title, Width,
    // Alignment, Visible) makes 12 rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name LIKE 'frmTaxNew.TaxList.%'")), 12);
    EXPECT_EQ(setting(QStringLiteral("Note"), "Title"), QStringLiteral("Note"));
    EXPECT_EQ(setting(QStringLiteral("Note"), "Width"), QStringLiteral("1500"));
    EXPECT_EQ(setting(QStringLiteral("Note"), "Alignment"), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("Note"), "Visible"), QStringLiteral("1"));
}

TEST_F(ListViewTest, StoredLayoutSetsTitlesWidthsAlignmentAndHiddenColumns)
{
    store(QStringLiteral("Name"), "Title", QStringLiteral("Form Name"));
    store(QStringLiteral("Name"), "Width", QStringLiteral("3000"));
    store(QStringLiteral("Name"), "Alignment", QStringLiteral("1"));
    store(QStringLiteral("ID"), "Width", QStringLiteral("2400"));
    store(QStringLiteral("ID"), "Visible", QStringLiteral("0"));
    store(QStringLiteral("Note"), "Width", QStringLiteral("wide")); // cannot be applied: the default
    // No known alignment has this number, so the column falls back to left, as checked on the
    // filled row below.
    store(QStringLiteral("Note"), "Alignment", QStringLiteral("7"));

    QTreeWidget tree;
    FillConfiguredListView(&owner, forms, &tree, QStringLiteral("TaxList"));
    EXPECT_EQ(tree.headerItem()->text(1), QStringLiteral("Form Name"));
    EXPECT_EQ(tree.header()->sectionSize(0), 0); // hidden, whatever its width
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("3")); // and still filled
    // 3000 twips / 15 = 200 pixels.
    EXPECT_EQ(tree.header()->sectionSize(1), 200);
    EXPECT_EQ(tree.header()->sectionSize(2), 100);
    EXPECT_EQ(tree.topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(tree.topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // The first fill ran the recordset to its end. Going back to the first record and one further
    // leaves 4 of the 5 rows, and the table's row 0 is then the second form, "VAT 49".
    forms.MoveFirst();
    forms.MoveNext(); // from the current record on
    QTableView table;
    FillConfiguredListView(&owner, forms, &table, QStringLiteral("TaxList"));
    ASSERT_EQ(table.model()->rowCount(), 4);
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Form Name"));
    EXPECT_EQ(table.model()->index(0, 1).data().toString(), QStringLiteral("VAT 49"));
    // In a table the alignment comes from the model by role, where the tree keeps it on each item;
    // both have to follow the same stored setting.
    EXPECT_EQ(table.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(table.horizontalHeader()->sectionSize(0), 0);
    EXPECT_EQ(table.horizontalHeader()->sectionSize(1), 200);
}

TEST_F(ListViewTest, LongListReadsPagesAsItScrollsWithTheStoredLayout)
{
    // 1,000 ledgers: more than a page; the list holds only what is near the view.
    db().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                                "INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) "
                                "SELECT 2000 + i, printf('Party %04d', i), printf('party %d', i), 1 FROM n"));
    // The ledgers above get the numbers 2000 to 2999 and names padded to four digits, so sorting
    // by name gives the same order as sorting by number.
    store(QStringLiteral("Name"), "Title", QStringLiteral("Ledger"));
    store(QStringLiteral("Name"), "Width", QStringLiteral("3000"));
    store(QStringLiteral("Ledger_ID"), "Visible", QStringLiteral("0"));
    store(QStringLiteral("Debit"), "Alignment", QStringLiteral("1"));
    // The query carries no ORDER BY of its own: order and unique are given apart from it.
    // Ledger_ID settles the place of rows with equal names, which paging needs to neither skip nor
    // repeat a row.
    PagedQuerySpec q;
    q.sql = QStringLiteral("SELECT Ledger_ID, Name, Debit FROM Ledger WHERE Ledger_ID >= ?");
    q.params = {2000};
    q.order = {{QStringLiteral("Name"), true}};
    q.unique = {QStringLiteral("Ledger_ID")};

    QTableView table;
    table.resize(400, 300);
    PagedTableModel* model = FillConfiguredListView(&owner, db(), q, &table, QStringLiteral("TaxList"));
    // The returned model is the one the table shows, so the checks below may use either.
    ASSERT_EQ(table.model(), model);
    EXPECT_EQ(model->rowCount(), 100); // the first page
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ledger"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Debit"));
    EXPECT_EQ(table.horizontalHeader()->sectionSize(0), 0);
    EXPECT_EQ(table.horizontalHeader()->sectionSize(1), 200);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Party 0000"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("0")); // money as NullToText writes it
    EXPECT_EQ(model->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Alignment was stored before the fill and kept; the other three properties were added with
    // their defaults, which makes 4.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name LIKE 'frmTaxNew.TaxList.Debit.%'")), 4);

    // Ctrl+End goes to the foot reading only the last page, from the end.
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table, kWaitLimitMs));
    table.setFocus();
    // The key press needs a focused table with a current cell; the column chosen here is the
    // visible Name, since column 0 is hidden.
    table.setCurrentIndex(model->index(0, 1));
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    // Still 100 rows after the jump, so the last page took the place of the first and was not
    // added to it. A row number in the view is therefore no position in the whole list.
    EXPECT_EQ(model->rowCount(), 100);
    EXPECT_TRUE(model->atEnd());
    EXPECT_EQ(table.currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("Party 0999"));
    // Party 0999 was inserted with i = 999, hence 2000 + 999. The value is read by column name,
    // through the hidden column.
    EXPECT_EQ(model->value(table.currentIndex().row(), u"Ledger_ID").toInt(), 2999);
    screenshot(&table, QStringLiteral("pagedListView"));

    // The layout dialog lists the columns of such a list.
    frmConfigListView dlg;
    // A paged list has no recordset to hand over, so the dialog gets the column names in Fields
    // where the other test sets RS.
    dlg.Fields = model->columnNames();
    activate(&dlg);
    EXPECT_EQ(child<QListWidget>(&dlg, "lstFields")->count(), 3);
    dlg.reject();
}

// Walks one dialog through its whole use, each step building on the field order and the stored
// rows left by the step before.
TEST_F(ListViewTest, LayoutDialogReadsMovesAndSavesTheFields)
{
    frmConfigListView dlg;
    dlg.RS = &forms;
    dlg.FormName = QStringLiteral("frmTaxNew");
    dlg.RecordSetName = QStringLiteral("TaxList");
    activate(&dlg);
    auto* fields = child<QListWidget>(&dlg, "lstFields");
    ASSERT_EQ(fields->count(), 3);
    EXPECT_TRUE(fields->selectedItems().isEmpty());
    // Opening the dialog writes nothing; a field's rows appear once that field is chosen.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name LIKE 'frmTaxNew.%'")), 0);

    // "UP" on the first field and "Save" with nothing chosen change nothing.
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name LIKE 'frmTaxNew.%'")), 0);
    // Clicks go to the viewport, because the rectangle of an item is given in viewport
    // coordinates.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(fields->item(0)).center());
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdUp"), Qt::LeftButton);
    EXPECT_EQ(fields->item(0)->text(), QStringLiteral("ID"));
    EXPECT_EQ(child<QLineEdit>(&dlg, "txtTitle")->text(), QStringLiteral("ID"));
    EXPECT_EQ(child<QLineEdit>(&dlg, "txtWidth")->text(), QStringLiteral("1500"));
    EXPECT_TRUE(child<QCheckBox>(&dlg, "chkVisible")->isChecked());
    // Choosing the field has stored its four properties. The move that had no effect added no
    // Order row, or there would be 5.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name LIKE 'frmTaxNew.TaxList.ID.%'")), 4);

    // Move "Name" to the top, edit and save.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(fields->item(1)).center());
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdUp"), Qt::LeftButton);
    EXPECT_EQ(fields->item(0)->text(), QStringLiteral("Name"));
    // The selection moves with the field, so the edits below still go to "Name".
    EXPECT_EQ(fields->currentRow(), 0);
    child<QLineEdit>(&dlg, "txtTitle")->setText(QStringLiteral("Form"));
    child<QLineEdit>(&dlg, "txtWidth")->setText(QStringLiteral("2250"));
    child<QComboBox>(&dlg, "txtAlignment")->setCurrentIndex(2);
    child<QCheckBox>(&dlg, "chkVisible")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(setting(QStringLiteral("Name"), "Title"), QStringLiteral("Form"));
    EXPECT_EQ(setting(QStringLiteral("Name"), "Width"), QStringLiteral("2250"));
    EXPECT_EQ(setting(QStringLiteral("Name"), "Alignment"), QStringLiteral("2"));
    EXPECT_EQ(setting(QStringLiteral("Name"), "Visible"), QStringLiteral("0"));
    // Saving one field leaves an Order for all three, counted from 0 in the sequence now shown:
    // Name, ID, Note.
    EXPECT_EQ(setting(QStringLiteral("Name"), "Order"), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("ID"), "Order"), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("Note"), "Order"), QStringLiteral("2"));

    // "Dn" on the last field changes nothing; unsaved edits go with Exit.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(fields->item(2)).center());
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdDown"), Qt::LeftButton);
    EXPECT_EQ(fields->item(2)->text(), QStringLiteral("Note"));
    child<QLineEdit>(&dlg, "txtTitle")->setText(QStringLiteral("Remarks"));
    screenshot(&dlg, QStringLiteral("frmConfigListView"));
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdExit"), Qt::LeftButton);
    // The title is the default stored when "Note" was chosen, not the "Remarks" typed afterwards.
    EXPECT_EQ(setting(QStringLiteral("Note"), "Title"), QStringLiteral("Note"));
    EXPECT_FALSE(dlg.isVisible());
}

TEST(StripeRowHeight, ByHeightMode)
{
    struct Case {
        int text, mode, row;
    };
    // The cases fit these rules: modes 0 and 2 add 1 to the text height, mode 1 does the same but
    // starts from at least 18 (13 gives 19, 19 gives 20), and mode 3 keeps the text height. The 18
    // and 19 cases stand on both sides of that limit.
    const Case cases[] = {{13, 0, 14}, {13, 2, 14}, {13, 1, 19}, {18, 1, 19}, {19, 1, 20}, {20, 1, 21}, {13, 3, 13}};
    for (const Case& c : cases)
        EXPECT_EQ(StripeRowHeight(c.text, c.mode), c.row) << c.text << " " << c.mode;
}

TEST(NewReportView, ListsWholeReadOnlyRowsInTheModelsOrder)
{
    // The view becomes a child of this widget, which deletes it; the test must not. The model
    // stays a local of the test.
    QWidget parent;
    // The first column is filled 3, 2, 1, so an ascending sort would show at once.
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r)
        model.setItem(r, 0, new QStandardItem(QString::number(3 - r)));
    QTableView* v = NewReportView(&parent, "lvDetail", &model);
    EXPECT_EQ(v->parent(), &parent);
    EXPECT_EQ(v->objectName(), QStringLiteral("lvDetail"));
    EXPECT_EQ(v->model(), &model);
    EXPECT_EQ(v->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(v->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(v->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(v->tabKeyNavigation());
    EXPECT_TRUE(v->horizontalHeader()->stretchLastSection());
    // A click on a column title leaves the rows as the model holds them.
    EXPECT_FALSE(v->isSortingEnabled());
    v->resize(300, 200);
    parent.show();
    QHeaderView* titles = v->horizontalHeader();
    // Five pixels into the first title, clear of the section border where a press would start a
    // resize.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(0) + 5, titles->height() / 2));
    // Sorting a QStandardItemModel moves its own items, so looking at the model is enough to see
    // that no sort took place.
    EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("3"));
}

TEST_F(ListViewTest, StripesAlternateRowByRow)
{
    QTreeWidget list;
    list.resize(300, 200);
    FillConfiguredListView(&owner, forms, &list, QStringLiteral("TaxList"));
    // Both colours are greys with three equal bytes, so the result does not depend on the order of
    // red and blue. The last argument is the number of rows per band.
    SetListViewStripes(&list, 0xF7F7F7, 0xE0E0E0, 0, 1);
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list, kWaitLimitMs));
    // The three default columns cover 300 pixels, so x = 295 falls in "Note", whose cells are Null
    // and draw no text over the stripe.
    const QImage shot = list.viewport()->grab().toImage();
    const QRect first = list.visualItemRect(list.topLevelItem(0));
    const QRect second = list.visualItemRect(list.topLevelItem(1));
    EXPECT_EQ(first.height(), QFontMetrics(list.font()).height() + 1);
    // Sample the empty right-hand part of each row.
    EXPECT_EQ(QColor(shot.pixel(295, first.center().y())), QColor(0xF7, 0xF7, 0xF7));
    EXPECT_EQ(QColor(shot.pixel(295, second.center().y())), QColor(0xE0, 0xE0, 0xE0));
    // bottom() is the last pixel line of the second row, so 2 below it lies in the third row,
    // where the first colour returns.
    EXPECT_EQ(QColor(shot.pixel(295, second.bottom() + 2)), QColor(0xF7, 0xF7, 0xF7));

    // Rows per band below 1 cannot be drawn: the stripes go.
    SetListViewStripes(&list, 0xF7F7F7, 0xE0E0E0, 0, 0);
    // With the stripes gone, the Base brush of the palette is an ordinary solid fill.
    EXPECT_EQ(list.palette().brush(QPalette::Base).style(), Qt::SolidPattern);
}

} // namespace
} // namespace korvana::testing
