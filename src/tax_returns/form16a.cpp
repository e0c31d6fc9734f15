/*
 * Reads, writes, deletes and prints rows of the "16A" table. The column table kColumns ties each
 * database column to a member of Form16AValues, and both loading and saving walk it, so SQL text
 * and values stay in step. Saving converts the amounts first, then writes under a SaveGuard that
 * is committed at the end. Database errors in a save or delete are caught and turned into the
 * result's message, while the reading and printing functions let them pass to the caller.
 */
#include "form16a.h"

#include "core/converters.h"
#include "masters/accounts/ledgers.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"
#include "printing/printframe.h"

#include <array>
#include <limits>

namespace korvana {

namespace {

// The table's columns in the order of the boxes; amounts are money.
struct Column {
    const char* name;
    // A pointer to member, so one loop can reach each box of any Form16AValues as values.*col.box.
    QString Form16AValues::*box;
    bool amount;
    const char* caption; // the box's label, for the messages
};
// The order matters: columnList, the loaded value's index and the bound parameters all follow it.
// A new column needs its entry here and the array's size raised.
const std::array<Column, 21> kColumns = {{
    {"CNo", &Form16AValues::cNo, false, "Certificate No."},
    {"Name", &Form16AValues::name, false, "Name & adress of the person deducting tax"},
    {"Circle", &Form16AValues::circle, false, "TDS Circle"},
    {"NameCr", &Form16AValues::nameCr, false, "Name & Address of the payee"},
    {"TAXAC", &Form16AValues::taxAc, false, "Tax deduction A/c no of the deductor"},
    {"GIR", &Form16AValues::gir, false, "PAN / GIR no of the deductor"},
    {"NOP", &Form16AValues::nop, false, "Nature of Payment"},
    {"PanPayee", &Form16AValues::panPayee, false, "PAN / GIR no of the Payee"},
    {"AcYear", &Form16AValues::acYear, false, "Accouting Year"},
    {"DatePayment", &Form16AValues::datePayment, false, "Date of Payment / Credit"},
    {"AmountPaid", &Form16AValues::amountPaid, true, "Amount paid/credited (Rs.)"},
    {"AmountTax", &Form16AValues::amountTax, true, "TDS Rs."},
    {"DateChallan", &Form16AValues::dateChallan, false, "Date of which tax deposited"},
    {"BankName", &Form16AValues::bankName, false, "BSR Code of Bank Branch"},
    {"CDate", &Form16AValues::cDate, false, "Dated"},
    {"Place", &Form16AValues::place, false, "Place"},
    {"Surcharge", &Form16AValues::surcharge, true, "Surcharge"},
    {"EducationCess", &Form16AValues::educationCess, true, "Education Cess"},
    {"TotalTax", &Form16AValues::totalTax, true, "Totax Tax Deposited"},
    {"DD", &Form16AValues::dd, false, "Cheque / DD No"},
    {"ChallanNo", &Form16AValues::challanNo, false, "Transfer Voucher / Challan Identification No."},
}};

// Yields "CNo", "Name" and so on, quoted and without ID, for both the SELECT and the INSERT.
QString columnList()
{
    QStringList names;
    for (const Column& col : kColumns)
        names << QStringLiteral("\"%1\"").arg(QLatin1String(col.name));
    return names.join(QStringLiteral(", "));
}

// An empty box is stored as empty text, not Null, as it was typed.
QVariant textOf(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

} // namespace

std::vector<std::int32_t> Form16AIds(Connection& c)
{
    auto st = c.prepare(QStringLiteral(R"(SELECT ID FROM "16A" ORDER BY ID)"));
    std::vector<std::int32_t> ids;
    while (st->step())
        ids.push_back(std::int32_t(st->int64(0)));
    st->reset();
    return ids;
}

std::optional<Form16AValues> LoadForm16A(Connection& c, std::int32_t id)
{
    auto st = c.prepare(QStringLiteral(R"(SELECT %1 FROM "16A" WHERE ID = ?)").arg(columnList()));
    st->bindAll({id});
    std::optional<Form16AValues> out;
    if (st->step()) {
        Form16AValues v;
        for (int i = 0; i < int(kColumns.size()); ++i) {
            // The SELECT was built from the same table, so result column i belongs to entry i.
            const Column& col = kColumns[std::size_t(i)];
            if (col.amount) {
                const QVariant x = st->value(i, ColumnKind::Money);
                // Null and zero stay distinct: Null leaves the box empty, a stored zero shows as a
                // number.
                v.*col.box = x.isNull() ? QString() : NullToCurrency(x).toPlainString();
            } else {
                v.*col.box = NullToText(st->value(i));
            }
        }
        out = v;
    }
    // Only one step was taken, so the statement may still stand on its row; the reset ends the
    // read.
    st->reset();
    return out;
}

Form16AResult SaveForm16A(Connection& c, std::optional<std::int32_t> id, const Form16AValues& values)
{
    Form16AResult r;
    QVariantList params;
    // Amounts are checked before the guard is opened, so one that is too large returns without
    // touching the database. The values gather in kColumns order, and the ID is added later at
    // whichever end the statement needs it.
    for (const Column& col : kColumns) {
        if (!col.amount) {
            params << textOf(values.*col.box);
            continue;
        }
        // The number the text begins with; one past what money holds would be stored wrong.
        const std::optional<Currency> amount = LeadingAmount(values.*col.box);
        if (!amount) {
            r.message = QStringLiteral("%1: the amount is too large").arg(QLatin1String(col.caption));
            return r;
        }
        params << QVariant::fromValue(*amount);
    }
    try {
        // Every return before commit leaves the guard uncommitted, and the write is dropped.
        SaveGuard guard(c);
        if (id) {
            QStringList sets;
            for (const Column& col : kColumns)
                sets << QStringLiteral("\"%1\" = ?").arg(QLatin1String(col.name));
            // The ID goes last because its placeholder, in the WHERE, follows the 21 column
            // placeholders.
            params << *id;
            const int changed =
                c.execute(QStringLiteral(R"(UPDATE "16A" SET %1 WHERE ID = ?)").arg(sets.join(QStringLiteral(", "))), params);
            // No row matched, so the certificate was deleted since it was loaded; it is not
            // inserted anew.
            if (changed != 1) {
                r.message = QStringLiteral("The certificate is no longer there");
                return r;
            }
            r.id = *id;
        } else {
            // An empty table gives 0 + 1 = 1, and IDs 3 and 7 give 8. Gaps are not filled, but
            // deleting the highest certificate frees its number for the next one. The sum is held
            // in 64 bits so that going past the 32-bit limit can be seen below.
            const qint64 next = c.scalar(QStringLiteral(R"(SELECT coalesce(max(ID), 0) + 1 FROM "16A")")).toLongLong();
            if (next > std::numeric_limits<std::int32_t>::max()) {
                r.message = QStringLiteral("The table holds no more certificates");
                return r;
            }
            r.id = std::int32_t(next);
            // Here the ID goes first, matching the column list of the INSERT.
            params.prepend(r.id);
            // One mark for the ID and one for each column, 22 in all.
            QString marks = QStringLiteral("?");
            for (std::size_t i = 0; i < kColumns.size(); ++i)
                marks += QStringLiteral(", ?");
            c.execute(QStringLiteral(R"(INSERT INTO "16A" (ID, %1) VALUES (%2))").arg(columnList(), marks), params);
        }
        guard.commit();
        r.ok = true;
    } catch (const DbError& e) {
        r.message = e.text();
        // The ID may already have been set when the statement or the commit failed, so it is put
        // back to the value for no certificate.
        r.id = -1;
    }
    return r;
}

Form16AResult DeleteForm16A(Connection& c, std::int32_t id)
{
    Form16AResult r;
    try {
        SaveGuard guard(c);
        // A count other than 1 means the certificate was already gone; the guard is then left
        // uncommitted.
        if (c.execute(QStringLiteral(R"(DELETE FROM "16A" WHERE ID = ?)"), {id}) != 1) {
            r.message = QStringLiteral("The certificate is no longer there");
            return r;
        }
        guard.commit();
        r.ok = true;
        r.id = id;
    } catch (const DbError& e) {
        r.message = e.text();
    }
    return r;
}

QString Form16ATotalInWords(Connection& c, std::int32_t id)
{
    auto st = c.prepare(QStringLiteral(R"(SELECT TotalTax FROM "16A" WHERE ID = ?)"));
    st->bindAll({id});
    // Keeps its default value when no row has this ID, so a missing certificate raises no error
    // here.
    Currency total;
    if (st->step())
        total = NullToCurrency(st->value(0, ColumnKind::Money));
    st->reset();
    return AmountInWords(total);
}

void Print16A(Connection& c, std::int32_t id)
{
    Report& report = OpenPrintReport(QStringLiteral("16A.rpt"));
    // The query holds a pointer to the connection, so c must outlive its use by the report.
    report.SetDataSource(1, ReportQuery{&c, QStringLiteral(R"(SELECT * FROM "16A" WHERE ID = ?)"), {id}, {}});
    // The words are read from the stored row, so edits not yet saved do not reach the print.
    report.SetFormula(1, Form16ATotalInWords(c, id));
    SetReportMargins(report);
    ShowReport(report, true);
}

} // namespace korvana
