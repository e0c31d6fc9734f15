// The stock summary window driven by keys, offscreen, on the stock fixture:
// both modes, the group, nil and maximum filters, sorting by a header, the
// state of Preview, and its prints read back from PDF. The main path runs
// once with the real input boxes of the valuation that asks for rates.
#include "support/stock_fixture.h"

#include "core/workingdate.h"
#include "platform/longwork.h"
#include "printing/pdftools.h"
#include "reports/stock/ui/frmstocksummary.h"
#include "reports/stock/ui/stockwindows.h"
#include "core/windowcatalogue.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <memory>

namespace korvana::testing {
namespace {

class StockSummaryWindow : public WithWindows<StockBooksTest> {
protected:
    void SetUp() override
    {
        WithWindows<StockBooksTest>::SetUp();
        QApplication::setKeyboardInputInterval(80);
        App().CompanyName = QStringLiteral("Sharma's Traders");
        App().WorkingDate = april(30);
    }
    void TearDown() override
    {
        HoldLongWorkForTests(false);
        w_.reset();
        WithWindows<StockBooksTest>::TearDown();
    }

    frmStockSummary* open()
    {
        w_ = std::make_unique<frmStockSummary>();
        Ui::activate(w_.get());
        return w_.get();
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(w_.get(), name); }
    QTableView* list() { return child<QTableView>("lvDetail"); }

    // Alt + the letter (F1 alone), and the wait for the click of the button it names.
    void press(Qt::Key key, const char* name)
    {
        pressByKey(w_.get(), child<QPushButton>(name), key, key == Qt::Key_F1 ? Qt::NoModifier : Qt::AltModifier);
    }
    // Show, as a user at the keyboard presses it: Enter on the window's default button.
    void show()
    {
        auto* b = child<QPushButton>("cmdShow");
        QSignalSpy clicked(b, &QPushButton::clicked);
        child<QLineEdit>("txtMax")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 1);
    }
    // Chooses a group by typing its first letters into the list.
    void chooseGroup(const QString& keys)
    {
        typeNewName(child<QComboBox>("txtGroup"), keys);
    }
    // Sets "Show Nill Item" by Space.
    void showNil(bool on)
    {
        auto* box = child<QCheckBox>("chkShowNillItem");
        box->setFocus();
        if (box->isChecked() != on)
            QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), on);
    }
    QStringList names()
    {
        QStringList out;
        for (const QString& row : Ui::allRowsShown(list()))
            out << row.section(u'|', 1, 1);
        return out;
    }
    void clickHeader(int column)
    {
        QHeaderView* h = list()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    QStringList printed() const { return previewPdfs.isEmpty() ? QStringList() : pdfLines(pdfText(previewPdfs.last())); }
    static void expectEnding(const QStringList& lines, const QStringList& wanted)
    {
        for (const QString& w : wanted)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(w); }))
                << w.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }
    QString row(int item, const char* rest) const { return QString::number(item) + u'|' + QString::fromUtf8(rest); }

    std::unique_ptr<frmStockSummary> w_;
};

