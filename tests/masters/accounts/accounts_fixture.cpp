#include "accounts_fixture.h"

#include "masters/accounts/accountcommands.h"

namespace korvana::testing {

void AccountsTest::SetUp()
{
    PostingTest::SetUp();
    SetMainWindow(&window);
    RegisterAccountCommands();
    App().CompanyName = QStringLiteral("Sharma's Traders");
    App().CompanyAddress1 = QStringLiteral("12, Mall Road");
    App().WorkingDate = QDate(2026, 8, 15);
    // The shipped layouts, as the build copies them into the application folder.
    const QDir built(builtAppFolder() + QStringLiteral("/Reports"));
    for (const QString& f : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(built.filePath(f), AppFolder::reportsDir() + u'/' + f);
    SetReportPreviewer([this](const std::shared_ptr<Report>& r, const QString& name) {
        const QString pdf = out.filePath(QStringLiteral("preview%1.pdf").arg(previews.size() + 1));
        r->ExportPdf(pdf);
        previews << name;
        previewPdfs << pdf;
    });
}

void AccountsTest::TearDown()
{
    SetReportPreviewer(nullptr);
    CurrentReport().reset();
    SetMainWindow(nullptr);
    PostingTest::TearDown();
}

int AccountsTest::postLine(int ledgerId, Currency amount, const QDate& date)
{
    const Currency zero;
    modTransaction::DocumentSave doc(date, date, TransTypeCode::Journal);
    EXPECT_TRUE(doc.ok());
    const Currency debit = amount > zero ? amount : zero;
    const Currency credit = amount > zero ? zero : -amount;
    EXPECT_TRUE(modAccount::AddLedgerEntry(ledgerId, QString(), debit, credit, doc.tid()));
    EXPECT_TRUE(modAccount::AddLedgerEntry(1, QString(), credit, debit, doc.tid()));
    EXPECT_TRUE(doc.commit());
    return doc.tid();
}

} // namespace korvana::testing
