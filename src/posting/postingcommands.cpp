#include "postingcommands.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

void AddPostingCommands(DataEnvironment& env)
{
    // The units of an item, for turning a stock line into the primary unit.
    env.addCommand({QStringLiteral("GetItemUnits"), CommandKind::Query,
                    QStringLiteral("SELECT Unit, AltUnit1, ConvUnit1, AltUnit2, ConvUnit2, AltUnit3, ConvUnit3 "
                                   "FROM Item WHERE Item_No = ?"),
                    1, {}, {}});
    // How many ledgers and items of a transaction's lines are locked, in one
    // indexed pass over its ledger lines and stock lines.
    env.addCommand({QStringLiteral("CountLockedInTransaction"), CommandKind::Query,
                    QStringLiteral(
                        "SELECT (SELECT count(*) FROM Ledger_detail LD JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID "
                        "        WHERE LD.T_ID = ? AND L.Locked = 1) "
                        "     + (SELECT count(*) FROM Consumption C JOIN Item I ON I.Item_No = C.Item_No "
                        "        WHERE C.T_ID = ? AND I.Locked = 1) "
                        "     + (SELECT count(*) FROM Production P JOIN Item I ON I.Item_No = P.Item_No "
                        "        WHERE P.T_ID = ? AND I.Locked = 1) AS Locked"),
                    3, {}, {}});
}

void RegisterPostingCommands() { CommandRegistry::add(&AddPostingCommands); }

} // namespace korvana
