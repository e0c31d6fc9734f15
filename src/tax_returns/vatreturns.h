#pragma once
// The Punjab VAT returns built from the books: VAT 23 (sales to buyers
// inside the state, one row per registered buyer between a cash-sale and a
// retail-sale row), VAT 24 (purchases, one row per seller) and VAT 16 (the
// trade of the period tax by tax, with the tax payable).
//
// Each builder fills its TEMP work tables set-based for a period (both dates
// included) and replaces the rows of any earlier run; a document counts as a
// sale or purchase through its SaleDetail or PurchaseDetail row alone, so a
// stored quotation counts as a sale and returns never count. The prints show
// what the work tables hold and return when the viewer is closed.
//
// Every routine throws DbError (a query) or ReportError (the report file, a
// formula field or subreport it lacks); the rows of a failed build are never
// printed.
#include "platform/currency.h"

#include <QDate>
#include <QString>

namespace korvana {

// The work tables' names, as their table commands give them.
QString Vat23Table();
QString Vat24Table();
QString Vat16SaleTable();
QString Vat16PurchaseTable();

// VAT 23: a "Cash Sale" row (buyer ledger 1), one row per ledger whose CST
// is not empty text ("<name> <area name>", its CST), then a "Retail Sale"
// row for every other ledger with empty CST; each row only when its
// TaxFree + Exempted + Taxable + TaxAmount is above 0. Only buyers of ledger
// Type 0 count. TaxAmount is the payable item taxes on taxable lines plus
// the bill's payable bill taxes.
void ComputeVat23(const QDate& from, const QDate& to);
void PrintVat23(const QDate& from, const QDate& to);

// VAT 24: one row per seller ledger (every ledger, cash included) whose
// eight amounts add up to above 0: TaxFree, Exempted, Taxable and TaxAmount
// for sellers of Type 0, imTaxFree and imTaxable for Type 2, otTaxFree and
// otTaxable for Type 1.
void ComputeVat24(const QDate& from, const QDate& to);
void PrintVat24(const QDate& from, const QDate& to);

// VAT 16: one row per payable tax type on each side, with the value of the
// item lines carrying that tax by the party's Type (2 Import, 1 InterState,
// 0 IntraState) and that tax's amounts on the intra-state lines (Vat).
// Returns the payable tax: the sale Vat less the purchase Vat.
Currency ComputeVat16(const QDate& from, const QDate& to);
// "1100.00 DR" for a positive or zero payable tax, "1100.00 CR" for a negative
// one: two decimals, as every printed amount.
QString PayableTaxText(Currency payable);
void PrintVat16(const QDate& from, const QDate& to, Currency payable);

} // namespace korvana
