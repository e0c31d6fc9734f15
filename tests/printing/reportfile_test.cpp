// Report files: what the loader refuses, and how routines reach a report's parts.
#include "printing/layouts.h"
#include "printing/report.h"
#include "printing/reportengine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {
// Turns the outcome of a load into text a table row can be checked against: the text of the
// ReportError when the layout is refused, or a marker when it loads. Only ReportError is caught,
// so an exception of any other type leaves this helper and fails the test.
QString loadError(const QByteArray& json)
{
    try {
        Report::fromJson(json, QStringLiteral("Bad.rpt"));
    } catch (const ReportError& e) {
        return e.text();
    }
    // No expected fragment occurs in this marker, so a layout that loads by mistake fails its row
    // and shows up as "<loaded>" in the output.
    return QStringLiteral("<loaded>");
}

// Wraps section text in a layout whose only formula is F1 and only table is T, so a row can hold
// one mistake and refer to names that do or do not exist. Several sections may be passed, parted
// by commas.
QByteArray withSection(const char* section, const char* extra = "")
{
    // The extra text lands between "tables" and "sections", so it must end with its own comma: the
    // paper row gives "tables": ["T"], "paper": 77, "sections": [...].
    return QByteArray(R"({"format": "korvana-report/1", "formulas": ["F1"], "tables": ["T"], )") + extra +
           R"("sections": [)" + section + "]}";
}
} // namespace

// The rows also pin down finer rules: names that differ only in case clash and the later one is
// named, and a condition with both "equals" and "notEquals" gets the same refusal as one with
// neither. The layout declares no groups, so the range "between 1 and 0" is empty and group 1 is
// refused.
TEST(ReportFile, LayoutMistakesAreRefusedWithWhereAndWhat)
{
    struct Case {
        QByteArray json;
        // A fragment of the message, not the whole, so a row fixes only the wording it is about.
        const char* expected;
    } cases[] = {
        {"{\"format\": ", "not a report layout"},
        {R"({"format": "something-else"})", "not a report layout"},
        {withSection(R"({"name": "S", "kind": "detail", "height": 10})"), "section \"S\": unknown kind \"detail\""},
        {withSection(R"({"name": "S", "kind": "details", "heigth": 10})"), "section \"S\": unknown entry \"heigth\""},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "txt"}]})"),
         "section \"S\", object \"a\": unknown kind \"txt\""},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "text"}, {"name": "A", "kind": "text"}]})"),
         "object \"A\": another object has the same name"},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "formula", "formula": "Nope"}]})"),
         "formula field \"Nope\" is not in the report"},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "field", "field": "X.Col"}]})"),
         "names a table the report does not have"},
        {withSection(R"({"name": "S", "kind": "groupHeader", "group": 1})"), "needs \"group\" between 1 and 0"},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "field", "field": "Col", "format": "rupees"}]})"),
         "unknown format \"rupees\""},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "text", "left": -5}]})"),
         "\"left\" must be a number of twips"},
        {withSection(R"({"name": "S", "kind": "details"})", R"("paper": 77, )"), "paper size 77 is not known"},
        {withSection(R"({"name": "S", "kind": "details"}, {"name": "s", "kind": "details"})"),
         "section \"s\": another section has the same name"},
        {withSection(R"({"name": "S", "kind": "details", "suppressIf": {"formula": "F1", "field": "Col", "equals": "1"}})"),
         "section \"S\", suppressIf: names no formula or field, or both"},
        {withSection(R"({"name": "S", "kind": "details", "suppressIf": {"field": "Col"}})"),
         "suppressIf: needs either \"equals\" or \"notEquals\""},
        {withSection(R"({"name": "S", "kind": "details", "suppressIf": {"field": "Col", "equals": "1", "notEquals": "0"}})"),
         "suppressIf: needs either \"equals\" or \"notEquals\""},
        {withSection(R"({"name": "S", "kind": "details", "objects": [{"name": "a", "kind": "text",
                        "suppressIf": {"field": "X.Col", "equals": "1"}}]})"),
         "names a table the report does not have"},
    };
    for (const auto& c : cases) {
        const QString error = loadError(c.json);
        EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << c.expected << " / got: " << error.toStdString();
    }
}

