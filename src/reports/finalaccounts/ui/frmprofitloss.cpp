/*
 * Gives the two-sided statement window its profit and loss account: the build, the Income and
 * Expenses columns and the print. The outcome of each build stays in last_ for callers, while
 * printing works from the statement handed in.
 */
#include "frmprofitloss.h"

namespace korvana {

frmProfitLoss::frmProfitLoss(QWidget* parent)
    : TwoSidedStatementWindow({"frmProfitLoss", QStringLiteral("Profit Loss"), StatementTable::ProfitLoss,
                               QStringLiteral("&Show Detail"), QStringLiteral("&Hide Detail"),
                               QStringLiteral("The profit and loss account could not be built.")},
                              parent)
{
}

StatementResult frmProfitLoss::compute(const StatementDates& dates, BuiltStatement&)
{
    // The built statement is left as it came, since this account has a single layout and no
    // vertical form to report.
    last_ = ComputeProfitAndLoss(dates.from, dates.to, detail(), CurrentFinalAccountSettings());
    return {last_.ok, last_.error, last_.rows};
}

std::vector<TwoSidedColumn> frmProfitLoss::columns() const { return StandardTwoSidedColumns("Income", "Expenses"); }

PrintResult frmProfitLoss::print(const BuiltStatement& s) { return PrintProfitAndLoss(s); }

void ShowProfitLoss(QWidget* parent)
{
    frmProfitLoss w(parent);
    w.exec();
}

} // namespace korvana
