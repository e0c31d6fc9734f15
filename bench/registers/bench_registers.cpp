// Times the sale register of the books' last year and a month of the day
// book through the program's own code path (the builder fills the work table,
// the paged model reads the window's first screen) against the cheapest way
// SQLite gives the same rows on the same file (the floor), by turns:
//   korvana_bench_registers <company.sdb>
//   BENCH register_year  a year's sale register built and its first screen shown
//   BENCH daybook_month  the busiest month of the books' last year in the day
//                        book, built, its first screen shown and its totals summed
//   BENCH register_first_screen       the year's sale register as its window
//                        lists it: the first screen straight from the books
//   BENCH daybook_month_first_screen  the month's day book likewise, with its
//                        totals from the kept ones
//   BENCH register_year_last_screen   the year's sale register listed, then
//                        Ctrl+End: its last screen read from the end
//   BENCH daybook_year_last_screen    the year's day book likewise, with its
//                        totals from the kept ones
//   BENCH daybook_year_print_first_page  the year's day book printed: the print
//                        routine's first page laid out and painted as the
//                        viewer shows it (its rows read from the books as the
//                        list reads them, its totals from the kept ones)
//   BENCH register_year_print_first_page the year's sale register likewise
// The first screens' floors read the same screen a document at a time by
// plain SQL (and the same kept totals), no more; the last screens' floors
// read the documents by the date index backwards, each document's rows as
// the first screens' floors do, until a screen is read; the first pages'
// floors read the rows that page holds as the first screens' floors do, and
// paint the page laid out beforehand.
// The day book's floors are its builder's own statement run on a bare handle
// into a table of its own, and a document at a time with prepared statements;
// each then reads the first screen and sums the totals. The cash balances the
// day-book window shows beside the list come from the ledger totals, which
// the core benchmarks time.
#include "benchsupport.h"
#include "daybookswitches.h"
#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/registers/billregister.h"
#include "reports/registers/daybook.h"
#include "reports/registers/registertexts.h"
#include "platform/appfolder.h"
#include "printing/printframe.h"
#include "printing/reportrender.h"
#include "reports/registers/accountbooks.h"
#include "reports/registers/registerprints.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <deque>
#include <set>
#include <optional>
#include <cstdio>

using namespace korvana;

