#pragma once
// Numbers inside the texts of report rows built in SQL, written plain as the
// reports have always written them: an amount as 250 or 2.5 (every decimal it
// holds, no grouping, no fixed decimals), a quantity as 10 or 12.5; Null
// gives the empty text. Two SQL functions of our own do it, installed on the
// connection before a statement uses them.
#include "platform/db/pagedmodel.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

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

// The rows of a register or the day book listed straight from the books: the
// paged query lists documents in order (its columns: the listed and hidden
// ones, the last of them the document's type, then the document's date
// `kDate`, its id `kDoc` and `kRow` = 0), and each document's rows stand in
// its place. `sqlByType` selects the rows of one document of a type, in
// order, with the columns before kDate (read in `kinds`); its parameters are
// `binds` followed by the document's id (a type it lacks gives no rows).
// Each row is numbered from 1 in kRow, which with kDoc gives it a place of
// its own. Installs the text functions before it reads.
PagedQuerySpec::Under DocumentRows(std::map<std::int32_t, QString> sqlByType, QVariantList binds, std::vector<ColumnKind> kinds);

} // namespace korvana
