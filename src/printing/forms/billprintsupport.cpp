/*
 * Shared steps for the bill and voucher prints: run a named command, turn a missing document into
 * a ReportError, and fill the formulas and subreports of an open layout. EnsureCommands has to
 * come before the first command is run, because it makes the commands known to the data
 * environment. LabelStockLines rewrites the rows of the record set it is given, while
 * BindTaxSummary sorts a copy and leaves its source as it was.
 */
#include "billprintsupport.h"

#include "billprintcommands.h"
#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "posting/inventory.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <vector>

namespace korvana::billprint {

void EnsureCommands()
{
    // The initializer of the static runs once, on the first call; the comma expression only
    // supplies a value to store.
    static const bool registered = (RegisterBillPrintCommands(), true);
    (void)registered;
    // Has to follow the registration, or the new commands would not be there to pick up.
    DataEnv(); // adds the commands registered since it was made
}

Recordset& Rerun(const QString& command, const QVariantList& args) { return DataEnv().run(command, args); }

// Hands back the same record set, now on its first row, so the caller can read fields from it
// directly.
Recordset& RequireRow(Recordset& rs, const QString& what)
{
    if (rs.RecordCount() == 0)
        throw ReportError(what);
    rs.MoveFirst();
    return rs;
}

Recordset& LedgerTable() { return DataEnv().table(QStringLiteral("tblLedger")); }

void SetNamedFormula(Report& report, const QString& name, const QString& value)
{
    if (FormulaField* f = report.findFormula(name))
        f->text = value;
}

void BindSubreport(Report& report, const QString& subreport, const Recordset& rows)
{
    report.OpenSubreport(subreport).SetDataSource(1, rows);
}

void BindTaxSummary(Report& report, const Recordset& taxes)
{
    // The kind is tested too, so another sort of object with this name is left alone and not
    // opened as a subreport.
    ReportObject* o = report.findObject(QStringLiteral("TaxSummary"));
    if (!o || o->kind != ObjectKind::Subreport)
        return;
    ReportRows rows;
    const int cols = taxes.fieldCount();
    for (int c = 0; c < cols; ++c)
        rows.columns << taxes.fieldName(c);
    for (int r = 0; r < taxes.RecordCount(); ++r) {
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            row[size_t(c)] = taxes.valueAt(r, c);
        rows.rows.push_back(std::move(row));
    }
    // The summary groups by tax name, so its rows come in name order.
    const int name = rows.columnIndex(u"Name");
    // Names that differ only in case compare equal, and the stable sort keeps such rows in query
    // order. Without a Name column the rows stay as read.
    if (name >= 0)
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [name](const auto& a, const auto& b) {
            return Recordset::compareValues(a[size_t(name)], b[size_t(name)], Qt::CaseInsensitive) < 0;
        });
    report.OpenSubreport(QStringLiteral("TaxSummary")).SetDataSource(1, std::move(rows));
}

Currency ReadBalance(std::int32_t ledgerId)
{
    Recordset& rs = Rerun(QStringLiteral("GetBalance"), {ledgerId});
    if (rs.RecordCount() == 0)
        return {}; // a ledger without lines
    rs.MoveFirst();
    return NullToCurrency(rs.value(u"bal"));
}

void SetBalanceFields(Report& report, Currency billAmount, const BalanceLines& balance)
{
    if (!balance.show) {
        report.SetFormula(9, QString());
        report.SetFormula(10, QString());
        report.SetFormula(11, AmountInWords(billAmount));
        return;
    }
    // Debit counts as positive. With a net of 500 and a bill of 200, a debited party stood at 300
    // before the bill and a credited one at 700.
    const Currency previous = balance.partyDebited ? balance.net - billAmount : balance.net + billAmount;
    report.SetFormula(9, QStringLiteral("Previous Balance: ") + FormatDrCr(previous));
    report.SetFormula(10, QStringLiteral("Net Balance: ") + FormatDrCr(balance.net));
    report.SetFormula(11, AmountInWords(balance.net));
    // The words are no longer the bill's amount: the caption says whose they are.
    if (ReportObject* caption = report.findObject(QStringLiteral("lblAmountInWords")))
        caption->SetText(kNetBalanceInWords);
}

void LabelStockLines(Recordset& lines)
{
    struct Attribute {
        QString name;
        int column = -1;
    };
    struct ItemLabels {
        QString descLabel;
        std::vector<Attribute> attributes;
    };
    // Each item's label and attributes are read once per print, however many lines it has.
    QHash<std::int32_t, ItemLabels> items;
    const int description = lines.fieldIndex(u"Description");
    // Checked before the loop, so a missing column stops the print even when there are no lines.
    if (description < 0)
        throw ReportError(QStringLiteral("the stock lines have no Description column"));
    for (lines.MoveFirst(); !lines.isEOF(); lines.MoveNext()) {
        const std::int32_t itemNo = lines.value(u"Item_No").toInt();
        auto it = items.find(itemNo);
        if (it == items.end()) {
            ItemLabels l;
            l.descLabel = modInventory::GetItemDescLabel(itemNo);
            const std::unique_ptr<Recordset> config = modInventory::OpenItemAttributeConfig(itemNo);
            for (config->MoveFirst(); !config->isEOF(); config->MoveNext()) {
                Attribute a;
                a.name = NullToText(config->value(u"Name"));
                const QString column = NullToText(config->value(u"ColumnName"));
                a.column = lines.fieldIndex(column);
                // Without this check the -1 would be used as a column index in the labelling
                // below.
                if (a.column < 0)
                    throw ReportError(QStringLiteral("the attribute \"%1\" of item %2 is kept in \"%3\", which is not a "
                                                     "column of the stock lines")
                                          .arg(a.name)
                                          .arg(itemNo)
                                          .arg(column));
                l.attributes.push_back(a);
            }
            // Stored only once every attribute has found its column; from here on the iterator is
            // valid for new and known items alike.
            it = items.insert(itemNo, l);
        }
        const QString separator = QStringLiteral("  :  ");
        // A label "Size" and a description "Large" give "Size  :  Large". The result is written
        // back over the description, so a second pass over the same rows would add the label
        // again.
        if (!it->descLabel.trimmed().isEmpty())
            lines.setValue(description, it->descLabel + separator + NullToText(lines.value(description)));
        for (const Attribute& a : it->attributes)
            lines.setValue(a.column, a.name + separator + NullToText(lines.value(a.column)));
        lines.Update();
    }
    // The loop ends past the last row, so the set is put back on its first one for the next
    // reader.
    if (lines.RecordCount() > 0)
        lines.MoveFirst();
}

} // namespace korvana::billprint