namespace {

using bench::Fingerprint;
using bench::fingerprint;

Fingerprint registerRows(sqlite3* db, const char* table)
{
    return fingerprint(db, std::string("SELECT T_ID, Trans_Type, VNo, \"Date\", \"Desc\", Desc2, Amount, Name, CST FROM temp.") +
                               table + " ORDER BY rowid");
}

Fingerprint dayBookRows(sqlite3* db, const char* table)
{
    return fingerprint(db, std::string("SELECT NField1, NField2, NField3, NField4, NField5, SField2, SField3, SField4, SField6, "
                                       "DField1, DField2 FROM temp.") +
                               table + " ORDER BY rowid");
}

using bench::exec;

// A floor's statement that appends its rows to the floor's table, or (not
// inserting) that only selects them, for a floor that reads a screen.
std::string stmt(const std::string& sql, bool insert)
{
    return insert ? sql : sql.substr(sql.find("SELECT"));
}

// The register a document at a time, as the sale-register routine always
// worked, but with statements prepared once: the documents of the days from
// the types' date index, then per bill its summary, transport, items with
// their taxes, and bill taxes, each appended by a prepared INSERT ... SELECT.
struct PerDocument {
    static constexpr const char* kOrdered = R"(SELECT T.T_ID FROM "Transaction" T
                         WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 AND +T.Trans_Type IN (1, 14)
                               AND EXISTS (SELECT 1 FROM Voucher V WHERE V.T_ID = T.T_ID)
                         ORDER BY )";
    explicit PerDocument(sqlite3* db, bool insert = true)
        : ordered(db, (std::string(kOrdered) + "T.Date1, T.T_ID").c_str()),
          backwards(db, (std::string(kOrdered) + "T.Date1 DESC, T.T_ID DESC").c_str()),
          documents(db, R"(SELECT T.T_ID FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID
                           WHERE T.Trans_Type IN (1, 14) AND T.Date1 >= ?1 AND T.Date1 <= ?2 ORDER BY T.Date1, T.T_ID)"),
          summary(db, stmt(R"(INSERT INTO temp.FloorSale (T_ID, Trans_Type, VNo, "Date", "Desc", Desc2, Amount, Name, CST)
                         SELECT T.T_ID, T.Trans_Type, CAST(V.VNo AS TEXT), T.Date1, V."Desc", O.Name, ifnull(V.Amount, 0), N.Name, N.CST
                         FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID LEFT JOIN SaleDetail D ON D.T_ID = T.T_ID
                              LEFT JOIN Ledger N ON N.Ledger_ID = D.DrID LEFT JOIN Ledger O ON O.Ledger_ID = D.CrID
                         WHERE T.T_ID = ?1)", insert).c_str()),
          transport(db, stmt(R"(INSERT INTO temp.FloorSale ("Desc", Desc2)
                           SELECT ifnull(Transporter, '') || ' ' || ifnull(LRRR, ''), ifnull(Vehicle, '') || ' ' || ifnull("Desc", '')
                           FROM SaleDetail WHERE T_ID = ?1 AND (ifnull(Transporter, '') <> '' OR ifnull(LRRR, '') <> ''
                                 OR ifnull(Vehicle, '') <> '' OR ifnull("Desc", '') <> ''))", insert).c_str()),
          items(), billTaxes()
    {
        const QString itemRows = QStringLiteral(R"(INSERT INTO temp.FloorSale ("Desc", Desc2) SELECT d, d2 FROM (
                SELECT S.rowid AS k2, 0 AS k3, I.Name || ' ' || ifnull(B.Name, '') AS d,
                       %1 || CASE WHEN ifnull(S.Free, 0) <> 0 THEN ' + ' || %2 ELSE '' END || ' * ' || %3 || '  ' || %4 AS d2
                FROM Consumption S JOIN Item I ON I.Item_No = S.Item_No LEFT JOIN Batch B ON B.ID = S.Batch WHERE S.T_ID = ?1
                UNION ALL
                SELECT S.rowid, X.rowid, TT.Name, %5
                FROM Consumption S JOIN Item I ON I.Item_No = S.Item_No JOIN Tax X ON X.T_ID = S.T_ID AND X.SN = S.SN
                     JOIN TAXTYPE TT ON TT.ID = X.ID WHERE S.T_ID = ?1)
            ORDER BY k2, k3)")
                                     .arg(SqlNumberText(QStringLiteral("S.Quantity")), SqlNumberText(QStringLiteral("S.Free")),
                                          SqlMoneyText(QStringLiteral("S.Rate")), SqlMoneyText(QStringLiteral("S.Amount")),
                                          SqlMoneyText(QStringLiteral("X.Amount")));
        const QString taxRows = QStringLiteral(R"(INSERT INTO temp.FloorSale ("Desc", Desc2)
            SELECT TT.Name, %1 FROM OtherTax X JOIN TAXTYPE TT ON TT.ID = X.ID WHERE X.T_ID = ?1 ORDER BY X.SN)")
                                    .arg(SqlMoneyText(QStringLiteral("X.Amount")));
        items.emplace(db, stmt(itemRows.toStdString(), insert).c_str());
        billTaxes.emplace(db, stmt(taxRows.toStdString(), insert).c_str());
    }
    void build(sqlite3* db, const std::string& from, const std::string& to)
    {
        exec(db, "DELETE FROM temp.FloorSale");
        exec(db, "BEGIN");
        std::vector<long long> ids;
        documents.run({from, to}, [&](sqlite3_stmt* st) { ids.push_back(sqlite3_column_int64(st, 0)); });
        for (long long id : ids) {
            summary.run({id});
            transport.run({id});
            items->run({id});
            billTaxes->run({id});
        }
        exec(db, "COMMIT");
    }
    // The rows of the documents from the first on (or the last back),
    // read (not inserted) until `rows` are read; returns the documents read.
    long long screen(const std::string& from, const std::string& to, int rows, bool fromTheEnd = false)
    {
        bench::RawQuery& documentsInOrder = fromTheEnd ? backwards : ordered;
        sqlite3_stmt* st = documentsInOrder.bind({from, to});
        long long read = 0, docs = 0;
        while (read < rows && sqlite3_step(st) == SQLITE_ROW) {
            const long long id = sqlite3_column_int64(st, 0);
            ++docs;
            read += summary.run({id}) + transport.run({id}) + items->run({id}) + billTaxes->run({id});
        }
        sqlite3_reset(st);
        return docs;
    }
    // The documents from the date index, in order (or backwards) without a sort.
    bench::RawQuery ordered, backwards;
    bench::RawQuery documents, summary, transport;
    std::optional<bench::RawQuery> items, billTaxes;
};

// The day book a document at a time, every switch on, with statements
// prepared once: the documents of the days by date and then in the order
// saved, then per voucher its header and further lines, per bill its header,
// transport, items with their taxes, surcharge, round-off and bill taxes,
// each appended by a prepared INSERT ... SELECT.
struct PerDocumentDayBook {
    static constexpr const char* kInsert = "INSERT INTO temp.FloorDayBook (NField1, NField2, NField3, NField4, NField5, SField2, "
                                           "SField3, SField4, SField6, DField1, DField2) ";
    struct Bill {
        int type;
        std::optional<bench::RawQuery> header, transport, items, extras, billTaxes;
    };

