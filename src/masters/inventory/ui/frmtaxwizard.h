#pragma once
// The tax wizard (frmTaxWizard, caption "Tax Wizard"): four pages that
// explain each setting of a tax type - its name, its calculation, the ledgers
// it is transferred to, whether it is payable - and add it, or change the
// tax type `ID` when FlagModify is set. The caller sets the public members,
// then shows it modally; it stays open after each save.
#include "taxcontrols.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace korvana {

class frmTaxWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmTaxWizard(QWidget* parent = nullptr);

    bool FlagModify = false; // true: load tax type ID and change it on Save
    bool UseOnItem = false;  // true: a tax on item lines; false: on the bill total
    std::int32_t ID = 0;

    enum Page { PageName, PageCalculation, PageTransfer, PagePayable };
    void showPage(int page);
    int currentPage() const;
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitTaxWizard();
    void LoadTaxType();
    void underline(QLabel* which);
    QFrame* newPage(const char* name, const QString& heading);

    bool loaded_ = false;
    QWidget* Picture1;
    std::array<QLabel*, 4> nav_{};
    QStackedWidget* pages_;
    TaxTypeControls fields_;
    QLabel* lblOnItem;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdSave;
};

} // namespace korvana
