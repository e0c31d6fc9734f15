// The report layout manager on its own, and applying saved layouts.
#include "core/settings.h"
#include "platform/db/dataenvironment.h"
#include "printing/layouts.h"
#include "printing/report.h"
#include "shell/ui/frmreportmanager.h"
#include "shell/reportconfig.h"
#include "support/fixture.h"
#include "platform/ui/listtyping.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Two sections with fields, one with only a line. Margins 0: sections are the page's width.
const char* kSmall = R"({
  "format": "korvana-report/1",
  "margins": {"left": 0, "right": 0, "top": 720, "bottom": 720},
  "tables": ["T"],
  "formulas": ["Title"],
  "sections": [
    {"name": "Head", "kind": "reportHeader", "height": 600, "objects": [
      {"name": "fmlTitle", "kind": "formula", "formula": "Title", "left": 100, "top": 50, "width": 5000, "height": 400,
       "font": {"size": 12, "bold": true}},
      {"name": "linTitle", "kind": "line", "left": 0, "top": 500, "width": 9000, "height": 0}]},
    {"name": "Spacer", "kind": "reportHeader", "height": 200, "objects": [
      {"name": "linSpacer", "kind": "line", "left": 0, "top": 100, "width": 9000, "height": 0}]},
    {"name": "Rows", "kind": "details", "height": 300, "objects": [
      {"name": "lblItem", "kind": "text", "text": "Item", "left": 0, "top": 0, "width": 1440, "height": 300},
      {"name": "fldItem", "kind": "field", "field": "Item", "left": 1440, "top": 0, "width": 4000, "height": 300,
       "font": {"italic": true}},
      {"name": "spcPage", "kind": "special", "special": "pageNumber", "left": 8000, "top": 0, "width": 1000, "height": 300}]}
  ]
})";

// Each test starts with a fresh company, a report parsed from kSmall and a manager window already
// shown on it. The tests work the window through its combos, boxes and buttons, then compare three
// places: the layout keys among the company settings, the preview labels, and the report itself
// after ApplyReportLayout.
class ReportManager : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        report = Report::fromJson(QByteArray(kSmall), QStringLiteral("Small.rpt"));
        manager = std::make_unique<frmReportManager>();
        // The name and the report are set before show(), so the window has both when it appears.
        // The name is also the prefix of the stored keys that keys() counts.
        manager->m_Report = QStringLiteral("Small.rpt");
        manager->Rpt = report.get();
        manager->show();
        // Both combos belong to the window, so these pointers are good only until TearDown resets
        // the manager.
        section = manager->findChild<QComboBox*>(QStringLiteral("txtSection"));
        field = manager->findChild<QComboBox*>(QStringLiteral("txtField"));
    }
    void TearDown() override
    {
        // The window goes first: it still holds a plain pointer to the report, and the company it
        // stores keys in is closed by the base class after it.
        manager.reset();
        CompanyTest::TearDown();
    }

    // Gives nullptr when the window has no such label, which a test uses to show that lines get
    // none.
    QLabel* label(const char* name) const { return manager->findChild<QLabel*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) const { return manager->findChild<QLineEdit*>(QLatin1String(name)); }
    // Chooses an entry by typing its name, as a user would. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void pick(QComboBox* combo, const QString& text)
    {
        ForgetListTyping(combo); // a new name, not more letters of the last one
        combo->setFocus();
        QTest::keyClicks(combo, text);
        ASSERT_EQ(combo->currentText(), text);
    }
    // Selecting everything first makes the typed text replace the old one instead of joining it.
    // Nothing is stored until save().
    void type(const char* boxName, const QString& text)
    {
        QLineEdit* e = box(boxName);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void save() { QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton); }
    // Counts the stored keys of all sections of the report together. An object that is laid out
    // has ten, one per property.
    qint64 keys() const
    {
        return DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name LIKE 'Small.rpt.%'")).toLongLong();
    }

    std::unique_ptr<Report> report;
    // Declared after the report so that it is also destroyed before it.
    std::unique_ptr<frmReportManager> manager;
    QComboBox* section = nullptr;
    QComboBox* field = nullptr;
};

} // namespace