    static constexpr const char* kOrdered = R"(SELECT T.T_ID, T.Trans_Type FROM "Transaction" T
                         WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 AND +T.Trans_Type IN (1, 2, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 17)
                               AND EXISTS (SELECT 1 FROM Voucher V WHERE V.T_ID = T.T_ID)
                               AND EXISTS (SELECT 1 FROM TransactionType TT WHERE TT.ID = T.Trans_Type)
                         ORDER BY )";
    explicit PerDocumentDayBook(sqlite3* db, bool insert = true)
        : ordered(db, (std::string(kOrdered) + "T.Date1, T.T_ID").c_str()),
          backwards(db, (std::string(kOrdered) + "T.Date1 DESC, T.T_ID DESC").c_str()),
          documents(db, R"(SELECT T.T_ID, T.Trans_Type FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID
                           JOIN TransactionType TT ON TT.ID = T.Trans_Type
                           WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 ORDER BY T.Date1, T.T_ID)")
    {
        // A voucher's lines in the order saved, each knowing the count and the second line.
        const std::string lines = R"((SELECT L.Name, ifnull(LD.Debit, 0) AS Dr, ifnull(LD.Credit, 0) AS Cr, LD.Description,
                row_number() OVER (ORDER BY LD.rowid) AS n, count(*) OVER () AS Lines,
                nth_value(L.Name, 2) OVER W AS Name2, nth_value(ifnull(LD.Debit, 0), 2) OVER W AS Dr2
            FROM Ledger_detail LD JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID WHERE LD.T_ID = ?1
            WINDOW W AS (ORDER BY LD.rowid ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)))";
        const std::string lead = "T.Trans_Type IN (3, 11, 14, 17)";
        const std::string amount = "(CASE WHEN F.Dr = 0 THEN F.Cr ELSE F.Dr END) / 10000.0";
        const std::string debitName = "CASE WHEN F.Dr2 <> 0 THEN F.Name2 WHEN F.Dr <> 0 THEN F.Name END";
        const std::string creditName = "CASE WHEN F.Dr2 = 0 THEN F.Name2 WHEN F.Dr = 0 THEN F.Name END";
        voucherHeader.emplace(db, stmt((std::string(kInsert) + "SELECT T.T_ID, T.Trans_Type, V.VNo, "
            "CASE WHEN F.Lines = 2 THEN CASE WHEN " + lead + " THEN " + amount + " END WHEN F.Dr <> 0 THEN F.Dr / 10000.0 END, "
            "CASE WHEN F.Lines = 2 THEN CASE WHEN NOT (" + lead + ") THEN " + amount + " END WHEN F.Dr = 0 THEN F.Cr / 10000.0 END, "
            "CASE WHEN F.Lines = 2 THEN CASE WHEN " + lead + " THEN " + debitName + " ELSE " + creditName + " END ELSE F.Name END, "
            "CASE WHEN F.Lines = 2 THEN CASE WHEN " + lead + " THEN " + creditName + " ELSE " + debitName + " END END, "
            "TT.\"Value\", substr(ifnull(V.\"Desc\", ''), 1, 250), T.Date1, T.Date1 "
            "FROM \"Transaction\" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type "
            "LEFT JOIN " + lines + " F ON F.n = 1 WHERE T.T_ID = ?1"), insert).c_str());
        voucherLines.emplace(db, stmt((std::string(kInsert) + "SELECT NULL, T.Trans_Type, NULL, NULL, NULL, NULL, F.Name, F.Description, "
            "CASE WHEN F.Dr = 0 THEN korvana_money_text(F.Cr) || ' Cr' ELSE korvana_money_text(F.Dr) || ' Dr' END, NULL, T.Date1 "
            "FROM \"Transaction\" T CROSS JOIN " + lines + " F WHERE T.T_ID = ?1 AND F.Lines <> 2 AND F.n > 1 ORDER BY F.n"), insert).c_str());

        const struct {
            int type;
            const char *detail, *stock, *party, *account, *narration;
            bool debit, extras;
        } books[] = {{1, "SaleDetail", "Consumption", "DrID", "CrID", "50", true, true},
                     {5, "PurchaseDetail", "Production", "CrID", "DrID", "250", false, true},
                     {9, "SaleRtnDetail", "Production", "CrID", "DrID", "250", false, false},
                     {10, "PurchaseRtnDetail", "Consumption", "DrID", "CrID", "250", true, false}};
        for (const auto& b : books) {
            Bill& bill = bills.emplace_back();
            bill.type = b.type;
            const std::string detail = b.detail, stock = b.stock;
            bill.header.emplace(db, stmt((std::string(kInsert) + "SELECT T.T_ID, T.Trans_Type, V.VNo, " +
                (b.debit ? "V.Amount / 10000.0, NULL, " : "NULL, V.Amount / 10000.0, ") +
                "P.Name, A.Name, TT.\"Value\", substr(V.\"Desc\", 1, " + b.narration + "), T.Date1, T.Date1 "
                "FROM \"Transaction\" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type "
                "LEFT JOIN " + detail + " X ON X.T_ID = T.T_ID LEFT JOIN Ledger P ON P.Ledger_ID = X." + b.party +
                " LEFT JOIN Ledger A ON A.Ledger_ID = X." + b.account + " WHERE T.T_ID = ?1"), insert).c_str());
            bill.transport.emplace(db, stmt((std::string(kInsert) + "SELECT NULL, NULL, NULL, NULL, NULL, NULL, X.Transporter, X.LRRR, "
                "substr(ifnull(X.Vehicle, '') || ' ' || ifnull(X.\"Desc\", ''), 1, 250), NULL, T.Date1 "
                "FROM \"Transaction\" T JOIN " + detail + " X ON X.T_ID = T.T_ID WHERE T.T_ID = ?1 AND (ifnull(X.Transporter, '') <> '' "
                "OR ifnull(X.LRRR, '') <> '' OR ifnull(X.Vehicle, '') <> '' OR ifnull(X.\"Desc\", '') <> '')"), insert).c_str());
            bill.items.emplace(db, stmt((std::string(kInsert) + "SELECT f1, f2, f3, NULL, NULL, NULL, s3, s4, s6, NULL, d FROM ("
                "SELECT S.rowid AS k2, 0 AS k3, T.T_ID AS f1, T.Trans_Type AS f2, S.Rate / 10000.0 AS f3, "
                "substr(I.Name || '  ' || ifnull(S.Description, '') || ' ' || ifnull(B.Name, ''), 1, 250) AS s3, "
                "korvana_number_text(S.Quantity) || CASE WHEN ifnull(S.Free, 0) <> 0 THEN ' + ' || korvana_number_text(S.Free) ELSE '' END AS s4, "
                "korvana_money_text(S.Amount) AS s6, T.Date1 AS d "
                "FROM \"Transaction\" T JOIN " + stock + " S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No "
                "LEFT JOIN Batch B ON B.ID = S.Batch WHERE T.T_ID = ?1 "
                "UNION ALL SELECT S.rowid, X.rowid, NULL, NULL, NULL, TT.Name, korvana_money_text(X.Amount), NULL, T.Date1 "
                "FROM \"Transaction\" T JOIN " + stock + " S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No "
                "JOIN Tax X ON X.T_ID = S.T_ID AND X.SN = S.SN JOIN TAXTYPE TT ON TT.ID = X.ID WHERE T.T_ID = ?1) ORDER BY k2, k3"), insert).c_str());
            if (b.extras)
                bill.extras.emplace(db, stmt((std::string(kInsert) + "SELECT NULL, NULL, NULL, NULL, NULL, NULL, s3, s4, NULL, NULL, d FROM ("
                    "SELECT 0 AS k, 'Surcharge' AS s3, korvana_money_text(X.SURCHARGE) AS s4, T.Date1 AS d FROM \"Transaction\" T JOIN " +
                    detail + " X ON X.T_ID = T.T_ID WHERE T.T_ID = ?1 AND ifnull(X.SURCHARGE, 0) > 0 "
                    "UNION ALL SELECT 1, 'RoundOff', korvana_money_text(X.ROUNDOFF), T.Date1 FROM \"Transaction\" T JOIN " + detail +
                    " X ON X.T_ID = T.T_ID WHERE T.T_ID = ?1 AND ifnull(X.ROUNDOFF, 0) <> 0) ORDER BY k"), insert).c_str());
            bill.billTaxes.emplace(db, stmt((std::string(kInsert) + "SELECT NULL, NULL, NULL, NULL, NULL, NULL, TT.Name, "
                "korvana_money_text(X.Amount), NULL, NULL, T.Date1 FROM \"Transaction\" T JOIN OtherTax X ON X.T_ID = T.T_ID "
                "JOIN TAXTYPE TT ON TT.ID = X.ID WHERE T.T_ID = ?1 ORDER BY X.SN"), insert).c_str());
        }
    }
    void build(sqlite3* db, const std::string& from, const std::string& to)
    {
        exec(db, "DELETE FROM temp.FloorDayBook");
        exec(db, "BEGIN");
        std::vector<std::pair<long long, int>> docs;
        documents.run({from, to}, [&](sqlite3_stmt* st) { docs.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1)); });
        for (const auto& [id, type] : docs) {
            if (type == 2 || type == 3 || type == 4 || type == 11 || type == 12 || (type >= 14 && type <= 17)) {
                voucherHeader->run({id});
                voucherLines->run({id});
                continue;
            }
            for (Bill& b : bills)
                if (b.type == type) {
                    b.header->run({id});
                    b.transport->run({id});
                    b.items->run({id});
                    if (b.extras)
                        b.extras->run({id});
                    b.billTaxes->run({id});
                }
        }
        exec(db, "COMMIT");
    }
    // The rows of the documents from the first on (or the last back),
    // read (not inserted) until `rows` are read; returns the documents read.
    long long screen(const std::string& from, const std::string& to, int rows, bool fromTheEnd = false)
    {
        bench::RawQuery& documentsInOrder = fromTheEnd ? backwards : ordered;
        sqlite3_stmt* st = documentsInOrder.bind({from, to});
        long long read = 0, docs = 0;
        while (read < rows && sqlite3_step(st) == SQLITE_ROW) {
            const long long id = sqlite3_column_int64(st, 0);
            const int type = sqlite3_column_int(st, 1);
            ++docs;
            if (type == 2 || type == 3 || type == 4 || type == 11 || type == 12 || (type >= 14 && type <= 17)) {
                read += voucherHeader->run({id}) + voucherLines->run({id});
                continue;
            }
            for (Bill& b : bills)
                if (b.type == type)
                    read += b.header->run({id}) + b.transport->run({id}) + b.items->run({id}) +
                            (b.extras ? b.extras->run({id}) : 0) + b.billTaxes->run({id});
        }
        sqlite3_reset(st);
        return docs;
    }
    bench::RawQuery ordered, backwards, documents;
    std::optional<bench::RawQuery> voucherHeader, voucherLines;
    std::deque<Bill> bills; // statements stay where they were made
};

