// The VAT returns from their dialogs, by keys: each built member's OK builds
// and prints its return for the typed period; a missing report file is said
// in a real message box and the next OK prints.
#include "../vatreturns_fixture.h"
#include "returndialogkeys.h"

#include "core/appstate.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "printing/pdftools.h"
#include "printing/reportpresenter.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace korvana::testing {
namespace {

// Drives the VAT return dialogs with key presses against a company filled with the VatBooks data.
// A test opens a dialog by menu entry, types a period and presses OK, which runs the member's own
// build and print; a RecordingReportPresenter then holds the resulting PDF for its text to be
// checked. The presenter must exist before OK is pressed, and the base SetUp must run before the
// report files are copied and the books filled.
class VatReturnDialogs : public WithWindows<CompanyTest>, public VatBooks {
protected:
    void SetUp() override
    {
        WithWindows<CompanyTest>::SetUp();
        copyReportFiles();
        books();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
    }
    void TearDown() override
    {
        // The dialog goes first, while the windows and company it was opened on are still up.
        dialog.reset();
        WithWindows<CompanyTest>::TearDown();
    }
    static const ReturnMember& member(const char* menuEntry)
    {
        for (const ReturnMember& m : ReturnMembers())
            if (qstrcmp(m.menuEntry, menuEntry) == 0)
                return m;
        throw std::runtime_error("no such member");
    }
    void open(const char* menuEntry)
    {
        // The new dialog is built before the assignment destroys the previous one, so a loop may
        // call this repeatedly.
        dialog = std::make_unique<ReturnPeriodDialog>(member(menuEntry));
        activate(dialog.get());
    }
    // Digits are day, month, two-digit year: "300626" is 30 June 2026.
    void typeDates(const QString& from, const QString& to)
    {
        typeReturnDate(dialog.get(), Qt::Key_F, from);
        typeReturnDate(dialog.get(), Qt::Key_T, to);
    }
    void ok() { pressReturnOk(dialog.get()); }

    QTemporaryDir pdfs;
    std::unique_ptr<ReturnPeriodDialog> dialog;
};

TEST_F(VatReturnDialogs, EachBuiltReturnPrintsFromItsDialog)
{
    // Every return is built.
    for (const ReturnMember& m : ReturnMembers())
        EXPECT_TRUE(bool(m.run)) << m.menuEntry;

    struct Case {
        const char* menuEntry;
        const char* report;
        const char* text; // a line of the print
    };
    for (const Case& c : {Case{"mnuVat23", "Vat23.rpt", "Retail Sale 0.00 0.00 900.00 112.50"},
                          Case{"mnuVat24", "Vat24.rpt", "Null Tin Co 0.00 0.00 1000.00 125.00"},
                          Case{"mnuVat16", "Vat16.rpt", "312.56 DR"}}) {
        // A new presenter for each pass, so the count of 1 below covers this return alone.
        RecordingReportPresenter presenter(pdfs.path());
        open(c.menuEntry);
        typeDates(QStringLiteral("010426"), QStringLiteral("300626"));
        ok();
        ASSERT_EQ(presenter.reports().size(), 1u) << c.menuEntry;
        EXPECT_EQ(presenter.reports().front().reportName, QString::fromLatin1(c.report));
        // simplified() turns each run of white space into one blank, so a printed row matches
        // whatever its column gaps.
        EXPECT_TRUE(pdfText(presenter.reports().front().pdf).simplified().contains(QString::fromLatin1(c.text))) << c.menuEntry;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    }
}

TEST_F(VatReturnDialogs, AMissingReportFileIsSaidAndTheNextOkPrints)
{
    // Without the recorder real boxes appear; messages is null from here on, so this test reads
    // boxes.texts instead.
    messages.reset();
    RecordingReportPresenter presenter(pdfs.path());
    open("mnuVat23");
    screenshot(dialog.get(), QStringLiteral("frmVat23"));
    const QString file = AppFolder::reportsDir() + QStringLiteral("/Vat23.rpt");
    const QString kept = file + QStringLiteral(".kept");
    ASSERT_TRUE(QFile::rename(file, kept));
    RealMessageBoxes boxes;
    // The answer is queued before OK, because the box opens inside that call.
    boxes.answer(Qt::Key_Return);
    ok();
    EXPECT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("Vat23.rpt"))) << boxes.texts.front().toStdString();
    EXPECT_TRUE(presenter.reports().empty());
    EXPECT_TRUE(dialog->isVisible());

    ASSERT_TRUE(QFile::rename(kept, file));
    typeDates(QStringLiteral("010426"), QStringLiteral("010426"));
    ok();
    ASSERT_EQ(presenter.reports().size(), 1u);
    // A one-day period includes its day. The tax is 250.00 + 200.00 + 22.50 = 472.50.
    EXPECT_TRUE(pdfText(presenter.reports().front().pdf).simplified().contains(QStringLiteral("Cash Sale 1000.00 0.00 2000.00 472.50")));
}

} // namespace
} // namespace korvana::testing
