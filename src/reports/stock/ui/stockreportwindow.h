#pragma once
// What every stock report window shares, on top of the data-report window's
// grid and its Preview, Print and Help (datareportwindow.h): masked date
// boxes holding the working date, reading them ("Enter Valid Date" on the
// message line when a box holds no date, and nothing runs), the item and
// item-group lists, the main window's message line, and failures shown with
// their cause while the window keeps what it listed. Preview and Print act
// on the window's own last run only: nothing before the first, "No Data"
// when that run has no row to print, and disabled while a box asks for
// something else than what was listed.
#include "reports/ledgers/ui/datareportwindow.h"

#include "platform/db/pagedmodel.h"

#include <QDate>
#include <cstdint>
#include <utility>
#include <QStringList>
#include <optional>

class QComboBox;
class QDateEdit;

namespace korvana {

class MaskedDateBox;

class StockReportWindow : public DataReportWindow {
    Q_OBJECT
protected:
    StockReportWindow(QWidget* parent, const char* formName, const QString& caption, const char* gridName);

    // A masked date box called `name` holding the working date.
    MaskedDateBox* dateBox(const char* name);
    // The date a box holds; "Enter Valid Date" on the message line and
    // nothing when it holds none.
    static std::optional<QDate> dateIn(MaskedDateBox* box);

    // A drop-down list (no typing) of every item, sorted by name, each entry
    // carrying its Item_No; "No Item Defined" on the message line when there
    // is none.
    QComboBox* itemList(const char* name);
    // A date picker holding the start (or, `end`, the end) of the accounting
    // period; no date before the books-from date can be chosen.
    QDateEdit* periodPicker(const char* name, bool end);

    // The period of two pickers; "Check Date" on the message line and
    // nothing when the last date is before the first.
    static std::optional<std::pair<QDate, QDate>> periodIn(const QDateEdit* from, const QDateEdit* to);
    // The number of the item chosen in an item list; `prompt` on the message
    // line, the focus on the list and nothing when none is chosen.
    static std::optional<std::int32_t> itemIn(QComboBox* list, const QString& prompt);
    // Lists `rows` in the grid; when they cannot be read, the grid is emptied,
    // the cause shown (`what` could not be read) and false returned.
    bool listRows(const PagedQuerySpec& rows, const QString& what);

    // Every item's name in the item table's order, and every item group's.
    static QStringList itemNames();
    static QStringList itemGroupNames();

    // Writes the main window's message line; the text stays until replaced.
    static void say(const QString& text);
    // A run or a print that failed: `what` and its cause in a message box.
    void showFailure(const QString& what, const QString& cause);

    // The rows the last run gave its print; 0 before the first run.
    int rowsToReport() const override { return reportRows_; }
    int reportRows_ = 0;
};

} // namespace korvana