// The documents whose rows the model's first screen (or, after Ctrl+End, its last) shows.
long long screenDocuments(PagedTableModel& m)
{
    std::set<long long> ids;
    for (int r = 0; r < std::min(m.rowCount(), bench::kScreenRows); ++r)
        ids.insert(m.value(r, u"kDoc").toLongLong());
    return (long long)ids.size();
}

// A month of the day book, every kind of document and row switched on.
void dayBookMonth(Connection& c, sqlite3* raw)
{
    bench::switchDayBookOn();
    // The busiest month of the books' last year.
    const QDate last = bench::lastDay(c);
    const QDate from = c.scalar(QStringLiteral(R"(SELECT substr(Date1, 1, 7) || '-01' FROM "Transaction" WHERE Date1 > ?
                                                  GROUP BY substr(Date1, 1, 7) ORDER BY count(*) DESC LIMIT 1)"),
                                {last.addYears(-1)})
                           .toDate();
    const QDate to = from.addMonths(1).addDays(-1);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);

    exec(raw, R"(CREATE TEMP TABLE FloorDayBook AS SELECT * FROM main.ReportTemplate WHERE 0)");
    bench::RawQuery fill(raw, DayBookFillSql(QStringLiteral("FloorDayBook")).toUtf8().constData());
    bench::RawQuery firstScreen(raw, R"(SELECT rowid, DField1, SField2, SField3, SField4, NField3, SField6,
                                               CAST(round(NField4 * 10000) AS INTEGER), CAST(round(NField5 * 10000) AS INTEGER),
                                               NField1, NField2
                                        FROM temp.FloorDayBook ORDER BY rowid LIMIT 40)");
    bench::RawQuery totals(raw, R"(SELECT sum(CAST(round(NField4 * 10000) AS INTEGER)), sum(CAST(round(NField5 * 10000) AS INTEGER)),
                                          count(*) FROM temp.FloorDayBook)");
    auto floorOne = [&] {
        exec(raw, "DELETE FROM temp.FloorDayBook");
        fill.run({fromText, toText});
        firstScreen.run();
        totals.run();
    };

    PerDocumentDayBook perDocument(raw);
    auto floorPerDocument = [&] {
        perDocument.build(raw, fromText, toText);
        firstScreen.run();
        totals.run();
    };

    PagedTableModel m;
    std::int32_t documents = 0;
    DayBookTotals sums;
    auto ours = [&] {
        const DayBookBuild built = BuildDayBook(from, to);
        documents = built.documents;
        if (documents < 0) {
            std::fprintf(stderr, "daybook_month: %s\n", qPrintable(built.error));
            std::exit(2);
        }
        m.setQuery(c, DayBookRows(), 100);
        bench::showRows(m, 0, bench::kScreenRows - 1);
        sums = DayBookTotalsNow(c);
    };

    // The floor must give every row we give, in our order, and the same totals.
    ours();
    const Fingerprint mine = dayBookRows(c.handle(), "ReportTemplate");
    floorOne();
    if (!(dayBookRows(raw, "FloorDayBook") == mine))
        bench::mismatch("daybook_month", QStringLiteral("one statement on a bare handle"));
    long long floorDebit = 0, floorCredit = 0;
    totals.run({}, [&](sqlite3_stmt* st) {
        floorDebit = sqlite3_column_int64(st, 0);
        floorCredit = sqlite3_column_int64(st, 1);
    });
    if (floorDebit != sums.debit.raw() || floorCredit != sums.credit.raw() || mine.rows != sums.rows)
        bench::mismatch("daybook_month", QStringLiteral("totals"));
    floorPerDocument();
    const Fingerprint byDocument = dayBookRows(raw, "FloorDayBook");
    if (!(byDocument == mine))
        bench::mismatch("daybook_month", QStringLiteral("per document: %1 rows against our %2").arg(byDocument.rows).arg(mine.rows));

    bench::report("daybook_month", bench::interleaved(7, ours, {floorOne, floorPerDocument}), {"one statement", "per document"});
    std::fprintf(stderr, "  daybook_month: %d documents, %lld rows of %s to %s\n", documents, mine.rows, fromText.c_str(),
                 toText.c_str());
    m.clear();
    // The window's first screen and totals straight from the books: the
    // floor reads the same screen a document at a time by plain SQL and the
    // same kept totals.
    PerDocumentDayBook screenByDocument(raw, false);
    bench::RawQuery keptTotals(raw, R"(SELECT sum(Debit), sum(Credit), sum(Documents) FROM DayBookDayTotal
        WHERE Date1 >= ?1 AND Date1 <= ?2 AND Trans_Type IN (1, 2, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 17))");
    long long floorDocs = 0;
    auto floorScreen = [&] {
        floorDocs = screenByDocument.screen(fromText, toText, bench::kScreenRows);
        keptTotals.run({fromText, toText});
    };
    DayBookTotals listed;
    auto oursScreen = [&] {
        m.setQuery(c, DayBookList(from, to), bench::kScreenRows);
        bench::showRows(m, 0, bench::kScreenRows - 1);
        listed = DayBookListTotals(c, from, to);
    };
    oursScreen();
    floorScreen();
    if (listed.debit != sums.debit || listed.credit != sums.credit)
        bench::mismatch("daybook_month_first_screen", QStringLiteral("totals against the built day book's"));
    if (screenDocuments(m) != floorDocs)
        bench::mismatch("daybook_month_first_screen", QStringLiteral("the floor read %1 documents").arg(floorDocs));
    bench::report("daybook_month_first_screen", bench::interleaved(7, oursScreen, {floorScreen}), {"per document"});
    m.clear();
}

