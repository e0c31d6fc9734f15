#include "statementlines.h"

#include "core/appstate.h"
#include "posting/balances.h"
#include "posting/transaction.h"

namespace korvana {

namespace {

// Below this many lines in the statement's months a ledger's statement is read
// from its own lines and sorted; from this many on, walking the days in order
// finds a page of its lines sooner than sorting them all would.
constexpr int kBusyLedger = 2000;

bool isBusy(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to)
{
    // The ledger's month totals count its lines without reading them.
    return c.scalar(QStringLiteral(R"(SELECT ifnull(sum(Lines), 0) FROM "LedgerMonthTotal"
                                      WHERE Ledger_ID = ? AND Date1 BETWEEN ? AND ?)"),
                    {ledgerId, QDate(from.year(), from.month(), 1), to})
               .toLongLong() >= kBusyLedger;
}

// SQL writing a stored amount (ten-thousandths) as the statement's texts show
// numbers: plain decimals without grouping or trailing zeros ("500", "12.5",
// "-0.4"), exactly, in whole-number arithmetic; a null amount as "". (No
// printf: the SQL is put together with QString::arg, which would read a
// "%0" as a place of its own.)
QString plainMoney(const QString& x)
{
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN '' WHEN %1 % 10000 = 0 THEN CAST(%1 / 10000 AS TEXT) "
                          "ELSE (CASE WHEN %1 < 0 THEN '-' ELSE '' END) || (abs(%1) / 10000) || '.' || "
                          "rtrim(substr('000' || (abs(%1) % 10000), -4), '0') END)")
        .arg(x);
}

// A quantity the same way (SQLite writes a real with up to 15 significant
// digits: 2.5, 0.125; a whole number without its ".0"); null as "".
QString plainNumber(const QString& x)
{
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN '' WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
                          "ELSE CAST(%1 AS TEXT) END)")
        .arg(x);
}

QString emptyIfNull(const QString& x) { return QStringLiteral("ifnull(%1, '')").arg(x); }

// The four kinds of bill whose lines carry detail rows: where their detail row
// and their stock lines are, how an item is named, and whether the bill has a
// surcharge and a rounding amount.
struct BillRows {
    std::int32_t transType;
    const char* detail;        // the bill's detail row (transport, surcharge, rounding)
    const char* stock;         // its stock lines
    bool itemWithDescription;  // "Name : Description", cut to 50 characters before and after the batch
    bool surchargeAndRounding;
};

constexpr BillRows kBills[] = {
    {TransTypeCode::Sale, "SaleDetail", "Consumption", true, true},
    {TransTypeCode::Purchase, "PurchaseDetail", "Production", false, true},
    {TransTypeCode::SaleReturn, "SaleRtnDetail", "Production", false, false},
    {TransTypeCode::PurchaseReturn, "PurchaseRtnDetail", "Consumption", false, false},
};

// Where a detail row stands under its line: after the line (part 0) come the
// transport row, each item with its taxes (part 2, the item's stock line as
// sequence, its tax rows after it), the bill taxes, the surcharge and the rounding.
enum Part { LinePart = 0, TransportPart = 1, ItemPart = 2, BillTaxPart = 3, SurchargePart = 4, RoundingPart = 5 };

// One detail row as a JSON array [part, sequence, sub-sequence, VType, Desc].
QString element(Part part, const QString& seq, const QString& sub, const QString& vType, const QString& desc)
{
    return QStringLiteral("json_array(%1, %2, %3, %4, %5)").arg(int(part)).arg(seq, sub, vType, desc);
}

