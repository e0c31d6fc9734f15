#include "billreload.h"

#include "billcells.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/recordset.h"
#include "posting/inventory.h"


namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// A query's rows, read whole (the load walks them while it writes the grid).
std::unique_ptr<Recordset> rowsOf(const QString& sql, const QVariantList& params)
{
    auto rs = std::make_unique<Recordset>();
    rs->openQuery(db(), sql, params);
    return rs;
}

// A stored value that the form cannot do without: a Null stops the load.
QVariant required(const Recordset& rs, QStringView column)
{
    const QVariant v = rs.value(column);
    if (v.isNull() || !v.isValid())
        throw BillError(QStringLiteral("The stored %1 is empty (Invalid use of Null).").arg(column));
    return v;
}
// Its text: numbers as plain as they were stored (12.5, 100).
QString requiredText(const Recordset& rs, QStringView column) { return NullToText(required(rs, column)); }

void requireInPeriod(const QDate& d, const char* what)
{
    const AppState& a = App();
    if (!d.isValid() || d < a.PeriodFrom || d > a.PeriodTo)
        throw BillError(QStringLiteral("The bill's %1 %2 lies outside the period %3 to %4.")
                           .arg(QLatin1String(what), d.isValid() ? Dates::formatDdMmmYyyy(d) : QStringLiteral("(none)"),
                                Dates::formatDdMmmYyyy(a.PeriodFrom), Dates::formatDdMmmYyyy(a.PeriodTo)));
}

// Grows the grid so that row `r` exists.
void reach(BillGrid& g, int r)
{
    if (r > g.rows() - 1)
        g.setRows(r + 1);
}

// A tax row of the grid from a stored Tax or OtherTax row joined with its tax type.
void writeTaxRow(BillGrid& g, int r, const Recordset& rs, int kind)
{
    g.setCell(r, BillCol::TaxName, requiredText(rs, u"Name"));
    g.setCell(r, BillCol::TaxAmount, requiredText(rs, u"Amount"));
    g.setCell(r, BillCol::TaxValue, requiredText(rs, u"Value"));
    g.setCell(r, BillCol::Direction, rs.value(u"Mode").toBool() ? TaxWords::Add : TaxWords::Subtract);
    g.setCell(r, BillCol::RateKind, rs.value(u"Fixed").toBool() ? TaxWords::Fixed : TaxWords::Percentage);
    g.setKind(r, kind);
}

// The attributes an item's configuration names, with the values the stock line keeps.
LineAttributeList attributesOf(std::int32_t itemNo, const Recordset& line)
{
    LineAttributeList out;
    const std::unique_ptr<Recordset> config = modInventory::OpenItemAttributeConfig(itemNo);
    if (config->RecordCount() > kMaxLineAttributes)
        throw BillError(QStringLiteral("The item %1 has %2 attributes; a bill line keeps at most %3.")
                           .arg(itemNo)
                           .arg(config->RecordCount())
                           .arg(kMaxLineAttributes));
    for (config->MoveFirst(); !config->isEOF(); config->MoveNext()) {
        LineAttribute a;
        a.name = requiredText(*config, u"Name");
        a.lovRequired = requiredText(*config, u"LOVRequired");
        a.column = requiredText(*config, u"ColumnName");
        const std::optional<QString> column = modInventory::AttributeColumn(a.column);
        if (!column)
            throw BillError(QStringLiteral("The attribute \"%1\" of item %2 names the column \"%3\", which a stock line does not have.")
                               .arg(a.name)
                               .arg(itemNo)
                               .arg(a.column));
        // An attribute the line was saved without has no value yet.
        a.value = NullToText(line.value(*column));
        out.push_back(std::move(a));
    }
    return out;
}

