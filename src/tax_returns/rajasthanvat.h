#pragma once
// The Rajasthan VAT lists: one row of ReportTemplate per bill of a period, in
// the order of date and bill number, numbered from 1 (NField1; the number
// runs past 32,767 for a long period), with SField1 the bill number, DField1
// its date, SField2 the party and SField3 its TIN (CST):
//   VAT 7      every purchase bill: NField2 its goods, NField3 its payable
//              item and bill taxes, NField4 the bill amount (layout A);
//   VAT 7 (2)  every purchase bill,
//   VAT 8      every sale bill to a buyer whose TIN is empty text,
//   VAT 9      every VAT-invoice sale bill to a buyer with a TIN,
//              split by tax (layout B): NField2 goods, NField3 the goods
//              that bear no payable tax (less the taxed value of every
//              payable type, so it can be negative), NField4 0, NField5 and
//              NField6 value and tax of the first chosen tax (NField5 empty
//              when no payable type is that tax), NField7 and NField8 the
//              second's (empty value too when it is the first), NField9 and
//              NField10 all other payable types together.
// A tax type's taxed value: the bill's lines that carry it, plus the whole
// goods once for every bill-tax row of it. A buyer whose TIN is Null is in
// neither sale list.
//
// The prints ("VatRJ7.rpt" with its rows in Subreport1, "VatRJ7New.rpt",
// "VatRJ8.rpt", "VatRJ9.rpt") show what their own list's build `built` left
// in ReportTemplate, no rows once another report has refilled it; the dates
// are not printed. Everything throws DbError or ReportError.
#include "platform/db/dataenvironment.h"

#include <QDate>

namespace korvana {

enum class RajasthanList { Vat7, Vat7New, Vat8, Vat9 };

// Fills ReportTemplate with the list of from..to; returns the build's stamp.
WorkTableBuild PrepareVatRJ(RajasthanList list, const QDate& from, const QDate& to);
void PrintVatRJ(RajasthanList list, const WorkTableBuild& built);

inline WorkTableBuild PrepareVatRJ7(const QDate& f, const QDate& t) { return PrepareVatRJ(RajasthanList::Vat7, f, t); }
inline WorkTableBuild PrepareVatRJ7New(const QDate& f, const QDate& t) { return PrepareVatRJ(RajasthanList::Vat7New, f, t); }
inline WorkTableBuild PrepareVatRJ8(const QDate& f, const QDate& t) { return PrepareVatRJ(RajasthanList::Vat8, f, t); }
inline WorkTableBuild PrepareVatRJ9(const QDate& f, const QDate& t) { return PrepareVatRJ(RajasthanList::Vat9, f, t); }
inline void PrintVatRJ7(const WorkTableBuild& b) { PrintVatRJ(RajasthanList::Vat7, b); }
inline void PrintVatRJ7New(const WorkTableBuild& b) { PrintVatRJ(RajasthanList::Vat7New, b); }
inline void PrintVatRJ8(const WorkTableBuild& b) { PrintVatRJ(RajasthanList::Vat8, b); }
inline void PrintVatRJ9(const WorkTableBuild& b) { PrintVatRJ(RajasthanList::Vat9, b); }

} // namespace korvana
