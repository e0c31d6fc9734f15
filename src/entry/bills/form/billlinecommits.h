#pragma once
// The entry of item and tax lines on a bill form, one code path for the four
// kinds (their differences are the form traits): the commit of a typed cell
// (Text1), the choices of the item list (List1) and of the two tax lists
// (List2, List3), an item line's units, batches, stock hint and proposed
// rate, and the warnings and questions a commit raises. Installed on every
// bill form's controller; tests drive it through the controller alone.
//
// A commit that refuses a text changes nothing and says nothing: the editor
// keeps the text and the focus. Every other commit writes its cell, then
// computes what follows from it (the line's amount, a tax line, the totals)
// and names the next cell.
#include "billformcontroller.h"

#include <functional>

namespace korvana {

class BillLineCommits : public BillLineEntry {
public:
    // Opens the attribute editor of a line (frmSaleItem) on `line` and
    // returns when it has closed; without one no editor opens.
    using AttributeEditor = std::function<void(LineAttributes& line)>;
    explicit BillLineCommits(AttributeEditor editAttributes = {});

    // A failing read throws DbError (the form shows it).
    CommitResult commitText(BillFormController& form, const QString& text) override;
    CommitResult choose(BillFormController& form, BillEditor list, const QString& entry) override;
    // Ctrl+B closed: an item line being entered shows its item again, so
    // that the new batch is offered.
    void afterNewBatch(BillFormController& form) override;

    // Shows item `info` on line CurRow: the unit list and the line's unit
    // (the first in list order unless the line holds one of the item's
    // units already), the stock hint of the bill date, the item's
    // price in an empty rate (a new bill, AutoPopulateRate 1) and the
    // line's batch list.
    static void ShowItemInfo(BillFormController& form, const ItemInfo& info);

private:
    CommitResult commitItemCell(BillFormController& f, const QString& text);
    CommitResult commitItemNumber(BillFormController& f, const QString& text);
    CommitResult commitQuantity(BillFormController& f, const QString& text);
    CommitResult commitDescription(BillFormController& f, const QString& text);
    CommitResult commitItemAmount(BillFormController& f, const QString& text);
    CommitResult commitTaxCell(BillFormController& f, const QString& text);
    CommitResult pickItem(BillFormController& f, const QString& name);
    CommitResult endItems(BillFormController& f);
    CommitResult pickTax(BillFormController& f, BillEditor list, const QString& name);
    CommitResult endItemTaxes(BillFormController& f);
    CommitResult endBillTaxes(BillFormController& f);

    AttributeEditor editAttributes_;
};

} // namespace korvana