// Ctrl+End in the year's day book, every kind of document and row switched
// on: the window's list opened on the year (untimed), then its last screen
// read from the end as the key reads it, with the totals beside it.
void dayBookYearLastScreen(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    bench::switchDayBookOn();
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    PerDocumentDayBook byDocument(raw, false);
    bench::RawQuery keptTotals(raw, R"(SELECT sum(Debit), sum(Credit), sum(Documents) FROM DayBookDayTotal
        WHERE Date1 >= ?1 AND Date1 <= ?2 AND Trans_Type IN (1, 2, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 17))");
    long long floorDocs = 0, floorDebit = 0;
    auto floor = [&] {
        floorDocs = byDocument.screen(fromText, toText, bench::kScreenRows, true);
        keptTotals.run({fromText, toText}, [&](sqlite3_stmt* st) { floorDebit = sqlite3_column_int64(st, 0); });
    };
    PagedTableModel m;
    m.setQuery(c, DayBookList(from, to), bench::kScreenRows);
    DayBookTotals listed;
    auto ours = [&] {
        if (!m.readLast())
            bench::fail("daybook_year_last_screen", m.lastError());
        bench::showRows(m, 0, m.rowCount() - 1);
        listed = DayBookListTotals(c, from, to);
    };
    const double grown = bench::peakGrowthMb(ours);
    floor();
    if (m.rowCount() != bench::kScreenRows || m.atStart() || screenDocuments(m) != floorDocs)
        bench::mismatch("daybook_year_last_screen", QStringLiteral("%1 rows of %2 documents; the floor read %3 documents")
                                                        .arg(m.rowCount()).arg(screenDocuments(m)).arg(floorDocs));
    if (listed.debit.raw() != floorDebit)
        bench::mismatch("daybook_year_last_screen", QStringLiteral("totals"));
    bench::report("daybook_year_last_screen", bench::interleaved(7, ours, {floor}), {"per document, backwards"});
    std::fprintf(stderr, "  daybook_year_last_screen: %s to %s, %lld documents in all, memory +%.1f MB\n", fromText.c_str(),
                 toText.c_str(), listed.documents, grown);
}

