// The item analysis window driven by keys, offscreen, on the stock fixture
// with bills and their parties: its tree of groups and parties, its checks,
// the state of Preview and Print, and its report read back from the PDF.
// The main path runs once with the real message boxes.
#include "support/stock_bills_fixture.h"

#include "core/windowcatalogue.h"
#include "reports/itemanalysis/ui/frmitemanalysis.h"
#include "reports/itemanalysis/ui/itemanalysiswindows.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace korvana::testing {
namespace {

class ItemAnalysisWindow : public WithWindows<StockBillsTest> {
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
    frmItemAnalysis* open()
    {
        window_ = std::make_unique<frmItemAnalysis>();
        Ui::activate(window_.get());
        return window_.get();
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(window_.get(), name); }
    void press(Qt::Key key, const char* name)
    {
        pressByKey(window_.get(), child<QPushButton>(name), key, key == Qt::Key_F1 ? Qt::NoModifier : Qt::AltModifier);
    }
    void choose(const char* list, const QString& keys)
    {
        typeNewName(child<QComboBox>(list), keys);
    }
    // Each group row, then its party rows, cells joined by '|'.
    QStringList tree()
    {
        QStringList out;
        auto* t = child<QTreeWidget>("FGrid1");
        for (int g = 0; g < t->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = t->topLevelItem(g);
            out << group->text(0);
            for (int p = 0; p < group->childCount(); ++p) {
                QTreeWidgetItem* party = group->child(p);
                out << QStringLiteral("  %1|%2|%3").arg(party->text(1), party->text(2), party->text(3));
            }
        }
        return out;
    }
    QStringList printed() const { return previewPdfs.isEmpty() ? QStringList() : pdfLines(pdfText(previewPdfs.last())); }
    static void expectLines(const QStringList& lines, const QStringList& wanted)
    {
        for (const QString& w : wanted)
            EXPECT_TRUE(lines.contains(w)) << w.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }

    std::unique_ptr<frmItemAnalysis> window_;
};

TEST_F(ItemAnalysisWindow, GroupsAndPartiesByKeysWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Item Analysis"));
    auto* from = child<QDateEdit>("txtDateFrom");
    auto* to = child<QDateEdit>("txtDateTo");
    EXPECT_EQ(from->text(), QStringLiteral("01-Apr-2026"));
    EXPECT_EQ(to->text(), QStringLiteral("31-Mar-2027"));
    EXPECT_EQ(from->minimumDate(), QDate(2026, 4, 1));
    EXPECT_EQ(to->maximumDate(), QDate(2027, 3, 31));
    EXPECT_EQ(child<QComboBox>("txtName")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>("txtName")->count(), 6);
    auto* header = child<QTreeWidget>("FGrid1")->headerItem();
    EXPECT_EQ((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
              (QStringList{"Group", "Ledger", "Outward", "Inward"}));

    // Preview and Print before any OK do nothing and say nothing.
    press(Qt::Key_V, "cmdPreview");
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(previews.isEmpty());
    // OK with no item: nothing listed, and still nothing to preview.
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(tree().isEmpty());
    press(Qt::Key_V, "cmdPreview");
    EXPECT_TRUE(previews.isEmpty());

    choose("txtName", QStringLiteral("ba"));
    EXPECT_EQ(child<QComboBox>("txtName")->currentText(), QStringLiteral("Basmati Rice"));
    EXPECT_FALSE(child<QPushButton>("cmdPreview")->isEnabled());
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(child<QPushButton>("cmdPreview")->isEnabled());
    EXPECT_EQ(tree(), (QStringList{"Sundry Creditors", "  Gupta's Wholesale|3 Kg|55 Kg", "Sundry Debtors",
                                   "  Kapoor & Sons|12 Kg|2 Kg", "  Mehta Stores|5 Kg|0 Kg"}));
    Ui::screenshot(w, QStringLiteral("frmItemAnalysis"));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rptItemAnalysis")});
    expectLines(printed(), {"Sharma's Traders", "Item Analysis", "Basmati Rice", "01-Apr-2026 To 31-Mar-2027",
                            "Gupta's Wholesale 3 Kg 55 Kg", "Kapoor & Sons 12 Kg 2 Kg", "Total 20 57"});
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Another item: Preview and Print wait for OK; the tree keeps its rows.
    choose("txtName", QStringLiteral("mo"));
    EXPECT_FALSE(child<QPushButton>("cmdPrint")->isEnabled());
    EXPECT_EQ(tree().size(), 5);
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(tree(), (QStringList{"Sundry Creditors", "  Gupta's Wholesale|0 Kg|250 Kg", "Sundry Debtors",
                                   "  Kapoor & Sons|75 Kg|4 Kg", "  Mehta Stores|6.5 Kg|0 Kg"}));

    // Print: the printer dialog, answered into a PDF.
    const QString pdf = out.filePath(QStringLiteral("itemanalysis.pdf"));
    Ui::whenModal<QPrintDialog>([pdf](QPrintDialog* d) {
        Ui::typeInto(d->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
        QPushButton* print = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        print->setFocus();
        QTest::keyClick(print, Qt::Key_Space);
    });
    press(Qt::Key_P, "cmdPrint");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pdf); }, kWaitLimitMs));
    Ui::activate(w);
    expectLines(pdfLines(pdfText(pdf)), {"Moong Dal", "Kapoor & Sons 75 Kg 4 Kg", "Mehta Stores 6.5 Kg 0 Kg", "Total 81.5 254"});

    // A query that fails: its cause in a real box; the window stays, nothing to print.
    db().execute(QStringLiteral("ALTER TABLE Group1 RENAME TO GroupOne"));
    boxes.answer(Qt::Key_Return);
    press(Qt::Key_O, "cmdOK");
    ASSERT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("Group1"))) << boxes.texts.first().toStdString();
    Ui::activate(w);
    EXPECT_TRUE(tree().isEmpty());
    EXPECT_FALSE(child<QPushButton>("cmdPreview")->isEnabled());
    db().execute(QStringLiteral("ALTER TABLE GroupOne RENAME TO Group1"));
}

