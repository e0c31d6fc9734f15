#include "registertexts.h"

#include "platform/db/connection.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sqlite3.h>

namespace korvana {

namespace {
// money_text(x): x counts ten-thousandths; written as Currency::toPlainString does.
void moneyText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    std::int64_t v = 0;
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); return;
    case SQLITE_FLOAT: v = std::llround(sqlite3_value_double(argv[0])); break;
    default: v = sqlite3_value_int64(argv[0]); break;
    }
    const bool negative = v < 0;
    const std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    char text[32];
    int n = std::snprintf(text, sizeof text, "%s%llu", negative ? "-" : "", static_cast<unsigned long long>(a / 10000));
    if (unsigned fraction = unsigned(a % 10000)) {
        n += std::snprintf(text + n, sizeof text - size_t(n), ".%04u", fraction);
        while (text[n - 1] == '0')
            --n;
    }
    sqlite3_result_text(ctx, text, n, SQLITE_TRANSIENT);
}

// number_text(x): a stored number as the program writes it as text (15 significant digits).
void numberText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    char text[40];
    int n = 0;
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); return;
    case SQLITE_INTEGER:
        n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(sqlite3_value_int64(argv[0])));
        break;
    default: n = std::snprintf(text, sizeof text, "%.15g", sqlite3_value_double(argv[0])); break;
    }
    sqlite3_result_text(ctx, text, n, SQLITE_TRANSIENT);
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

void EnsureRegisterTextFunctions(Connection& c)
{
    // Installing again would expire every prepared statement of the connection.
    if (c.scalar(QStringLiteral("SELECT 1 FROM pragma_function_list WHERE name = ?"), {QString::fromLatin1(kMoneyText)}).isNull())
        InstallRegisterTextFunctions(c.handle());
}

} // namespace korvana
