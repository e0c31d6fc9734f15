#pragma once
// The day book: every voucher and bill dated from the first day to the last,
// document by document (by date, then in the order saved). The window lists
// it and the print prints it straight from the books (DayBookList,
// DayBookPrintRows); the same rows can be built into the report work table
// ReportTemplate (BuildDayBook), against which the tests and benchmarks hold
// the list. Each document gives a header row and the rows its kind and the
// company's switches add:
//
//   header      DField1 and DField2 the date, NField1 T_ID, NField2 the type,
//               SField4 the type's name, NField3 the number and SField6 the
//               narration (each by its switch), SField2 the party or leading
//               ledger, SField3 the other ledger or account, the amount in
//               NField4 (leading ledger debited) or NField5 (credited)
//   ledger line a voucher of other than two ledger lines, from its second
//               line on: DField2, NField2, SField3 the ledger, SField4 the
//               line's description, SField6 "1500 Dr" or "1500 Cr"
//   transport   DField2, SField3 transporter, SField4 LR/RR, SField6 vehicle
//               and description
//   item        NField1, DField2, NField2, SField3 "item  description batch",
//               SField4 "10 + 2" (free quantity by its switch), NField3 the
//               rate, SField6 the amount
//   item tax, surcharge ("Surcharge"), round-off ("RoundOff"), bill tax:
//               DField2, SField3 the name, SField4 the amount
//
// Only header and item rows carry T_ID; header, item and ledger-line rows the
// type. Numbers in texts are plain (2.5, 250); amounts in number columns are
// rupees. Texts longer than a column's 250 characters are cut. A document of
// a type whose switch is off, or that the day book does not list (production,
// consumption, quotations), writes no rows. A bill without its detail row, or
// a voucher without ledger lines, still gives its header row (without the
// names, the transport and the surcharge it would take from them).
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace korvana {

class Connection;

// The documents of the day book for a paged list: every transaction dated
// from the first day to the last that has a voucher row, with its voucher's
// columns (T_ID, VNo, Desc, Amount, LedgerDebit, LedgerCredit), its Date1 and
// Trans_Type and the type's name (Value), in date order, then by T_ID.
PagedQuerySpec DayBookDocuments(const QDate& from, const QDate& to);

// What a day-book build was asked for and gave.
struct DayBookBuild {
    QDate from, to;
    std::int32_t documents = 0; // 0 when the days hold no document, -1 when the build failed
    QString error;              // why it failed
    WorkTableBuild rows;        // the stamp of its rows (kDayBookReport); none for a failed build
};
// The report the day book's builds are stamped with.
inline const QString kDayBookReport = QStringLiteral("DayBook");

// Builds the day book of the days dateFrom..dateTo (both included) into
// ReportTemplate with the switches as they stand now, and stamps it. Gives
// the number of documents found, including those that wrote no rows; -1 when
// the build failed (no company open, a statement failed; the cause in
// `error`, the table then empty and unstamped).
DayBookBuild BuildDayBook(const QDate& dateFrom, const QDate& dateTo);

// The days from..to (in order) whose day book, built with the switches as
// they stand now, has rows: one query over the days. Throws DbError.
std::vector<QDate> DayBookDays(Connection& c, const QDate& from, const QDate& to);

// The SQL of the fill (for the benchmark's comparison): the INSERT of the
// rows into the TEMP table `table`, parameters from, to; it needs the
// functions of registertexts.h.
QString DayBookFillSql(const QString& table);

// The rows of ReportTemplate as the window lists them, in the order built:
// Date (DField1), Particulars (SField2), Detail (SField3), VType (SField4),
// VNo (NField3), Desc (SField6), Debit and Credit (money); RowKey, TID and
// Trans_Type read, not listed.
PagedQuerySpec DayBookRows();

// The amount columns of ReportTemplate summed exactly, and its row count.
struct DayBookTotals {
    Currency debit, credit;
    qint64 rows = 0;
    qint64 documents = 0; // DayBookListTotals only: the documents listed
};
DayBookTotals DayBookTotalsNow(Connection& c);

// The day book of from..to as the window lists it, straight from the books a
// screen at a time, without the work table: the rows BuildDayBook would
// write, in its order, with the switches as they stand now, as DayBookRows
// reads them back (Date, Particulars, Detail, VType, VNo, Desc, Debit and
// Credit listed; TID, Trans_Type and the row's place kDate, kDoc, kRow read,
// not listed). The documents are those of the types the switches list.
PagedQuerySpec DayBookList(const QDate& from, const QDate& to);
// The same rows under the work table's column names, which the day book's
// layouts read (DField1, SField2, SField3, SField4, NField3, SField6, NField4,
// NField5; NField1 and NField2 the TID and type): what the print prints,
// read a page at a time as it is laid out, with nothing built first.
PagedQuerySpec DayBookPrintRows(const QDate& from, const QDate& to);
// The debit and credit totals of that list (its head rows) and its
// documents, from the kept totals of each day and type (rows stays 0).
DayBookTotals DayBookListTotals(Connection& c, const QDate& from, const QDate& to);

// The security code of every day from..to that has transactions: the sum of
// the ids of every transaction dated that day, of any type. A day of the
// range without any is absent.
std::map<QDate, qint64> DayBookKeys(Connection& c, const QDate& from, const QDate& to);
// The code of one day as shown: its number, or "" for a day without transactions.
QString DayBookKey(Connection& c, const QDate& day);

} // namespace korvana
