#pragma once
// "Config Layout": edits the stored column layout (title, width, alignment,
// visibility, order) of the fields of a record set shown in a configurable
// list. The caller sets RS, FormName and RecordSetName, then shows it modally.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvana {

class Recordset;

class frmConfigListView : public QDialog {
    Q_OBJECT
public:
    explicit frmConfigListView(QWidget* parent = nullptr);

    Recordset* RS = nullptr;
    // The fields of a list read a page at a time (its model's columns), used when RS is not set.
    QStringList Fields;
    QString FormName;      // the window that owns the list
    QString RecordSetName; // the list's name in that window

    void lstFields_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    QString key(const QString& field, const char* property) const;
    void moveSelected(int by);
    int selectedRow() const; // -1 when no field is chosen

    bool loaded_ = false;
    QListWidget* lstFields;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QGroupBox* Frame1;
    QLineEdit* txtTitle;
    QLineEdit* txtWidth;
    QComboBox* txtAlignment;
    QCheckBox* chkVisible;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
};

} // namespace korvana
