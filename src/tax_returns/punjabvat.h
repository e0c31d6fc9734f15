#pragma once
// The Punjab VAT returns of the setup's chosen taxes and the inter-state
// registers: VAT 24 in its Punjab form (purchases by seller, the local
// taxable goods split by the three taxes of the VAT setup) and the line by
// line registers VAT 18 (sales) and VAT 19 (purchases) of parties outside the
// state.
//
// Every routine throws DbError (a query) or ReportError (the report file, a
// formula field it lacks); the rows of a failed build are never printed.
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "printing/report.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace korvana {

// VAT 24 Punjab fills ReportTemplate, one row per seller ledger (in ledger
// order) whose twelve amounts add up to above 0:
//   SField1 "<name> <area name>", SField2 the CST ("" when none);
//   NField1, NField2  tax-free and exempted goods bought inside the state;
//   NField3..NField8  value and tax (item taxes on taxable lines plus bill
//                     taxes) of the first, second and third chosen tax;
//   NField9, NField10 tax-free and taxable goods from importers (Type 2);
//   NField11, NField12 the same from outside the state (Type 1).
// Only payable tax types fill the chosen slots, each the earliest setting
// naming it; a slot no payable type fills stays empty (Null), not 0.
// Returns the build's stamp.
WorkTableBuild ComputeVat24Punjab(const QDate& from, const QDate& to);
// Prints what the build `built` left ("Vat24Punjab.rpt"; VAT1..VAT3 the
// chosen payable taxes' names; its days in the heading), no rows when another
// report has refilled ReportTemplate since.
void PrintVat24Punjab(const WorkTableBuild& built);

// The payable tax type each chosen slot of the Punjab setup reports, in
// slot order (none for a slot no payable type fills).
struct ChosenTax {
    int id = 0;
    QString name;
};
std::vector<std::optional<ChosenTax>> Vat24PunjabSlots();

// The registers' rows for a period: every stock line of a sale (VAT 18) or
// purchase (VAT 19) bill of a party outside the state (ledger Type 1), in
// the order of date and bill number, with the columns Date1, VNo, Vat36,
// FormC, Name (the item), Quantity, Amount, LedgerName, CST, Transporter,
// LRRR, AreaName (empty for a party without an area). Read through the
// company's LedgerArea view.
ReportQuery Vat18Rows(const QDate& from, const QDate& to);
ReportQuery Vat19Rows(const QDate& from, const QDate& to);

// Load keeps the period's register for the print that follows; the print
// previews "Vat18.rpt" / "Vat19.rpt" over it (table 2 the company row,
// formula 1 the period "dd-MMM-yy TO dd-MMM-yy").
void LoadVat18Data(const QDate& from, const QDate& to);
void PrintVat18(const QDate& from, const QDate& to);
void LoadVat19Data(const QDate& from, const QDate& to);
void PrintVat19(const QDate& from, const QDate& to);

} // namespace korvana
