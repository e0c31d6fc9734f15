#pragma once
// The company list: every company file of the Data folder by the name stored
// in it, and the five actions: open, create, delete, restore, exit.
#include "core/companyfiles.h"

#include <QDialog>
#include <QHash>
#include <QLabel>

class QListWidget;
class QPushButton;

namespace korvana {

// An action label of the list: blue, red under the mouse, clickable.
class ActionLabel : public QLabel {
    Q_OBJECT
public:
    ActionLabel(const QString& text, QWidget* parent);
    void setHot(bool hot);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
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
    void reject() override { ExitProgram(); }
    void showEvent(QShowEvent* e) override;

private:
    const CompanyListEntry* selectedEntry() const;
    void showSelectedFileName();
    void allBlue();

    QListWidget* txtName;
    QLabel* lblFileName;
    QWidget* Picture1;
    QList<ActionLabel*> actions_;
    QHash<int, CompanyListEntry> entries_; // by the file's position in the folder
    bool opened_ = false;
    bool painted_ = false;
};

} // namespace korvana
