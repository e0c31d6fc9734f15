#include "billregister.h"

#include "platform/db/dataenvironment.h"
#include "registertexts.h"

#include <map>
#include <tuple>

namespace korvana {

namespace {

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

} // namespace

namespace {

// Which documents a statement of one document's rows is for.
enum class Documents { Any, Bills, Vouchers };

// The register's statements, each part giving the sort keys (date,
// document, kind, line, sub-line) and the nine columns: those of the days and
// the type bound (as RegisterFillParameters gives them), or (`oneDocument`)
// those of the one document bound as ?1, of the type bound as ?2; only the
// parts that `kind` of document can give. The account-only documents' parts
// read the ledger lines `lines` names.
struct RegisterParts {
    QString lines;
    QStringList bills, vouchers;
};

RegisterParts registerParts(BillBook book, bool oneDocument, Documents kind)
{
    const BillBookTraits& t = BookTraits(book);
    const AppState& a = App();
    const RegisterSwitches& s = t.switches;
    auto on = [&](std::int32_t AppState::*sw) { return a.*sw == 1; };
    const QString detail = quoted(QString::fromLatin1(t.detailTable));
    const QString stock = quoted(QString::fromLatin1(t.stockTable));
    auto side = [](DetailSide d) { return QString::fromLatin1(DetailColumn(d)); };
    // The party column of an account-only document: a line with an amount
    // there names the party, the other line's ledger goes to Desc2.
    const QString party = t.voucherNameSide == DetailSide::Debit ? QStringLiteral("Dr") : QStringLiteral("Cr");
    const QString other = t.voucherNameSide == DetailSide::Debit ? QStringLiteral("Cr") : QStringLiteral("Dr");
    // The documents of one type in the days, with their voucher and detail
    // rows. Read from the index on type and date, they come by date and then
    // in the order saved, and their lines by the lines' own indexes in the
    // order saved: each part below is in the register's order as it is read,
    // so the parts are merged, not sorted.
    const QString documents = QStringLiteral(R"("Transaction" T CROSS JOIN Voucher V ON V.T_ID = T.T_ID LEFT JOIN %1 D ON D.T_ID = T.T_ID)")
                                  .arg(detail);
    // The two transaction types are bound as ?4 (bills) and ?5 (account-only documents).
    // One document's rows are read for a document the list found in the
    // days and of the type: it is found by its id alone, and the rows of its
    // lines need neither its voucher nor its detail row.
    auto ofType = [&](const char* typeParameter) {
        return oneDocument ? QStringLiteral("T.T_ID = ?1 AND T.Trans_Type = ?2")
                           : QStringLiteral(R"(T.Trans_Type = %1 AND T.Date1 >= ?1 AND T.Date1 <= ?2 AND (?3 = -1 OR D."Type" = ?3))")
                                 .arg(QLatin1String(typeParameter));
    };
    const QString bills = ofType("?4"), vouchers = ofType("?5");
    const QString lineDocuments = oneDocument ? QStringLiteral(R"("Transaction" T)") : documents;
    // A document's transport needs only its detail row.
    const QString detailDocuments =
        oneDocument ? QStringLiteral(R"("Transaction" T CROSS JOIN %1 D ON D.T_ID = T.T_ID)").arg(detail) : documents;

    // Each part gives the sort keys (date, document, kind, line, sub-line) and the nine columns.
    // The CST of the ledger named in Name is read with its name.
    const bool cstOfNamed = t.cstSide == t.nameSide;
    QStringList parts;
    parts << QStringLiteral(R"(SELECT T.Date1 AS kDate, T.T_ID AS kDoc, 0 AS k1, 0 AS k2, 0 AS k3,
            T.T_ID AS rT_ID, T.Trans_Type AS rType, %1 AS rVNo, T.Date1 AS rDate, %2 AS rDesc, %3 AS rDesc2,
            ifnull(V.Amount, 0) AS rAmount, N.Name AS rName, %9 AS rCST
        FROM %4 LEFT JOIN Ledger N ON N.Ledger_ID = D.%5 LEFT JOIN Ledger O ON O.Ledger_ID = D.%6%7
        WHERE %8)")
                 .arg(on(s.vNo) ? QStringLiteral("CAST(V.VNo AS TEXT)") : QStringLiteral("NULL"),
                      on(s.narration) ? QStringLiteral(R"(V."Desc")") : QStringLiteral("NULL"),
                      on(s.account) ? QStringLiteral("O.Name") : QStringLiteral("NULL"), documents, side(t.nameSide),
                      side(t.otherSide), cstOfNamed ? QString() : QStringLiteral(" LEFT JOIN Ledger C ON C.Ledger_ID = D.%1").arg(side(t.cstSide)),
                      bills, cstOfNamed ? QStringLiteral("N.CST") : QStringLiteral("C.CST"));
    if (on(s.transport))
        parts << QStringLiteral(R"(SELECT T.Date1, T.T_ID, 1, 0, 0, NULL, NULL, NULL, NULL,
            ifnull(D.Transporter, '') || ' ' || ifnull(D.LRRR, ''), ifnull(D.Vehicle, '') || ' ' || ifnull(D."Desc", ''),
            NULL, NULL, NULL
        FROM %1
        WHERE %2 AND (ifnull(D.Transporter, '') <> '' OR ifnull(D.LRRR, '') <> ''
                      OR ifnull(D.Vehicle, '') <> '' OR ifnull(D."Desc", '') <> ''))")
                     .arg(detailDocuments, bills);
    if (on(s.items)) {
        const QString batch = on(s.batch) ? QStringLiteral(" || ' ' || ifnull(B.Name, '')") : QString();
        const QString batchJoin = on(s.batch) ? QStringLiteral(" LEFT JOIN Batch B ON B.ID = S.Batch") : QString();
        const QString free = on(s.free) ? QStringLiteral("CASE WHEN ifnull(S.Free, 0) <> 0 THEN ' + ' || %1 ELSE '' END || ")
                                              .arg(SqlNumberText(QStringLiteral("S.Free")))
                                        : QString();
        const QString figures = QStringLiteral("%1 || %2' * ' || %3 || '  ' || %4")
                                    .arg(SqlNumberText(QStringLiteral("S.Quantity")), free,
                                         SqlMoneyText(QStringLiteral("S.Rate")), SqlMoneyText(QStringLiteral("S.Amount")));
        if (!on(s.taxes)) {
            parts << QStringLiteral(R"(SELECT T.Date1, T.T_ID, 2, S.rowid, 0, NULL, NULL, NULL, NULL, I.Name%1, %2, NULL, NULL, NULL
        FROM %3 CROSS JOIN %4 S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No%5
        WHERE %6)")
                         .arg(batch, figures, lineDocuments, stock, batchJoin, bills);
        } else {
            // Each line, then its taxes: the line is read once, and again
            // with each of its taxes, so its rows come together.
            parts << QStringLiteral(R"(SELECT T.Date1, T.T_ID, 2, S.rowid, ifnull(X.rowid, 0), NULL, NULL, NULL, NULL,
            CASE WHEN X.rowid IS NULL THEN I.Name%1 ELSE TT.Name END, CASE WHEN X.rowid IS NULL THEN %2 ELSE %3 END,
            NULL, NULL, NULL
        FROM %4 CROSS JOIN %5 S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No%6
             CROSS JOIN (SELECT 0 AS Taxes UNION ALL SELECT 1) K
             LEFT JOIN Tax X ON K.Taxes = 1 AND X.T_ID = S.T_ID AND X.SN = S.SN LEFT JOIN TAXTYPE TT ON TT.ID = X.ID
        WHERE %7 AND (K.Taxes = 0 OR TT.ID IS NOT NULL))")
                         .arg(batch, figures, SqlMoneyText(QStringLiteral("X.Amount")), lineDocuments, stock, batchJoin, bills);
            parts << QStringLiteral(R"(SELECT T.Date1, T.T_ID, 3, X.SN, 0, NULL, NULL, NULL, NULL,
            TT.Name, %1, NULL, NULL, NULL
        FROM %2 CROSS JOIN OtherTax X ON X.T_ID = T.T_ID JOIN TAXTYPE TT ON TT.ID = X.ID
        WHERE %3)")
                         .arg(SqlMoneyText(QStringLiteral("X.Amount")), lineDocuments, bills);
            // A document's bill taxes in their order.
            if (oneDocument)
                parts.back() += QStringLiteral(" ORDER BY X.SN");
        }
    }
    RegisterParts r;
    if (kind != Documents::Vouchers)
        r.bills = parts;
    if (kind == Documents::Bills)
        return r;
    parts.clear();
    // Account-only documents: the summary row, then the further ledger lines
    // of a document that has other than two.
    parts << QStringLiteral(R"(SELECT T.Date1 AS kDate, T.T_ID AS kDoc, 0 AS k1, 0 AS k2, 0 AS k3, T.T_ID AS rT_ID,
            T.Trans_Type AS rType, CAST(V.VNo AS TEXT) AS rVNo, T.Date1 AS rDate, V."Desc" AS rDesc,
            CASE WHEN F.Lines = 2 THEN CASE WHEN L2.%1 = 0 THEN L2.Name WHEN F.%1 = 0 THEN F.Name END END AS rDesc2,
            ifnull(CASE WHEN F.%1 = 0 THEN F.%2 ELSE F.%1 END, 0) AS rAmount,
            CASE WHEN F.Lines = 2 THEN CASE WHEN L2.%1 <> 0 THEN L2.Name WHEN F.%1 <> 0 THEN F.Name END ELSE F.Name END AS rName,
            CASE WHEN F.Lines = 2 THEN CASE WHEN L2.%1 <> 0 THEN L2.CST WHEN F.%1 <> 0 THEN F.CST END END AS rCST
        FROM %3 LEFT JOIN VLine F ON F.T_ID = T.T_ID AND F.n = 1 LEFT JOIN VLine L2 ON L2.T_ID = T.T_ID AND L2.n = 2
        WHERE %4)")
                 .arg(party, other, documents, vouchers);
    parts << QStringLiteral(R"(SELECT L.Date1, L.T_ID, 2, L.n, 0, NULL, NULL, NULL, NULL, L.Name,
            CASE WHEN L.Dr = 0 THEN %1 || ' Cr' ELSE %2 || ' Dr' END, NULL, NULL, NULL
        FROM VLine L WHERE L.Lines <> 2 AND L.n > 1)")
                 .arg(SqlMoneyText(QStringLiteral("L.Cr")), SqlMoneyText(QStringLiteral("L.Dr")));

    r.vouchers = parts;
    r.lines = QStringLiteral(R"(WITH VLine AS MATERIALIZED (
            SELECT T.Date1, LD.T_ID, L.Name, L.CST, ifnull(LD.Debit, 0) AS Dr, ifnull(LD.Credit, 0) AS Cr,
                   row_number() OVER (PARTITION BY LD.T_ID ORDER BY LD.rowid) AS n,
                   count(*) OVER (PARTITION BY LD.T_ID) AS Lines
            FROM %1 JOIN Ledger_detail LD ON LD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID
            WHERE %2))")
                  .arg(documents, vouchers);
    return r;
}

// The register's rows in its order, inserted into the work table `table`:
// the parts merged, each in its order as it is read (its lines by their
// index, each line's taxes after it).
QString registerSql(BillBook book, const QString& table)
{
    const RegisterParts r = registerParts(book, false, Documents::Any);
    return r.lines + QStringLiteral(R"(
        INSERT INTO temp.%1 (T_ID, Trans_Type, VNo, "Date", "Desc", Desc2, Amount, Name, CST)
        SELECT rT_ID, rType, rVNo, rDate, rDesc, rDesc2, rAmount, rName, rCST FROM (
        %2
        ORDER BY kDate, kDoc, k1, k2, k3))")
        .arg(quoted(table), (r.bills + r.vouchers).join(QStringLiteral("\n        UNION ALL ")));
}

// One document's rows in order: a bill's parts one after the other, each its
// own statement; an account-only document's in one, over its ledger lines.
// Kept by book, kind and switches: the window asks for them at every showing.
QStringList registerDocumentStatements(BillBook book, Documents kind)
{
    const RegisterSwitches& s = BookTraits(book).switches;
    unsigned switches = 0;
    for (auto sw : {s.vNo, s.narration, s.account, s.transport, s.items, s.batch, s.free, s.taxes})
        switches = switches << 1 | (App().*sw == 1 ? 1u : 0u);
    static std::map<std::tuple<BillBook, Documents, unsigned>, QStringList> made;
    QStringList& statements = made[{book, kind, switches}];
    if (statements.isEmpty()) {
        const RegisterParts r = registerParts(book, true, kind);
        statements = kind == Documents::Bills
                         ? r.bills
                         : QStringList{r.lines + QStringLiteral("\n        ") + r.vouchers.join(QStringLiteral("\n        UNION ALL "))};
    }
    return statements;
}

} // namespace

