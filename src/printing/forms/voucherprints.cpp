/*
 * Prints journal, receipt and payment vouchers, and picks the print routine for a stored
 * transaction by its type. Each voucher print reads its rows first, then opens the layout, fills
 * it and shows it, all inside RunPrint, whose result passes through Finish. Receipt and payment
 * share one routine and differ only in layout and orientation.
 */
#include "voucherprints.h"

#include "billprints.h"
#include "billprintsupport.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"

namespace korvana {

using namespace billprint;

namespace {

QString noVoucher(std::int32_t tId) { return QStringLiteral("there is no voucher with transaction %1").arg(tId); }

// Reports a failure and passes the result on unchanged, so callers such as PrintVoucherByType need
// not report it again.
PrintResult Finish(const PrintResult& result)
{
    ShowPrintFailure(result);
    return result;
}

// Receipt and payment: the voucher row and its ledger lines, the amount in
// words, the voucher number hidden when the settings say so.
PrintResult PrintCashVoucher(const QString& file, std::int32_t tId, bool portrait)
{
    return Finish(RunPrint(file, [&] {
        EnsureCommands();
        // Comes before the layout is opened, so a missing voucher stops the print early. The
        // ledger lines below have no such check.
        Recordset& voucher = RequireRow(Rerun(QStringLiteral("GetVoucherDetail"), {tId}), noVoucher(tId));
        Recordset& lines = Rerun(QStringLiteral("GetVoucherLedgerDetail"), {tId});
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, voucher);
        r.SetDataSource(2, lines);
        SetCompanyHeading(r);
        r.SetFormula(9, AmountInWords(NullToCurrency(voucher.value(u"Amount"))));
        // The section and object numbers are positions in the layout, so both the receipt and the
        // payment layout must keep these objects in place.
        if (App().ShowBillNoInReport == 0) {
            r.Sections(8).ReportObjects(1).suppress = true;
            r.Sections(8).ReportObjects(3).suppress = true;
        }
        SetReportMargins(r);
        if (portrait)
            SetPortrait(r);
        // Receipts and payments are always previewed; only the journal print lets its caller
        // choose.
        ShowReport(r, true);
    }));
}

} // namespace

PrintResult PrintJournalVoucher(std::int32_t tId, bool preview)
{
    const QString file = QStringLiteral("Journal.rpt");
    return Finish(RunPrint(file, [&] {
        EnsureCommands();
        Recordset& voucher = RequireRow(Rerun(QStringLiteral("GetPrintVoucherDetail"), {tId}), noVoucher(tId));
        Recordset& lines = Rerun(QStringLiteral("GetPrintLedgerDetail"), {tId});
        Report& r = OpenPrintReport(file);
        // Only the ledger lines are bound as a table; the voucher's number, date and description
        // reach the layout through formulas 9, 10 and 12.
        r.SetDataSource(1, lines);
        SetCompanyHeading(r);
        r.SetFormula(9, NullToText(voucher.value(u"VNo")));
        r.SetFormula(10, Dates::formatDdMmmYyyy(voucher.value(u"Date1").toDate()));
        r.SetFormula(11, QStringLiteral("Journal"));
        r.SetFormula(12, NullToText(voucher.value(u"Desc")));
        SetReportMargins(r);
        ShowReport(r, preview);
    }));
}

PrintResult PrintReceiptVoucher(std::int32_t tId) { return PrintCashVoucher(QStringLiteral("Reciept.rpt"), tId, true); }

PrintResult PrintPaymentVoucher(std::int32_t tId) { return PrintCashVoucher(QStringLiteral("Payment.rpt"), tId, false); }

PrintResult PrintNoteVoucher(std::int32_t) { return {}; }

PrintResult PrintVoucherByType(std::int32_t transType, std::int32_t tId)
{
    switch (transType) {
    case 1:
        // Any nonzero MedicalBill sends sales to the pharmacy layout, which takes no copies
        // argument; otherwise the sale bill is previewed with all its copies.
        if (App().MedicalBill != 0)
            return PrintMedicalSaleBill(tId, true);
        return PrintSaleBill(tId, true, true);
    case 2: return PrintReceiptVoucher(tId);
    case 3: return PrintPaymentVoucher(tId);
    case 4: return PrintJournalVoucher(tId, true);
    case 5: return PrintPurchaseBill(tId, true);
    case 10: return PrintPurchaseReturnBill(tId, true);
    case 11:
    case 12: return PrintNoteVoucher(tId);
    default: return {};
    }
}

} // namespace korvana
