#pragma once
// The entries of the lists of values (frmLOVData, caption "LOV Data"): choose
// a list, type an entry and ADD it (Enter does the same), Modify the selected
// entry's text (ADD saves the change) or Delete it at once.
#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvana {

class frmLOVData : public QDialog {
    Q_OBJECT
public:
    // Reads the lists; a database failure throws DbError.
    explicit frmLOVData(QWidget* parent = nullptr);

    void LoadLOVMeanings();
    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdDelete_Click();

    bool modifying() const { return modify_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FillLOVCodeCombo();
    // Shows a failed statement's text; true when there was one.
    static bool failed(const std::optional<QString>& why);

    QComboBox* txtLOVCode;
    QLineEdit* txtMeaning;
    QListWidget* lvDetail;
    QPushButton *cmdAdd, *cmdModify, *cmdDelete;
    bool modify_ = false;
    QString oldText_;
};

} // namespace korvana
