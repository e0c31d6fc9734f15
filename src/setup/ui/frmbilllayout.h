#pragma once
// The bill layout dialog (frmBillLayout): a sketch of a printed bill in which
// the four optional heading lines and the footer text are edited; the bill
// name and address are shown but not changed here.
#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace korvana {

class frmBillLayout : public QDialog {
    Q_OBJECT
public:
    explicit frmBillLayout(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void save();

    std::array<QLineEdit*, 4> optional_{};
    QLineEdit* txtCompanyName;
    QTextEdit* txtAddress;
    QPlainTextEdit* txtBillText;
};

// Shows the bill layout dialog modally (the Setup menu's "Bill Layout").
void ShowBillLayoutDialog(QWidget* parent);

} // namespace korvana
