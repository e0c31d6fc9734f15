// The batch report and free report windows driven by keys, offscreen, on the
// stock fixture with batches, free goods and bills: their lists, messages
// and what their prints carry, read back from the PDF. Each main path runs
// once with the real message boxes.
#include "support/stock_bills_fixture.h"

#include "platform/appfolder.h"
#include "reports/batch/ui/frmbatchreport.h"
#include "reports/batch/ui/frmfreereport.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace korvana::testing {
namespace {

class BatchWindows : public WithWindows<StockBillsTest> {
protected:
    void SetUp() override
    {
        WithWindows<StockBillsTest>::SetUp();
        QApplication::setKeyboardInputInterval(80);
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
    }
    void TearDown() override
    {
        window_.reset();
        WithWindows<StockBillsTest>::TearDown();
    }

    template <class W> W* open()
    {
        window_ = std::make_unique<W>();
        Ui::activate(window_.get());
        return static_cast<W*>(window_.get());
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(window_.get(), name); }
    // Alt + the letter, and the wait for the click of the button it names.
    void press(Qt::Key key, const char* name) { pressByKey(window_.get(), child<QPushButton>(name), key); }
    // Chooses an entry of a drop-down list by typing its first letters.
    void choose(const char* list, const QString& keys)
    {
        typeNewName(child<QComboBox>(list), keys);
    }
    QStringList entries(const char* list)
    {
        QStringList out;
        auto* box = child<QComboBox>(list);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    QStringList printed() const { return previewPdfs.isEmpty() ? QStringList() : pdfLines(pdfText(previewPdfs.last())); }
    void expectPrinted(const QStringList& wanted, const QStringList& unwanted = {}) const
    {
        const QStringList lines = printed();
        for (const QString& w : wanted)
            EXPECT_TRUE(lines.contains(w)) << w.toStdString() << "\n" << lines.join(u'\n').toStdString();
        const QString text = lines.join(u'\n');
        for (const QString& u : unwanted)
            EXPECT_FALSE(text.contains(u)) << u.toStdString();
    }
    static void emptyTheItems()
    {
        db().execute(QStringLiteral("DELETE FROM Batch"));
        db().execute(QStringLiteral("DELETE FROM Item"));
        refresh();
    }

    std::unique_ptr<QDialog> window_;
    const QStringList itemList{"<All>", "Basmati Rice", "Cardamom", "Jaggery", "Moong Dal", "Sugar", "Wheat Flour"};
};

// ---------------------------------------------------------------- batch report

TEST_F(BatchWindows, BatchReportByKeysWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    auto* w = open<frmBatchReport>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Batch Report"));
    EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("&Item"));
    EXPECT_EQ(child<QLabel>("Label2")->text(), QStringLiteral("&Batch"));
    EXPECT_EQ(entries("txtItem"), itemList);
    EXPECT_EQ(child<QComboBox>("txtItem")->currentText(), QStringLiteral("<All>"));
    EXPECT_EQ(entries("txtBatch"), QStringList{"<All>"});
    // The period sits out of sight.
    auto* from = child<QLineEdit>("txtDateFrom");
    EXPECT_FALSE(from->isVisible());
    EXPECT_FALSE(child<QLabel>("Label3")->isVisible());
    EXPECT_EQ(from->text(), QStringLiteral("01/Apr/2026"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(focused(), QStringLiteral("txtItem"));

    // An item: its batches, sorted, after "<All>"; a batch by its letter.
    choose("txtItem", QStringLiteral("ba"));
    EXPECT_EQ(child<QComboBox>("txtItem")->currentText(), QStringLiteral("Basmati Rice"));
    EXPECT_EQ(entries("txtBatch"), (QStringList{"<All>", "B-7", "R-1"}));
    EXPECT_EQ(child<QComboBox>("txtBatch")->currentText(), QStringLiteral("<All>"));
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(focused(), QStringLiteral("txtBatch"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(child<QComboBox>("txtBatch")->currentText(), QStringLiteral("B-7"));
    Ui::screenshot(w, QStringLiteral("frmBatchReport"));
    press(Qt::Key_O, "cmdOK");
    ASSERT_EQ(previews, QStringList{QStringLiteral("Batch.rpt")});
    expectPrinted({"B-7 Purchase Return 3.000 Kg", "B-7 Sale 5.000 Kg"}, {"R-1", "Moong Dal"});
    EXPECT_EQ(focused(), QStringLiteral("txtItem"));
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Another item: the batch list refilled, "<All>" chosen again.
    choose("txtItem", QStringLiteral("mo"));
    EXPECT_EQ(entries("txtBatch"), (QStringList{"<All>", "B-7"}));
    choose("txtItem", QStringLiteral("s"));
    EXPECT_EQ(entries("txtBatch"), QStringList{"<All>"});
    press(Qt::Key_O, "cmdOK");
    expectPrinted({"Sugar", "Opening Stock 25.000 Kg"}, {"Basmati Rice"});

    // Exit closes the window.
    press(Qt::Key_X, "cmdExit");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(BatchWindows, BatchReportSaysWhatStopsIt)
{
    auto* w = open<frmBatchReport>();
    // No batch chosen.
    child<QComboBox>("txtBatch")->setCurrentIndex(-1);
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Select Item/Batch"));
    EXPECT_TRUE(previews.isEmpty());
    // A print that fails: its cause on the message line; the window stays.
    choose("txtBatch", QStringLiteral("<"));
    EXPECT_EQ(child<QComboBox>("txtBatch")->currentText(), QStringLiteral("<All>"));
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Batch.rpt"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(status().contains(QStringLiteral("Batch.rpt"))) << status().toStdString();
    EXPECT_TRUE(w->isVisible());
    w->reject();

    // No item at all.
    emptyTheItems();
    open<frmBatchReport>();
    EXPECT_EQ(status(), QStringLiteral("No Item Defined"));
    EXPECT_EQ(entries("txtItem"), QStringList{"<All>"});
    EXPECT_EQ(entries("txtBatch"), QStringList{"<All>"});
}

// ---------------------------------------------------------------- free report

TEST_F(BatchWindows, FreeReportByKeysWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    auto* w = open<frmFreeReport>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Free Report"));
    EXPECT_EQ(entries("txtItem"), itemList);
    EXPECT_EQ(child<QDateEdit>("txtDateFrom")->text(), QStringLiteral("01-Apr-2026"));
    EXPECT_EQ(child<QDateEdit>("txtDateTo")->text(), QStringLiteral("31-Mar-2027"));
    Ui::screenshot(w, QStringLiteral("frmFreeReport"));

    // Every item over the period.
    press(Qt::Key_O, "cmdOK");
    ASSERT_EQ(previews, QStringList{QStringLiteral("RptFree")});
    expectPrinted({"Free Report", "01-Apr-2026 - 31-Mar-2027", "Basmati Rice", "Purchase 5 Kg", "Sale 3 Kg", "Moong Dal",
                   "Sale 1 Bag", "Sale 0.5 Kg"});
    EXPECT_EQ(focused(), QStringLiteral("txtItem"));

    // One item on one day.
    choose("txtItem", QStringLiteral("mo"));
    child<QDateEdit>("txtDateFrom")->setDate(may(5));
    child<QDateEdit>("txtDateTo")->setDate(may(5));
    press(Qt::Key_O, "cmdOK");
    expectPrinted({"05-May-2026 - 05-May-2026", "Moong Dal", "Sale 1 Bag", "Sale 0.5 Kg"}, {"Basmati Rice"});
    // An item without free goods: the headings alone.
    choose("txtItem", QStringLiteral("su"));
    press(Qt::Key_O, "cmdOK");
    expectPrinted({"Free Report", "Item Vch Type Quantity Unit"}, {"Sugar", "Moong Dal"});
    EXPECT_TRUE(boxes.texts.isEmpty());

    // A query that fails: its cause in a real box, answered by Enter; the window stays.
    db().execute(QStringLiteral("ALTER TABLE TransactionType RENAME TO TransactionKind"));
    const int shown = previews.size();
    boxes.answer(Qt::Key_Return);
    press(Qt::Key_O, "cmdOK");
    ASSERT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("TransactionType"))) << boxes.texts.first().toStdString();
    EXPECT_EQ(previews.size(), shown);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(BatchWindows, FreeReportWithoutItems)
{
    emptyTheItems();
    open<frmFreeReport>();
    EXPECT_EQ(status(), QStringLiteral("No Item Defined"));
    EXPECT_EQ(entries("txtItem"), QStringList{"<All>"});
    // Nothing chosen: OK does nothing.
    child<QComboBox>("txtItem")->setCurrentIndex(-1);
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(previews.isEmpty());
}

} // namespace
} // namespace korvana::testing
