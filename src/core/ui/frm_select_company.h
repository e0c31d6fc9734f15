#pragma once
// The company list: every company file of the Data folder by the name stored
// in it, and the five actions: open, create, delete, restore, exit.
#include "core/companyfiles.h"

#include <QDialog>
#include <QHash>
#include <QPushButton>

class QLabel;
class QListWidget;

namespace korvana {

// An action of the list: blue text on the window's background, red under
// the mouse and while it has the focus; pressed by a click, by its Alt key,
// or by Enter or Space once Tab has reached it.
class ActionButton : public QPushButton {
    Q_OBJECT
public:
    ActionButton(const QString& text, QWidget* parent);
    void setHot(bool hot);

protected:
    void enterEvent(QEnterEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class frm_Select_Company : public QDialog {
    Q_OBJECT
public:
    explicit frm_Select_Company(QWidget* parent = nullptr);

    void FillCompanyList();
    void OpenSelectedCompany();
    void CreateNewCompany();
    void DeleteSelectedCompany();
    void RestoreExistingCompany();
    void ExitProgram();
    // True once a company was opened and its user logged in.
    bool companyOpened() const { return opened_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Escape: asks before leaving the program.
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    const CompanyListEntry* selectedEntry() const;
    void showSelectedFileName();
    void allBlue();

    QListWidget* txtName;
    QLabel* lblFileName;
    QWidget* Picture1;
    QList<ActionButton*> actions_;
    QHash<int, CompanyListEntry> entries_; // by the file's position in the folder
    bool opened_ = false;
    bool painted_ = false;
};

} // namespace korvana
