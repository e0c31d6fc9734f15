#include "daybook.h"

#include "billbooks.h"
#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "posting/transaction.h"
#include "registertexts.h"

#include <algorithm>
#include <limits>

namespace korvana {

namespace {

const QString kWorkTable = QStringLiteral("ReportTemplate");

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

QString numbers(const QList<std::int32_t>& types)
{
    QStringList out;
    for (std::int32_t t : types)
        out << QString::number(t);
    return out.join(QStringLiteral(", "));
}

// A composed text as a text column takes it: its first 250 characters.
QString cut(const QString& expr) { return QStringLiteral("substr(%1, 1, 250)").arg(expr); }

QString rupees(const QString& moneyExpr) { return QStringLiteral("(%1) / 10000.0").arg(moneyExpr); }

// One part of the fill: the sort keys (date, document, kind of row, line,
// sub-line) and the columns written, in the INSERT's order.
struct Row {
    QString k1 = QStringLiteral("0"), k2 = QStringLiteral("0"), k3 = QStringLiteral("0");
    QString tId = QStringLiteral("NULL"), type = QStringLiteral("NULL"), number = QStringLiteral("NULL");
    QString debit = QStringLiteral("NULL"), credit = QStringLiteral("NULL");
    QString s2 = QStringLiteral("NULL"), s3 = QStringLiteral("NULL"), s4 = QStringLiteral("NULL"), s6 = QStringLiteral("NULL");
    bool dated = false; // DField1: header rows only
    QString from, where;
    QString date = QStringLiteral("T.Date1"), doc = QStringLiteral("T.T_ID");

    QString sql() const
    {
        const QStringList columns{date, doc, k1, k2, k3, tId, type, number, debit, credit,
                                  s2, s3, s4, s6, dated ? date : QStringLiteral("NULL"), date};
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from +
               QStringLiteral(" WHERE ") + where;
    }
};

// The documents of the days of the types listed, as the day book lists them:
// with a voucher row and a type name. Read from the index on type and date,
// they come by date and then in the order saved, and their lines by the
// lines' own indexes in the order saved, so each part is in the day book's
// order as it is read and the parts are merged, not sorted.
// Of one document (bound as ?1) only, when the rows are read a document at a time.
QString daysOf(const QString& types, bool oneDocument)
{
    if (oneDocument)
        return QStringLiteral("T.T_ID = ?1 AND T.Trans_Type IN (%1)").arg(types);
    return QStringLiteral("T.Trans_Type IN (%1) AND T.Date1 >= ?1 AND T.Date1 <= ?2").arg(types);
}
const QString kHeaderSource =
    QStringLiteral(R"("Transaction" T CROSS JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type)");
QString listedDocument(const QString& types, bool oneDocument)
{
    return daysOf(types, oneDocument) + QStringLiteral(" AND EXISTS (SELECT 1 FROM Voucher V WHERE V.T_ID = T.T_ID)"
                                          " AND EXISTS (SELECT 1 FROM TransactionType TT WHERE TT.ID = T.Trans_Type)");
}

// The rows of vouchers: of the voucher types and the account-only bills.
void voucherParts(QStringList& parts, const QString& vouchers, const QList<std::int32_t>& debitSide, bool oneDocument)
{
    const AppState& a = App();
    // The header of a voucher with ledger lines is made from its first line,
    // which carries the second's ledger and debit beside its own.
    const QString leadDebited = QStringLiteral("F.Trans_Type IN (%1)").arg(numbers(debitSide));
    // Of two lines, a credit line is one whose debit is 0; the later line of a side wins.
    const QString debitName = QStringLiteral("CASE WHEN F.Dr2 <> 0 THEN F.Name2 WHEN F.Dr <> 0 THEN F.Name END");
    const QString creditName = QStringLiteral("CASE WHEN F.Dr2 = 0 THEN F.Name2 WHEN F.Dr = 0 THEN F.Name END");
    const QString firstAmount = rupees(QStringLiteral("CASE WHEN F.Dr = 0 THEN F.Cr ELSE F.Dr END"));

    Row head;
    head.date = QStringLiteral("F.Date1");
    head.doc = QStringLiteral("F.T_ID");
    head.tId = QStringLiteral("F.T_ID");
    head.type = QStringLiteral("F.Trans_Type");
    head.dated = true;
    if (a.ShowVNoInDayBook == 1)
        head.number = QStringLiteral("F.VNo");
    // Two lines: both on the header row, the amount on the leading ledger's
    // side. Any other number: the first line's ledger and amount.
    head.debit = QStringLiteral("CASE WHEN F.Lines = 2 THEN CASE WHEN %1 THEN %2 END WHEN F.Dr <> 0 THEN %3 END")
                     .arg(leadDebited, firstAmount, rupees(QStringLiteral("F.Dr")));
    head.credit = QStringLiteral("CASE WHEN F.Lines = 2 THEN CASE WHEN NOT (%1) THEN %2 END WHEN F.Dr = 0 THEN %3 END")
                      .arg(leadDebited, firstAmount, rupees(QStringLiteral("F.Cr")));
    head.s2 = QStringLiteral("CASE WHEN F.Lines = 2 THEN CASE WHEN %1 THEN %2 ELSE %3 END ELSE F.Name END")
                  .arg(leadDebited, debitName, creditName);
    head.s3 = QStringLiteral("CASE WHEN F.Lines = 2 THEN CASE WHEN %1 THEN %2 ELSE %3 END END").arg(leadDebited, creditName, debitName);
    head.s4 = QStringLiteral("F.TypeName");
    if (a.ShowNarrationInDayBook == 1)
        head.s6 = cut(QStringLiteral("ifnull(F.Narration, '')"));
    head.from = QStringLiteral("VLine F");
    head.where = QStringLiteral("F.n = 1");
    parts << head.sql();

    // A voucher without ledger lines: its header with no ledger and no amount.
    Row bare;
    bare.tId = QStringLiteral("T.T_ID");
    bare.type = QStringLiteral("T.Trans_Type");
    bare.dated = true;
    if (a.ShowVNoInDayBook == 1)
        bare.number = QStringLiteral("V.VNo");
    bare.s4 = QStringLiteral(R"(TT."Value")");
    if (a.ShowNarrationInDayBook == 1)
        bare.s6 = cut(QStringLiteral(R"(ifnull(V."Desc", ''))"));
    bare.from = kHeaderSource;
    bare.where = daysOf(vouchers, oneDocument) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Ledger_detail LD JOIN Ledger L "
                                                   "ON L.Ledger_ID = LD.Ledger_ID WHERE LD.T_ID = T.T_ID)");
    parts << bare.sql();

