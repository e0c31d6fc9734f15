#pragma once
// The ledger list (frmListLedger, caption "Ledger"): every ledger of the open
// company, in id order until the "Name" header is clicked and in name order
// from then on; New and Modify open the ledger form and reload the list when
// it closes; Delete removes a ledger that has nothing but its opening line.
#include "shell/ui/masterlist.h"

namespace korvana {

class frmListLedger : public MasterListWindow {
    Q_OBJECT
public:
    explicit frmListLedger(QWidget* parent = nullptr);
    // Set by the opener: when false, Modify does nothing.
    bool CanModify = false;

    void LoadLedgerList() { reloadList(); }
    void DeleteSelectedLedger();

protected:
    void newEntry() override;
    void modifyEntry() override;
    void deleteEntry() override { DeleteSelectedLedger(); }
    void printList() override;
};

void ShowLedgerList(QWidget* parent, bool canModify);

} // namespace korvana