QString RegisterFillSql(BillBook book, const QString& table) { return registerSql(book, table); }
QVariantList RegisterFillParameters(BillBook book, const QDate& from, const QDate& to, std::int32_t typeId)
{
    const BillBookTraits& t = BookTraits(book);
    return {from, to, typeId, t.billType, t.voucherType};
}

QString RegisterReport(BillBook book)
{
    return BookTraits(book).saleSide ? QStringLiteral("ReportSale") : QStringLiteral("ReportPurchase");
}

WorkTableBuild UnbuiltRegister(const RegisterBuild& r)
{
    return {RegisterReport(r.book), r.from, r.to, {int(r.book), r.typeId}};
}

RegisterBuild RegisterOf(const WorkTableBuild& built)
{
    RegisterBuild r{BillBook::Sale, built.from, built.to, -1};
    if (built.options.size() == 2) {
        const int book = built.options[0].toInt();
        for (BillBook b : kBillBooks)
            if (int(b) == book)
                r.book = b;
        r.typeId = built.options[1].toInt();
    }
    return r;
}

RegisterStatus BuildBillRegister(BillBook book, const QDate& from, const QDate& to, std::int32_t typeId)
{
    const BillBookTraits& t = BookTraits(book);
    const QString command = QString::fromLatin1(t.workTableCommand);
    DataEnvironment& env = DataEnv();
    Connection& c = env.Connection1();
    if (!c.isOpen())
        return {false, QStringLiteral("No company is open"), {}};
    try {
        const QString table = env.workTable(command);
        env.clearWorkTable(command);
        EnsureRegisterTextFunctions(c);
        c.execute(RegisterFillSql(book, table), RegisterFillParameters(book, from, to, typeId));
        return {true, {}, env.stampWorkTable(command, UnbuiltRegister({book, from, to, typeId}))};
    } catch (const DbError& e) {
        return {false, e.text(), {}};
    }
}