    Row line;
    line.date = QStringLiteral("L.Date1");
    line.doc = QStringLiteral("L.T_ID");
    line.k1 = QStringLiteral("1");
    line.k2 = QStringLiteral("L.n");
    line.type = QStringLiteral("L.Trans_Type");
    line.s3 = QStringLiteral("L.Name");
    line.s4 = QStringLiteral("L.Description");
    line.s6 = QStringLiteral("CASE WHEN L.Dr = 0 THEN %1 || ' Cr' ELSE %2 || ' Dr' END")
                  .arg(SqlMoneyText(QStringLiteral("L.Cr")), SqlMoneyText(QStringLiteral("L.Dr")));
    line.from = QStringLiteral("VLine L");
    line.where = QStringLiteral("L.Lines <> 2 AND L.n > 1");
    parts << line.sql();
}

// The rows of the bills of one book.
void billParts(QStringList& parts, const BillBookTraits& t, bool oneDocument)
{
    const AppState& a = App();
    const RegisterSwitches& s = t.dayBookSwitches;
    auto on = [&](std::int32_t AppState::*sw) { return a.*sw == 1; };
    const QString detail = quoted(QString::fromLatin1(t.detailTable));
    const QString stock = quoted(QString::fromLatin1(t.stockTable));
    const QString party = QString::fromLatin1(DetailColumn(t.partySide));
    const QString account =
        QString::fromLatin1(DetailColumn(t.partySide == DetailSide::Debit ? DetailSide::Credit : DetailSide::Debit));
    const QString type = QString::number(t.billType);

    Row head;
    head.tId = QStringLiteral("T.T_ID");
    head.type = QStringLiteral("T.Trans_Type");
    head.dated = true;
    if (on(s.vNo))
        head.number = QStringLiteral("V.VNo");
    (t.partySide == DetailSide::Debit ? head.debit : head.credit) = rupees(QStringLiteral("V.Amount"));
    head.s2 = QStringLiteral("P.Name");
    if (on(s.account))
        head.s3 = QStringLiteral("A.Name");
    head.s4 = QStringLiteral(R"(TT."Value")");
    if (on(s.narration))
        head.s6 = QStringLiteral(R"(substr(V."Desc", 1, %1))").arg(t.dayBookNarration);
    head.from = kHeaderSource + QStringLiteral(" LEFT JOIN %1 X ON X.T_ID = T.T_ID LEFT JOIN Ledger P ON P.Ledger_ID = X.%2 "
                                               "LEFT JOIN Ledger A ON A.Ledger_ID = X.%3")
                                    .arg(detail, party, account);
    head.where = daysOf(type, oneDocument);
    parts << head.sql();

    const QString listed = listedDocument(type, oneDocument);
    if (on(s.transport)) {
        Row transport;
        transport.k1 = QStringLiteral("1");
        transport.s3 = QStringLiteral("X.Transporter");
        transport.s4 = QStringLiteral("X.LRRR");
        transport.s6 = cut(QStringLiteral(R"(ifnull(X.Vehicle, '') || ' ' || ifnull(X."Desc", ''))"));
        transport.from = QStringLiteral(R"("Transaction" T CROSS JOIN %1 X ON X.T_ID = T.T_ID)").arg(detail);
        transport.where = listed + QStringLiteral(R"( AND (ifnull(X.Transporter, '') <> '' OR ifnull(X.LRRR, '') <> ''
                                                       OR ifnull(X.Vehicle, '') <> '' OR ifnull(X."Desc", '') <> ''))");
        parts << transport.sql();
    }
    if (!on(s.items))
        return;

