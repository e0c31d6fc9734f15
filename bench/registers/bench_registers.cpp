// Times the sale register of the books' last year through the program's own
// code path (the builder fills the work table, the paged model reads the
// window's first screen) against the cheapest way SQLite gives the same rows
// on the same file (the floor), by turns:
//   korvana_bench_registers <company.sdb>
//   BENCH register_year  a year's sale register built and its first screen shown
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/commands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/registers/billregister.h"
#include "reports/registers/registertexts.h"

#include <QApplication>
#include <optional>
#include <cstdio>

using namespace korvana;

namespace {

constexpr int kScreen = 40; // the rows a register window shows at first

// Every cell of the rows as a view shows them.
void showRows(PagedTableModel& m, int rows)
{
    qint64 chars = 0;
    for (int r = 0; r < rows && r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            chars += m.data(m.index(r, c)).toString().size();
    [[maybe_unused]] static volatile qint64 keep;
    keep = chars;
}

// A fingerprint of every row of a work table in order, to check that a floor
// built the rows we built.
struct Fingerprint {
    long long rows = 0;
    quint64 hash = 1469598103934665603ull;
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprint(sqlite3* db, const char* table)
{
    Fingerprint f;
    bench::RawQuery q(db, (std::string("SELECT T_ID, Trans_Type, VNo, \"Date\", \"Desc\", Desc2, Amount, Name, CST FROM temp.") +
                           table + " ORDER BY rowid")
                              .c_str());
    f.rows = q.run({}, [&](sqlite3_stmt* st) {
        for (int i = 0; i < 9; ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            const int n = sqlite3_column_bytes(st, i);
            for (int k = 0; k < n; ++k)
                f.hash = (f.hash ^ t[k]) * 1099511628211ull;
            f.hash = (f.hash ^ (t ? 0x1f : 0x00)) * 1099511628211ull; // tells Null from ""
        }
    });
    return f;
}

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\nin: %s\n", err, sql);
        std::exit(2);
    }
}

// The register a document at a time, as the sale-register routine always
// worked, but with statements prepared once: the documents of the days from
// the types' date index, then per bill its summary, transport, items with
// their taxes, and bill taxes, each appended by a prepared INSERT ... SELECT.
struct PerDocument {
    explicit PerDocument(sqlite3* db)
        : documents(db, R"(SELECT T.T_ID FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID
                           WHERE T.Trans_Type IN (1, 14) AND T.Date1 >= ?1 AND T.Date1 <= ?2 ORDER BY T.Date1, T.T_ID)"),
          summary(db, R"(INSERT INTO temp.FloorSale (T_ID, Trans_Type, VNo, "Date", "Desc", Desc2, Amount, Name, CST)
                         SELECT T.T_ID, T.Trans_Type, CAST(V.VNo AS TEXT), T.Date1, V."Desc", O.Name, ifnull(V.Amount, 0), N.Name, N.CST
                         FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID LEFT JOIN SaleDetail D ON D.T_ID = T.T_ID
                              LEFT JOIN Ledger N ON N.Ledger_ID = D.DrID LEFT JOIN Ledger O ON O.Ledger_ID = D.CrID
                         WHERE T.T_ID = ?1)"),
          transport(db, R"(INSERT INTO temp.FloorSale ("Desc", Desc2)
                           SELECT ifnull(Transporter, '') || ' ' || ifnull(LRRR, ''), ifnull(Vehicle, '') || ' ' || ifnull("Desc", '')
                           FROM SaleDetail WHERE T_ID = ?1 AND (ifnull(Transporter, '') <> '' OR ifnull(LRRR, '') <> ''
                                 OR ifnull(Vehicle, '') <> '' OR ifnull("Desc", '') <> ''))"),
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
        items.emplace(db, itemRows.toUtf8().constData());
        billTaxes.emplace(db, taxRows.toUtf8().constData());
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
    bench::RawQuery documents, summary, transport;
    std::optional<bench::RawQuery> items, billTaxes;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <company.sdb>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    RegisterCoreCommands();
    DataEnvironment& env = DataEnv();
    env.openCompany(path);
    Connection& c = env.Connection1();
    // Every row of the register shown, as a new company has it.
    for (BillBook b : kBillBooks) {
        const RegisterSwitches& s = BookTraits(b).switches;
        for (auto m : {s.vNo, s.narration, s.account, s.transport, s.items, s.batch, s.free, s.taxes})
            App().*m = 1;
    }

    // The books' last year, April to March.
    const QDate last = c.scalar(QStringLiteral(R"(SELECT max(Date1) FROM "Transaction")")).toDate();
    const QDate from(last.month() >= 4 ? last.year() : last.year() - 1, 4, 1);
    const std::string fromText = from.toString(Qt::ISODate).toStdString(), toText = last.toString(Qt::ISODate).toStdString();

    sqlite3* raw = bench::openRaw(path);
    InstallRegisterTextFunctions(raw);
    exec(raw, R"(CREATE TEMP TABLE FloorSale AS SELECT * FROM main.ReportSale WHERE 0)");
    bench::RawQuery firstScreen(raw, R"(SELECT "Date", Name, "Desc", Desc2, VNo, CST, Amount, T_ID, Trans_Type
                                        FROM temp.FloorSale ORDER BY rowid LIMIT 40)");
    // The same rows in one statement on a bare handle.
    bench::RawQuery oneStatement(raw, RegisterFillSql(BillBook::Sale, QStringLiteral("FloorSale")).toUtf8().constData());
    auto floorOne = [&] {
        exec(raw, "DELETE FROM temp.FloorSale");
        oneStatement.run({fromText, toText, -1LL});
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
        m.setQuery(c, RegisterRows(BillBook::Sale), 100);
        showRows(m, kScreen);
    };

    // Each floor must give every row we give, in our order.
    ours();
    const Fingerprint mine = fingerprint(c.handle(), "ReportSale");
    floorOne();
    if (!(fingerprint(raw, "FloorSale") == mine))
        bench::mismatch("register_year", QStringLiteral("one statement"));
    floorPerDocument();
    const Fingerprint byDocument = fingerprint(raw, "FloorSale");
    if (!(byDocument == mine))
        bench::mismatch("register_year", QStringLiteral("per document: %1 rows against our %2").arg(byDocument.rows).arg(mine.rows));

    bench::report("register_year", bench::interleaved(7, ours, {floorOne, floorPerDocument}),
                  {"one statement", "per document"});
    std::fprintf(stderr, "  register_year: %lld rows of %s to %s\n", mine.rows, fromText.c_str(), toText.c_str());
    m.clear();
    sqlite3_close(raw);
    env.closeCompany();
    return 0;
}