// The as-on-date mode with the valuation that asks each item's rate: the
// real input boxes, answered by keys, in the summary's order; a text that is
// no number takes the item's fallback rate.
TEST_F(StockSummaryWindow, AsOnTheWorkingDateWithRealInputBoxes)
{
    messages.reset();
    setMethods(9, 9);
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stock Summary"));
    EXPECT_EQ(child<QLineEdit>("txtDate")->text(), QStringLiteral("30/Apr/2026"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("30/Apr/2026"));
    auto* groups = child<QComboBox>("txtGroup");
    EXPECT_EQ(groups->currentText(), kAllGroupsText);
    for (const QString& g : {QStringLiteral("Grains"), QStringLiteral("Sweets"), nutsGroup()})
        EXPECT_GE(groups->findText(g), 1) << g.toStdString();
    EXPECT_FALSE(child<QCheckBox>("chkShowNillItem")->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtGroup"));
    press(Qt::Key_V, "cmdPreview"); // nothing shown yet: nothing to preview
    EXPECT_TRUE(previews.isEmpty());

    QStringList asked;
    auto* timer = new QTimer;
    timer->setInterval(5);
    const QStringList answers{"50", "2000", "40", "abc"};
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!d || asked.size() >= answers.size())
            return;
        asked << d->labelText();
        Ui::activate(d);
        QTest::keyClicks(QApplication::focusWidget(), answers[asked.size() - 1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    timer->start();
    show();
    delete timer;
    Ui::activate(w);
    EXPECT_EQ(asked, (QStringList{"Enter Rate For Basmati Rice", "Enter Rate For Cardamom", "Enter Rate For Sugar",
                                  "Enter Rate For Wheat Flour"}));
    // Flour's fallback: the mean rate in (28) and out (28, 35) halved: 29.75.
    EXPECT_EQ(GetAverageStockRate(items.flour, april(30)), money("29.75"));
    EXPECT_EQ(Ui::allRowsShown(list()), (QStringList{row(items.rice, "Basmati Rice|153|42|111|Kg|5550"),
                                                     row(items.sugar, "Sugar|25|0|25|Kg|1000"),
                                                     row(items.flour, "Wheat Flour|20|23|-3|Kg|-89.25")}));
    EXPECT_EQ(App().ClosingStockValue, money("6460.75"));
    EXPECT_EQ(list()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Qty In"));
    Ui::screenshot(w, QStringLiteral("frmStockSummary"));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rptStockSummary")});
    expectEnding(printed(), {"Sharma's Traders", "Stock Summary", "30-Apr-2026 - 30-Apr-2026", "Basmati Rice 153 42 111 Kg 5550",
                             "Sugar 25 0 25 Kg 1000", "Wheat Flour 20 23 -3 Kg -89", "Total 198 65 133 6460.75"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptStockSummary_window"));
}

// The filters of both modes as a table, each typed and chosen by keys.
TEST_F(StockSummaryWindow, FiltersByKeys)
{
    open();
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* groupKeys; // "" for <All>
        bool nil;
        const char* max;
        QStringList names;
    };
    const std::vector<Case> cases{
        {"as on: the nil item left out", "300426", "300426", "", false, "", {"Basmati Rice", "Sugar", "Wheat Flour"}},
        {"as on: nil items stay", "300426", "300426", "", true, "", {"Basmati Rice", "Cardamom", "Sugar", "Wheat Flour"}},
        {"as on: a maximum equal to a quantity keeps it", "300426", "300426", "", false, "25", {"Sugar", "Wheat Flour"}},
        {"as on: a quantity with decimals", "300426", "300426", "", false, "24.5", {"Wheat Flour"}},
        {"as on: no limit", "300426", "300426", "", false, "", {"Basmati Rice", "Sugar", "Wheat Flour"}},
        {"as on: a group", "300426", "300426", "gr", false, "", {"Basmati Rice", "Wheat Flour"}},
        {"as on: the group with an apostrophe", "300426", "300426", "nu", true, "", {"Cardamom"}},
        {"as on: a day before April, the opening stock", "311200", "311200", "", false, "", {"Basmati Rice", "Sugar"}},
        {"over April: movement only", "010426", "300426", "", false, "", {"Basmati Rice", "Wheat Flour"}},
        {"over April: the maximum", "010426", "300426", "", true, "10", {"Cardamom", "Wheat Flour"}},
        {"over one group's fortnight", "010426", "150426", "gr", false, "", {"Basmati Rice", "Wheat Flour"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseGroup(QString::fromLatin1(*c.groupKeys ? c.groupKeys : "<"));
        auto* max = child<QLineEdit>("txtMax");
        typeInto(max, QString::fromLatin1(c.max));
        if (!*c.max)
            QTest::keyClick(max, Qt::Key_Delete);
        ASSERT_EQ(max->text(), QString::fromLatin1(c.max));
        showNil(c.nil);
        typeInto(child<QLineEdit>("txtDate"), QString::fromLatin1(c.from));
        typeInto(child<QLineEdit>("txtDateTo"), QString::fromLatin1(c.to));
        show();
        EXPECT_EQ(names(), c.names);
    }
}

// Over a period: a header click sorts by the shown text (ID's keeps the
// order); Preview prints the group's rows the list left out.
TEST_F(StockSummaryWindow, PeriodSortedByItsTextsAndPrinted)
{
    auto* w = open();
    typeInto(child<QLineEdit>("txtDate"), QStringLiteral("010426"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300426"));
    showNil(true);
    LongWorkTitles works;
    show();
    EXPECT_EQ(works.take(), QStringList{QStringLiteral("Adding up each item's stock for the period")});
    const QStringList byName{row(items.rice, "Basmati Rice|53|42|11|Kg|126"), row(items.cardamom, "Cardamom|0.3|0.3|0|Kg|-130"),
                             row(items.flour, "Wheat Flour|20|23|-3|Kg|-189")};
    EXPECT_EQ(Ui::allRowsShown(list()), byName);
    clickHeader(2); // Qty In as text: "0.3" < "20" < "53"
    EXPECT_EQ(names(), (QStringList{"Cardamom", "Wheat Flour", "Basmati Rice"}));
    clickHeader(2); // again: the same order
    EXPECT_EQ(names(), (QStringList{"Cardamom", "Wheat Flour", "Basmati Rice"}));
    clickHeader(6); // Amount as text: "-130" < "-189" < "126"
    EXPECT_EQ(names(), (QStringList{"Cardamom", "Wheat Flour", "Basmati Rice"}));
    clickHeader(4); // Net Qty: "-3" < "0" < "11"
    EXPECT_EQ(names(), (QStringList{"Wheat Flour", "Cardamom", "Basmati Rice"}));
    clickHeader(0); // ID: left as it is
    EXPECT_EQ(names(), (QStringList{"Wheat Flour", "Cardamom", "Basmati Rice"}));
    Ui::screenshot(w, QStringLiteral("frmStockSummary_period"));

    // With the nil item out of the list, the print still has it.
    showNil(false);
    show();
    EXPECT_EQ(names(), (QStringList{"Basmati Rice", "Wheat Flour"}));
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews, QStringList{QStringLiteral("rptStockSummaryDate")});
    expectEnding(printed(), {"Sharma's Traders", "01-Apr-2026 - 30-Apr-2026", "Basmati Rice 53 42 11 Kg 126",
                             "Cardamom 0 0 0 Kg -130", "Wheat Flour 20 23 -3 Kg -189", "Total 73.3 65.3 8 -193.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptStockSummaryDate_window"));
}

// Preview prints its own last Show: not the boxes' dates, not rows another
// valuation left; "No Data" for an empty result; a date box without a date
// runs nothing; a failing Show keeps the list and says why.
TEST_F(StockSummaryWindow, PreviewFollowsTheLastShowOnly)
{
    open();
    auto* preview = child<QPushButton>("cmdPreview");
    typeInto(child<QLineEdit>("txtDate"), QStringLiteral("010426"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("150426"));
    EXPECT_FALSE(preview->isEnabled()); // a first date typed: Preview waits for Show
    show();
    EXPECT_TRUE(preview->isEnabled());
    const QStringList shown = Ui::allRowsShown(list());
    ASSERT_EQ(shown.size(), 3);

    // The boxes made equal, a statement's valuation run: Preview prints the period shown.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("010426"));
    ASSERT_TRUE(ComputeStockValuation(april(30), false).ok);
    press(Qt::Key_V, "cmdPreview");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.last(), QStringLiteral("rptStockSummaryDate"));
    expectEnding(printed(), {"01-Apr-2026 - 15-Apr-2026", "Basmati Rice 53 38 15 Kg 350"});

    // A box without a date: "Enter Valid Date", nothing runs.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("320426"));
    show();
    EXPECT_EQ(RefusalOnLine(status()), kEnterValidDateMessage);
    EXPECT_EQ(Ui::allRowsShown(list()), shown);

    // A first date after the last: an empty list; Preview says "No Data".
    // (Show asks about the date refused above first.)
    typeInto(child<QLineEdit>("txtDate"), QStringLiteral("300426"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("010426"));
    messages->push(MsgAnswer::Yes);
    show();
    EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("To: \"32/04/26\" was refused; it now holds 01/Apr/2026")))
        << messages->asked().constLast().text.toStdString();
    EXPECT_TRUE(Ui::allRowsShown(list()).isEmpty());
    press(Qt::Key_V, "cmdPreview");
    EXPECT_EQ(status(), QStringLiteral("No Data"));
    EXPECT_EQ(previews.size(), 1);

    // A group without stock: the same.
    chooseGroup(QStringLiteral("sw"));
    typeInto(child<QLineEdit>("txtDate"), QStringLiteral("010426"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300426"));
    show();
    EXPECT_TRUE(Ui::allRowsShown(list()).isEmpty());
    press(Qt::Key_V, "cmdPreview");
    EXPECT_EQ(status(), QStringLiteral("No Data"));

    // A Show that fails shows its cause; the list and its print stay the last good one.
    chooseGroup(QStringLiteral("<"));
    show();
    const QStringList good = Ui::allRowsShown(list());
    db().execute(QStringLiteral("ALTER TABLE ItemGroup RENAME TO Unreadable"));
    const int said = messages->texts().size();
    show();
    ASSERT_EQ(messages->texts().size(), said + 1);
    EXPECT_TRUE(messages->texts().last().startsWith(QStringLiteral("The stock summary could not be read"))) << messages->texts().last().toStdString();
    EXPECT_EQ(Ui::allRowsShown(list()), good);
    press(Qt::Key_V, "cmdPreview");
    EXPECT_EQ(previews.size(), 2);
    expectEnding(printed(), {"01-Apr-2026 - 30-Apr-2026"});
    db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO ItemGroup"));
}

// Show left by Escape on its long work's window, in either mode: nothing is
// said, and the list is the one shown before.
TEST_F(StockSummaryWindow, AShowLeftByEscapeSaysNothing)
{
    open();
    typeInto(child<QLineEdit>("txtDate"), QStringLiteral("010426"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300426"));
    show();
    const QStringList april = Ui::allRowsShown(list());
    ASSERT_FALSE(april.isEmpty());
    struct Case {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {{"as on a day, its stock valued first", "150426", "150426"}, {"over a fortnight", "010426", "150426"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeInto(child<QLineEdit>("txtDate"), QString::fromLatin1(c.from));
        typeInto(child<QLineEdit>("txtDateTo"), QString::fromLatin1(c.to));
        const int said = messages->texts().size();
        bool left = false;
        Ui::whenLongWorkHeld([&](QWidget* work) {
            QTest::keyClick(work, Qt::Key_Escape);
            left = true;
        });
        show();
        EXPECT_TRUE(left);
        EXPECT_EQ(messages->texts().size(), said) << messages->texts().join(u'\n').toStdString();
        EXPECT_EQ(Ui::allRowsShown(list()), april);
        Ui::activate(w_.get());
    }
}

// Keys typed while Show's long work runs leave nothing: the work ends and
// lists its rows; the Return typed then shows again, as it would have after
// the work, and the figures typed after it land in the box that had the
// focus.
TEST_F(StockSummaryWindow, KeysTypedDuringShowWaitForTheBoxTheyWereTypedFor)
{
    open();
    typeInto(child<QLineEdit>("txtDate"), QStringLiteral("010426"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300426"));
    auto* show = child<QPushButton>("cmdShow");
    QSignalSpy shows(show, &QPushButton::clicked);
    bool typed = false;
    Ui::whenLongWorkHeld([&](QWidget*) {
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_2, Qt::Key_4})
            QTest::keyClick(QGuiApplication::focusWindow(), k);
        typed = true;
    });
    auto* max = child<QLineEdit>("txtMax");
    max->setFocus();
    QTest::keyClick(max, Qt::Key_Return);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return max->text() == QStringLiteral("24"); }, kWaitLimitMs))
        << max->text().toStdString();
    EXPECT_EQ(shows.count(), 2);
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(names(), (QStringList{"Basmati Rice", "Wheat Flour"}));
}

TEST_F(StockSummaryWindow, TheMenuEntryOpensIt)
{
    RegisterStockReportWindows();
    EXPECT_TRUE(HasWindowOpener(Window::frmStockSummary));
    Ui::whenModal<frmStockSummary>([](frmStockSummary* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_TRUE(OpenWindow(Window::frmStockSummary, nullptr));
}

} // namespace
} // namespace korvana::testing