    // Each stock line, followed by its taxes.
    const QString lines =
        QStringLiteral(R"("Transaction" T CROSS JOIN %1 S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No)").arg(stock);
    Row item;
    item.k1 = QStringLiteral("2");
    item.k2 = QStringLiteral("S.rowid");
    item.tId = QStringLiteral("T.T_ID");
    item.type = QStringLiteral("T.Trans_Type");
    item.number = rupees(QStringLiteral("S.Rate"));
    QString text = QStringLiteral("I.Name || '  ' || ifnull(S.Description, '')");
    item.from = lines;
    if (on(s.batch)) {
        text += QStringLiteral(" || ' ' || ifnull(B.Name, '')");
        item.from += QStringLiteral(" LEFT JOIN Batch B ON B.ID = S.Batch");
    }
    item.s3 = cut(text);
    item.s4 = SqlNumberText(QStringLiteral("S.Quantity"));
    if (on(s.free))
        item.s4 += QStringLiteral(" || CASE WHEN ifnull(S.Free, 0) <> 0 THEN ' + ' || %1 ELSE '' END")
                       .arg(SqlNumberText(QStringLiteral("S.Free")));
    item.s6 = SqlMoneyText(QStringLiteral("S.Amount"));
    item.where = listed;
    parts << item.sql();
    if (!on(s.taxes))
        return;

    Row lineTax;
    lineTax.k1 = QStringLiteral("2");
    lineTax.k2 = QStringLiteral("S.rowid");
    lineTax.k3 = QStringLiteral("X.rowid");
    lineTax.s3 = QStringLiteral("TT.Name");
    lineTax.s4 = SqlMoneyText(QStringLiteral("X.Amount"));
    lineTax.from = lines + QStringLiteral(" CROSS JOIN Tax X ON X.T_ID = S.T_ID AND X.SN = S.SN JOIN TAXTYPE TT ON TT.ID = X.ID");
    lineTax.where = listed;
    parts << lineTax.sql();

