#pragma once
// What the windows that show built-in data reports share (the ledger and
// group analyses, the daily summaries): OK lists a result in a grid read a
// page at a time; Preview shows the same rows as a data report in the report
// viewer and Print prints them after the printer dialog. Before the first
// run both do nothing; with no rows they say "No Data" on the message line.
// A changed date or filter disables both until the next OK, so that a print
// always covers the rows the grid shows.
#include <QDialog>
#include <initializer_list>

class QPushButton;
class QTableView;

namespace korvana {

class PagedTableModel;

class DataReportWindow : public QDialog {
    Q_OBJECT
public:
    ~DataReportWindow() override;

    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();

    PagedTableModel* rows() const { return model_; }

protected:
    // Makes the Preview, Print and Help buttons and the grid named `gridName`.
    DataReportWindow(QWidget* parent, const char* formName, const QString& caption, const char* gridName);

    // Shows the result's data report (Preview) or prints it (Print).
    virtual void showReport(bool preview) = 0;
    // The rows the report would print ("No Data" when none): those listed,
    // unless the report prints rows the list leaves out.
    virtual int rowsToReport() const;

    // The grid's column titles, widths (pixels) and right alignment, in order.
    struct Column {
        const char* title;
        int width;
        bool right = false;
    };
    void showColumns(std::initializer_list<Column> columns);
    // A result is listed: Preview and Print act on it.
    void listed();
    // The boxes ask for something else than the rows listed.
    void stale();
    // A run failed: the grid is emptied and there is nothing to preview or
    // print until the next run lists rows.
    void failed();

    QPushButton* cmdPreview;
    QPushButton* cmdPrint;
    QPushButton* cmdHelp;
    QTableView* grid_;
    PagedTableModel* model_;

private:
    void report(bool preview);

    bool run_ = false;
};

} // namespace korvana
