#pragma once
namespace korvana {
// Makes the batch report (frmBatchReport) and the free report
// (frmFreeReport) reachable under Reports > Stock Reports.
void RegisterBatchReportWindows();
} // namespace korvana
