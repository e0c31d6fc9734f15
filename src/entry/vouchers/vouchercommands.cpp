#include "vouchercommands.h"

#include "platform/db/dataenvironment.h"
#include "printing/forms/billprintcommands.h"

namespace korvana {

void AddVoucherCommands(DataEnvironment& env)
{
    // Every ledger of the group itself (not of the groups under it), in the
    // order they were made; the Group_ID index answers it.
    env.addCommand({QStringLiteral("GetLedgersInGroup"), CommandKind::Query,
                    QStringLiteral("SELECT * FROM Ledger WHERE Group_ID = ? ORDER BY Ledger_ID"), 1, {}, {}});
}

void RegisterVoucherCommands()
{
    CommandRegistry::add(&AddVoucherCommands);
    // GetVoucherDetail, GetProductionDetail and GetConsumptionDetail.
    RegisterBillPrintCommands();
    DataEnv(); // adds the commands registered since it was made
}

} // namespace korvana
