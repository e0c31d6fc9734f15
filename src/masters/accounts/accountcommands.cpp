#include "accountcommands.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

void AddAccountCommands(DataEnvironment& env)
{
    // Every line of a ledger in all periods, its opening line included; the
    // (Ledger_ID, T_ID) index answers it.
    env.addCommand({QStringLiteral("CountLedgerEntries"), CommandKind::Query,
                    QStringLiteral("SELECT count(*) AS Num FROM Ledger_detail WHERE Ledger_ID = ?"), 1, {}, {}});
}

void RegisterAccountCommands()
{
    CommandRegistry::add(&AddAccountCommands);
    DataEnv(); // adds the commands registered since it was made
}

} // namespace korvana
