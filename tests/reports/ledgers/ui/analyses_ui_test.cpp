// The windows of the account analyses driven by keys, offscreen, on the
// fixture's books: what each lists, its checks and messages, the state of its
// Print and Preview, and what its prints carry, read back from the PDF. Each
// window's main path runs once with the real message boxes.
#include "reports/ledgers/analyses_fixture.h"

#include "reports/ledgers/ui/frmanalysis.h"
#include "reports/ledgers/ui/frmareabalance.h"
#include "reports/ledgers/ui/frmdailysummary.h"
#include "reports/ledgers/ui/frmledgersummary.h"
#include "reports/ledgers/ui/frmugrahi.h"
#include "reports/ledgers/ui/ledgerwindows.h"
#include "core/dates.h"
#include "core/windowcatalogue.h"
#include "platform/db/pagedmodel.h"
#include "platform/longwork.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

namespace korvana::testing {
namespace {

class AnalysisWindows : public WithWindows<AnalysesTest> {
protected:
    void SetUp() override
    {
        WithWindows<AnalysesTest>::SetUp();
        QApplication::setKeyboardInputInterval(80);
    }

    template <class W> W* open(std::unique_ptr<W> w)
    {
        window_ = std::move(w);
        Ui::activate(window_.get());
        return static_cast<W*>(window_.get());
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(window_.get(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // Alt + the letter (F1 alone), and the wait for the click of the button it names.
    void press(Qt::Key key, const char* name)
    {
        pressByKey(window_.get(), button(name), key, key == Qt::Key_F1 ? Qt::NoModifier : Qt::AltModifier);
    }
    // Chooses an entry of a drop-down list by typing its first letters, as a user does.
    void choose(const char* list, const QString& keys)
    {
        typeNewName(child<QComboBox>(list), keys);
    }
    QString chosen(const char* list) { return child<QComboBox>(list)->currentText(); }
    static QStringList treeRows(QTreeWidget* list)
    {
        QStringList out;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // The printed lines of the last preview.
    QStringList printed() const { return previewPdfs.isEmpty() ? QStringList() : pdfLines(pdfText(previewPdfs.last())); }
    static void expectLines(const QStringList& lines, const QStringList& wanted)
    {
        for (const QString& w : wanted)
            EXPECT_TRUE(lines.contains(w)) << w.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }
    // Answers the printer dialog: printed to `pdf`, or cancelled when it is empty.
    static void answerPrinterDialog(const QString& pdf)
    {
        Ui::whenModal<QPrintDialog>([pdf](QPrintDialog* d) {
            if (pdf.isEmpty()) {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            Ui::typeInto(d->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
            QPushButton* print = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            print->setFocus();
            QTest::keyClick(print, Qt::Key_Space);
        });
    }

    void TearDown() override
    {
        window_.reset();
        WithWindows<AnalysesTest>::TearDown();
    }

    std::unique_ptr<QDialog> window_;
};

// ---------------------------------------------------------------- area balances

TEST_F(AnalysisWindows, AreaBalancesListedAndPrintedWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    auto* w = open(std::make_unique<frmAreaBalance>());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Area"));
    auto* list = child<QTreeWidget>("lvDetail");
    // Sorted, "<Without Area>" in its place; nothing chosen; the working date.
    auto* areas = child<QComboBox>("txtName");
    QStringList names;
    for (int i = 0; i < areas->count(); ++i)
        names << areas->itemText(i);
    EXPECT_EQ(names, (QStringList{"<Without Area>", "<Without Area>", "Civil Lines", "Model Town", "O'Brien Nagar"}));
    EXPECT_EQ(areas->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("15/Aug/2026"));
    EXPECT_EQ(focused(), QStringLiteral("txtName"));

    choose("txtName", QStringLiteral("mo"));
    EXPECT_EQ(chosen("txtName"), QStringLiteral("Model Town"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), (QStringList{"Gupta's Wholesale||2310.00", "Kapoor & Sons|199.50|"}));
    Ui::screenshot(w, QStringLiteral("frmAreaBalance"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews, QStringList{QStringLiteral("ReportAreaBalance.rpt")});
    expectLines(printed(), {"Sharma's Traders", "Balances of the Area Model Town", "as on 15-Aug-26",
                            "Gupta's Wholesale 2310.00", "Kapoor & Sons 199.50", "Total 199.50 2310.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("AreaBalance"));

    // A day outside the period: the real box, answered by Enter; the list stays.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("010427"));
    EXPECT_FALSE(button("cmdPrint")->isEnabled());
    boxes.answer(Qt::Key_Return);
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(boxes.allAnswered());
    Ui::activate(w);
    EXPECT_EQ(Refusals(boxes.texts), QStringList{QStringLiteral("Enter Valid Date")});
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_FALSE(button("cmdPrint")->isEnabled());
}

TEST_F(AnalysisWindows, AreaChoicesByIdAndPrintOnlyAfterOK)
{
    open(std::make_unique<frmAreaBalance>());
    auto* list = child<QTreeWidget>("lvDetail");
    // Print before any OK prints nothing, says nothing.
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(messages->asked().isEmpty());

    // No area chosen: the ledgers saved without one.
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), (QStringList{"Advance Party||300.00", "Cash|3160.75|", "Purchase A/c|2190.00|",
                                           "Sales A/c||3705.00", "Walk-in Customer|200.00|"}));
    // The area named "<Without Area>" lists its own ledger; the entry of that
    // name that stands for no area lists the others.
    auto* areas = child<QComboBox>("txtName");
    areas->setCurrentIndex(areas->findData(4));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), QStringList{"Faridkot Agencies|10.00|"});
    areas->setCurrentIndex(areas->findData(kNoArea));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(list->topLevelItemCount(), 5);
    choose("txtName", QStringLiteral("o'"));
    EXPECT_EQ(chosen("txtName"), QStringLiteral("O'Brien Nagar"));
    EXPECT_FALSE(button("cmdPrint")->isEnabled()); // a new choice: Print waits for OK
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), QStringList{"O'Brien Traders|165.00|"});
    press(Qt::Key_P, "cmdPrint");
    expectLines(printed(), {"Balances of the Area O'Brien Nagar", "O'Brien Traders 165.00"});

    // Civil Lines on 1 May: the opening balance of one of its two Mehta Stores.
    choose("txtName", QStringLiteral("ci"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("010526"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), QStringList{"Mehta Stores|75.50|"});
    // O'Brien Nagar before O'Brien's first line: nothing listed; Print says "No Data".
    areas->setCurrentIndex(areas->findData(3));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    const int shown = previews.size();
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(previews.size(), shown);
    EXPECT_EQ(messages->texts().last(), QStringLiteral("No Data"));
    auto* civil = static_cast<frmAreaBalance*>(window_.get());
    civil->ShowAreaNoData();
    EXPECT_EQ(status(), QStringLiteral("No Data"));
}

// ---------------------------------------------------------------- analyses

TEST_F(AnalysisWindows, LedgerAnalysisByKeysPreviewAndPrint)
{
    auto* w = open(std::make_unique<frmAnalysis>(AnalysisKind::Ledger));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ledger"));
    auto* from = child<QDateEdit>("txtDateFrom");
    auto* to = child<QDateEdit>("txtDateTo");
    EXPECT_EQ(from->text(), QStringLiteral("01-Apr-2026"));
    EXPECT_EQ(to->text(), QStringLiteral("31-Mar-2027"));
    EXPECT_EQ(from->minimumDate(), QDate(2025, 4, 1));
    EXPECT_EQ(child<QCheckBox>("Option1")->text(), QStringLiteral("Group"));
    EXPECT_TRUE(child<QComboBox>("txtGroup")->isVisible());
    EXPECT_FALSE(child<QComboBox>("txtLedger")->isVisible());
    auto* grid = child<QTableView>("FGrid1");

    // Preview before a run does nothing; OK with nothing chosen keeps no party.
    press(Qt::Key_V, "cmdPreview");
    EXPECT_TRUE(previews.isEmpty());
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    press(Qt::Key_V, "cmdPreview");
    EXPECT_EQ(status(), QStringLiteral("No Data"));
    EXPECT_TRUE(previews.isEmpty());

    choose("txtGroup", QStringLiteral("<"));
    EXPECT_EQ(chosen("txtGroup"), QStringLiteral("<All>"));
    EXPECT_FALSE(button("cmdPreview")->isEnabled());
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(button("cmdPreview")->isEnabled());
    EXPECT_EQ(Ui::rowsShown(grid), (QStringList{"Gupta's Wholesale|Basmati Rice|1 Kg|20 Kg", "|Mustard Oil|0 Ltr|5 Ltr",
                                                "Kapoor & Sons|Basmati Rice|13 Kg|0 Kg", "|Moong Dal|2.5 Kg|0.5 Kg",
                                                "Mehta Stores|Basmati Rice|50 Kg|0 Kg", "|Moong Dal|0 Kg|5 Kg",
                                                "O'Brien Traders|Basmati Rice|3 Kg|0 Kg", "|Mustard Oil|2 Ltr|0 Ltr"}));
    Ui::screenshot(w, QStringLiteral("frmLedgerAnalysis"));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rptLedgerAnalysis")});
    expectLines(printed(), {"Sharma's Traders", "Ledger Analysis", "01-Apr-2026 To 31-Mar-2027", "Name Item Outward Inward",
                            "Gupta's Wholesale", "Basmati Rice 1 Kg 20 Kg", "Mustard Oil 0 Ltr 5 Ltr", "Kapoor & Sons",
                            "Moong Dal 2.5 Kg 0.5 Kg", "O'Brien Traders"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptLedgerAnalysis"));

    // Ticked: the ledger list; switching shows it and keeps Preview and Print.
    QTest::keyClick(child<QCheckBox>("Option1"), Qt::Key_Space);
    EXPECT_EQ(child<QCheckBox>("Option1")->text(), QStringLiteral("Ledger"));
    EXPECT_TRUE(child<QComboBox>("txtLedger")->isVisible());
    EXPECT_FALSE(child<QComboBox>("txtGroup")->isVisible());
    EXPECT_TRUE(button("cmdPrint")->isEnabled());
    choose("txtLedger", QStringLiteral("o'"));
    EXPECT_EQ(chosen("txtLedger"), QStringLiteral("O'Brien Traders"));
    EXPECT_FALSE(button("cmdPrint")->isEnabled());
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(Ui::rowsShown(grid), (QStringList{"O'Brien Traders|Basmati Rice|3 Kg|0 Kg", "|Mustard Oil|2 Ltr|0 Ltr"}));

    // Print: the printer dialog; cancelled prints nothing, answered prints all pages.
    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    answerPrinterDialog(QString());
    press(Qt::Key_P, "cmdPrint");
    EXPECT_FALSE(QFile::exists(pdf));
    Ui::activate(w);
    answerPrinterDialog(pdf);
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pdf); }, kWaitLimitMs));
    Ui::activate(w);
    expectLines(pdfLines(pdfText(pdf)), {"Ledger Analysis", "O'Brien Traders", "Basmati Rice 3 Kg 0 Kg", "Mustard Oil 2 Ltr 0 Ltr"});

    // A reversed range: "Check Date", the rows stay.
    from->setDate(QDate(2026, 9, 1));
    to->setDate(QDate(2026, 8, 31));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_FALSE(button("cmdPreview")->isEnabled());
}

TEST_F(AnalysisWindows, GroupAnalysisByItsGroupList)
{
    auto* w = open(std::make_unique<frmAnalysis>(AnalysisKind::Group));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Group Analysis"));
    EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("&Group"));
    choose("txtName", QStringLiteral("<"));
    press(Qt::Key_O, "cmdOK");
    auto* grid = child<QTableView>("FGrid1");
    EXPECT_EQ(Ui::rowsShown(grid), (QStringList{"Sundry Creditors|Basmati Rice|1 Kg|20 Kg", "|Mustard Oil|0 Ltr|5 Ltr",
                                                "Sundry Debtors|Basmati Rice|66 Kg|0 Kg", "|Moong Dal|2.5 Kg|5.5 Kg",
                                                "|Mustard Oil|2 Ltr|0 Ltr"}));
    Ui::screenshot(w, QStringLiteral("frmGroupAnalysis"));
    press(Qt::Key_V, "cmdPreview");
    expectLines(printed(), {"Group Analysis", "01-Apr-2026 To 31-Mar-2027", "Sundry Debtors", "Basmati Rice 66 Kg 0 Kg",
                            "Moong Dal 2.5 Kg 5.5 Kg"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptGroupAnalysis"));
    choose("txtName", QStringLiteral("sundry")); // the first of the two
    EXPECT_EQ(chosen("txtName"), QStringLiteral("Sundry Creditors"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

// ---------------------------------------------------------------- daily summaries

TEST_F(AnalysisWindows, DailySaleSummaryWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    auto* w = open(std::make_unique<frmDailySummary>(BillBook::Sale));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daily Sale"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    auto* grid = child<QTableView>("DataGrid1");
    press(Qt::Key_V, "cmdPreview"); // no run yet: nothing
    EXPECT_TRUE(previews.isEmpty());
    // By keys: Tab to OK, Space presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("cmdOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Ui::rowsShown(grid), (QStringList{"08/05/26|Basmati Rice|60", "08/05/26|Moong Dal|2.5", "01/07/26|Mustard Oil|2",
                                                "15/08/26|Basmati Rice|3"}));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    Ui::screenshot(w, QStringLiteral("frmSaleDaily"));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rpt_SaleDaily")});
    const QStringList lines = printed();
    expectLines(lines, {"SALE REPORT", "Date Item Quantity", "8. May 2026 Basmati Rice 60", "8. May 2026 Moong Dal 2.5",
                        "1. July 2026 Mustard Oil 2", "15. August 2026 Basmati Rice 3"});
    EXPECT_FALSE(lines.contains(QStringLiteral("Sharma's Traders")));
    pagesAsPng(previewPdfs.last(), QStringLiteral("rpt_SaleDaily"));

    // A reversed range: the real box "Check Date"; an edited day disables the prints.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010826"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310726"));
    EXPECT_FALSE(button("cmdPrint")->isEnabled());
    boxes.answer(Qt::Key_Return);
    press(Qt::Key_O, "cmdOK");
    ASSERT_TRUE(boxes.allAnswered());
    Ui::activate(w);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Check Date")});
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // A year of prompt characters, and a day past the period: "Enter Valid
    // Date", and why, the period named.
    const std::pair<const char*, const char*> refused[] = {
        {"3107", "Enter Valid Date\nTo: The year has not been typed."},
        {"010427", "Enter Valid Date\nTo: 01-Apr-2027 lies outside the period 01-Apr-2026 to 31-Mar-2027."},
    };
    for (const auto& [day, message] : refused) {
        typeInto(child<QLineEdit>("txtDateTo"), QString::fromLatin1(day));
        boxes.answer(Qt::Key_Return);
        press(Qt::Key_O, "cmdOK");
        ASSERT_TRUE(boxes.allAnswered());
        Ui::activate(w);
        EXPECT_EQ(boxes.texts.last(), QString::fromLatin1(message));
    }
    Ui::screenshot(w, QStringLiteral("frmSaleDaily-refused"));
    // Equal days: that day's rows.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("150826"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("150826"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(Ui::rowsShown(grid), QStringList{"15/08/26|Basmati Rice|3"});
    EXPECT_TRUE(button("cmdPrint")->isEnabled());
    // Years typed with four digits, with separators and without: the days meant.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("01052026"));
    EXPECT_EQ(child<QLineEdit>("txtDateFrom")->displayText(), QStringLiteral("01/05/26"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("31/07/2026"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->displayText(), QStringLiteral("31/07/26"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(Ui::rowsShown(grid), (QStringList{"08/05/26|Basmati Rice|60", "08/05/26|Moong Dal|2.5", "01/07/26|Mustard Oil|2"}));
    EXPECT_EQ(child<QLineEdit>("txtDateFrom")->text(), QStringLiteral("01/May/2026"));
    Ui::screenshot(w, QStringLiteral("frmSaleDaily-fourDigitYears"));
}

TEST_F(AnalysisWindows, DailyPurchaseSummaryGroupsItsPrintByDay)
{
    auto* w = open(std::make_unique<frmDailySummary>(BillBook::Purchase));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase"));
    press(Qt::Key_O, "cmdOK");
    auto* grid = child<QTableView>("DataGrid1");
    EXPECT_EQ(Ui::rowsShown(grid), (QStringList{"10-May-2026|Basmati Rice|20", "10-May-2026|Mustard Oil|5",
                                                "25-May-2026|Moong Dal|4"}));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item"));
    Ui::screenshot(w, QStringLiteral("frmPurchaseDaily"));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rpt_PurchaseDaily")});
    expectLines(printed(), {"PURCHASE REPORT", "Date Item Quantity", "10. May 2026", "Basmati Rice 20", "Mustard Oil 5",
                            "25. May 2026", "Moong Dal 4"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rpt_PurchaseDaily"));

    // A reversed range on the message line; days without purchases: "No Data".
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010626"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310526"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    EXPECT_TRUE(messages->asked().isEmpty());
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300626"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    window.panels.clear();
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(status(), QStringLiteral("No Data"));
    EXPECT_EQ(previews.size(), 1);
}

// ---------------------------------------------------------------- ledger-wise summaries

TEST_F(AnalysisWindows, LedgerSaleSummaryWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    auto* w = open(std::make_unique<frmLedgerSummary>(BillBook::Sale));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sale Summary"));
    auto* list = child<QTreeWidget>("lvDetail");
    auto* names = child<QComboBox>("txtName");
    EXPECT_EQ(names->currentIndex(), -1);
    // Two ledgers of one name: two entries, each with its own id.
    EXPECT_EQ(names->findData(mehta) + 1, names->findData(mehtaRajpura));
    EXPECT_EQ(names->itemText(names->findData(mehtaRajpura)), QStringLiteral("Mehta Stores"));

    // Print before OK, OK without a ledger: the message line, the focus to the list.
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(status(), QStringLiteral("Select Name from list."));
    EXPECT_TRUE(previews.isEmpty());
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(focused(), QStringLiteral("txtName"));

    choose("txtName", QStringLiteral("kap"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), (QStringList{"Basmati Rice|12|Kg|500", "Moong Dal|2.5|Kg|500", "Mustard Oil|2|Ltr|320"}));
    Ui::screenshot(w, QStringLiteral("frmLedgerSaleSummary"));
    // Another ledger and other days, not yet listed: Print prints the last OK.
    choose("txtName", QStringLiteral("me"));
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010726"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews, QStringList{QStringLiteral("LedgerSaleSummary.rpt")});
    expectLines(printed(), {"Sharma's Traders", "12, Mall Road", "Sale Summary", "Kapoor & Sons", "01-Apr-2026 TO 31-Mar-2027",
                            "Item Quantity Unit Amount", "Basmati Rice 12 Kg 500.00", "Moong Dal 2.5 Kg 500.00",
                            "Mustard Oil 2 Ltr 320.00", "Total 1320.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("LedgerSaleSummary"));

    // A day that is no date: the real box.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("3113"));
    boxes.answer(Qt::Key_Return);
    press(Qt::Key_O, "cmdOK");
    ASSERT_TRUE(boxes.allAnswered());
    Ui::activate(w);
    EXPECT_EQ(Refusals(boxes.texts), QStringList{QStringLiteral("Enter Valid Date")});
    // A reversed range: the message line; the list stays.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300626"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    EXPECT_EQ(list->topLevelItemCount(), 3);
    // Mehta's sales of July: the bill without a voucher row, bags in Kg.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310726"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(list), QStringList{"Basmati Rice|1|Kg|60"});
}

TEST_F(AnalysisWindows, LedgerPurchaseSummaryPrintsAnEmptyListToo)
{
    auto* w = open(std::make_unique<frmLedgerSummary>(BillBook::Purchase));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase Summary"));
    choose("txtName", QStringLiteral("gu"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(treeRows(child<QTreeWidget>("lvDetail")), (QStringList{"Basmati Rice|20|Kg|800", "Mustard Oil|5|Ltr|750"}));
    Ui::screenshot(w, QStringLiteral("frmLedgerPurchaseSummary"));
    press(Qt::Key_P, "cmdPrint");
    expectLines(printed(), {"Purchase Summary", "Gupta's Wholesale", "Basmati Rice 20 Kg 800.00", "Mustard Oil 5 Ltr 750.00",
                            "Total 1550.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("LedgerPurchaseSummary"));
    choose("txtName", QStringLiteral("kap"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(child<QTreeWidget>("lvDetail")->topLevelItemCount(), 0);
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews.size(), 2);
    expectLines(printed(), {"Purchase Summary", "Kapoor & Sons", "Total 0.00"});
}

// A busy party's year of bills takes seconds to add up on big books: the
// summary adds it up as long work, so that its window says what is being
// added up while the window behind repaints and takes no key; the rows it
// lists after are the sums, to the paisa.
TEST_F(AnalysisWindows, LedgerSummariesAddUpUnderTheLongWorksWindow)
{
    struct Case {
        BillBook book;
        const char* party; // first letters of its name
        const char* says;
        QStringList rows;
    } cases[] = {
        {BillBook::Sale, "kap", "Adding up what was sold to the ledger",
         {"Basmati Rice|12|Kg|500", "Moong Dal|2.5|Kg|500", "Mustard Oil|2|Ltr|320"}},
        {BillBook::Purchase, "gu", "Adding up what was bought from the ledger",
         {"Basmati Rice|20|Kg|800", "Mustard Oil|5|Ltr|750"}},
    };
    struct Released {
        ~Released() { HoldLongWorkForTests(false); }
    } released;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.says);
        auto* w = open(std::make_unique<frmLedgerSummary>(k.book));
        auto* list = child<QTreeWidget>("lvDetail");
        choose("txtName", QString::fromLatin1(k.party));
        // Held, the sums last until the work's window has been looked at.
        HoldLongWorkForTests(true);
        QString said;
        int listedMeanwhile = -1;
        bool okTakenMeanwhile = true;
        auto* look = new QTimer(w);
        look->setInterval(5);
        QObject::connect(look, &QTimer::timeout, [&] {
            QWidget* up = QApplication::activeModalWidget();
            if (!up || up->objectName() != QLatin1String("frmLongWork"))
                return;
            look->stop();
            said = Ui::child<QLabel>(up, "lblWork")->text();
            listedMeanwhile = list->topLevelItemCount();
            QSignalSpy clicked(button("cmdOK"), &QPushButton::clicked);
            QTest::keyClick(w->windowHandle(), Qt::Key_O, Qt::AltModifier);
            QApplication::processEvents();
            okTakenMeanwhile = clicked.count() > 0;
            HoldLongWorkForTests(false);
        });
        look->start();
        press(Qt::Key_O, "cmdOK");
        HoldLongWorkForTests(false);
        EXPECT_EQ(said, QString::fromLatin1(k.says));
        EXPECT_EQ(listedMeanwhile, 0);
        EXPECT_FALSE(okTakenMeanwhile);
        EXPECT_EQ(treeRows(list), k.rows);
        EXPECT_TRUE(button("cmdPrint")->isEnabled());
    }
}

// A report's sums left by the user (Escape on the long work's window, or its
// Cancel button) at the work's start, in the middle of its statement, or
// once it has read every row but before the window has them: the window
// stays as it was (its rows, and what its print prints), nothing is said,
// and the same request made again gives what a run left alone gives. The
// ledger summary reads its rows into memory; the daily summary fills a work
// table, which the rows listed and printed are read from.
TEST_F(AnalysisWindows, AReportsSumsLeftByTheUserLeaveTheWindowAsItWas)
{
    struct Holds {
        ~Holds()
        {
            HoldLongWorkForTests(false);
            HoldLongWorkMidwayForTests(false);
            HoldLongWorkEndForTests(false);
        }
    } holds;
    struct Point {
        const char* name;
        void (*hold)(bool);
        bool byCancel; // the Cancel button clicked, not Escape
    } points[] = {
        {"at its start", HoldLongWorkForTests, false},
        {"in the middle of its statement", HoldLongWorkMidwayForTests, true},
        {"with every row read", HoldLongWorkEndForTests, false},
    };
    // Leaves the long work `act` starts once it waits where it is held:
    // whether its window was there to leave.
    auto leaving = [&](const Point& p, const std::function<void()>& act) {
        bool left = false;
        auto* look = new QTimer(window_.get());
        look->setInterval(5);
        QObject::connect(look, &QTimer::timeout, [&] {
            QWidget* up = QApplication::activeModalWidget();
            if (!up || up->objectName() != QLatin1String("frmLongWork") || LongWorkWaitingForTests() == 0)
                return;
            look->stop();
            left = true;
            if (p.byCancel)
                QTest::mouseClick(Ui::child<QPushButton>(up, "cmdCancel"), Qt::LeftButton);
            else
                QTest::keyClick(up, Qt::Key_Escape);
        });
        look->start();
        p.hold(true);
        act();
        p.hold(false);
        delete look;
        Ui::activate(window_.get()); // as the user's next key finds it
        return left;
    };

    // What the summaries list left alone.
    auto* w = open(std::make_unique<frmLedgerSummary>(BillBook::Sale));
    auto* list = child<QTreeWidget>("lvDetail");
    choose("txtName", QStringLiteral("me"));
    press(Qt::Key_O, "cmdOK");
    const QStringList mehtasYear = treeRows(list);
    ASSERT_FALSE(mehtasYear.isEmpty());
    auto* d = open(std::make_unique<frmDailySummary>(BillBook::Sale));
    auto* grid = child<QTableView>("DataGrid1");
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010526"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310726"));
    press(Qt::Key_O, "cmdOK");
    const QStringList mayToJuly = Ui::rowsShown(grid);
    ASSERT_EQ(mayToJuly.size(), 3);
    (void)d;

    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        // The ledger summary: Kapoor's year listed, then Mehta's asked for and left.
        w = open(std::make_unique<frmLedgerSummary>(BillBook::Sale));
        list = child<QTreeWidget>("lvDetail");
        choose("txtName", QStringLiteral("kap"));
        press(Qt::Key_O, "cmdOK");
        const QStringList kapoorsYear = treeRows(list);
        const QString kapoor = chosen("txtName");
        const auto days = [&] {
            return std::pair{Dates::parseDate(child<QLineEdit>("txtDateFrom")->text()),
                             Dates::parseDate(child<QLineEdit>("txtDateTo")->text())};
        };
        const auto kapoorsDays = days();
        choose("txtName", QStringLiteral("me"));
        typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010526"));
        EXPECT_TRUE(leaving(p, [&] { press(Qt::Key_O, "cmdOK"); }));
        EXPECT_EQ(treeRows(list), kapoorsYear);
        // The boxes name what the rows are of, not what was left.
        EXPECT_EQ(chosen("txtName"), kapoor);
        EXPECT_EQ(days(), kapoorsDays);
        EXPECT_TRUE(messages->asked().isEmpty());
        previews.clear();
        press(Qt::Key_P, "cmdPrint");
        ASSERT_EQ(previews.size(), 1);
        expectLines(printed(), {"Kapoor & Sons", "Basmati Rice 12 Kg 500.00", "Total 1320.00"});
        EXPECT_FALSE(printed().join(u'\n').contains(QStringLiteral("Mehta")));
        choose("txtName", QStringLiteral("me"));
        press(Qt::Key_O, "cmdOK");
        EXPECT_EQ(treeRows(list), mehtasYear);

        // The daily summary: the whole period listed, then May to July asked for and left.
        open(std::make_unique<frmDailySummary>(BillBook::Sale));
        grid = child<QTableView>("DataGrid1");
        press(Qt::Key_O, "cmdOK");
        const QStringList wholePeriod = Ui::rowsShown(grid);
        ASSERT_EQ(wholePeriod.size(), 4);
        typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010526"));
        typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310726"));
        // Days edited since the list: its prints wait for an OK.
        EXPECT_TRUE(leaving(p, [&] { press(Qt::Key_O, "cmdOK"); }));
        EXPECT_EQ(Ui::rowsShown(grid), wholePeriod);
        EXPECT_TRUE(messages->asked().isEmpty());
        // The work table holds them still: read again, as a long list's
        // pages are when it scrolls back to them.
        qobject_cast<PagedTableModel*>(grid->model())->refresh();
        EXPECT_EQ(Ui::rowsShown(grid), wholePeriod);
        press(Qt::Key_O, "cmdOK");
        EXPECT_EQ(Ui::rowsShown(grid), mayToJuly);
        previews.clear();
        press(Qt::Key_V, "cmdPreview");
        ASSERT_EQ(previews.size(), 1);
        const QStringList lines = printed();
        expectLines(lines, {"8. May 2026 Basmati Rice 60", "8. May 2026 Moong Dal 2.5", "1. July 2026 Mustard Oil 2"});
        EXPECT_FALSE(lines.contains(QStringLiteral("15. August 2026 Basmati Rice 3")));
    }
}

// ---------------------------------------------------------------- collection report

TEST_F(AnalysisWindows, CollectionReportOfAGroupOnTheWorkingDate)
{
    auto* w = open(std::make_unique<frmUgrahi>());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ugrahi"));
    auto* groups = child<QComboBox>("txtGroup");
    EXPECT_EQ(groups->findText(QStringLiteral("Profit & Loss")), -1); // a primary group
    EXPECT_NE(groups->findText(QStringLiteral("Sundry Debtors")), -1);
    EXPECT_EQ(groups->count(), int(count(QStringLiteral("SELECT count(*) FROM Group1 WHERE GroupType <> 5"))));
    // OK with no group does nothing; the dialog stays.
    QTest::keyClick(button("cmdOK"), Qt::Key_Space);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(previews.isEmpty());

    choose("txtGroup", QStringLiteral("sundry"));
    QTest::keyClick(groups, Qt::Key_Down);
    EXPECT_EQ(chosen("txtGroup"), QStringLiteral("Sundry Debtors"));
    Ui::screenshot(w, QStringLiteral("frmUgrahi"));
    QTest::keyClick(button("cmdOK"), Qt::Key_Space);
    EXPECT_FALSE(w->isVisible()); // closed once the viewer closed
    ASSERT_EQ(previews, QStringList{QStringLiteral("Ugrahi.rpt")});
    const QStringList lines = printed();
    expectLines(lines, {"Collection Report", "Ledger Date Bill No Debit Credit", "Kapoor & Sons Balance 199.50 Dr",
                        "01-Jul-2026 9 320.00", "05-Jul-2026 13 120.50", "Mehta Stores Balance 1540.00 Dr",
                        "08-May-2026 8 2400.00", "25-May-2026 4 720.00", "Mehta Stores Rajpura Balance 135.50 Dr",
                        "Advance Party Balance 300.00 Cr", "20-May-2026 15 300.00", "Total 2000.00 Dr"});
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Settled Traders")));
    pagesAsPng(previewPdfs.last(), QStringLiteral("Ugrahi"));

    // A group whose ledgers have no balance: an empty report; Exit closes.
    auto* again = open(std::make_unique<frmUgrahi>());
    choose("txtGroup", QStringLiteral("cap"));
    QTest::keyClick(button("cmdOK"), Qt::Key_Space);
    ASSERT_EQ(previews.size(), 2);
    expectLines(printed(), {"Collection Report", "Total 0.00 Dr"});
    EXPECT_FALSE(again->isVisible());
    auto* third = open(std::make_unique<frmUgrahi>());
    press(Qt::Key_X, "cmdExit");
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(third->result(), QDialog::Rejected);
}

// ---------------------------------------------------------- a failed run

// A run that cannot read the books empties the window's list and leaves
// Print (and Preview) disabled, so that the rows of an earlier run never
// print as this one's; the next good run lists and enables them again. The
// collection report, which prints as it is built, prints nothing then.
TEST_F(AnalysisWindows, AFailedRunClearsTheListAndDisablesPrint)
{
    auto tableRows = [this](const char* grid) { return child<QTableView>(grid)->model()->rowCount(); };
    auto treeCount = [this] { return child<QTreeWidget>("lvDetail")->topLevelItemCount(); };
    struct Case {
        const char* window;
        std::function<void()> open; // opens the window and makes its choice
        std::function<int()> rows;  // rows the window lists
        const char* table;          // what the run reads, renamed to make it fail
        bool preview;               // has a Preview button too
    } cases[] = {
        {"area balances", [&] { open(std::make_unique<frmAreaBalance>()); choose("txtName", QStringLiteral("mo")); },
         treeCount, "Ledger", false},
        {"ledger analysis",
         [&] { open(std::make_unique<frmAnalysis>(AnalysisKind::Ledger)); choose("txtGroup", QStringLiteral("<")); },
         [&] { return tableRows("FGrid1"); }, "Item", true},
        {"group analysis",
         [&] { open(std::make_unique<frmAnalysis>(AnalysisKind::Group)); choose("txtName", QStringLiteral("<")); },
         [&] { return tableRows("FGrid1"); }, "Item", true},
        {"daily sale summary", [&] { open(std::make_unique<frmDailySummary>(BillBook::Sale)); },
         [&] { return tableRows("DataGrid1"); }, "Item", true},
        {"ledger sale summary",
         [&] { open(std::make_unique<frmLedgerSummary>(BillBook::Sale)); choose("txtName", QStringLiteral("kap")); }, treeCount,
         "Item", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        k.open();
        press(Qt::Key_O, "cmdOK");
        ASSERT_GT(k.rows(), 0);
        EXPECT_TRUE(button("cmdPrint")->isEnabled());

        db().execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO Unreadable").arg(QLatin1String(k.table)));
        DataEnv().closeAllRecordsets();
        const int said = messages->texts().size();
        press(Qt::Key_O, "cmdOK");
        ASSERT_EQ(messages->texts().size(), said + 1);
        EXPECT_TRUE(messages->texts().last().contains(QLatin1String(k.table))) << messages->texts().last().toStdString();
        EXPECT_EQ(k.rows(), 0);
        EXPECT_FALSE(button("cmdPrint")->isEnabled());
        if (k.preview)
            EXPECT_FALSE(button("cmdPreview")->isEnabled());
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::AltModifier);
        if (k.preview)
            QTest::keyClick(window_.get(), Qt::Key_V, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(previews.isEmpty()) << previews.join(u',').toStdString();

        db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO \"%1\"").arg(QLatin1String(k.table)));
        DataEnv().closeAllRecordsets();
        press(Qt::Key_O, "cmdOK");
        EXPECT_GT(k.rows(), 0);
        EXPECT_TRUE(button("cmdPrint")->isEnabled());
    }

    db().execute(QStringLiteral("ALTER TABLE Ledger RENAME TO Unreadable"));
    DataEnv().closeAllRecordsets();
    const int said = messages->texts().size();
    EXPECT_FALSE(PrintCollectionReport(QDate(2026, 8, 15), 1));
    EXPECT_EQ(messages->texts().size(), said + 1);
    EXPECT_TRUE(previews.isEmpty());
    db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO Ledger"));
}

// ---------------------------------------------------------------- the menus

TEST_F(AnalysisWindows, EveryWindowHasItsOpener)
{
    RegisterLedgerReportWindows();
    for (Window name : {Window::frmAreaBalance, Window::frmLedgerAnalysis, Window::frmGroupAnalysis,
                        Window::frmSaleDaily, Window::frmPurchaseDaily, Window::frmLedgerSaleSummary,
                        Window::frmLedgerPurchaseSummary, Window::frmUgrahi, Window::frmAccountDetail})
        EXPECT_TRUE(HasWindowOpener(name)) << WindowName(name).toStdString();
    // The opener shows its window modally.
    Ui::whenModal<frmDailySummary>([](frmDailySummary* d) {
        EXPECT_EQ(d->book(), BillBook::Purchase);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow(Window::frmPurchaseDaily, nullptr));
}

} // namespace
} // namespace korvana::testing
