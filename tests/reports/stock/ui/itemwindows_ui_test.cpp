// The stock register, item detail, item daily summary and daily stock flow
// windows driven by keys, offscreen, on the stock fixture with its parties
// and taxes: Show, "Check Date", "Select Item", "No Data", the item number
// looked up on Tab, Modify opening the row's bill and refusing a locked one,
// Preview and Print of the window's own last Show only, read back from PDF.
// (The lists' rows are read in the model's order: the item detail's running
// Net last, which the list shows after "In".)
#include "../item_fixture.h"

#include "core/windowcatalogue.h"
#include "entry/bills/ui/billformwindows.h"
#include "entry/bills/ui/frmbill.h"
#include "printing/pdftools.h"
#include "reports/stock/stockflow.h"
#include "reports/stock/ui/frmdailystockflow.h"
#include "reports/stock/ui/frmitemdetail.h"
#include "reports/stock/ui/frmitemdetaildaily.h"
#include "reports/stock/ui/frmitemstockregister.h"
#include "reports/stock/ui/stockwindows.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <memory>

namespace korvana::testing {
namespace {

class ItemWindows : public WithWindows<ItemBooksTest> {
protected:
    void SetUp() override
    {
        WithWindows<ItemBooksTest>::SetUp();
        QApplication::setKeyboardInputInterval(80);
        App().CompanyName = QStringLiteral("Sharma's Traders");
        App().WorkingDate = april(10);
        App().BooksFrom = QDate(2025, 4, 1);
        RegisterStockReportWindows();
    }
    void TearDown() override
    {
        w_.reset();
        WithWindows<ItemBooksTest>::TearDown();
    }

    template <class W> W* open()
    {
        auto w = std::make_unique<W>();
        W* raw = w.get();
        w_ = std::move(w);
        Ui::activate(raw);
        return raw;
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(w_.get(), name); }
    QTableView* list(const char* name = "lvDetail") { return child<QTableView>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }

    // Alt + the letter (F1 alone), and the wait for the click of the button it names.
    void press(Qt::Key key, const char* name)
    {
        pressByKey(w_.get(), button(name), key, key == Qt::Key_F1 ? Qt::NoModifier : Qt::AltModifier);
    }
    // Enter on a button that has the focus.
    void enterOn(const char* name)
    {
        auto* b = button(name);
        QSignalSpy clicked(b, &QPushButton::clicked);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 1) << name;
    }
    // Chooses an item by typing its first letters into the list.
    void chooseItem(const QString& keys)
    {
        typeNewName(child<QComboBox>("txtName"), keys);
    }
    void period(const QDate& from, const QDate& to)
    {
        child<QDateEdit>("txtDateFrom")->setDate(from);
        child<QDateEdit>("txtDateTo")->setDate(to);
    }
    QStringList printed() const { return previewPdfs.isEmpty() ? QStringList() : pdfLines(pdfText(previewPdfs.last())); }
    static void expectEnding(const QStringList& lines, const QStringList& wanted)
    {
        for (const QString& w : wanted)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(w); }))
                << w.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }

    std::unique_ptr<QDialog> w_;
};