    if (t.surchargeRows) {
        const struct {
            const char* column;
            const char* label;
            const char* test;
        } extras[] = {{"SURCHARGE", "Surcharge", "> 0"}, {"ROUNDOFF", "RoundOff", "<> 0"}};
        int k2 = 0;
        for (const auto& e : extras) {
            Row extra;
            extra.k1 = QStringLiteral("3");
            extra.k2 = QString::number(k2++);
            extra.s3 = QStringLiteral("'%1'").arg(QLatin1String(e.label));
            extra.s4 = SqlMoneyText(QStringLiteral("X.") + QLatin1String(e.column));
            extra.from = QStringLiteral(R"("Transaction" T CROSS JOIN %1 X ON X.T_ID = T.T_ID)").arg(detail);
            extra.where = listed + QStringLiteral(" AND ifnull(X.%1, 0) %2").arg(QLatin1String(e.column), QLatin1String(e.test));
            parts << extra.sql();
        }
    }

    Row billTax;
    billTax.k1 = QStringLiteral("4");
    billTax.k2 = QStringLiteral("X.SN");
    billTax.s3 = QStringLiteral("TT.Name");
    billTax.s4 = SqlMoneyText(QStringLiteral("X.Amount"));
    billTax.from = QStringLiteral(R"("Transaction" T CROSS JOIN OtherTax X ON X.T_ID = T.T_ID JOIN TAXTYPE TT ON TT.ID = X.ID)");
    billTax.where = listed;
    parts << billTax.sql();
}

} // namespace

PagedQuerySpec DayBookDocuments(const QDate& from, const QDate& to)
{
    PagedQuerySpec s;
    // T.T_ID (the same as the voucher's): the date index holds it, so the rows come in order unsorted.
    s.sql = QStringLiteral(R"(SELECT T.T_ID, V.VNo, V."Desc", V.Amount, V.LedgerDebit, V.LedgerCredit, T.Date1, T.Trans_Type, TT.Value
        FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type
        WHERE T.Date1 BETWEEN ? AND ?)");
    s.params = {from, to};
    s.lowerBoundParam = 0;
    s.order = {{QStringLiteral("Date1"), true}};
    s.unique = {QStringLiteral("T_ID")};
    return s;
}

