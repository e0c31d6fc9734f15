#pragma once
// The TDS certificates' window (frm16A, caption "Form 16 A"): one
// certificate at a time on a face drawn like the printed form, walked in ID
// order with "<<", "<", ">" and ">>", added, modified, saved, cancelled,
// deleted and printed. Two states: browsing (the moves, "Add" and "Modify")
// and editing after Add or Modify ("Save" and "Cancel"); "&Print" and
// "Delete" serve in both. A save or delete that fails says why in a box and
// leaves the window as it was, typed text and all.
#include <QDialog>
#include <cstdint>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korvana {

struct Form16AValues;

class frm16A : public QDialog {
    Q_OBJECT
public:
    explicit frm16A(QWidget* parent = nullptr);

    enum class Mode { Adding, Modifying };
    bool editing() const { return editing_; }
    Mode mode() const { return mode_; }
    // The current certificate's ID; -1 when none is current.
    std::int32_t currentId() const;

    QLineEdit* txtCNo;
    QPlainTextEdit* txtName;
    QPlainTextEdit* txtCircle;
    QPlainTextEdit* txtPayee;
    QLineEdit* txtTAXAC;
    QLineEdit* txtPAN;
    QLineEdit* txtNature;
    QLineEdit* txtPANPayee;
    QLineEdit* txtYear;
    QLineEdit* txtAmount;
    QLineEdit* txtDate;
    QLineEdit* txtTaxAmount;
    QLineEdit* txtSurcharge;
    QLineEdit* txtEducationCess;
    QLineEdit* txtTotalTax;
    QLineEdit* txtDD;
    QLineEdit* txtBank;
    QLineEdit* txtDateChallan;
    QLineEdit* txtChallanNo;
    QLineEdit* txtPlace;
    QLineEdit* txtCDate;
    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QPushButton* cmdAdd;
    QPushButton* cmdModify;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdPrint;
    QPushButton* cmdDelete;

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();

private:
    void Form_Load();
    void setEditing(bool on);
    void showRecord();
    void clearFields();
    void reloadIds();
    Form16AValues values() const;

    std::vector<std::int32_t> ids_; // the certificates in ID order
    int pos_ = -1;                  // the current one's index; -1: none is current
    bool editing_ = false;
    Mode mode_ = Mode::Adding;
};

// Shows the window modally over `parent`.
void ShowForm16A(QWidget* parent);

} // namespace korvana