TEST_F(ReportManager, ListsSectionsAndKeepsAHiddenLabelPerFieldOrText)
{
    EXPECT_EQ(manager->windowTitle(), QStringLiteral("Report Manager"));
    ASSERT_EQ(section->count(), 3);
    EXPECT_EQ(section->itemText(0), QStringLiteral("Head"));
    EXPECT_EQ(section->itemText(2), QStringLiteral("Rows"));
    // The item data counts sections from 1 while the index counts from 0, so the third section has
    // index 2 and data 3.
    EXPECT_EQ(section->itemData(2).toInt(), 3);
    EXPECT_EQ(section->currentIndex(), -1);
    for (const char* n : {"fmlTitle", "lblItem", "fldItem", "spcPage"}) {
        ASSERT_NE(label(n), nullptr) << n;
        EXPECT_FALSE(label(n)->isVisible()) << n;
    }
    EXPECT_EQ(label("linTitle"), nullptr); // lines are never laid out
    // Opening the window stores nothing; keys first appear when a section is chosen.
    EXPECT_EQ(keys(), 0);

    // Nothing chosen: Save does nothing.
    save();
    EXPECT_EQ(keys(), 0);
}

TEST_F(ReportManager, FirstChoiceOfASectionStoresItsDesignAndApplyingItChangesNothing)
{
    pick(section, QStringLiteral("Rows"));
    EXPECT_EQ(field->count(), 3);
    // Three objects in Rows with ten properties each make 30 keys.
    EXPECT_EQ(keys(), 30);
    const QString k = QStringLiteral("Small.rpt.Rows.fldItem.");
    // Position and italic come from kSmall. It gives fldItem no font name or size, so those two
    // values are the defaults. Truths are stored as the words True and False.
    const std::pair<const char*, const char*> stored[] = {
        {"Left", "1440"},        {"Width", "4000"},          {"Height", "300"},          {"Top", "0"},
        {"Suppress", "False"},   {"Font.Bold", "False"},     {"Font.Size", "9"},         {"Font.Italic", "True"},
        {"Font.Underline", "False"}, {"Font.Name", "DejaVu Sans"}};
    // The "?" fallback tells a missing key from one stored empty.
    for (const auto& [property, value] : stored)
        EXPECT_EQ(GetCompanySetting(k + QLatin1String(property), QStringLiteral("?")), QLatin1String(value)) << property;
    EXPECT_TRUE(label("fldItem")->isVisible());
    EXPECT_TRUE(label("fldItem")->isEnabled());
    EXPECT_TRUE(label("fldItem")->font().italic());

    // Applying the stored layout to the report keeps it as it was, and adds the other sections' keys.
    ApplyReportLayout(QStringLiteral("Small.rpt"), *report);
    const ReportObject& item = report->object(QStringLiteral("fldItem"));
    EXPECT_EQ(item.left, 1440);
    EXPECT_EQ(item.width, 4000);
    EXPECT_TRUE(item.font.italic);
    EXPECT_FALSE(item.suppress);
    // Head has not been chosen yet, so its keys are first written by the apply, from the design;
    // the size of 12 must survive that.
    EXPECT_EQ(report->object(QStringLiteral("fmlTitle")).font.size, 12);
    // The 30 keys of Rows plus ten for fmlTitle. The two lines add none, so Spacer has no keys at
    // all.
    EXPECT_EQ(keys(), 40);

    // Another section hides the labels of the one before; a section without fields lists none.
    pick(section, QStringLiteral("Head"));
    EXPECT_FALSE(label("fldItem")->isVisible());
    EXPECT_TRUE(label("fmlTitle")->isVisible());
    pick(section, QStringLiteral("Spacer"));
    EXPECT_EQ(field->count(), 0);
    EXPECT_FALSE(label("fmlTitle")->isVisible());
}