namespace {

// The plain vouchers' types the switches list now.
QList<std::int32_t> listedVoucherTypes()
{
    const AppState& a = App();
    QList<std::int32_t> types;
    const struct {
        std::int32_t type;
        std::int32_t AppState::*shown;
    } plain[] = {{TransTypeCode::Receipt, &AppState::ShowRecieptInDayBook},
                 {TransTypeCode::Payment, &AppState::ShowPaymentInDayBook},
                 {TransTypeCode::Journal, &AppState::ShowJournalInDayBook},
                 {TransTypeCode::DebitNote, &AppState::ShowDrNoteInDayBook},
                 {TransTypeCode::CreditNote, &AppState::ShowCrNoteInDayBook}};
    for (const auto& p : plain)
        if (a.*p.shown == 1)
            types << p.type;
    return types;
}

// The types the switches list now: the plain vouchers', then the bill books'.
QList<std::int32_t> listedTypes()
{
    const AppState& a = App();
    QList<std::int32_t> types = listedVoucherTypes();
    for (BillBook b : kBillBooks) {
        const BillBookTraits& t = BookTraits(b);
        if (a.*t.dayBookShown == 1)
            types << t.billType << t.voucherType;
    }
    return types;
}

// The day book's rows in its order: inserted into the TEMP table `table`,
// or (table empty) selected as the window lists them, those of the one
// document bound as ?1 only, of the type `only` (the parts of that type) or,
// `only` being kEveryVoucher, of any voucher type listed.
constexpr std::int32_t kEveryVoucher = -2;
QString dayBookSql(const QString& table, std::int32_t only = -1)
{
    const bool oneDocument = table.isEmpty();
    const AppState& a = App();
    // The types the switches list, and which of the vouchers lead with a debited ledger.
    QList<std::int32_t> vouchers, debitSide{TransTypeCode::Payment, TransTypeCode::DebitNote};
    const QList<std::int32_t> listed = listedTypes();
    QStringList parts;
    for (BillBook b : kBillBooks) {
        const BillBookTraits& t = BookTraits(b);
        if (t.partySide == DetailSide::Debit)
            debitSide << t.voucherType;
        if (a.*t.dayBookShown != 1 || (only != -1 && only != t.billType))
            continue;
        billParts(parts, t, oneDocument);
    }
    for (std::int32_t type : listed)
        if ((!BookOfType(type) || BookTraits(*BookOfType(type)).voucherType == type) && (only < 0 || only == type))
            vouchers << type;
    const QString voucherTypes = vouchers.isEmpty() ? QStringLiteral("NULL") : numbers(vouchers);
    const bool anyVoucher = only < 0 || !vouchers.isEmpty();
    if (anyVoucher)
        voucherParts(parts, voucherTypes, debitSide, oneDocument);

    // The ledger lines of the vouchers once, numbered in the order saved,
    // each with its document's line count and second line, which the header
    // reads rather than joins (a join of the lines with themselves would
    // search them once per document). Each join starts from the days'
    // documents (CROSS JOIN keeps that order): the planner, not knowing how
    // few they are, might otherwise read every line of the books.
    const QString lines = !anyVoucher ? QString() : QStringLiteral(R"(WITH VLine AS MATERIALIZED (
            SELECT T.Date1, T.Trans_Type, TT."Value" AS TypeName, V.VNo, V."Desc" AS Narration, LD.T_ID, L.Name,
                   ifnull(LD.Debit, 0) AS Dr, ifnull(LD.Credit, 0) AS Cr, LD.Description,
                   row_number() OVER Line AS n, count(*) OVER Document AS Lines,
                   nth_value(L.Name, 2) OVER Document AS Name2, nth_value(ifnull(LD.Debit, 0), 2) OVER Document AS Dr2
            FROM %1 CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID
            WHERE %2
            WINDOW Line AS (PARTITION BY LD.T_ID ORDER BY LD.rowid),
                   Document AS (PARTITION BY LD.T_ID ORDER BY LD.rowid ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)))")
                              .arg(kHeaderSource, daysOf(voucherTypes, oneDocument));
    const QString ordered = QStringLiteral(R"(SELECT NULL AS kDate, NULL AS kDoc, NULL AS k1, NULL AS k2, NULL AS k3, NULL AS f1, NULL AS f2, NULL AS f3,
               NULL AS f4, NULL AS f5, NULL AS s2, NULL AS s3, NULL AS s4, NULL AS s6, NULL AS d1, NULL AS d2 WHERE 0
        UNION ALL %1
        ORDER BY kDate, kDoc, k1, k2, k3)")
                                .arg(parts.join(QStringLiteral("\n        UNION ALL ")));
    if (oneDocument)
        // As the work table's columns would give them back (numbers REAL,
        // amounts in ten-thousandths), in DayBookRows' order.
        return lines + QStringLiteral(R"(
        SELECT d1, s2, s3, s4, CAST(f3 AS REAL), s6, CAST(round(f4 * 10000) AS INTEGER), CAST(round(f5 * 10000) AS INTEGER),
               CAST(f1 AS REAL), CAST(f2 AS REAL) FROM (
        %1))")
                           .arg(ordered);
    return lines + QStringLiteral(R"(
        INSERT INTO temp.%1 (NField1, NField2, NField3, NField4, NField5, SField2, SField3, SField4, SField6, DField1, DField2)
        SELECT f1, f2, f3, f4, f5, s2, s3, s4, s6, d1, d2 FROM (
        %2))")
        .arg(quoted(table), ordered);
}

} // namespace

QString DayBookFillSql(const QString& table) { return dayBookSql(table); }

