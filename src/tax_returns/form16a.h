#pragma once
// TDS certificates (form 16A) without their window: the certificates the
// company issues, typed box by box into a table of their own ("16A") and
// printed one at a time. Nothing else in the books reads or writes them and
// nothing in them is computed: the total tax is typed, not summed.
//
// Every text is stored exactly as typed (the three dates too: nothing checks
// them); each of the five amounts is the number its box's text begins with,
// 0 when it begins with none. Certificates are kept in ID order; a new one
// gets the largest ID plus one.
//
// The reads throw DbError with the cause; the save and the delete return what
// the window shows instead, and write all or nothing.
#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

class Connection;

// The boxes of the form as they hold a certificate, in the order the window
// shows them and the table keeps them.
struct Form16AValues {
    QString cNo;           // "Certificate No."
    QString name;          // the deductor's name and address
    QString circle;        // the TDS circle
    QString nameCr;        // the payee's name and address
    QString taxAc;         // tax deduction account number of the deductor
    QString gir;           // PAN / GIR of the deductor
    QString nop;           // nature of payment
    QString panPayee;      // PAN / GIR of the payee
    QString acYear;
    QString datePayment;   // as typed
    QString amountPaid;    // amount
    QString amountTax;     // amount: TDS
    QString dateChallan;   // as typed
    QString bankName;      // BSR code of the bank branch
    QString cDate;         // as typed
    QString place;
    QString surcharge;     // amount
    QString educationCess; // amount
    QString totalTax;      // amount: typed, not computed
    QString dd;            // cheque / DD number
    QString challanNo;
};

// The certificates' IDs in ascending order.
std::vector<std::int32_t> Form16AIds(Connection& c);

// The certificate as its boxes show it: texts as stored, Null as empty text,
// amounts in their plain decimal form ("0" for zero, "" for Null). Nothing
// when no certificate has that ID.
std::optional<Form16AValues> LoadForm16A(Connection& c, std::int32_t id);

// What a save or a delete came to. On a failure nothing was written and
// `message` gives the cause, for a message box.
struct Form16AResult {
    bool ok = false;
    QString message;
    std::int32_t id = -1; // the certificate saved or deleted
};

// Stores a new certificate (`id` empty) under the largest ID plus one, or
// rewrites the certificate `id`. Fails, writing nothing: an amount beyond
// what money holds (the message names its box), a certificate to rewrite
// that is no longer stored, any database error.
Form16AResult SaveForm16A(Connection& c, std::optional<std::int32_t> id, const Form16AValues& values);

// Deletes the certificate at once. Fails, writing nothing, when it is not
// stored or on a database error.
Form16AResult DeleteForm16A(Connection& c, std::int32_t id);

// The certificate's total tax in words, as its print heads it: the words of
// the program's amount-in-words routine; empty for zero and for a total
// stored empty (certificates kept before the column existed).
QString Form16ATotalInWords(Connection& c, std::int32_t id);

// Prints the certificate through "16A.rpt": table 1 the certificate's row,
// formula field 1 its total tax in words, the margins from the settings;
// returns when the viewer is closed. Throws ReportError or DbError.
void Print16A(Connection& c, std::int32_t id);

} // namespace korvana
