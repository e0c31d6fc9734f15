#pragma once
// Configurable list views: a list filled from a record set, one column per
// field, each column's title, width, alignment and visibility kept as company
// settings (shell/listviewlayout.h), and rows striped in two colours.
#include "shell/listviewlayout.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

class QAbstractItemView;
class QTableView;
class QTreeWidget;
class QWidget;

namespace korvana {

class Connection;
class PagedTableModel;
struct PagedQuerySpec;

// Empties the list, adds one column per field of `records` with its stored
// layout (keys: the owner's objectName, `listName`, the field, the property)
// and one row per record from the current one to the end; the record set is
// left at its end. A hidden column stays, with width 0.
void FillConfiguredListView(QWidget* owner, Recordset& records, QTreeWidget* list, const QString& listName);
// The same for a table view: it is given a ListViewModel (owned by the view).
void FillConfiguredListView(QWidget* owner, Recordset& records, QTableView* list, const QString& listName);
// The same for a list that can be long: the view is given a PagedTableModel
// (owned by the view) over the query, which reads its rows a page at a time
// as the view scrolls; one column per listed column of the query, values
// written as NullToText writes them. Fails (DbError) when the query cannot run.
PagedTableModel* FillConfiguredListView(QWidget* owner, Connection& c, const PagedQuerySpec& query, QTableView* list,
                                        const QString& listName);

// A list in report view: whole rows chosen one at a time, read-only, no grid
// lines, rows one line high, the last column filling the width.
void SetUpReportView(QTableView* view);
// A new list in report view named `name` over `model`, its rows in the
// model's order (a click on a column title sorts nothing).
QTableView* NewReportView(QWidget* parent, const char* name, QAbstractItemModel* model);

// A column of a paged list, found by its name among the query's listed
// columns: the title shown, its width in pixels and whether it is right-aligned.
struct ListedColumn {
    const char* name;
    const char* title;
    int width;
    bool right = false;
};
// Gives the listed columns named their titles, widths and alignments (others keep theirs).
void SetListedColumns(QTableView* view, PagedTableModel* model, std::initializer_list<ListedColumn> columns);

// The height in pixels of a striped row whose text is `textHeight` pixels
// high: modes 0 and 2 add one pixel; mode 1 makes it at least 19 pixels
// (text + 1 when taller); any other mode keeps the text height.
int StripeRowHeight(int textHeight, int heightMode);
// Gives the list a background of horizontal bands, `rowsPerBand` rows of the
// first colour then as many of the second (Windows colour values &H00BBGGRR),
// tiled from the top left corner, and rows of the height StripeRowHeight
// gives for the list's font. Anything it cannot do (rowsPerBand below 1)
// clears the stripes instead.
void SetListViewStripes(QAbstractItemView* list, std::int32_t firstColour, std::int32_t secondColour, int heightMode,
                        int rowsPerBand);

} // namespace korvana
