/*
 * Gives the two-sided statement window its balance sheet: a build, the columns to list it in and
 * its print, plus a Setup button. Each compute keeps its outcome in last_, and the columns and
 * totals are chosen from that outcome, so the layout shown belongs to the rows built even when the
 * setting has changed since.
 */
#include "frmbalancesheet.h"

#include "core/windowcatalogue.h"
#include "entry/vouchers/ui/entrycontrols.h"

#include <QGridLayout>
#include <QPushButton>

namespace korvana {

frmBalanceSheet::frmBalanceSheet(QWidget* parent)
    : TwoSidedStatementWindow({"frmBalanceSheet", QStringLiteral("Balance Sheet"), StatementTable::BalanceSheet,
                               QStringLiteral("&Show Detail"), QStringLiteral("&Hide Detail"),
                               QStringLiteral("The balance sheet could not be built.")},
                              parent)
{
    cmdConfig = EntryButton(QStringLiteral("Set&up"), "cmdConfig", this);
    cmdConfig->setAutoDefault(true);
    cmdConfig->setFixedWidth(1335 / 15);
    buttonGrid()->addWidget(cmdConfig, 1, 1);
    setTabOrder(findChild<QWidget*>(QStringLiteral("cmdExit")), cmdConfig);
    connect(cmdConfig, &QPushButton::clicked, this, &frmBalanceSheet::cmdConfig_Click);
}

void frmBalanceSheet::cmdConfig_Click()
{
    // Nothing is built again: the next OK takes what was set.
    OpenWindow(Window::frmSetup, this);
}

StatementResult frmBalanceSheet::compute(const StatementDates& dates, BuiltStatement& built)
{
    // The settings are read afresh for each build, which is how a change made through Setup
    // reaches the next OK.
    last_ = ComputeBalanceSheet(dates.from, dates.to, detail(), CurrentFinalAccountSettings());
    built.vertical = last_.vertical;
    return {last_.ok, last_.error, last_.rows};
}

std::vector<TwoSidedColumn> frmBalanceSheet::columns() const
{
    // Widths are whole pixels: 3600 / 15 is 240, and 2200 / 15 is cut to 146.
    if (last_.vertical)
        return {{"DGroup", 3600 / 15}, {"DName", 3600 / 15}, {"DAmount", 2200 / 15, true}, {"DGAmount", 2200 / 15, true}};
    return StandardTwoSidedColumns("Liabilities", "Assets");
}

PrintResult frmBalanceSheet::print(const BuiltStatement& s) { return PrintBalanceSheet(s); }

void ShowBalanceSheet(QWidget* parent)
{
    frmBalanceSheet w(parent);
    w.exec();
}

} // namespace korvana