namespace {

// The names the day book's columns go by: the window's, and the work
// table's, which the print's layouts read.
struct DayBookNames {
    const char* date;
    const char* particulars;
    const char* detail;
    const char* vType;
    const char* vNo;
    const char* desc;
    const char* debit;
    const char* credit;
    const char* tId;
    const char* type;
};
constexpr DayBookNames kListNames{"Date", "Particulars", "Detail", "VType", "VNo", "Desc", "Debit", "Credit", "TID", "Trans_Type"};
constexpr DayBookNames kPrintNames{"DField1", "SField2", "SField3", "SField4", "NField3",
                                   "SField6", "NField4", "NField5", "NField1", "NField2"};

PagedQuerySpec dayBookRows(const QDate& from, const QDate& to, const DayBookNames& n)
{
    const QList<std::int32_t> listed = listedTypes();
    PagedQuerySpec s;
    // The documents of the listed types in the day book's order, from the
    // date index (its key ends in T_ID), each type tested on the entry.
    s.sql = QStringLiteral(R"(SELECT NULL AS "%2", NULL AS "%3", NULL AS "%4", NULL AS "%5", NULL AS "%6",
            NULL AS "%7", NULL AS "%8", NULL AS "%9", NULL AS "%10", T.Trans_Type AS "%11",
            T.Date1 AS kDate, T.T_ID AS kDoc, 0 AS kRow
        FROM "Transaction" T
        WHERE T.Date1 >= ? AND T.Date1 <= ? AND +T.Trans_Type IN (%1)
              AND EXISTS (SELECT 1 FROM Voucher V WHERE V.T_ID = T.T_ID)
              AND EXISTS (SELECT 1 FROM TransactionType TT WHERE TT.ID = T.Trans_Type))")
                .arg(listed.isEmpty() ? QStringLiteral("NULL") : numbers(listed))
                .arg(QLatin1String(n.date), QLatin1String(n.particulars), QLatin1String(n.detail), QLatin1String(n.vType),
                     QLatin1String(n.vNo), QLatin1String(n.desc), QLatin1String(n.debit), QLatin1String(n.credit),
                     QLatin1String(n.tId))
                .arg(QLatin1String(n.type));
    s.params = {from, to};
    s.lowerBoundParam = 0;
    s.upperBoundParam = 1;
    s.order = {{QStringLiteral("kDate"), true}};
    s.unique = {QStringLiteral("kDoc"), QStringLiteral("kRow")};
    s.hidden = {QLatin1String(n.tId), QLatin1String(n.type), QStringLiteral("kDate"), QStringLiteral("kDoc"),
                QStringLiteral("kRow")};
    s.kinds = {{QLatin1String(n.date), ColumnKind::Date},
               {QStringLiteral("kDate"), ColumnKind::Date},
               {QLatin1String(n.debit), ColumnKind::Money},
               {QLatin1String(n.credit), ColumnKind::Money}};
    const ColumnKind plain = ColumnKind::Plain;
    // A bill's rows by its book's statement; every voucher type's by one.
    std::map<std::int32_t, QStringList> byType;
    QStringList vouchers;
    for (std::int32_t type : listed) {
        const std::optional<BillBook> book = BookOfType(type);
        if (book && BookTraits(*book).billType == type) {
            byType[type] = {dayBookSql(QString(), type)};
            continue;
        }
        if (vouchers.isEmpty())
            vouchers << dayBookSql(QString(), kEveryVoucher);
        byType[type] = vouchers;
    }
    s.under = DocumentRows(std::move(byType), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                           {ColumnKind::Date, plain, plain, plain, plain, plain, ColumnKind::Money, ColumnKind::Money, plain, plain});
    return s;
}

} // namespace

PagedQuerySpec DayBookList(const QDate& from, const QDate& to) { return dayBookRows(from, to, kListNames); }

PagedQuerySpec DayBookPrintRows(const QDate& from, const QDate& to) { return dayBookRows(from, to, kPrintNames); }

DayBookTotals DayBookListTotals(Connection& c, const QDate& from, const QDate& to)
{
    // The kept totals of each day and type hold the head rows' amounts.
    const QList<std::int32_t> listed = listedTypes();
    auto st = c.prepare(QStringLiteral(R"(SELECT sum(Debit), sum(Credit), sum(Documents) FROM DayBookDayTotal
                                          WHERE Date1 >= ? AND Date1 <= ? AND Trans_Type IN (%1))")
                            .arg(listed.isEmpty() ? QStringLiteral("NULL") : numbers(listed)));
    st->bindAll({from, to});
    DayBookTotals t;
    if (st->step()) {
        t.debit = st->money(0);
        t.credit = st->money(1);
        t.documents = st->int64(2);
    }
    st->reset();
    return t;
}

