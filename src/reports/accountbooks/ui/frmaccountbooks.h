#pragma once
// The book printing window (frmAccountBooks, caption "Account Books"): a tree
// of the account groups with their ledgers and of the items, each node with a
// check box (a mark passes down to every node beneath it, never up), the
// period in two date pickers, "Page Number From", and five buttons that print
// straight to the printer: the cash book and the day book of every day, the
// ledger accounts of the checked ledgers, and the daily summary and the detail
// of the checked items. Messages go to the main window's status bar.
#include <QDialog>
#include <QString>
#include <vector>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvana {

class frmAccountBooks : public QDialog {
    Q_OBJECT
public:
    explicit frmAccountBooks(QWidget* parent = nullptr);
    ~frmAccountBooks() override;

    void cmdPrintLedgers_Click();
    void cmdPrintDayBook_Click();
    void cmdPrintCashBook_Click();
    void cmdPrintDailySummary_Click();
    void cmdPrintDetail_Click();

    // The nodes in the order they were added: "A", "S", "G<id>", "L<id>", "I<no>".
    struct Node {
        QString key;
        QTreeWidgetItem* item;
    };
    const std::vector<Node>& nodes() const { return nodes_; }
    QTreeWidgetItem* node(const QString& key) const;

private:
    void loadTree();
    void checkChanged(QTreeWidgetItem* item);
    // The checked nodes whose key begins with `kind`, by position.
    std::vector<const Node*> checked(QChar kind) const;
    // The period, or nothing ("Check Date" said) when To is before From.
    bool periodIsValid();
    // The counter from the page box, or nothing (said) when it is out of range.
    bool startCounter(std::int32_t& counter);

    QTreeWidget* Tree1;
    QDateEdit* txtDateFrom;
    QDateEdit* txtDateTo;
    QLineEdit* txtPageFrom;
    QPushButton* cmdPrintLedgers;
    QPushButton* cmdPrintDayBook;
    QPushButton* cmdPrintCashBook;
    QPushButton* cmdPrintDailySummary;
    QPushButton* cmdPrintDetail;

    std::vector<Node> nodes_;
    bool passingDown_ = false;
};

void ShowAccountBooks(QWidget* parent);

} // namespace korvana
