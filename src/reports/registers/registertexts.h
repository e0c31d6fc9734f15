#pragma once
// Numbers inside the texts of report rows built in SQL, written plain as the
// reports have always written them: an amount as 250 or 2.5 (every decimal it
// holds, no grouping, no fixed decimals), a quantity as 10 or 12.5; Null
// gives the empty text. Two SQL functions of our own do it, installed on the
// connection before a statement uses them.
#include <QString>

struct sqlite3;

namespace korvana {

class Connection;

// The SQL of the text of an amount column (ten-thousandths) or a quantity.
QString SqlMoneyText(const QString& expr);
QString SqlNumberText(const QString& expr);

// Installs the functions on the connection when it lacks them.
void EnsureRegisterTextFunctions(Connection& c);
// The same on a bare handle.
void InstallRegisterTextFunctions(sqlite3* db);

} // namespace korvana
