// Times document saves through the posting engine on large books against the
// same rows inserted by plain SQL in one transaction on the same file, in the
// same run (the floor):
//   korvana_bench_posting [company.sdb]
// Without a file it makes small books of its own in a temporary folder.
//   BENCH save_voucher   a receipt: transaction, voucher row, 4 ledger lines
//   BENCH save_document  a sale: transaction, voucher row, 10 stock lines, 2 ledger lines
#include "benchsupport.h"
#include "core/commands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace korvana;

namespace {

constexpr int kRuns = 101;
constexpr int kItems = 10;

double elapsedMs(const std::chrono::steady_clock::time_point& a)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Small books for a run without a file: the template with `lines` ledger lines.
QString makeFallbackBooks(const QString& folder, int lines)
{
    const QString path = folder + QStringLiteral("/books.sdb");
    QFile::copy(bench::templatePath(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Connection c(QStringLiteral("fallback"));
    c.open(path);
    c.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    SaveGuard g(c);
    auto tr = c.prepare(QStringLiteral(R"(INSERT INTO "Transaction"(T_ID, Trans_Type, Date1, IDate, UserID) VALUES (?,?,?,?,1))"));
    auto vo = c.prepare(QStringLiteral(R"(INSERT INTO Voucher(T_ID, "Desc", Amount, VNo) VALUES (?,?,?,?))"));
    auto ld = c.prepare(QStringLiteral("INSERT INTO Ledger_detail(Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?,?,?,?,?)"));
    qint64 tid = c.scalar(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")")).toLongLong();
    const QString date = QStringLiteral("2025-06-01");
    for (int n = 0; n < lines / 4; ++n) {
        ++tid;
        tr->bindAll({tid, 2 + n % 3, date, date});
        while (tr->step()) {
        }
        vo->bindAll({tid, QStringLiteral("v"), 4000000, n + 1});
        while (vo->step()) {
        }
        for (int k = 0; k < 4; ++k) {
            ld->bindAll({1 + (n + k) % 4, tid, k < 2 ? 1000000 : 0, k < 2 ? 0 : 1000000, QStringLiteral("line")});
            while (ld->step()) {
            }
        }
    }
    g.commit();
    c.close();
    return path;
}

// Prepared statements on a plain sqlite3 handle.
struct Raw {
    sqlite3* db;
    sqlite3_stmt *begin, *commit, *maxTid, *trans, *voucher, *line, *stock;

    explicit Raw(sqlite3* d) : db(d)
    {
        begin = prep("BEGIN IMMEDIATE");
        commit = prep("COMMIT");
        maxTid = prep("SELECT max(T_ID) FROM \"Transaction\"");
        trans = prep("INSERT INTO \"Transaction\"(T_ID, Trans_Type, Date1, IDate, UserID) VALUES (?,?,?,?,1)");
        voucher = prep("INSERT INTO Voucher(T_ID, \"Desc\", Amount, VNo) VALUES (?,?,?,?)");
        line = prep("INSERT INTO Ledger_detail(Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?,?,?,?,?)");
        stock = prep("INSERT INTO Consumption(Item_No, Description, T_ID, Rate, Amount, Quantity, Free, Batch, Unit, "
                     "PRate, PQuantity, SN) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    }
    ~Raw()
    {
        for (auto* s : {begin, commit, maxTid, trans, voucher, line, stock})
            sqlite3_finalize(s);
    }
    sqlite3_stmt* prep(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
        return s;
    }
    void run(sqlite3_stmt* s)
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
        sqlite3_reset(s);
    }
    void text(sqlite3_stmt* s, int i, const char* t) { sqlite3_bind_text(s, i, t, -1, SQLITE_STATIC); }
    long long newTransaction(int type, long long vNo, long long amount)
    {
        sqlite3_step(maxTid);
        const long long tid = sqlite3_column_int64(maxTid, 0) + 1;
        sqlite3_reset(maxTid);
        sqlite3_bind_int64(trans, 1, tid);
        sqlite3_bind_int(trans, 2, type);
        text(trans, 3, "2026-05-04");
        text(trans, 4, "2026-05-04");
        run(trans);
        sqlite3_bind_int64(voucher, 1, tid);
        text(voucher, 2, "bench");
        sqlite3_bind_int64(voucher, 3, amount);
        sqlite3_bind_int64(voucher, 4, vNo);
        run(voucher);
        return tid;
    }
    void ledgerLine(long long tid, int ledger, long long debit, long long credit)
    {
        sqlite3_bind_int(line, 1, ledger);
        sqlite3_bind_int64(line, 2, tid);
        sqlite3_bind_int64(line, 3, debit);
        sqlite3_bind_int64(line, 4, credit);
        text(line, 5, "bench");
        run(line);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    QString path;
    if (argc > 1) {
        path = QString::fromLocal8Bit(argv[1]);
    } else {
        std::fprintf(stderr, "no company file given: making small books of 200000 lines\n");
        path = makeFallbackBooks(scratch.path(), 200000);
    }
    RegisterCoreCommands();
    RegisterPostingCommands();
    DataEnvironment& env = DataEnv();
    env.openCompany(path);
    const long long lines = env.Connection1().scalar(QStringLiteral("SELECT count(*) FROM Ledger_detail")).toLongLong();
    std::fprintf(stderr, "%lld ledger lines in %s\n", lines, qPrintable(path));

    // Items for the stock lines, counted in Kg and sold by the 50 Kg bag.
    int items[kItems];
    if (modInventory::GetItemGroupId(QStringLiteral("Bench")) == -1)
        modInventory::AddItemGroup(QStringLiteral("Bench"));
    for (int i = 0; i < kItems; ++i) {
        const QString name = QStringLiteral("Bench Item %1").arg(i + 1);
        items[i] = modInventory::GetItemNo(name);
        if (items[i] == -1) {
            ItemFields f;
            f.name = name;
            f.unit = QStringLiteral("Kg");
            f.altUnit1 = QStringLiteral("Bag");
            f.convUnit1 = 50;
            f.price = Currency::fromRupees(40);
            items[i] = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("Bench"));
        }
        if (items[i] <= 0) {
            std::fprintf(stderr, "cannot make the bench items: %s\n", qPrintable(modTransaction::ErrorText()));
            return 2;
        }
    }
    const int cash = 1, sales = 2, party = 4;
    const Currency lineAmount = Currency::fromRupees(2000), rate = Currency::fromRupees(1000);

    sqlite3* rawDb = bench::openRaw(path);
    Raw raw(rawDb);
    int vNo = 1000000;

    // A receipt: transaction, voucher row, four ledger lines.
    auto ourVoucher = [&] {
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Receipt);
        const int t = doc.tid();
        bool ok = modAccount::AddVoucherRow(QStringLiteral("bench"), t, lineAmount * 2, ++vNo);
        ok = ok && modAccount::AddLedgerEntry(cash, QStringLiteral("bench"), lineAmount, {}, t);
        ok = ok && modAccount::AddLedgerEntry(sales, QStringLiteral("bench"), lineAmount, {}, t);
        ok = ok && modAccount::AddLedgerEntry(party, QStringLiteral("bench"), {}, lineAmount, t);
        ok = ok && modAccount::AddLedgerEntry(3, QStringLiteral("bench"), {}, lineAmount, t);
        if (!ok || !doc.commit()) {
            std::fprintf(stderr, "voucher save failed\n");
            std::exit(1);
        }
    };
    auto floorVoucher = [&] {
        raw.run(raw.begin);
        const long long t = raw.newTransaction(2, ++vNo, (lineAmount * 2).raw());
        raw.ledgerLine(t, cash, lineAmount.raw(), 0);
        raw.ledgerLine(t, sales, lineAmount.raw(), 0);
        raw.ledgerLine(t, party, 0, lineAmount.raw());
        raw.ledgerLine(t, 3, 0, lineAmount.raw());
        raw.run(raw.commit);
    };

    // A sale of ten item lines of two bags each with one free: stock lines in
    // the primary unit, then the party and sale account lines.
    const Currency billAmount = lineAmount * kItems;
    auto ourDocument = [&] {
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
        const int t = doc.tid();
        bool ok = modAccount::AddVoucherRow(QStringLiteral("bench"), t, billAmount, ++vNo);
        for (int i = 0; ok && i < kItems; ++i)
            ok = modInventory::AddConsumptionLine(items[i], QStringLiteral("Bag"), QStringLiteral("bench"), t, rate, 2,
                                                  lineAmount, 1, 0, i + 1, -1);
        ok = ok && modAccount::AddLedgerEntry(party, QStringLiteral("bench"), billAmount, {}, t);
        ok = ok && modAccount::AddLedgerEntry(sales, QStringLiteral("bench"), {}, billAmount, t);
        if (!ok || !doc.commit()) {
            std::fprintf(stderr, "document save failed: %s\n", qPrintable(modInventory::ErrorText()));
            std::exit(1);
        }
    };
    auto floorDocument = [&] {
        raw.run(raw.begin);
        const long long t = raw.newTransaction(1, ++vNo, billAmount.raw());
        for (int i = 0; i < kItems; ++i) {
            sqlite3_bind_int(raw.stock, 1, items[i]);
            raw.text(raw.stock, 2, "bench");
            sqlite3_bind_int64(raw.stock, 3, t);
            sqlite3_bind_int64(raw.stock, 4, rate.raw());
            sqlite3_bind_int64(raw.stock, 5, lineAmount.raw());
            sqlite3_bind_double(raw.stock, 6, 2);
            sqlite3_bind_double(raw.stock, 7, 1);
            sqlite3_bind_int(raw.stock, 8, 0);
            raw.text(raw.stock, 9, "Bag");
            sqlite3_bind_int64(raw.stock, 10, 133333);
            sqlite3_bind_double(raw.stock, 11, 150);
            sqlite3_bind_int(raw.stock, 12, i + 1);
            raw.run(raw.stock);
        }
        raw.ledgerLine(t, party, billAmount.raw(), 0);
        raw.ledgerLine(t, sales, 0, billAmount.raw());
        raw.run(raw.commit);
    };

    // A fresh copy of the books leaves its pages waiting for the disk; the first
    // commits would wait for them too. Let them settle before timing anything.
    ::sync();

    // Alternate the two so that both meet the same state of the disk and cache.
    auto measure = [&](const char* name, const std::function<void()>& ours, const std::function<void()>& floor) {
        ours();
        floor();
        std::vector<double> o, f;
        for (int i = 0; i < kRuns; ++i) {
            auto a = std::chrono::steady_clock::now();
            ours();
            o.push_back(elapsedMs(a));
            a = std::chrono::steady_clock::now();
            floor();
            f.push_back(elapsedMs(a));
        }
        bench::report(name, median(o), median(f));
    };
    measure("save_voucher", ourVoucher, floorVoucher);
    measure("save_document", ourDocument, floorDocument);

    sqlite3_close(rawDb);
    env.closeCompany();
    return 0;
}
