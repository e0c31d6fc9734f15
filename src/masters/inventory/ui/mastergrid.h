#pragma once
// What the small master windows with a grid share (frmTax, frmSaleType,
// frmPurchaseType): the grid of records, each row carrying its record's id,
// Enter on a row to load it, Delete on a row to remove it after a question
// unless it is in use, and the main window's message line, emptied when the
// window closes.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace korvana {

class MasterGridDialog : public QDialog {
    Q_OBJECT
public:
    void done(int r) override;

protected:
    explicit MasterGridDialog(QWidget* parent);

    // Makes DataGrid1 with its column heads and the caption above it, and
    // the buttons "&Save", "N&ew" and "&Modify".
    void makeGrid(const QStringList& heads, const QString& caption);
    // Empties the grid; addRow appends a row whose first cell carries `id`,
    // made current when it is `current`.
    void clearGrid();
    void addRow(std::int32_t id, const QStringList& cells, std::int32_t current = -1);
    // The id and first cell of the grid's current row; nothing without one.
    std::optional<std::int32_t> chosenId() const;
    QString chosenText(int column = 0) const;

    // The Delete key: a record that `inUse` names a reason for is refused
    // with it; otherwise `question` is asked and, on Yes, `remove` deletes it
    // (a reason when it did not). True when the record was deleted.
    using Refusal = std::function<std::optional<QString>(std::int32_t)>;
    bool deleteChosen(const Refusal& inUse, const QString& question, const Refusal& remove);

    // The main window's message line.
    static void say(const QString& text);

    // Called for Enter and Delete on a row of the grid.
    virtual void gridEnter() = 0;
    virtual void gridDelete() = 0;

    bool eventFilter(QObject* o, QEvent* e) override;

    QTableView* DataGrid1 = nullptr;
    QLabel* gridCaption = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdModify = nullptr;

private:
    QStandardItemModel* grid_ = nullptr;
};

} // namespace korvana
