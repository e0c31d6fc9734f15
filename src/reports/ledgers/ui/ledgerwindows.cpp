/*
 * Ties window names to the functions that open them, so that a ledger report can be opened by its
 * name alone. The openers here ignore the QVariant they are given and pass on only the parent.
 */
#include "ledgerwindows.h"

#include "frmaccountdetail.h"
#include "frmanalysis.h"
#include "frmareabalance.h"
#include "frmdailysummary.h"
#include "frmledgersummary.h"
#include "frmugrahi.h"
#include "reports/ledgers/analyses.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterLedgerReportWindows()
{
    // The area balance window makes this same call in its constructor, so it must bear being
    // repeated.
    RegisterAnalysisCommands();
    // Wraps a plain show function in the two-argument form an opener needs; the function pointer
    // is copied into the result.
    auto opener = [](void (*show)(QWidget*)) { return [show](QWidget* parent, const QVariant&) { show(parent); }; };
    RegisterWindowOpener(QStringLiteral("frmAccountDetail"), opener(&ShowAccountDetail));
    RegisterWindowOpener(QStringLiteral("frmAreaBalance"), opener(&ShowAreaBalance));
    RegisterWindowOpener(QStringLiteral("frmLedgerAnalysis"), opener(&ShowLedgerAnalysis));
    RegisterWindowOpener(QStringLiteral("frmGroupAnalysis"), opener(&ShowGroupAnalysis));
    RegisterWindowOpener(QStringLiteral("frmUgrahi"), opener(&ShowCollectionDialog));
    for (BillBook book : {BillBook::Sale, BillBook::Purchase}) {
        const bool sale = book == BillBook::Sale;
        // book is captured by value because the opener runs long after the loop variable is gone.
        RegisterWindowOpener(sale ? QStringLiteral("frmSaleDaily") : QStringLiteral("frmPurchaseDaily"),
                             [book](QWidget* parent, const QVariant&) { ShowDailySummary(book, parent); });
        RegisterWindowOpener(sale ? QStringLiteral("frmLedgerSaleSummary") : QStringLiteral("frmLedgerPurchaseSummary"),
                             [book](QWidget* parent, const QVariant&) { ShowLedgerSummary(book, parent); });
    }
}

} // namespace korvana
