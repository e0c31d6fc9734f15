#include "ledgerwindows.h"

#include "frmaccountdetail.h"
#include "frmanalysis.h"
#include "frmareabalance.h"
#include "frmdailysummary.h"
#include "frmledgersummary.h"
#include "frmugrahi.h"
#include "reports/ledgers/analyses.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterLedgerReportWindows()
{
    RegisterAnalysisCommands();
    auto opener = [](void (*show)(QWidget*)) { return [show](QWidget* parent, const QVariant&) { show(parent); }; };
    AttachWindowOpener(Window::frmAccountDetail, opener(&ShowAccountDetail));
    AttachWindowOpener(Window::frmAreaBalance, opener(&ShowAreaBalance));
    AttachWindowOpener(Window::frmLedgerAnalysis, opener(&ShowLedgerAnalysis));
    AttachWindowOpener(Window::frmGroupAnalysis, opener(&ShowGroupAnalysis));
    AttachWindowOpener(Window::frmUgrahi, opener(&ShowCollectionDialog));
    for (BillBook book : {BillBook::Sale, BillBook::Purchase}) {
        const bool sale = book == BillBook::Sale;
        AttachWindowOpener(sale ? Window::frmSaleDaily : Window::frmPurchaseDaily,
                             [book](QWidget* parent, const QVariant&) { ShowDailySummary(book, parent); });
        AttachWindowOpener(sale ? Window::frmLedgerSaleSummary : Window::frmLedgerPurchaseSummary,
                             [book](QWidget* parent, const QVariant&) { ShowLedgerSummary(book, parent); });
    }
}

} // namespace korvana