DayBookBuild BuildDayBook(const QDate& dateFrom, const QDate& dateTo)
{
    DataEnvironment& env = DataEnv();
    Connection& c = env.Connection1();
    DayBookBuild b{dateFrom, dateTo, 0, {}, {}};
    auto fail = [&](const QString& why) {
        b.documents = -1;
        b.error = why;
        return b;
    };
    if (!c.isOpen())
        return fail(QStringLiteral("No company is open"));
    try {
        const QString table = env.workTable(kWorkTable);
        env.clearWorkTable(kWorkTable);
        const PagedQuerySpec documents = DayBookDocuments(dateFrom, dateTo);
        const qint64 found = c.scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(documents.sql), documents.params).toLongLong();
        if (found > 0) {
            EnsureRegisterTextFunctions(c);
            c.execute(DayBookFillSql(table), {dateFrom, dateTo});
        }
        b.documents = std::int32_t(std::min<qint64>(found, std::numeric_limits<std::int32_t>::max()));
        b.rows = env.stampWorkTable(kWorkTable, {kDayBookReport, dateFrom, dateTo, {}});
        return b;
    } catch (const DbError& e) {
        return fail(e.text());
    }
}

PagedQuerySpec DayBookRows()
{
    const QString table = DataEnv().workTable(kWorkTable);
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, DField1 AS "Date", SField2 AS Particulars, SField3 AS Detail,
                                     SField4 AS VType, NField3 AS VNo, SField6 AS "Desc",
                                     CAST(round(NField4 * 10000) AS INTEGER) AS Debit,
                                     CAST(round(NField5 * 10000) AS INTEGER) AS Credit, NField1 AS TID, NField2 AS Trans_Type
                              FROM temp.%1)")
                .arg(quoted(table));
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = {QStringLiteral("RowKey"), QStringLiteral("TID"), QStringLiteral("Trans_Type")};
    s.kinds = {{QStringLiteral("debit"), ColumnKind::Money}, {QStringLiteral("credit"), ColumnKind::Money}};
    return s;
}

DayBookTotals DayBookTotalsNow(Connection& c)
{
    const QString table = DataEnv().workTable(kWorkTable);
    auto st = c.prepare(QStringLiteral(R"(SELECT sum(CAST(round(NField4 * 10000) AS INTEGER)),
                                                 sum(CAST(round(NField5 * 10000) AS INTEGER)), count(*) FROM temp.%1)")
                            .arg(quoted(table)));
    st->bindAll({});
    DayBookTotals t;
    if (st->step()) {
        t.debit = st->money(0);
        t.credit = st->money(1);
        t.rows = st->int64(2);
    }
    st->reset();
    return t;
}

std::map<QDate, qint64> DayBookKeys(Connection& c, const QDate& from, const QDate& to)
{
    std::map<QDate, qint64> keys;
    auto st = c.prepare(QStringLiteral(R"(SELECT Date1, sum(T_ID) FROM "Transaction" WHERE Date1 >= ? AND Date1 <= ? GROUP BY Date1)"));
    st->bindAll({from, to});
    while (st->step())
        keys[st->value(0).toDate()] += st->int64(1);
    st->reset();
    return keys;
}

QString DayBookKey(Connection& c, const QDate& day)
{
    const std::map<QDate, qint64> keys = DayBookKeys(c, day, day);
    return keys.empty() ? QString() : QString::number(keys.begin()->second);
}

std::vector<QDate> DayBookDays(Connection& c, const QDate& from, const QDate& to)
{
    // Every listed document gives its header row, so a day has rows exactly
    // when it holds one: a document of a listed type with a voucher row and a type name.
    QList<std::int32_t> types = listedVoucherTypes();
    for (BillBook b : kBillBooks)
        if (App().*BookTraits(b).dayBookShown == 1)
            types << BookTraits(b).voucherType;
    std::vector<QDate> days;
    if (types.isEmpty() || !from.isValid() || !to.isValid() || to < from)
        return days;
    auto st = c.prepare(QStringLiteral(R"(SELECT DISTINCT T.Date1 FROM "Transaction" T WHERE %1 ORDER BY T.Date1)")
                            .arg(listedDocument(numbers(types), false)));
    st->bindAll({from, to});
    while (st->step())
        days.push_back(st->value(0).toDate());
    st->reset();
    return days;
}

} // namespace korvana
