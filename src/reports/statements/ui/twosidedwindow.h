#pragma once
// What the two-sided statement windows (profit and loss account, balance
// sheet, trading account) share: the From and To boxes with their Enter
// chain (From -> To -> OK), OK, Print, an optional Show/Hide Detail switch
// and Exit; the grid over the work table (a paged list, the whole grid bold,
// the side headings in blue in the title row) and under it the side totals
// "Total " + the sum of each side's heading amounts (detail amounts left out).
//
// A window derives from TwoSidedStatementWindow and gives it the build
// (compute), the grid's columns for the last build (columns) and the print
// (print). OK and Print refuse dates that are not two dates in order
// ("Enter Valid Dates", nothing built or printed, the focus left where it
// was). OK empties the grid, builds and lists; a failed build shows its one
// message and leaves the grid and the totals empty. Print prints the last
// OK's rows under that OK's dates (and whatever the window recorded of the
// build in `built`); before any OK, an empty statement under the boxes'
// dates. Exit closes the window; closing empties the work table.
//
// Extra controls go into buttonGrid() (Print at 0,0, Exit at 0,1, Show
// Detail at 1,0; 1,1 is free) or optionsRow() (a row under the dates, empty
// unless a window fills it).
//
// The window opens as wide as the grid's columns need (its set width at
// least), and grows when a build's amounts widen them, up to the screen.
#include "reports/statements/statementprints.h"
#include "reports/statements/statementtables.h"
#include "reports/statements/ui/statementwindows.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace korvana {

class MaskedDateBox;
class PagedTableModel;

// A column of the grid: which work-table column it lists, its width in
// pixels, whether it is an amount (FormatAmountText: blank for 0 or none)
// or a text (NullToText), and the blue heading its title carries (none:
// an empty title).
struct TwoSidedColumn {
    const char* field;
    int width;
    bool amount = false;
    const char* heading = nullptr;
    // Amounts stand to the right unless this is set; texts always left.
    bool left = false;
    // An amount column holding a quantity: formatted as an amount, read as
    // the plain number it is stored as (not as money).
    bool quantity = false;
};

// The four columns of each side as the profit and loss account and the
// horizontal balance sheet list them: the credit side (heading, name,
// detail amount, heading amount) on the left under `creditHeading`, the
// debit side on the right under `debitHeading`, 1800/1800/1100/1100 twips.
std::vector<TwoSidedColumn> StandardTwoSidedColumns(const char* creditHeading, const char* debitHeading);

struct TwoSidedWindowSetup {
    const char* name = nullptr;  // the window's object name ("frmProfitLoss")
    QString caption;             // its title ("Profit Loss")
    StatementTable table = StatementTable::ProfitLoss;
    // The Show/Hide Detail button's two captions; empty: no such button.
    QString showDetail, hideDetail;
    // The first line of a failed build's message.
    QString failure;
};

class TwoSidedStatementWindow : public QDialog {
    Q_OBJECT
public:
    TwoSidedStatementWindow(const TwoSidedWindowSetup& setup, QWidget* parent);
    ~TwoSidedStatementWindow() override;

    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdShowDetail_Click();
    void cmdExit_Click();

    // The detail switch (off when the window opens; the next OK's).
    bool detail() const { return detail_; }
    // The last OK's statement (nothing before the first OK or after a failed one).
    const std::optional<BuiltStatement>& built() const { return built_; }
    PagedTableModel* rows() const { return model_; }
    QTableView* grid() const { return FGrid; }
    QString debitTotalText() const;
    QString creditTotalText() const;

protected:
    // Builds the statement into the work table for the dates with the
    // detail switch as it stands (detail()). `built` already holds the fill
    // to come and the dates; a window records there what else its print
    // needs of this build (the layout, say).
    virtual StatementResult compute(const StatementDates& dates, BuiltStatement& built) = 0;
    // The grid's columns for the last build.
    virtual std::vector<TwoSidedColumn> columns() const = 0;
    // Whether the last build lists side totals (else both labels stay empty).
    virtual bool listsTotals() const { return true; }
    // Prints the statement (the last OK's, or an empty one under the boxes' dates).
    virtual PrintResult print(const BuiltStatement& s) = 0;

    QGridLayout* buttonGrid() const { return buttons_; }
    QHBoxLayout* optionsRow() const { return options_; }
    MaskedDateBox* fromBox() const { return txtDateFrom; }
    MaskedDateBox* toBox() const { return txtDateTo; }
    QPushButton* okButton() const { return cmdOK; }

    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void list();
    void clearTotals();
    void fitToColumns(int columnsWidth);

    QLabel* Label2;
    MaskedDateBox* txtDateFrom;
    QLabel* Label3;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdPrint;
    QPushButton* cmdShowDetail = nullptr;
    QPushButton* cmdExit;
    QTableView* FGrid;
    QLabel* lblCredit;
    QLabel* lblDebit;

    QGridLayout* buttons_;
    QHBoxLayout* options_;
    PagedTableModel* model_;
    TwoSidedWindowSetup setup_;
    bool detail_ = false;
    bool shownOnce_ = false;
    std::optional<BuiltStatement> built_;
};

} // namespace korvana
