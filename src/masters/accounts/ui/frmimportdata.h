#pragma once
// The import wizard (Tools > Import Data), four pages shown one at a time:
// the action ("Import from FA"), FA's folder and one of its firms, the
// objects to import, and the status of the run, which starts a second after
// its page shows. Only the station list is imported, as areas; "Ledgers"
// writes its status line and nothing else.
#include "masters/accounts/faimport.h"

#include <QDialog>
#include <QListWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace korvana {

// What a page's buttons answer to the wizard that shows it.
enum WizardStep { kWizardCancel = QDialog::Rejected, kWizardNext = 100, kWizardBack = 101 };

// A folder list: the current folder with the folders above it, then the
// folders inside it. Enter or a double click on an entry moves there.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void open(QListWidgetItem* item);
    QString path_;
};

// Page 1: the action to perform.
class frmImportData : public QDialog {
    Q_OBJECT
public:
    explicit frmImportData(QWidget* parent = nullptr);
    void lstAction_Click();
    void cmdNext_Click();

private:
    QListWidget* lstAction;
    QLabel* lblDescription;
};

// Page 2: FA's folder and the firm.
class frmImportFromFA : public QDialog {
    Q_OBJECT
public:
    explicit frmImportFromFA(QWidget* parent = nullptr, const QString& folder = {});
    // Moves the folder list (as choosing a drive or a folder does).
    void setFolder(const QString& folder);
    QString folder() const { return Dir1->path(); }
    void cmdNext_Click();
    // The chosen firm, handed to the next page.
    FaFirm CompanyChosen;

private:
    void Drive1_Change();
    void Dir1_Change();
    void LoadFirmList();

    QComboBox* Drive1;
    FolderList* Dir1;
    QListWidget* lstCompany;
    std::vector<FaFirm> firms_;
};

// Page 3: the objects to import.
class frmImportFromFAImportObjects : public QDialog {
    Q_OBJECT
public:
    frmImportFromFAImportObjects(const FaFirm& company, const QString& rootDir, QWidget* parent = nullptr);
    void cmdNext_Click();

    QString CompanyCode, CompanyName, CompanyAddress, RootDir;
    QStringList ImportObjectList; // the ticked entries, in list order, after Next

private:
    QTreeWidget* lvOptions;
};

// Page 4: the run and its status.
class frmImportFromFAImportStatus : public QDialog {
    Q_OBJECT
public:
    frmImportFromFAImportStatus(const QStringList& objects, const QString& companyCode, const QString& rootDir,
                                QWidget* parent = nullptr);
    QStringList ImportObjectList;
    QString CompanyCode, RootDir;
    bool running() const { return running_; }

protected:
    void reject() override; // the run finishes before the page can close

private:
    void Timer1_Timer();
    void RunImport();
    void ImportAreas();
    void ImportLedgers();
    void addLine(const QString& line);

    QTreeWidget* lstObjects;
    QPlainTextEdit* txtStatus;
    QPushButton* cmdFinish;
    QTimer* Timer1;
    bool running_ = false;
};

// Runs the wizard from its first page.
void ShowImportWizard(QWidget* parent);

} // namespace korvana