TEST_F(ItemWindows, StockRegisterByKeys)
{
    auto* w = open<frmItemStockRegister>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stock Register"));
    EXPECT_EQ(child<QDateEdit>("txtDateFrom")->text(), QStringLiteral("01-Apr-2026"));
    EXPECT_EQ(child<QDateEdit>("txtDateTo")->text(), QStringLiteral("31-Mar-2027"));
    EXPECT_EQ(child<QDateEdit>("txtDateFrom")->minimumDate(), App().BooksFrom);
    // Print before any Show does nothing; Show without an item asks for one.
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(previews.isEmpty());
    enterOn("cmdShow");
    EXPECT_EQ(status(), QStringLiteral("Select Item"));
    EXPECT_EQ(focused(), QStringLiteral("txtName"));
    period(april(30), april(1));
    chooseItem(QStringLiteral("Ba"));
    enterOn("cmdShow");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    EXPECT_EQ(list()->model()->rowCount(), 0);

    period(april(1), april(30));
    enterOn("cmdShow");
    EXPECT_EQ(Ui::allRowsShown(list()),
              (QStringList{"05-Apr-26|100|50|150|0|150", "10-Apr-26|150|0|150|33|117", "12-Apr-26|117|3|120|0|120",
                           "15-Apr-26|120|0|120|5|115", "20-Apr-26|115|0|115|4|111"}));
    Ui::screenshot(w, QStringLiteral("frmStockRegister"));
    EXPECT_TRUE(button("cmdPrint")->isEnabled());

    // Another report fills the work table: Print still prints this Show's register.
    DataEnv().clearWorkTable(QStringLiteral("ReportTemplate"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews.size(), 1);
    expectEnding(printed(), {"Basmati Rice", "01-Apr-2026 - TO - 30-Apr-2026", "20-Apr-2026 115.000 0.000 4.000 111.000",
                             "Total 53.000 42.000"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("StockRegister_window"));

    // A changed date disables Print; a period without movement: "No Data".
    period(april(21), april(24));
    EXPECT_FALSE(button("cmdPrint")->isEnabled());
    enterOn("cmdShow");
    EXPECT_EQ(list()->model()->rowCount(), 0);
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(status(), QStringLiteral("No Data"));
    EXPECT_EQ(previews.size(), 1);
}

TEST_F(ItemWindows, ItemDetailByKeys)
{
    auto* w = open<frmItemDetail>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Item Detail"));
    EXPECT_TRUE(child<QRadioButton>("OpnBoth")->isChecked());
    press(Qt::Key_V, "cmdPreview");
    EXPECT_TRUE(previews.isEmpty());
    press(Qt::Key_S, "cmdShow");
    EXPECT_EQ(status(), QStringLiteral("Select Item or Enter ID"));
    EXPECT_EQ(focused(), QStringLiteral("txtName"));

    // The number typed in txtID chooses its item when Tab leaves the box.
    auto* id = child<QLineEdit>("txtID");
    Ui::typeInto(id, QString::number(items.flour));
    QTest::keyClick(id, Qt::Key_Tab);
    EXPECT_EQ(child<QComboBox>("txtName")->currentText(), QStringLiteral("Wheat Flour"));
    period(april(10), april(30));
    press(Qt::Key_S, "cmdShow");
    EXPECT_EQ(child<QLabel>("lblOpen")->text(), QStringLiteral("Opening Stock 0 Kg"));
    EXPECT_EQ(child<QLabel>("lblClose")->text(), QStringLiteral("Closing Stock -3 Kg"));
    EXPECT_EQ(Ui::allRowsShown(list()),
              (QStringList{QStringLiteral("%1|10-Apr-2026| |Production| |20 Kg|560||20").arg(documents.production),
                           QStringLiteral("%1|10-Apr-2026| |Consumption|8 Kg| |224||12").arg(documents.consumption),
                           QStringLiteral("%1|25-Apr-2026|Ravi Traders|Sale|15 Kg| |525||-3").arg(documents.lateSale)}));

    // A number that names no item, or one beyond 32 bits: nothing changes.
    for (const char* typed : {"999", "99999999999"}) {
        SCOPED_TRACE(typed);
        Ui::typeInto(id, QString::fromLatin1(typed));
        QTest::keyClick(id, Qt::Key_Tab);
        EXPECT_EQ(child<QComboBox>("txtName")->currentText(), QStringLiteral("Wheat Flour"));
        press(Qt::Key_S, "cmdShow");
        EXPECT_EQ(status(), QStringLiteral("Select Item or Enter ID"));
        EXPECT_EQ(focused(), QStringLiteral("txtID"));
        EXPECT_EQ(Ui::allRowsShown(list()).size(), 3);
        EXPECT_EQ(child<QLabel>("lblClose")->text(), QStringLiteral("Closing Stock -3 Kg"));
    }

    // Rice on the sale side: the other side's rows gone, the stock lines the same.
    chooseItem(QStringLiteral("Ba"));
    EXPECT_EQ(id->text(), QString::number(items.rice));
    EXPECT_FALSE(button("cmdPreview")->isEnabled());
    period(april(1), april(30));
    child<QRadioButton>("OpnSale")->setFocus();
    QTest::keyClick(child<QRadioButton>("OpnSale"), Qt::Key_Space);
    press(Qt::Key_S, "cmdShow");
    EXPECT_EQ(child<QLabel>("lblOpen")->text(), QStringLiteral("Opening Stock 100 Kg"));
    EXPECT_EQ(child<QLabel>("lblClose")->text(), QStringLiteral("Closing Stock 111 Kg"));
    EXPECT_EQ(Ui::allRowsShown(list()),
              (QStringList{QStringLiteral("%1|10-Apr-2026|Ravi Traders|Sale|32 Kg| |1650||68").arg(documents.sale),
                           QStringLiteral("%1|10-Apr-2026|Ravi Traders|Sale|1 Kg| |55||67").arg(documents.secondSale),
                           QStringLiteral("%1|12-Apr-2026|Ravi Traders|Sale Return| |3 Kg|-165||70").arg(documents.saleReturn)}));
    Ui::screenshot(w, QStringLiteral("frmItemDetail"));

    // Preview prints the last Show, though the side has changed since.
    child<QRadioButton>("OpnBoth")->setFocus();
    QTest::keyClick(child<QRadioButton>("OpnBoth"), Qt::Key_Space);
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rpt_ItemDetail")});
    expectEnding(printed(), {"Basmati Rice", "01-Apr-2026 To 30-Apr-2026", "Opening Stock 100 Kg",
                             "Ravi Traders Sale Return 3 Kg -165.00", "Total 3 33 1540.00", "Closing Stock 111 Kg"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rpt_ItemDetail_window"));

    // An item without movement: "No Data".
    chooseItem(QStringLiteral("Su"));
    press(Qt::Key_S, "cmdShow");
    EXPECT_EQ(child<QLabel>("lblOpen")->text(), QStringLiteral("Opening Stock 25 Kg"));
    press(Qt::Key_V, "cmdPreview");
    EXPECT_EQ(status(), QStringLiteral("No Data"));
    EXPECT_EQ(previews.size(), 1);
}

TEST_F(ItemWindows, ItemDetailModifyOpensTheBillAndRefusesALockedOne)
{
    RegisterBillForms();
    QList<int> opened;
    AttachWindowOpener(Window::ShowTransactionForEdit, [&](QWidget* parent, const QVariant& tId) {
        opened << tId.toInt();
        ShowTransactionForEdit(parent, tId.toInt());
    });
    auto* w = open<frmItemDetail>();
    chooseItem(QStringLiteral("Ba"));
    period(april(1), april(30));
    press(Qt::Key_S, "cmdShow");
    press(Qt::Key_M, "cmdModify"); // no row chosen: nothing
    EXPECT_TRUE(opened.isEmpty());

    // The sale row, chosen by keys: its bill form opens; Escape closes it.
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(list(), Qt::Key_Down);
    QString formTitle;
    Ui::whenModal<frmBill>([&](frmBill* f) {
        formTitle = f->windowTitle();
        f->reject();
    });
    press(Qt::Key_M, "cmdModify");
    EXPECT_EQ(opened, QList<int>{documents.sale});
    EXPECT_FALSE(formTitle.isEmpty());
    Ui::activate(w);

    // Locked: refused with its message, the list as it was.
    db().execute(QStringLiteral("UPDATE Item SET Locked = 1 WHERE Item_No = ?"), {items.rice});
    const qsizetype said = messages->texts().size();
    press(Qt::Key_M, "cmdModify");
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(messages->texts().mid(said), QStringList{QStringLiteral("Either Ledger or Item is Locked.")});
    EXPECT_EQ(Ui::allRowsShown(list()).size(), 5);
}

TEST_F(ItemWindows, ItemDailySummaryByKeys)
{
    auto* w = open<frmItemDetailDaily>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daily Summary"));
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(previews.isEmpty());
    enterOn("cmdShow");
    EXPECT_EQ(status(), QStringLiteral("Select Item"));
    EXPECT_EQ(focused(), QStringLiteral("txtName"));
    chooseItem(QStringLiteral("Ca"));
    period(april(6), april(5));
    enterOn("cmdShow");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    period(april(5), april(25));
    enterOn("cmdShow");
    EXPECT_EQ(Ui::allRowsShown(list("DataGrid1")), (QStringList{"5-Apr-2026|0 Kg|0.3 Kg", "25-Apr-2026|0.3 Kg|0 Kg"}));
    Ui::screenshot(w, QStringLiteral("frmItemDetailDaily"));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rptItemDetailDaily")});
    expectEnding(printed(), {"Cardamom", "05-Apr-2026 To 25-Apr-2026", "05-Apr-2026 0.3 Kg 0 Kg", "TOTAL 0.3 0.3"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptItemDetailDaily_window"));

    // A changed item disables Preview; a Show without rows: "No Data".
    chooseItem(QStringLiteral("Su"));
    EXPECT_FALSE(button("cmdPreview")->isEnabled());
    enterOn("cmdShow");
    press(Qt::Key_V, "cmdPreview");
    EXPECT_EQ(status(), QStringLiteral("No Data"));
    EXPECT_EQ(previews.size(), 1);
}

TEST_F(ItemWindows, DailyStockFlowByKeys)
{
    // An earlier visit's rows are no concern of this one.
    ASSERT_EQ(BuildStockFlow(april(5)).rows, 2);
    auto* w = open<frmDailyStockFlow>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daily Stock Flow"));
    EXPECT_EQ(child<QDateEdit>("txtDateFrom")->text(), QStringLiteral("10-Apr-2026"));
    press(Qt::Key_V, "cmdPreview");
    EXPECT_TRUE(previews.isEmpty());
    enterOn("cmdShow");
    const QStringList tenth{"Basmati Rice|0|0|0|33|1705|75.25", "Jaggery|0|0|0|2|100|0", "Wheat Flour|20|560|5.6|8|224|0"};
    EXPECT_EQ(Ui::allRowsShown(list()), tenth);
    Ui::screenshot(w, QStringLiteral("frmDailyStockFlow"));

    // A day without lines keeps the rows; Preview stays off after the date change.
    child<QDateEdit>("txtDateFrom")->setDate(april(21));
    EXPECT_FALSE(button("cmdPreview")->isEnabled());
    enterOn("cmdShow");
    EXPECT_EQ(Ui::allRowsShown(list()), tenth);
    EXPECT_FALSE(button("cmdPreview")->isEnabled());
    EXPECT_FALSE(button("cmdPrint")->isEnabled());

    child<QDateEdit>("txtDateFrom")->setDate(april(10));
    enterOn("cmdShow");
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rpt_ItemDaily")});
    expectEnding(printed(), {"Stock Flow", "10-Apr-2026", "Basmati Rice 33 1705.00 75.25 0 0.00",
                             "Wheat Flour 8 224.00 20 560.00 5.60"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rpt_ItemDaily_window"));
}

// The main path once with the real message box of a locked document,
// answered by Enter.
TEST_F(ItemWindows, ModifyOfALockedDocumentWithTheRealMessageBox)
{
    messages.reset();
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    RegisterBillForms();
    db().execute(QStringLiteral("UPDATE Item SET Locked = 1 WHERE Item_No = ?"), {items.flour});
    open<frmItemDetail>();
    chooseItem(QStringLiteral("Wh"));
    period(april(25), april(25));
    press(Qt::Key_S, "cmdShow");
    ASSERT_EQ(Ui::allRowsShown(list()).size(), 1);
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Down);
    press(Qt::Key_M, "cmdModify");
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Either Ledger or Item is Locked.")});
}

} // namespace
} // namespace korvana::testing
