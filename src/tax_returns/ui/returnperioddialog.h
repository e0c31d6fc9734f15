#pragma once
// The one dialog every VAT return starts from: From and To (masked date
// boxes proposed as the accounting period), "&OK" that checks them and runs
// the return's build and print for those dates, "E&XIT" (Esc). The dialog
// stays open after each run, with its dates, for another period.
//
// The returns are members of a table: each gives its window name, caption,
// menu entry and the routine its OK runs (build, then print). A member whose
// return is not built yet has no routine; its menu entry stays disabled.
#include "core/windowcatalogue.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;

namespace korvana {

class MaskedDateBox;

struct ReturnMember {
    Window window;         // Window::frmVat16
    QString caption;       // "VAT 16"
    const char* menuEntry; // "mnuVat16"
    const char* argument;  // what the menu entry hands the window ("Punjab" for VAT 24 Punjab), or nullptr
    // Builds the return for the two dates and previews it, returning when
    // the viewer is closed; throws DbError or ReportError on a failure.
    std::function<void(const QDate& from, const QDate& to)> run;
};

// The members, in the order of the menus.
const std::vector<ReturnMember>& ReturnMembers();

class ReturnPeriodDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReturnPeriodDialog(const ReturnMember& member, QWidget* parent = nullptr);

    MaskedDateBox* txtDateFrom;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();

private:
    const ReturnMember& member_;
};

// Opens the member of that window (and menu argument) modally over `parent`.
void ShowReturnDialog(Window window, const QString& argument, QWidget* parent);

} // namespace korvana
