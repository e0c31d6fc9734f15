#pragma once
// The shape the master lists share (groups, ledgers, and later items): a
// toolbar docked at the left with "New", "Modify", "Delete", "Print" and
// "Help", a striped list whose first column is the row's id, and a menu
// "File" with New, Modify and Delete. By keyboard: Enter modifies the chosen
// row, Delete deletes it, Ctrl+N adds, Ctrl+P prints, F1 opens the help.
#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QMenuBar;
class QTableView;
class QToolBar;

namespace korvana {

// Rows of text for a list: a fixed set of column titles and alignments, the
// rows replaced as a whole. A long list (the ledgers) reads through a model of
// this shape, so another model can take its place without the window changing.
class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextRowsModel(QStringList titles, QObject* parent = nullptr);
    void setAlignment(int column, Qt::Alignment a);
    void setRows(std::vector<QStringList> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    QString text(int row, int column) const;

private:
    QStringList titles_;
    std::vector<Qt::Alignment> alignments_;
    std::vector<QStringList> rows_;
};

// A list in report view: whole rows chosen one at a time, read-only, no grid
// lines, rows one line high, the last column filling the width.
void SetUpReportView(QTableView* view);

class MasterListWindow : public QDialog {
    Q_OBJECT
public:
    QTableView* listView() const { return lvDetail; }
    QToolBar* toolBar() const { return tlBar; }
    // The id in the first column of the chosen row; nothing when no row is chosen.
    std::optional<std::int32_t> selectedId() const;
    // A cell of the chosen row; "" when no row is chosen.
    QString selectedText(int column) const;
    // Chooses the row whose id is `id` (the first row when none has it).
    void selectId(std::int32_t id);

    // A toolbar button by its key: "New", "Modify", "Delete", "Print", "Help".
    void tlBar_ButtonClick(const QString& key);

protected:
    MasterListWindow(const QString& name, const QString& caption, QAbstractItemModel* model, QWidget* parent);
    virtual void newEntry() = 0;
    virtual void modifyEntry() = 0;
    virtual void deleteEntry() = 0;
    virtual void printList() = 0;

    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QTableView* lvDetail = nullptr;

private:
    QAction* addButton(const char* key);

    QToolBar* tlBar = nullptr;
    QMenuBar* menuBar_ = nullptr;
};

} // namespace korvana