PagedQuerySpec RegisterRows(BillBook book, const QDate& from, const QDate& to, std::int32_t typeId)
{
    const BillBookTraits& t = BookTraits(book);
    PagedQuerySpec s;
    // The documents in the register's order, from the date index (its key
    // ends in T_ID): the types are tested on each entry, not looked up in
    // the type index, whose two ranges would need a sort to merge.
    s.sql = QStringLiteral(R"(SELECT NULL AS "Date", NULL AS Name, NULL AS "Desc", NULL AS Desc2, NULL AS VNo, NULL AS CST,
            NULL AS Amount, NULL AS T_ID, T.Trans_Type AS Trans_Type, T.Date1 AS kDate, T.T_ID AS kDoc, 0 AS kRow
        FROM "Transaction" T
        WHERE T.Date1 >= ? AND T.Date1 <= ? AND +T.Trans_Type IN (?, ?)
              AND EXISTS (SELECT 1 FROM Voucher V WHERE V.T_ID = T.T_ID)
              AND (? = -1 OR EXISTS (SELECT 1 FROM %1 D WHERE D.T_ID = T.T_ID AND D."Type" = ?)))")
                .arg(quoted(QString::fromLatin1(t.detailTable)));
    s.params = {from, to, t.billType, t.voucherType, typeId, typeId};
    s.lowerBoundParam = 0;
    s.upperBoundParam = 1;
    s.order = {{QStringLiteral("kDate"), true}};
    s.unique = {QStringLiteral("kDoc"), QStringLiteral("kRow")};
    s.hidden = {QStringLiteral("T_ID"), QStringLiteral("Trans_Type"), QStringLiteral("kDate"), QStringLiteral("kDoc"),
                QStringLiteral("kRow")};
    s.kinds = {{QStringLiteral("Date"), ColumnKind::Date},
               {QStringLiteral("kDate"), ColumnKind::Date},
               {QStringLiteral("Amount"), ColumnKind::Money}};
    // Each document's rows stand in its place, read as it is listed: its own
    // part of the statement that fills the work table, with the switches as
    // they stand now.
    const ColumnKind plain = ColumnKind::Plain;
    // The parts' columns after the five sort keys: rT_ID, rType, rVNo, rDate,
    // rDesc, rDesc2, rAmount, rName, rCST.
    s.under = DocumentRows({{t.billType, registerDocumentStatements(book, Documents::Bills)},
                            {t.voucherType, registerDocumentStatements(book, Documents::Vouchers)}},
                           {8, 12, 9, 10, 7, 13, 11, 5, 6},
                           {ColumnKind::Date, plain, plain, plain, plain, plain, ColumnKind::Money, plain, plain});
    return s;
}

} // namespace korvana
