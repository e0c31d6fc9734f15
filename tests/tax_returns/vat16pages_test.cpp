// The VAT 16 print's page: portrait, as its report file and print set it,
// one page for a small return.
#include "vatreturns_fixture.h"

#include "printing/pdftools.h"
#include "printing/reportpresenter.h"

#include <QTemporaryDir>

namespace korvana::testing {
namespace {

TEST_F(VatReturnsTest, Vat16PrintsOnePortraitPage)
{
    QTemporaryDir pdfs;
    RecordingReportPresenter presenter(pdfs.path());
    PrintVat16(from, to, ComputeVat16(from, to));
    ASSERT_EQ(presenter.reports().size(), 1u);
    const PdfInfo info = pdfInfo(presenter.reports().front().pdf);
    EXPECT_LT(info.widthPt, info.heightPt);
    EXPECT_EQ(info.pages, 1);
}

} // namespace
} // namespace korvana::testing