void load(BillDocument& bill, std::int32_t tId, int& editRow)
{
    const BillKindTraits& t = bill.traits();
    BillHeader& h = bill.header;
    BillGrid& g = bill.grid();

    const auto voucher = rowsOf(QStringLiteral(R"(SELECT T.Date1 AS Date1, T.IDate AS IDate, V.VNo AS VNo, V."Desc" AS "Desc"
                                                  FROM Voucher V JOIN "Transaction" T ON T.T_ID = V.T_ID WHERE T.T_ID = ?)"),
                                {tId});
    if (voucher->isEOF())
        throw BillError(QStringLiteral("Bill %1 has no voucher row or no transaction.").arg(tId));
    const QDate date = voucher->value(u"Date1").toDate();
    const QDate interestDate = voucher->value(u"IDate").toDate();
    requireInPeriod(date, "date");
    h.date = date;
    if (t.interestDateInPeriod)
        requireInPeriod(interestDate, "interest date");
    h.interestDate = interestDate;

    // The party and the account by their look-up names, as their lists hold them.
    const auto detail = rowsOf(QStringLiteral("SELECT D.*, LD.Name1 AS LedgerDebit, LC.Name1 AS LedgerCredit FROM %1 D "
                                              "JOIN Ledger LD ON LD.Ledger_ID = D.DrID JOIN Ledger LC ON LC.Ledger_ID = D.CrID "
                                              "WHERE D.T_ID = ?")
                                   .arg(QLatin1String(t.detailTable)),
                               {tId});
    if (detail->isEOF())
        throw BillError(QStringLiteral("Bill %1 has no %2 row, or a ledger of it is missing.").arg(tId).arg(QLatin1String(t.detailTable)));
    h.transporter = NullToText(detail->value(u"Transporter"));
    h.transportDescription = NullToText(detail->value(u"Desc"));
    h.vehicle = NullToText(detail->value(u"Vehicle"));
    h.lrrr = NullToText(detail->value(u"LRRR"));
    h.vat36 = NullToText(detail->value(u"Vat36"));
    h.formC = NullToText(detail->value(u"FormC"));
    const QString debit = requiredText(*detail, u"LedgerDebit");
    const QString credit = requiredText(*detail, u"LedgerCredit");
    h.party = t.partyDebited ? debit : credit;
    h.account = t.partyDebited ? credit : debit;
    if (t.storesBillType) {
        bool ok = false;
        const int billType = required(*detail, u"BillType").toInt(&ok);
        if (!ok)
            throw BillError(QStringLiteral("The stored bill type is not a number."));
        h.billType = billType;
    }
    const QVariant type = detail->value(u"Type");
    if (!type.isNull()) {
        const QVariant name = db().scalar(QStringLiteral("SELECT Name FROM %1 WHERE ID = ?")
                                              .arg(QLatin1String(t.saleTypes ? "SaleType" : "PurchaseType")),
                                          {type});
        if (!name.isNull())
            h.typeName = name.toString(); // a type that is gone leaves the list as it was
    }
    h.billNumber = NullToText(voucher->value(u"VNo"));
    h.narration = NullToText(voucher->value(u"Desc"));

    // The grid keeps its number of rows, all of them blank.
    g.setAllRows(std::vector<BillRow>(size_t(std::max(g.rows(), 1))));
    editRow = 0;

    // Stock lines in the order they were numbered, so the bill comes back as it was entered.
    const auto lines = rowsOf(QStringLiteral("SELECT L.*, I.Name AS ItemName FROM %1 L JOIN Item I ON I.Item_No = L.Item_No "
                                             "WHERE L.T_ID = ? ORDER BY L.SN, L.rowid")
                                  .arg(QLatin1String(t.goodsOut ? "Consumption" : "Production")),
                              {tId});
    for (lines->MoveFirst(); !lines->isEOF(); lines->MoveNext()) {
        const int r = editRow;
        const QVariant itemNo = required(*lines, u"Item_No");
        g.setCell(r, BillCol::ItemNo, NullToText(itemNo));
        g.setCell(r, BillCol::Name, requiredText(*lines, u"ItemName"));
        g.setCell(r, BillCol::Quantity, requiredText(*lines, u"Quantity"));
        g.setCell(r, BillCol::Unit, requiredText(*lines, u"Unit"));
        g.setCell(r, BillCol::Description, NullToText(lines->value(u"Description")));
        const QVariant free = required(*lines, u"Free");
        g.setCell(r, BillCol::Free, free.toDouble() == 0 ? QString() : NullToText(free));
        g.setCell(r, BillCol::Batch, modInventory::GetBatchName(required(*lines, u"Batch").toInt()));
        g.setCell(r, BillCol::Rate, requiredText(*lines, u"Rate"));
        g.setCell(r, BillCol::Amount, requiredText(*lines, u"Amount"));
        if (t.lineAttributes)
            g.setAttributes(r, attributesOf(itemNo.toInt(), *lines));
        g.setKind(r, ItemLine);

        // Its item taxes, each on a row of its own under it, in the order they were written.
        const auto taxes = rowsOf(QStringLiteral(R"(SELECT TT.Name AS Name, T.* FROM Tax T JOIN TAXTYPE TT ON TT.ID = T.ID
                                                   WHERE T.T_ID = ? AND T.SN = ? ORDER BY T.rowid)"),
                                  {tId, required(*lines, u"SN")});
        for (taxes->MoveFirst(); !taxes->isEOF(); taxes->MoveNext()) {
            reach(g, ++editRow);
            writeTaxRow(g, editRow, *taxes, ItemTaxLine);
        }
        reach(g, ++editRow);
    }

    const auto billTaxes = rowsOf(QStringLiteral(R"(SELECT O.*, TT.Name AS Name FROM OtherTax O JOIN TAXTYPE TT ON TT.ID = O.ID
                                                   WHERE O.T_ID = ? ORDER BY O.SN)"),
                                  {tId});
    for (billTaxes->MoveFirst(); !billTaxes->isEOF(); billTaxes->MoveNext()) {
        writeTaxRow(g, editRow, *billTaxes, BillTaxLine);
        reach(g, ++editRow);
    }
}

} // namespace

BillLoadResult LoadBillForModify(BillDocument& bill, std::int32_t tId)
{
    BillLoadResult result;
    // Until the load completes, the form must not replace the stored bill.
    bill.setStoredBill(tId, false);
    bill.calculator().ResetTotals();
    int editRow = 0;
    try {
        load(bill, tId, editRow);
    } catch (const std::exception& e) { // a stored value, the store
        result.failure = QString::fromUtf8(e.what());
    }
    result.nextRow = editRow;
    if (!result.failure.isEmpty())
        return result;
    bill.calculator().ComputeBillTotals();
    bill.setStoredBill(tId, true);
    result.complete = true;
    return result;
}

} // namespace korvana