// SQL giving, for the transaction T of a bill of kind `b`, the JSON array of
// its line row (first) and the detail rows the switches ask for. Each piece is
// a list of elements or null; the pieces are joined with commas.
QString billRowsOf(const BillRows& b, const StatementSwitches& show)
{
    const QString detail = QString::fromLatin1(b.detail), stock = QString::fromLatin1(b.stock);
    QStringList pieces;

    // Transport, surcharge and rounding come from the bill's first detail row.
    QStringList fromDetail;
    if (show.transport) {
        const QString any = QStringLiteral("(ifnull(D.Transporter, '') <> '' OR ifnull(D.LRRR, '') <> '' OR "
                                           "ifnull(D.Vehicle, '') <> '' OR ifnull(D.\"Desc\", '') <> '')");
        fromDetail << QStringLiteral("CASE WHEN %1 THEN %2 END")
                          .arg(any, element(TransportPart, QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("ifnull(D.Transporter, '') || ' ' || ifnull(D.LRRR, '')"),
                                            QStringLiteral("ifnull(D.Vehicle, '') || ' ' || ifnull(D.\"Desc\", '')")));
    }
    if (show.items && b.surchargeAndRounding) {
        fromDetail << QStringLiteral("CASE WHEN ifnull(D.SURCHARGE, 0) > 0 THEN %1 END")
                          .arg(element(SurchargePart, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("'Surcharge'"),
                                       plainMoney(QStringLiteral("D.SURCHARGE"))));
        fromDetail << QStringLiteral("CASE WHEN ifnull(D.ROUNDOFF, 0) <> 0 THEN %1 END")
                          .arg(element(RoundingPart, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("'RoundOff'"),
                                       plainMoney(QStringLiteral("D.ROUNDOFF"))));
    }
    if (!fromDetail.isEmpty()) {
        QStringList joined;
        for (const QString& f : fromDetail)
            joined << QStringLiteral("ifnull(',' || %1, '')").arg(f);
        pieces << QStringLiteral("(SELECT nullif(substr(%1, 2), '') FROM %2 D WHERE D.T_ID = T.T_ID ORDER BY D.rowid LIMIT 1)")
                      .arg(joined.join(QStringLiteral(" || ")), detail);
    }

    if (show.items) {
        // The item text: "Name : Description" cut to 50 characters on sales,
        // the name alone on the others; then a blank and the batch's name.
        QString item = b.itemWithDescription
                           ? QStringLiteral("substr(ifnull(I.Name, '') || ' : ' || ifnull(C.Description, ''), 1, 50)")
                           : emptyIfNull(QStringLiteral("I.Name"));
        if (show.batch) {
            item = QStringLiteral("%1 || ' ' || ifnull(B.Name, '')").arg(item);
            if (b.itemWithDescription)
                item = QStringLiteral("substr(%1, 1, 50)").arg(item);
        }
        // "10 + 2 * 50  500": quantity, free quantity, rate, two blanks, amount.
        QString quantity = plainNumber(QStringLiteral("C.Quantity"));
        if (show.freeQuantity)
            quantity += QStringLiteral(" || CASE WHEN ifnull(C.Free, 0) <> 0 THEN ' + ' || %1 ELSE '' END")
                            .arg(plainNumber(QStringLiteral("C.Free")));
        quantity += QStringLiteral(" || ' * ' || %1 || '  ' || %2")
                        .arg(plainMoney(QStringLiteral("C.Rate")), plainMoney(QStringLiteral("C.Amount")));
        pieces << QStringLiteral("(SELECT group_concat(%1) FROM %2 C LEFT JOIN Item I ON I.Item_No = C.Item_No %3 "
                                 "WHERE C.T_ID = T.T_ID)")
                      .arg(element(ItemPart, QStringLiteral("C.rowid"), QStringLiteral("0"), item, quantity), stock,
                           show.batch ? QStringLiteral("LEFT JOIN Batch B ON B.ID = C.Batch") : QString());
        if (show.taxes) {
            // The taxes of each stock line (by its line number), after it.
            pieces << QStringLiteral("(SELECT group_concat(%1) FROM %2 C JOIN Tax X ON X.T_ID = C.T_ID AND X.SN = C.SN "
                                     "LEFT JOIN TAXTYPE Y ON Y.ID = X.ID WHERE C.T_ID = T.T_ID)")
                          .arg(element(ItemPart, QStringLiteral("C.rowid"), QStringLiteral("X.rowid"),
                                       emptyIfNull(QStringLiteral("Y.Name")), plainMoney(QStringLiteral("X.Amount"))),
                               stock);
            // The bill's own taxes, in the order they were written.
            pieces << QStringLiteral("(SELECT group_concat(%1) FROM OtherTax O LEFT JOIN TAXTYPE Y ON Y.ID = O.ID "
                                     "WHERE O.T_ID = T.T_ID)")
                          .arg(element(BillTaxPart, QStringLiteral("O.SN"), QStringLiteral("0"),
                                       emptyIfNull(QStringLiteral("Y.Name")), plainMoney(QStringLiteral("O.Amount"))));
        }
    }
    if (pieces.isEmpty())
        return {};
    QString rows = QStringLiteral("'[[0,0,0,null,null]'");
    for (const QString& p : pieces)
        rows += QStringLiteral(" || ifnull(',' || %1, '')").arg(p);
    return rows + QStringLiteral(" || ']'");
}

