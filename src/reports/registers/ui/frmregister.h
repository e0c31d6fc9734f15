#pragma once
// The register windows: one design for the sale, purchase, sale-return and
// purchase-return registers (frmSaleDetail, frmPurchaseDetail,
// frmSaleRtnDetail, frmPurchaseRtnDetail) and the production and consumption
// registers (frmProductionDetail, frmConsumptionDetail). The user types a
// range of days (and, for bills, may choose a type), OK lists the register,
// and the listed documents can be opened for change, deleted and printed.
//
// OK lists only days within the accounting period ("Enter Valid Date") and a
// To day not before the From day ("Check Date" on the message line). Print
// stays disabled after a day is changed until the next OK, so a print always
// covers the rows listed. Modify and Delete act on the selected document row
// (continuation rows, and rows whose document is gone, do nothing), refuse a
// document that touches a locked ledger or item, and list again afterwards.
#include "reports/registers/billregister.h"
#include "reports/registers/stockhistory.h"
#include "storeddocuments.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace korvana {

class MaskedDateBox;
class PagedTableModel;

class frmRegister : public QDialog {
    Q_OBJECT
public:
    ~frmRegister() override;

    // Lists the register of the days (and type) in the window; false when a
    // check stopped it or the register could not be built.
    bool cmdOK_Click();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdConfig_Click();
    void cmdHelp_Click();

    PagedTableModel* model() const { return model_; }

    // What sets a register window apart.
    struct Design {
        const char* formName;
        QString caption;
        QString typeLabel;       // empty: no type list
        const char* typeCommand; // the type table's command (tblSaleType, ...)
        bool printAtOpen;        // Print enabled before the first OK
        bool proposePeriod;      // the period, not the working date, as the days
    };

protected:
    frmRegister(QWidget* parent, const Design& design);

    // Lists the days: builds and hands the model its query.
    virtual RegisterStatus list(const QDate& from, const QDate& to, std::int32_t typeId) = 0;
    virtual std::int32_t typeIdOf(const QString& typeName) const { return -1; }
    // The type the type list names now (-1: every type).
    std::int32_t chosenType() const;
    // The days the two boxes hold now, when both are dates.
    std::optional<std::pair<QDate, QDate>> typedDays() const;
    // Why typedDays gives nothing.
    QString whyNoDays() const;
    // The document of a listed row: its id and type; nothing for a continuation row.
    virtual std::optional<std::pair<std::int32_t, std::int32_t>> documentOf(int row) const = 0;
    virtual QString deleteQuestion(int row) const;
    virtual void print() = 0;

    // The list's column titles and widths (pixels), in order.
    void showColumns(std::initializer_list<std::pair<const char*, int>> columns);

    // The listed days of the last OK that listed.
    QDate listedFrom_, listedTo_;
    PagedTableModel* model_;
    QTableView* lvDetail;

private:
    void layOut();
    int selectedRow() const;
    // The selected row's document, when it still exists and may be touched.
    std::optional<std::pair<std::int32_t, std::int32_t>> actionableDocument();

    Design design_;
    QLabel* lblType = nullptr;
    QComboBox* txtType = nullptr;
    QLabel* Label2;
    MaskedDateBox* txtDateFrom;
    QLabel* Label3;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdModify;
    QPushButton* cmdDelete;
    QPushButton* cmdPrint;
    QPushButton* cmdConfig;
    QPushButton* cmdHelp;
};

// frmSaleDetail, frmPurchaseDetail, frmSaleRtnDetail, frmPurchaseRtnDetail.
class frmBillRegister : public frmRegister {
    Q_OBJECT
public:
    frmBillRegister(BillBook book, QWidget* parent = nullptr);
    BillBook book() const { return book_; }

protected:
    RegisterStatus list(const QDate& from, const QDate& to, std::int32_t typeId) override;
    std::int32_t typeIdOf(const QString& typeName) const override;
    std::optional<std::pair<std::int32_t, std::int32_t>> documentOf(int row) const override;
    QString deleteQuestion(int row) const override;
    void print() override;

private:
    BillBook book_;
    std::int32_t listedType_ = -1; // the type of the last OK that listed
};

// frmProductionDetail, frmConsumptionDetail.
class frmStockRegister : public frmRegister {
    Q_OBJECT
public:
    frmStockRegister(StockBook book, QWidget* parent = nullptr);
    StockBook book() const { return book_; }

protected:
    RegisterStatus list(const QDate& from, const QDate& to, std::int32_t typeId) override;
    std::optional<std::pair<std::int32_t, std::int32_t>> documentOf(int row) const override;
    void print() override;

private:
    StockBook book_;
};

void ShowBillRegister(BillBook book, QWidget* parent);
void ShowStockRegister(StockBook book, QWidget* parent);
// Makes the six windows, the day book, its codes and the voucher search
// reachable from the main window's menus.
void RegisterRegisterWindows();

} // namespace korvana