// An OK on another item left by Escape on its long work's window: nothing
// is said, the rows stay, and the item box names the item they are of.
TEST_F(ItemAnalysisWindow, AnOkLeftByEscapeKeepsTheRowsUnderTheirItem)
{
    open();
    choose("txtName", QStringLiteral("ba"));
    press(Qt::Key_O, "cmdOK");
    const QStringList rice = tree();
    ASSERT_FALSE(rice.isEmpty());
    choose("txtName", QStringLiteral("mo"));
    bool left = false;
    Ui::whenLongWorkHeld([&](QWidget* work) {
        QTest::keyClick(work, Qt::Key_Escape);
        left = true;
    });
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(left);
    Ui::activate(window_.get());
    EXPECT_EQ(tree(), rice);
    EXPECT_EQ(child<QComboBox>("txtName")->currentText(), QStringLiteral("Basmati Rice"));
    EXPECT_TRUE(child<QPushButton>("cmdPreview")->isEnabled());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(ItemAnalysisWindow, DaysAreCheckedAndOneDayIsAccepted)
{
    open();
    choose("txtName", QStringLiteral("ba"));
    auto* from = child<QDateEdit>("txtDateFrom");
    auto* to = child<QDateEdit>("txtDateTo");
    from->setDate(may(8));
    to->setDate(may(8));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(tree(), (QStringList{"Sundry Creditors", "  Gupta's Wholesale|0 Kg|55 Kg"}));
    // A To day before the From day: "Check Date"; the tree stays as it was.
    to->setDate(may(7));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    EXPECT_EQ(tree().size(), 2);
    EXPECT_FALSE(child<QPushButton>("cmdPrint")->isEnabled());
    // April: no bill with a voucher row; Preview then does nothing, says nothing.
    from->setDate(QDate(2026, 4, 1));
    to->setDate(QDate(2026, 4, 30));
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(tree().isEmpty());
    EXPECT_TRUE(child<QPushButton>("cmdPreview")->isEnabled());
    press(Qt::Key_V, "cmdPreview");
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
}

TEST_F(ItemAnalysisWindow, TheCatalogueOpensTheWindowThoughItsMenuEntryIsHidden)
{
    RegisterItemAnalysisWindows();
    EXPECT_TRUE(HasWindowOpener(Window::frmItemAnalysis));
    QString shown;
    Ui::whenModal<QDialog>([&shown](QDialog* d) {
        shown = d->objectName();
        d->reject();
    });
    OpenWindow(Window::frmItemAnalysis, nullptr);
    EXPECT_EQ(shown, QStringLiteral("frmItemAnalysis"));
    DetachWindowOpener(Window::frmItemAnalysis);
}

} // namespace
} // namespace korvana::testing
