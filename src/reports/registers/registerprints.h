#pragma once
// The prints of the registers and stock reports: the sale and purchase
// registers (also the return registers, which share their work tables), the
// production and consumption details, the stock register and the batch
// report. Each opens its layout, gives it its rows, the company heading, the
// margins and portrait paper, and previews it in the report viewer. Failures
// are shown and come back as in printframe.h (the batch report: see there).
#include "platform/db/dataenvironment.h"
#include "printing/printframe.h"
#include "reports/registers/billregister.h"

#include <QDate>
#include <QString>

namespace korvana {

// "ReportSale.rpt" / "ReportPurchase.rpt": table 1 the register `asked` as
// its window lists it (RegisterRows), read from the books a page at a time
// as the print is laid out, so that its first page shows at once however
// long the period; with the register's name ("Title", with the type when it
// was narrowed to one) and days ("Period"). With `listed` false (a window
// that has listed nothing yet) it prints as an empty register under its
// name and days.
PrintResult PrintSaleRegister(const RegisterBuild& asked, bool listed = true);
PrintResult PrintPurchaseRegister(const RegisterBuild& asked, bool listed = true);

// "ProductionDetail.rpt" / "ConsumptionDetail.rpt": table 1 the entries of the
// days from..to (read again here, as the register window lists them);
// "DateInterval" the days as "01-Apr-2026 TO 31-Mar-2027"; "ProductionLabel"
// / "ConsumptionLabel" the trading account's caption of the setting.
PrintResult PrintProductionDetail(const QDate& from, const QDate& to);
PrintResult PrintConsumptionDetail(const QDate& from, const QDate& to);

// "StockRegister.rpt": table 1 the work table ReportTemplate as the stock
// register's build `built` left it (DField1 the date, NField1 opening,
// NField2 in, NField3 out, NField4 closing), none when the table no longer
// holds that build; the formula fields CompanyName, CompanyAddress1 to 3,
// ItemName and Period (the build's days, "01-Apr-2026  - TO -  ...").
PrintResult PrintStockRegister(const QString& itemName, const WorkTableBuild& built);
// The report the stock register's builds are stamped with (options: the
// item's number).
inline const QString kStockRegisterReport = QStringLiteral("StockRegister");

// "Batch.rpt": the stock of every batch of every item by transaction type
// over all dates (the dates are taken and play no part); "<All>" (exactly)
// as the item or batch name lets every one through, any other text keeps
// only that one. True once previewed; false with the cause in
// modTransaction::ErrorText (shown by the caller), nothing previewed.
bool PrintBatchReport(const QString& itemName, const QString& batchName, const QDate& from, const QDate& to);

// The query of the batch report, parameters item name, all-items flag,
// batch name, all-batches flag: Batch, Name, Value, Quantity, Unit.
QString BatchReportSql();

} // namespace korvana
