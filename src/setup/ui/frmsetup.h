#pragma once
// The features dialog (frmSetup, caption "Setup"): the open company's fixed
// settings on twelve pages. It shows the program-wide copies; "&SAVE" checks
// and stores every key (features.h) and closes, "E&XIT" drops the changes.
#include "platform/ui/amountboxes.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace korvana {

class frmSetup : public QDialog {
    Q_OBJECT
public:
    // Reads the settings it shows; a database failure throws DbError.
    explicit frmSetup(QWidget* parent = nullptr);

    // The pages' captions, in tab order.
    static const QStringList& pageCaptions();

private:
    enum class Form { Text, Number, Count, Amount };
    struct SwitchBinding {
        QCheckBox* box;
        QString key;
    };
    struct TextBinding {
        QLineEdit* box;
        QString key;
        Form form;
    };
    struct ColourBinding {
        QPushButton* button;
        QString key;
    };

    QWidget* newPage(const QString& caption);
    // Every switch of a page gets a letter of its own where its caption has one free.
    void giveSwitchesLetters();
    QCheckBox* addSwitch(QWidget* parent, const char* name, const QString& caption, const char* key);
    QLineEdit* addText(QWidget* parent, const char* name, const char* key, Form form, int maxLength = 250);
    // A box of figures of `kind`, kept under `key` (when given) in the way `form` says.
    QLineEdit* addFigures(QWidget* parent, const char* name, const char* key, Form form, FigureKind kind,
                          FigureWords words = {}, int maxLength = 250);
    QPushButton* addColour(QWidget* parent, const char* name, const char* key);
    static QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
    static void setColour(QPushButton* b, int value);
    void chooseColour(QPushButton* b);
    void choosePicture();
    void showPage(int index);

    void buildVoucherPage();
    void buildInventoryPage();
    void buildMiscPage();
    void buildReportSettingPage();
    void buildBalanceSheetPage();
    void buildSaleReportPage();
    void buildPurchaseReportPage();
    void buildDayBookPage();
    void buildLedgerReportPage();
    void buildTaxPage();
    void buildTradingAccountPage();
    void buildReleaseMemoPage();

    void load();
    void fillAccountLists();
    void save();

    QTabWidget* SSTab1;
    std::vector<QToolButton*> tabs_;
    std::vector<SwitchBinding> switches_;
    std::vector<TextBinding> texts_;
    std::vector<ColourBinding> colours_;
    QButtonGroup* closingGroup_ = nullptr;
    QButtonGroup* openingGroup_ = nullptr;
    QButtonGroup* copiesGroup_ = nullptr;
    QCheckBox* chkUseSurcharge = nullptr;
    QCheckBox* chkUseRoundOff = nullptr;
    QLineEdit* txtSurcharge = nullptr;
    QLineEdit* BGPath = nullptr;
    QLineEdit* txtScreenUnlockPassword = nullptr;
    QLineEdit* txtScreenUnlockPasswordRetype = nullptr;
    QComboBox* cmbSurchargeAccount = nullptr;
    QComboBox* cmbRoundOff = nullptr;
};

// Shows the features dialog modally: the Setup menu's "Features" (F12), the
// "Setup" buttons of the registers and statements, F12 in the cash book.
void ShowFeaturesDialog(QWidget* parent);

} // namespace korvana