PagedQuerySpec statementRows(bool busy, const LedgerStatement& s)
{
    const StatementSwitches& show = s.show;
    QString cases;
    for (const BillRows& b : kBills) {
        const QString rows = billRowsOf(b, show);
        if (!rows.isEmpty())
            cases += QStringLiteral(" WHEN %1 THEN %2").arg(b.transType).arg(rows);
    }
    // A line expands to itself and its detail rows (JSON elements of
    // json_each R): the statement is then one query in one order, read a
    // page at a time wherever it starts.
    const bool detailRows = !cases.isEmpty();
    const QString part = detailRows ? QStringLiteral("(R.value ->> 0)") : QStringLiteral("0");
    auto onLine = [&](const QString& lineValue, const QString& detailValue = QStringLiteral("NULL")) {
        return detailRows ? QStringLiteral("CASE WHEN %1 = 0 THEN %2 ELSE %3 END").arg(part, lineValue, detailValue) : lineValue;
    };
    // Listed in the window's order; the document's ids are read but not listed.
    const QString columns =
        QStringList{
            onLine(QStringLiteral("T.Date1")) + QStringLiteral(" AS \"Date\""),
            onLine(QStringLiteral("TT.Value"), QStringLiteral("(R.value ->> 3)")) + QStringLiteral(" AS VType"),
            onLine(show.narration ? QStringLiteral("substr(LD.Description, 1, 50)") : QStringLiteral("NULL"),
                   QStringLiteral("(R.value ->> 4)")) +
                QStringLiteral(" AS \"Desc\""),
            (show.voucherNumber ? onLine(QStringLiteral("V.VNo")) : QStringLiteral("NULL")) + QStringLiteral(" AS VNo"),
            onLine(QStringLiteral("LD.Debit")) + QStringLiteral(" AS Debit"),
            onLine(QStringLiteral("LD.Credit")) + QStringLiteral(" AS Credit"),
            onLine(QStringLiteral("LD.T_ID")) + QStringLiteral(" AS T_ID"),
            onLine(QStringLiteral("T.Trans_Type")) + QStringLiteral(" AS Trans_Type"),
            QStringLiteral("T.Date1 AS SortDate, V.VNo AS SortVNo, LD.T_ID AS SortTID, LD.rowid AS LineID"),
            part + QStringLiteral(" AS RowPart"),
            (detailRows ? QStringLiteral("(R.value ->> 1)") : QStringLiteral("0")) + QStringLiteral(" AS RowSeq"),
            (detailRows ? QStringLiteral("(R.value ->> 2)") : QStringLiteral("0")) + QStringLiteral(" AS RowSub"),
        }
            .join(QStringLiteral(", "));
    // CROSS JOIN keeps the days first: SQLite would otherwise start from the ledger's lines.
    const QString lines = busy ? QStringLiteral(R"("Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID)")
                               : QStringLiteral(R"(Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID)");
    QString sql = QStringLiteral("SELECT %1 FROM %2 LEFT JOIN Voucher V ON V.T_ID = T.T_ID "
                                 "LEFT JOIN TransactionType TT ON TT.ID = T.Trans_Type")
                      .arg(columns, lines);
    if (detailRows)
        sql += QStringLiteral(", json_each(CASE T.Trans_Type%1 ELSE '[[0,0,0,null,null]]' END) R").arg(cases);
    sql += QStringLiteral(" WHERE LD.Ledger_ID = ? AND T.Date1 BETWEEN ? AND ?");

    PagedQuerySpec q;
    q.sql = sql;
    q.params = {s.ledgerId, s.from, s.to};
    q.lowerBoundParam = 1;
    q.order = {{QStringLiteral("SortDate"), true}, {QStringLiteral("SortVNo"), true}};
    q.unique = {QStringLiteral("SortTID"), QStringLiteral("LineID"), QStringLiteral("RowPart"), QStringLiteral("RowSeq"),
                   QStringLiteral("RowSub")};
    q.hidden = QStringList{QStringLiteral("T_ID"), QStringLiteral("Trans_Type"), QStringLiteral("SortDate"), QStringLiteral("SortVNo")} +
                  q.unique;
    q.kinds = {{QStringLiteral("Date"), ColumnKind::Date},
                  {QStringLiteral("SortDate"), ColumnKind::Date},
                  {QStringLiteral("Debit"), ColumnKind::Money},
                  {QStringLiteral("Credit"), ColumnKind::Money}};
    q.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                                           QVariant::fromValue(s.opening), ColumnKind::Money, QStringLiteral("Trans_Type")};
    return q;
}

} // namespace

StatementSwitches StatementSwitches::FromSettings()
{
    const AppState& a = App();
    StatementSwitches s;
    s.voucherNumber = a.ShowVNoInLedgerReport == 1;
    s.narration = a.ShowNarrationInLedgerReport == 1;
    s.transport = a.ShowTransportInLedgerReport == 1;
    s.items = a.ShowItemInLedgerreport == 1;
    s.batch = a.ShowBatchInLedgerReport == 1;
    s.freeQuantity = a.ShowFreeInLedgerReport == 1;
    s.taxes = a.ShowTaxInLedgerReport == 1;
    return s;
}

LedgerStatement BuildLedgerStatement(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to,
                                     const StatementSwitches& show)
{
    LedgerStatement s;
    s.ledgerId = ledgerId;
    s.from = from;
    s.to = to;
    s.show = show;
    s.opening = LedgerBalanceBefore(c, ledgerId, from);
    s.closing = LedgerBalanceOn(c, ledgerId, to);
    s.rows = statementRows(isBusy(c, ledgerId, from, to), s);
    return s;
}

} // namespace korvana
