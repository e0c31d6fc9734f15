#pragma once
// The account statement window (frmAccountDetail, caption "Account Detail"):
// one ledger's statement between two days, with its telephone and its
// opening and closing balances; from a line the document opens for change,
// is deleted or is printed; the statement prints from a chosen page number;
// F5 to F9 start new payments, receipts, journals, sales and purchases.
// It opens with no ledger chosen and the accounting period as its range.
#include "reports/ledgers/statementlines.h"
#include "reports/registers/ui/storeddocuments.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvana {

class MaskedDateBox;
class PagedTableModel;

class frmAccountDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmAccountDetail(QWidget* parent = nullptr);
    ~frmAccountDetail() override;

    void cmdOK_Click();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdPrintVoucher_Click();
    void cmdPrint_Click();
    void cmdConfig_Click();
    void cmdHelp_Click();

    // The statement shown (nothing before the first OK).
    const std::optional<LedgerStatement>& statement() const { return shown_; }
    PagedTableModel* rows() const { return model_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Lists the chosen ledger's statement; false when it could not be built
    // (the window then shows nothing of it), true otherwise, also when it
    // stopped at a message about the ledger's name.
    bool showAccountStatement(const QDate& from, const QDate& to);
    // The document of the selected row: its transaction id and type; nothing
    // on an empty list or a detail row.
    struct Document {
        std::int32_t tId = 0;
        std::int32_t transType = 0;
    };
    std::optional<Document> selectedDocument() const;
    void say(const QString& text);
    void functionKey(int key);

    QComboBox* txtName;
    MaskedDateBox* txtDateFrom;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QLabel* lblPhone;
    QLabel* lblOpening;
    QLabel* lblClosing;
    QTableView* lvDetail;
    QLineEdit* txtPageFrom;
    QPushButton* cmdModify;
    QPushButton* cmdDelete;
    QPushButton* cmdPrintVoucher;
    QPushButton* cmdPrint;
    QPushButton* cmdConfig;
    QPushButton* cmdHelp;

    PagedTableModel* model_;
    std::optional<LedgerStatement> shown_;
    QString shownName_; // the ledger's name as the statement shown was built
};

// Shows the window modally.
void ShowAccountDetail(QWidget* parent);

} // namespace korvana
