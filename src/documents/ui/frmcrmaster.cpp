/*
 * Runs the general frmNameList window on CRTypeList() and adds no behaviour of its own.
 */
#include "frmcrmaster.h"

#include "documents/repairrecords.h"
#include "masters/inventory/ui/dialoghelpers.h"

namespace korvana {

frmCRMaster::frmCRMaster(QWidget* parent) : frmNameList(CRTypeList(), parent) {}

void ShowCRMaster(QWidget* parent) { ShowModal<frmCRMaster>(parent); }

} // namespace korvana
