#pragma once
// The request-type list (frmCRMaster, "CR Master"): a name box that adds a
// type and the grid of the types ("CR Type"). Types are only added, never
// renamed or deleted; messages go to the main window's message line.
#include "masters/accounts/ui/frmnamelist.h"

namespace korvana {

class frmCRMaster : public frmNameList {
    Q_OBJECT
public:
    explicit frmCRMaster(QWidget* parent);
};

void ShowCRMaster(QWidget* parent);

} // namespace korvana
