#pragma once
// The shape the master lists share (account groups, ledgers, items): a
// toolbar docked at the left with "New", "Modify", "Delete", "Print" and
// "Help", a striped list whose first column is the row's id, and a menu
// "File" with New, Modify and Delete. By keyboard: Enter modifies the chosen
// row, Delete deletes it, Ctrl+N adds, Ctrl+P prints, F1 opens the help.
//
// The list reads its rows a page at a time through the query a window gives
// it (a firm's books hold thousands of ledgers and items), sorted by that
// query. Each window says what differs through the virtuals below.
#include "platform/db/pagedmodel.h"

#include <QDialog>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QMenuBar;
class QTableView;
class QToolBar;

namespace korvana {

class MasterListWindow : public QDialog {
    Q_OBJECT
public:
    QTableView* listView() const { return lvDetail; }
    QToolBar* toolBar() const { return tlBar; }
    PagedTableModel* listModel() const { return model_; }
    // The id of the chosen row; nothing when no row is chosen.
    std::optional<std::int32_t> selectedId() const;
    // A cell of the chosen row as shown; "" when no row is chosen.
    QString selectedText(int column) const;
    // Chooses the row whose id is `id`, reading on to it when it lies further
    // down; the first row when no row has it.
    void selectId(std::int32_t id);

    // A toolbar button by its key: "New", "Modify", "Delete", "Print", "Help".
    void tlBar_ButtonClick(const QString& key);
    // A click on a column heading: the name column lists the rows by name,
    // ascending (a second click sorts ascending again), and so they stay,
    // reloads included, while the window is open. Other headings do nothing.
    void lvDetail_ColumnClick(int column);
    bool sortedByName() const { return byName_; }

protected:
    enum class Border { Sizable, Fixed };
    MasterListWindow(const QString& name, const QString& caption, QSize size, Border border, QWidget* parent);

    struct Column {
        const char* title;
        int width;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    // Lists the rows of `query`, one listed column of it per entry of
    // `columns`; `idColumn` is the result column (listed or hidden) that
    // holds a row's id, `nameColumn` the listed column that sorts by name
    // (-1: no heading sorts). Reads the first rows and chooses the first;
    // a failure is shown as a message.
    void setList(PagedQuerySpec query, const QString& idColumn, std::vector<Column> columns, int nameColumn = -1);
    // Reads the rows again in the order shown; the chosen row stays chosen
    // while it is there, else the first. A failure is shown as a message.
    void reloadList();

    virtual void newEntry() = 0;
    virtual void modifyEntry() = 0;
    virtual void deleteEntry() = 0;
    virtual void printList() = 0;

    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QTableView* lvDetail = nullptr;

private:
    // A button of the tool bar by its key; `acts` when it deletes or prints
    // (acts.h).
    QAction* addButton(const char* key, bool acts);
    void onTrigger(QAction* a, const QString& key, bool acts);
    // Runs the query afresh (after a failure, or the first time).
    void openList();
    void showSort();
    void reportFailure(const QString& text) const;

    QToolBar* tlBar = nullptr;
    QAction* deleteAction_ = nullptr; // the Delete key triggers it too
    QMenuBar* menuBar_ = nullptr;
    PagedTableModel* model_ = nullptr;
    PagedQuerySpec query_;
    QString idColumn_;
    std::vector<Column> columns_;
    int nameColumn_ = -1;
    bool byName_ = false;
};

} // namespace korvana
