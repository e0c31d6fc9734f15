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
// its place. `statementsByType` holds, for a type, the statements that give
// one document's rows in order, run one after the other, each with the
// document's id bound as ?1 and (when it asks for it) its type as ?2; listed
// column i (the columns before kDate, read in `kinds[i]`) is result column
// `columns[i]`. A type with no statements gives no rows. Each row is
// numbered from 1 in kRow, which with kDoc gives it a place of its own. The
// statements are prepared once for the list (again after the company is
// opened anew), and the text functions installed before they are.
PagedQuerySpec::Under DocumentRows(std::map<std::int32_t, QStringList> statementsByType, std::vector<int> columns,
                                   std::vector<ColumnKind> kinds);

} // namespace korvana
