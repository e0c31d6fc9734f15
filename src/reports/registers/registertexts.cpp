/*
 * Writes stored numbers as plain text inside SQL and expands each listed document into its own
 * rows. The wrappers SqlMoneyText and SqlNumberText only put a function name round an expression,
 * so the functions must be on the connection before such a statement is prepared. DocumentRows
 * packs the statement texts, the column map and a shared store of prepared statements into one
 * callable. Given a document's cells, that callable picks the statements of its type, installs the
 * text functions if it has to prepare them, binds the id and appends the finished cells to the
 * caller's array.
 */
#include "registertexts.h"

#include "platform/db/connection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sqlite3.h>

namespace korvana {

namespace {
// money_text(x): x counts ten-thousandths; written as Currency::toPlainString does.
void moneyText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    std::int64_t v = 0;
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); return;
    // A real is rounded to the nearest whole count, halves away from zero: 12499.6 becomes 12500
    // and is written 1.25.
    case SQLITE_FLOAT: v = std::llround(sqlite3_value_double(argv[0])); break;
    default: v = sqlite3_value_int64(argv[0]); break;
    }
    // The magnitude is taken in unsigned arithmetic, because negating the smallest 64-bit integer
    // as a signed number would overflow.
    const std::uint64_t a = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    char text[32];
    char* end = text;
    if (v < 0)
        *end++ = '-';
    end = std::to_chars(end, text + sizeof text, a / 10000).ptr;
    if (unsigned fraction = unsigned(a % 10000)) {
        *end++ = '.';
        // Digits run from the thousands place down and stop when nothing is left, so trailing
        // zeros are dropped and inner ones kept: 20500 leaves a fraction of 500, which gives 0,
        // then 5, and the text 2.05.
        for (unsigned scale = 1000; fraction; scale /= 10) {
            *end++ = char('0' + fraction / scale);
            fraction %= scale;
        }
    }
    // SQLite has to copy the text, as the buffer is gone once this function returns.
    sqlite3_result_text(ctx, text, int(end - text), SQLITE_TRANSIENT);
}

// number_text(x): a stored number as the program writes it as text (15 significant digits).
void numberText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    char text[40];
    std::to_chars_result r{};
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); return;
    case SQLITE_INTEGER: r = std::to_chars(text, text + sizeof text, sqlite3_value_int64(argv[0])); break;
    // Fifteen digits cut off the binary tail of a sum, so 0.30000000000000004 is written 0.3.
    default: r = std::to_chars(text, text + sizeof text, sqlite3_value_double(argv[0]), std::chars_format::general, 15); break;
    }
    sqlite3_result_text(ctx, text, int(r.ptr - text), SQLITE_TRANSIENT);
}

constexpr char kMoneyText[] = "korvana_money_text";
constexpr char kNumberText[] = "korvana_number_text";
} // namespace

QString SqlMoneyText(const QString& expr) { return QString::fromLatin1(kMoneyText) + u'(' + expr + u')'; }

QString SqlNumberText(const QString& expr) { return QString::fromLatin1(kNumberText) + u'(' + expr + u')'; }

void InstallRegisterTextFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, kMoneyText, 1, flags, nullptr, &moneyText, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kNumberText, 1, flags, nullptr, &numberText, nullptr, nullptr, nullptr);
}

// Only the money function's name is handed over, so the installer must go on registering both
// functions together.
void EnsureRegisterTextFunctions(Connection& c) { c.ensureFunctions(kMoneyText, &InstallRegisterTextFunctions); }

PagedQuerySpec::Under DocumentRows(std::map<std::int32_t, QStringList> statementsByType, std::vector<int> columns,
                                   std::vector<ColumnKind> kinds)
{
    // Types that share their statements share them prepared too.
    std::vector<QStringList> texts;
    // For each type, the position of its statements in texts.
    std::map<std::int32_t, size_t> textsOf;
    for (auto& [type, statements] : statementsByType) {
        const auto same = std::find(texts.begin(), texts.end(), statements);
        // Taken before the push below: for statements not met before it equals the current size,
        // which is the place they are about to get.
        textsOf[type] = size_t(same - texts.begin());
        if (same == texts.end())
            texts.push_back(std::move(statements));
    }
    // Prepared at the first document that needs them and kept while the list
    // lives: a screen reads a handful of documents, each by a few short
    // statements, and looking each up again by its text would cost about as
    // much as reading it.
    struct Prepared {
        // The connection generation the statements were prepared under; when the connection shows
        // another, all of them are dropped before use.
        quint64 generation = 0;
        std::vector<std::vector<std::shared_ptr<Statement>>> statements; // as `texts`
    };
    // Held by shared pointer so that copies of the callable below use one store and do not prepare
    // the statements again.
    auto prepared = std::make_shared<Prepared>();
    prepared->statements.resize(texts.size());
    auto rows = [texts = std::move(texts), textsOf = std::move(textsOf), columns = std::move(columns), kinds = std::move(kinds),
                 prepared](Connection& c, const QVariant* document, std::vector<QVariant>& cells) {
        // With n kinds the document's cells are the n listed and hidden ones, then date, id and
        // row number. For n = 9 the type is cell 8, the date cell 9 and the id cell 10.
        const int n = int(kinds.size());
        const auto type = std::int32_t(document[n - 1].toLongLong());
        const auto of = textsOf.find(type);
        if (of == textsOf.end())
            return;
        if (prepared->generation != c.generation()) {
            for (auto& s : prepared->statements)
                s.clear();
            prepared->generation = c.generation();
        }
        std::vector<std::shared_ptr<Statement>>& statements = prepared->statements[of->second];
        if (statements.empty() || !statements.front()->raw()) {
            statements.clear();
            EnsureRegisterTextFunctions(c);
            for (const QString& text : texts[of->second])
                statements.push_back(c.prepare(text));
        }
        const QVariant& date = document[n];
        const QVariant& id = document[n + 1];
        const qint64 docId = id.toLongLong();
        qint64 row = 1;
        // Each statement was reset after its last document.
        for (const std::shared_ptr<Statement>& st : statements) {
            sqlite3_stmt* raw = st->raw();
            sqlite3_bind_int64(raw, 1, docId);
            // A statement that names only ?1 has no second parameter to bind.
            if (sqlite3_bind_parameter_count(raw) >= 2)
                sqlite3_bind_int64(raw, 2, type);
            try {
                // The row number is not set back between statements, so it stays unique within the
                // document.
                for (; st->step(); ++row) {
                    for (int i = 0; i < n; ++i)
                        cells.push_back(st->value(columns[size_t(i)], kinds[size_t(i)]));
                    cells.push_back(date);
                    cells.push_back(id);
                    cells.push_back(row);
                }
            } catch (...) {
                // Reset on failure too, since the next document relies on finding the statement
                // ready to bind.
                st->reset();
                throw;
            }
            st->reset();
        }
    };
    return PagedQuerySpec::Under{1, std::move(rows), true};
}

} // namespace korvana