TEST(ReportFile, MissingFileIsRefused)
{
    QTemporaryDir dir;
    try {
        ReportEngine().OpenReport(dir.filePath(QStringLiteral("Sale.rpt")));
        FAIL() << "opened a file that is not there";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("the report file does not exist"));
    }
    // The same path is used again, so the file's presence is the only thing that differs from the
    // refused call.
    writeLayout(dir.path(), QStringLiteral("Sale.rpt"), kPartyList);
    // The engine is a temporary that is gone after this statement, so the report has to stay
    // usable without it.
    auto r = ReportEngine().OpenReport(dir.filePath(QStringLiteral("Sale.rpt")));
    EXPECT_EQ(r->fileName(), QStringLiteral("Sale.rpt"));
    // The file exists by now and opened a moment ago, so the refusal comes from the second
    // argument.
    EXPECT_THROW(ReportEngine().OpenReport(dir.filePath(QStringLiteral("Sale.rpt")), 2), ReportError);
}

TEST(ReportFile, PartsAreReachedByNumberOrNameAndMissingOnesRefused)
{
    auto r = Report::fromJson(QByteArray(kPartyList), QStringLiteral("PartyList.rpt"));
    EXPECT_EQ(r->tableCount(), 1);
    EXPECT_EQ(r->Tables(1).name, QStringLiteral("Lines"));
    // Numbering starts at 1, so 7 is the last valid section and 8, tried below, is the first one
    // past the end.
    EXPECT_EQ(r->sectionCount(), 7);
    EXPECT_EQ(r->Sections(3).name, QStringLiteral("PartyHeader"));
    // Comparing addresses shows that both look-ups give the same section and not equal copies.
    EXPECT_EQ(&r->Sections(QStringLiteral("partyheader")), &r->Sections(3)); // names match in any case
    EXPECT_EQ(r->Sections(4).ReportObjects(3).name, QStringLiteral("fldAmount"));
    // 11906 less 1440 and 720 leaves 9746 twips.
    EXPECT_EQ(r->Sections(4).width(), 11906 - 1440 - 720);
    EXPECT_EQ(r->FormulaFields(2).name, QStringLiteral("PageNumberFrom"));
    EXPECT_EQ(r->FormulaFields(QStringLiteral("PageNumberFrom")).text, QStringLiteral("0"));
    // Set by number and read back by name, which shows both ways reach one formula; the ampersand
    // and the apostrophe must come back unchanged.
    r->SetFormula(1, QStringLiteral("Gupta & Gupta's"));
    EXPECT_EQ(r->FormulaFields(QStringLiteral("CompanyName")).text, QStringLiteral("Gupta & Gupta's"));

    struct Case {
        const char* what;
        // The lambdas hold r by reference and run only in the loop below, so r must still be alive
        // there.
        std::function<void()> reach;
        const char* expected;
    } cases[] = {
        {"formula by number", [&] { r->FormulaFields(4); }, "the report has no formula field 4"},
        {"formula by name", [&] { r->SetFormula(QStringLiteral("Area"), {}); }, "the report has no formula field \"Area\""},
        {"section by number", [&] { r->Sections(8); }, "the report has no section 8"},
        {"section by name", [&] { r->Sections(QStringLiteral("SurchargeSection")); }, "no section \"SurchargeSection\""},
        {"object by number", [&] { r->Sections(1).ReportObjects(3); }, "section \"ReportHeader\" has no object 3"},
        {"object by name", [&] { r->Sections(1).ReportObjects(QStringLiteral("BillText")); }, "has no object \"BillText\""},
        {"table", [&] { r->SetDataSource(2, ReportRows{}); }, "the report has no table 2"},
        {"orientation", [&] { r->setPaperOrientation(3); }, "paper orientation 3"},
    };
    for (const auto& c : cases) {
        try {
            c.reach();
            // ADD_FAILURE records the miss and lets the loop go on; FAIL would leave the test and
            // skip the remaining rows and the paper checks.
            ADD_FAILURE() << c.what << " was reached";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.expected))) << c.what << ": " << e.text().toStdString();
        }
    }

    // Paper: codes and orientation give the page in twips.
    r->setPaperSize(1);
    EXPECT_EQ(r->pageWidth(), 12240);
    r->setPaperOrientation(2);
    // Orientation 2 swaps the sides: 12240 wide becomes 15840 wide and 12240 high.
    EXPECT_EQ(r->pageWidth(), 15840);
    EXPECT_EQ(r->pageHeight(), 12240);
    // Nothing here sets the orientation back from 2, and the first value, 4320, is read back as
    // the height.
    r->setCustomPaper(4320, 20000);
    EXPECT_EQ(r->pageHeight(), 4320);
}
