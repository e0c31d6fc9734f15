#pragma once
// The account-group windows: the group list (frmListGroup), the new-group
// window (frmGroup), which stays open for the next group after each save, and
// the modify window (frm_ModGroup), which closes after a save that went
// through and shows why when the save is refused.
#include "shell/ui/masterlist.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

struct GroupForm;
class EnterOrder;

// The boxes both group windows hold.
class GroupDialog : public QDialog {
    Q_OBJECT
protected:
    GroupDialog(const char* name, const QString& heading, const QString& descCaption, const QString& saveCaption,
                const QString& exitCaption, QWidget* parent);
    GroupForm form() const;
    void showMessage(const QString& text);

    QLabel* lblHeading;
    QLineEdit* txtName;
    QComboBox* lstType;
    QLineEdit* txtDesc;
    QLineEdit* txtPriority;
    QPushButton* cmdAccept;
    QPushButton* cmdExit;
    EnterOrder* enter_;
};

class frmGroup : public GroupDialog {
    Q_OBJECT
public:
    explicit frmGroup(QWidget* parent = nullptr);
    void cmdAccept_Click();

protected:
    void done(int r) override; // the message line goes with the window
};

class frm_ModGroup : public GroupDialog {
    Q_OBJECT
public:
    explicit frm_ModGroup(QWidget* parent = nullptr);
    std::int32_t GroupID = 0;
    // Fills the boxes from the stored group GroupID; false when there is none.
    bool ShowDetails();
    void cmdAccept_Click();
    void cmdExit_Click();
    // Exit and Escape: the window closes, then the message line empties.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shown_ = false;
};

class frmListGroup : public MasterListWindow {
    Q_OBJECT
public:
    explicit frmListGroup(QWidget* parent = nullptr);
    void LoadGroupList() { reloadList(); }
    void DeleteSelectedGroup();

protected:
    void newEntry() override;
    void modifyEntry() override;
    void deleteEntry() override { DeleteSelectedGroup(); }
    void printList() override;
};

void ShowGroupList(QWidget* parent);
void ShowNewGroup(QWidget* parent);

} // namespace korvana
