/*
 * Holds the steps the stock report windows have in common: making date boxes and item lists with
 * their starting values, reading them back, listing a query and reporting trouble. The readers
 * return nothing when the input is refused and have then already told the user why, so a caller
 * just returns. Wrong input goes to the message line, a failed read to a message box.
 */
#include "stockreportwindow.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/linerefusal.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "reports/ledgers/ui/analysiswidgets.h"

#include <QComboBox>
#include <QDateEdit>

namespace korvana {

StockReportWindow::StockReportWindow(QWidget* parent, const char* formName, const QString& caption, const char* gridName)
    : DataReportWindow(parent, formName, caption, gridName)
{
}

MaskedDateBox* StockReportWindow::dateBox(const char* name)
{
    auto* box = new MaskedDateBox(name, this);
    box->setDate(App().WorkingDate);
    return box;
}

std::optional<QDate> StockReportWindow::dateIn(MaskedDateBox* box)
{
    const std::optional<QDate> d = box->date();
    if (!d) {
        box->setFocus();
        // The reason the text is no date is joined to the fixed message, and the refusal is given
        // a test that passes as soon as the box holds a date.
        HoldRefusal(box, WithReasonInLine(kEnterValidDateMessage, Dates::whyNoDate(box->text())),
                    [box] { return box->date().has_value(); });
        return std::nullopt;
    }
    return d;
}

QComboBox* StockReportWindow::itemList(const char* name)
{
    auto* list = EntryDropDown(this, name);
    // With no items the message is written but the empty list is still returned; it has no current
    // entry, so itemIn refuses a later Show.
    std::vector<ListEntry> items = EntriesOf(QStringLiteral("SELECT Item_No, Name FROM Item"));
    if (items.empty())
        say(QStringLiteral("No Item Defined"));
    FillSortedList(list, std::move(items));
    return list;
}

QDateEdit* StockReportWindow::periodPicker(const char* name, bool end)
{
    QDateEdit* picker = EntryDatePicker(name, this);
    const AppState& a = App();
    // Without a valid books-from date the picker keeps its own lower limit.
    if (a.BooksFrom.isValid())
        picker->setMinimumDate(a.BooksFrom);
    picker->setDate(end ? a.PeriodTo : a.PeriodFrom);
    return picker;
}

std::optional<std::pair<QDate, QDate>> StockReportWindow::periodIn(const QDateEdit* from, const QDateEdit* to)
{
    // Equal dates pass, as a period of one day.
    if (to->date() < from->date()) {
        say(QStringLiteral("Check Date"));
        return std::nullopt;
    }
    return std::pair{from->date(), to->date()};
}

std::optional<std::int32_t> StockReportWindow::itemIn(QComboBox* list, const QString& prompt)
{
    if (list->currentIndex() < 0) {
        say(prompt);
        list->setFocus();
        return std::nullopt;
    }
    // The entry's data is the Item_No, so two items with the same name are still told apart.
    return list->currentData().toInt();
}

bool StockReportWindow::listRows(const PagedQuerySpec& rows, const QString& what)
{
    // Clears only what this class holds; a window that keeps its own last run must drop it when
    // this returns false.
    try {
        model_->setQuery(DataEnv().Connection1(), rows);
    } catch (const DbError& e) {
        failed();
        reportRows_ = 0;
        showFailure(what + QStringLiteral(" could not be read"), e.text());
        return false;
    }
    reportRows_ = model_->rowCount();
    return true;
}

QStringList StockReportWindow::itemNames()
{
    return DataEnv().Connection1().texts(QStringLiteral("SELECT Name FROM Item ORDER BY rowid"));
}

QStringList StockReportWindow::itemGroupNames()
{
    return DataEnv().Connection1().texts(QStringLiteral("SELECT Name FROM ItemGroup ORDER BY rowid"));
}

void StockReportWindow::say(const QString& text) { SayOnMessageLine(text); }

void StockReportWindow::showFailure(const QString& what, const QString& cause)
{
    Messages::error(what + QStringLiteral(":\n") + cause);
}

} // namespace korvana
