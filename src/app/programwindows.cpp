/*
 * Gathers the start-up registration of the program's windows into one function, which calls one
 * Register function per subsystem, from setup and masters through vouchers and bills to the
 * reports. It passes nothing to them and gets nothing back, so whatever they register is held
 * elsewhere. main calls it after InstallMainWindow and before Main and the event loop.
 */
#include "programwindows.h"

#include "documents/ui/quotationwindows.h"
#include "documents/ui/repairwindows.h"
#include "entry/bills/ui/billformwindows.h"
#include "entry/vouchers/ui/voucherwindows.h"
#include "interest/ui/interestwindows.h"
#include "masters/accounts/ui/accountwindows.h"
#include "masters/inventory/ui/inventorywindows.h"
#include "reports/ledgers/ui/ledgerwindows.h"
#include "reports/registers/ui/frmregister.h"
#include "reports/trialbalance/ui/trialbalancewindows.h"
#include "reports/finalaccounts/ui/finalaccountswindows.h"
#include "reports/cashbook/ui/cashbookwindows.h"
#include "reports/accountbooks/ui/accountbookswindows.h"
#include "reports/capital/ui/capitalwindows.h"
#include "reports/trading/ui/tradingwindows.h"
#include "reports/stock/ui/stockwindows.h"
#include "reports/batch/ui/batchwindows.h"
#include "reports/itemanalysis/ui/itemanalysiswindows.h"
#include "setup/ui/setupwindows.h"
#include "tax_returns/ui/taxreturnwindows.h"

namespace korvana {

// A new subsystem needs its header above and its call here. Naming the function also makes the
// linker keep its code where a library is static.
void AttachProgramWindows()
{
    RegisterSetupWindows();
    RegisterAccountWindows();
    RegisterInventoryWindows();
    RegisterVoucherWindows();
    RegisterBillForms();
    RegisterRegisterWindows();
    RegisterLedgerReportWindows();
    RegisterInterestWindows();
    RegisterQuotationWindows();
    RegisterRepairWindows();
    RegisterTaxReturnWindows();
    RegisterStockReportWindows();
    RegisterBatchReportWindows();
    RegisterItemAnalysisWindows();
    RegisterCashBookWindows();
    RegisterTrialBalanceWindows();
    RegisterAccountBookWindows();
    RegisterFinalAccountWindows();
    RegisterCapitalWindows();
    RegisterTradingWindows();
}

} // namespace korvana