// Rows handed to a report, counted as its layout reads them.
class CountedRows : public ReportData {
public:
    CountedRows(std::shared_ptr<const ReportData> rows, long long& count) : rows_(std::move(rows)), count_(count) {}
    QStringList columns() const override { return rows_->columns(); }
    std::unique_ptr<ReportCursor> open() const override { return std::make_unique<Cursor>(rows_->open(), count_); }

private:
    class Cursor : public ReportCursor {
    public:
        Cursor(std::unique_ptr<ReportCursor> c, long long& count) : c_(std::move(c)), count_(count) {}
        bool next() override { return c_->next() && ++count_; }
        const std::vector<QVariant>& row() const override { return c_->row(); }

    private:
        std::unique_ptr<ReportCursor> c_;
        long long& count_;
    };
    std::shared_ptr<const ReportData> rows_;
    long long& count_;
};

// A first page as laid out, with what it refers to, and painted as the viewer paints it.
struct FirstPage {
    ReportPage page;
    std::vector<QFont> fonts;
    std::vector<QImage> images;
    int width = 0, height = 0;
    void paint() const
    {
        QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied); // A4 at 96 dots an inch
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(image.width() / double(width), image.height() / double(height));
        paintReportPage(painter, page, fonts, images, 0, 0);
    }
};