TEST_F(ReportManager, SaveWritesTheBoxesAsTypedAndTheViewerAppliesThem)
{
    pick(section, QStringLiteral("Rows"));
    pick(field, QStringLiteral("lblItem"));
    EXPECT_EQ(box("txtLeft")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtWidth")->text(), QStringLiteral("1440"));
    // The check box is the opposite of Suppress: checked means the object is printed.
    EXPECT_TRUE(manager->findChild<QCheckBox*>(QStringLiteral("chkVisible"))->isChecked());
    type("txtTop", QStringLiteral("60"));
    type("txtWidth", QStringLiteral("abc"));
    // The box was checked, so this click clears it and Save stores Suppress as True.
    QTest::mouseClick(manager->findChild<QCheckBox*>(QStringLiteral("chkVisible")), Qt::LeftButton);
    save();

    const QString k = QStringLiteral("Small.rpt.Rows.lblItem.");
    EXPECT_EQ(GetCompanySetting(k + QStringLiteral("Top"), {}), QStringLiteral("60"));
    EXPECT_EQ(GetCompanySetting(k + QStringLiteral("Width"), {}), QStringLiteral("abc")); // stored as typed
    EXPECT_EQ(GetCompanySetting(k + QStringLiteral("Suppress"), {}), QStringLiteral("True"));
    EXPECT_FALSE(label("lblItem")->isEnabled()); // a hidden object shows greyed

    ApplyReportLayout(QStringLiteral("Small.rpt"), *report);
    const ReportObject& item = report->object(QStringLiteral("lblItem"));
    EXPECT_EQ(item.top, 60);
    EXPECT_EQ(item.width, 0); // a text that is no number reads as 0
    EXPECT_TRUE(item.suppress);

    // Choosing the field again shows what was stored.
    pick(field, QStringLiteral("fldItem"));
    // Going to another field and back makes the boxes load again, so they no longer hold just what
    // was typed.
    pick(field, QStringLiteral("lblItem"));
    EXPECT_EQ(box("txtTop")->text(), QStringLiteral("60"));
    // The box shows the number read from the stored text, so "abc" comes back as 0.
    EXPECT_EQ(box("txtWidth")->text(), QStringLiteral("0"));
    EXPECT_FALSE(manager->findChild<QCheckBox*>(QStringLiteral("chkVisible"))->isChecked());
}

// A label's place is its left scaled by window width over section width. With a section twice as
// wide as the window, 1440 twips show at 720; at 15 twips per pixel that is pixel 48 instead of
// 96.
TEST_F(ReportManager, PreviewLabelsScaleWithTheSectionWidth)
{
    const double tpp = manager->twipsPerPixel();
    struct Case {
        int sectionWidth;
        double expectedTwips;
    } cases[] = {{1, 1440}, {2, 720}};
    for (const auto& c : cases) {
        // The section is as wide as the window, or twice as wide.
        const int windowPx = int(std::lround(report->bodyWidth() / tpp / c.sectionWidth));
        // The width is set before the section is chosen and the layout saved, so both work with
        // the new scale.
        manager->resize(windowPx, manager->height());
        pick(section, QStringLiteral("Rows"));
        pick(field, QStringLiteral("fldItem"));
        type("txtLeft", QStringLiteral("1440"));
        save();
        // One pixel of slack, because the window width and the label's place are both whole
        // pixels.
        EXPECT_NEAR(label("fldItem")->x(), c.expectedTwips / tpp, 1.0) << c.sectionWidth;
        // The 0 is fldItem's top, so the label sits right at the preview's upper edge for both
        // widths.
        EXPECT_EQ(label("fldItem")->y(), int(std::lround((frmReportManager::kPreviewTop + 0) / tpp)));
        // Choosing the section again places the label the same way from the stored keys.
        pick(section, QStringLiteral("Head"));
        pick(section, QStringLiteral("Rows"));
        EXPECT_NEAR(label("fldItem")->x(), c.expectedTwips / tpp, 1.0) << c.sectionWidth;
    }
}

// These helpers need neither window nor company, hence a plain TEST.
TEST(ReportLayoutValues, LeadingNumbersAndTruths)
{
    // Reading skips leading blanks and stops at the first character that no longer fits: " 12.5cm"
    // gives 12.5 and "7.5.1" gives 7.5. Text without a leading number gives 0.
    struct Case {
        const char* text;
        double number;
    } numbers[] = {{"1440", 1440}, {" 12.5cm", 12.5}, {"-30", -30}, {"abc", 0}, {"", 0}, {"7.5.1", 7.5}};
    for (const auto& c : numbers)
        EXPECT_DOUBLE_EQ(LeadingNumber(QLatin1String(c.text)), c.number) << c.text;
    EXPECT_TRUE(LayoutTruth(QStringLiteral("True")));
    EXPECT_TRUE(LayoutTruth(QStringLiteral("true")));
    // A number other than 0 counts as true as well, not just the word.
    EXPECT_TRUE(LayoutTruth(QStringLiteral("-1")));
    EXPECT_FALSE(LayoutTruth(QStringLiteral("False")));
    EXPECT_FALSE(LayoutTruth(QStringLiteral("0")));
    // The parts are joined with dots, but the report name and the property may hold dots
    // themselves, so a key can't be taken apart by splitting at them.
    EXPECT_EQ(ReportLayoutKey(QStringLiteral("Sale.rpt"), QStringLiteral("Details"), QStringLiteral("fldName"),
                              QStringLiteral("Font.Bold")),
              QStringLiteral("Sale.rpt.Details.fldName.Font.Bold"));
}