// Runs `print` with a previewer that does what the viewer does before it
// shows a print: lays out its first page and paints it. With `counted`, the
// rows that page took are counted (the layout reads up to two rows past the
// page's last) and the page is kept in `kept`.
void firstPageOf(const char* name, const std::function<void()>& print, long long* counted = nullptr, FirstPage* kept = nullptr)
{
    bool shown = false;
    SetReportPreviewer([&](const std::shared_ptr<Report>& r, const QString&) {
        if (counted)
            r->Tables(1).data = std::make_shared<const CountedRows>(r->Tables(1).data, *counted);
        ReportPageStream pages(*r);
        if (!pages.next())
            bench::fail(name, QStringLiteral("the print has no page"));
        FirstPage first{pages.takePage(), pages.fonts(), pages.images(), r->pageWidth(), r->pageHeight()};
        first.paint();
        if (kept)
            *kept = std::move(first);
        shown = true;
    });
    print();
    SetReportPreviewer({});
    if (!shown)
        bench::fail(name, QStringLiteral("nothing was previewed"));
}

// The year's day book and sale register printed, to their first page.
void printFirstPages(sqlite3* raw, const QDate& from, const QDate& to)
{
    bench::switchDayBookOn();
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    std::int32_t pageNumber = 0;
    auto dayBook = [&] { PrintDayBook(from, to, QString(), QString(), true, pageNumber); };
    long long rows = 0;
    FirstPage page;
    firstPageOf("daybook_year_print_first_page", dayBook, &rows, &page);
    PerDocumentDayBook byDocument(raw, false);
    bench::RawQuery keptTotals(raw, R"(SELECT sum(Debit), sum(Credit), sum(Documents) FROM DayBookDayTotal
        WHERE Date1 >= ?1 AND Date1 <= ?2 AND Trans_Type IN (1, 2, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 17))");
    auto dayBookFloor = [&] {
        byDocument.screen(fromText, toText, int(std::max(1LL, rows - 2)));
        keptTotals.run({fromText, toText});
        page.paint();
    };
    bench::report("daybook_year_print_first_page",
                  bench::interleaved(7, [&] { firstPageOf("daybook_year_print_first_page", dayBook); }, {dayBookFloor}),
                  {"per document"});
    std::fprintf(stderr, "  daybook_year_print_first_page: %lld rows on the first page, %s to %s\n", rows - 2,
                 fromText.c_str(), toText.c_str());

    auto sale = [&] { PrintSaleRegister({BillBook::Sale, from, to, -1}); };
    rows = 0;
    firstPageOf("register_year_print_first_page", sale, &rows, &page);
    PerDocument saleByDocument(raw, false);
    bench::report("register_year_print_first_page",
                  bench::interleaved(7, [&] { firstPageOf("register_year_print_first_page", sale); },
                                     {[&] {
                                         saleByDocument.screen(fromText, toText, int(std::max(1LL, rows - 2)));
                                         page.paint();
                                     }}),
                  {"per document"});
    std::fprintf(stderr, "  register_year_print_first_page: %lld rows on the first page\n", rows - 2);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path);
    // Every row of the register shown, as a new company has it.
    for (BillBook b : kBillBooks) {
        const RegisterSwitches& s = BookTraits(b).switches;
        for (auto m : {s.vNo, s.narration, s.account, s.transport, s.items, s.batch, s.free, s.taxes})
            App().*m = 1;
    }

    // The books' last year, April to March.
    const QDate last = bench::lastDay(c);
    const QDate from = bench::yearStart(last);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(last);

    sqlite3* raw = bench::openRaw(path);
    InstallRegisterTextFunctions(raw);
    exec(raw, R"(CREATE TEMP TABLE FloorSale AS SELECT * FROM main.ReportSale WHERE 0)");
    bench::RawQuery firstScreen(raw, R"(SELECT "Date", Name, "Desc", Desc2, VNo, CST, Amount, T_ID, Trans_Type
                                        FROM temp.FloorSale ORDER BY rowid LIMIT 40)");
    // The same rows in one statement on a bare handle.
    bench::RawQuery oneStatement(raw, RegisterFillSql(BillBook::Sale, QStringLiteral("FloorSale")).toUtf8().constData());
    auto floorOne = [&] {
        exec(raw, "DELETE FROM temp.FloorSale");
        const BillBookTraits& sale = BookTraits(BillBook::Sale);
        oneStatement.run({fromText, toText, -1LL, (long long)sale.billType, (long long)sale.voucherType});
        firstScreen.run();
    };
    PerDocument perDocument(raw);
    auto floorPerDocument = [&] {
        perDocument.build(raw, fromText, toText);
        firstScreen.run();
    };

    PagedTableModel m;
    auto ours = [&] {
        const RegisterStatus s = BuildSaleRegister(from, last, -1);
        if (!s.ok) {
            std::fprintf(stderr, "register_year: %s\n", qPrintable(s.error));
            std::exit(2);
        }
        m.setQuery(c, PagedTableRows(DataEnv().workTable(QStringLiteral("tblReportSale"))), 100);
        bench::showRows(m, 0, bench::kScreenRows - 1);
    };

    // Each floor must give every row we give, in our order.
    ours();
    const Fingerprint mine = registerRows(c.handle(), "ReportSale");
    floorOne();
    if (!(registerRows(raw, "FloorSale") == mine))
        bench::mismatch("register_year", QStringLiteral("one statement"));
    floorPerDocument();
    const Fingerprint byDocument = registerRows(raw, "FloorSale");
    if (!(byDocument == mine))
        bench::mismatch("register_year", QStringLiteral("per document: %1 rows against our %2").arg(byDocument.rows).arg(mine.rows));

    bench::report("register_year", bench::interleaved(7, ours, {floorOne, floorPerDocument}),
                  {"one statement", "per document"});
    std::fprintf(stderr, "  register_year: %lld rows of %s to %s\n", mine.rows, fromText.c_str(), toText.c_str());
    m.clear();

    // The window's first screen straight from the books; the floor reads the
    // same screen a document at a time by plain SQL.
    PerDocument screenByDocument(raw, false);
    long long floorDocs = 0;
    auto floorScreen = [&] { floorDocs = screenByDocument.screen(fromText, toText, bench::kScreenRows); };
    auto oursScreen = [&] {
        m.setQuery(c, RegisterRows(BillBook::Sale, from, last, -1), bench::kScreenRows);
        bench::showRows(m, 0, bench::kScreenRows - 1);
    };
    oursScreen();
    floorScreen();
    if (screenDocuments(m) != floorDocs)
        bench::mismatch("register_first_screen", QStringLiteral("the floor read %1 documents").arg(floorDocs));
    bench::report("register_first_screen", bench::interleaved(7, oursScreen, {floorScreen}), {"per document"});
    m.clear();

    // Ctrl+End in the window's list of the year: its last screen read from
    // the end; the floor reads the documents by the date index backwards.
    auto floorLast = [&] { floorDocs = screenByDocument.screen(fromText, toText, bench::kScreenRows, true); };
    m.setQuery(c, RegisterRows(BillBook::Sale, from, last, -1), bench::kScreenRows);
    auto oursLast = [&] {
        if (!m.readLast())
            bench::fail("register_year_last_screen", m.lastError());
        bench::showRows(m, 0, m.rowCount() - 1);
    };
    const double grown = bench::peakGrowthMb(oursLast);
    floorLast();
    if (m.rowCount() != bench::kScreenRows || m.atStart() || screenDocuments(m) != floorDocs)
        bench::mismatch("register_year_last_screen", QStringLiteral("%1 rows of %2 documents; the floor read %3 documents")
                                                         .arg(m.rowCount()).arg(screenDocuments(m)).arg(floorDocs));
    bench::report("register_year_last_screen", bench::interleaved(7, oursLast, {floorLast}), {"per document, backwards"});
    std::fprintf(stderr, "  register_year_last_screen: memory +%.1f MB\n", grown);
    m.clear();
    dayBookMonth(c, raw);
    dayBookYearLastScreen(c, raw, from, last);
    AppFolder::setProgramPathForTests(QStringLiteral(KORVANA_BUILD_APP_DIR)); // the shipped report layouts
    printFirstPages(raw, from, last);
    bench::closeBooks(raw);
    return 0;
}
