#pragma once
// The windows of the one-column name lists (frmNarration, frmForm,
// frmVehicle, frmCheque, frmItemAttributes, frmLOV, frmItemGroup): a name box
// with "&Save" that adds (Enter in the box saves too), and a grid of the list
// in which a name is changed in place (F2 or typing) and deleted with the
// Delete key (a list that only adds, such as the request types, does
// neither). Every message goes to the main window's message line.
#include "masters/accounts/namelists.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvana {

// The names of one list, editable in place through RenameName.
class NameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    NameListModel(const NameList& list, QObject* parent = nullptr);
    void reload();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    const NameEntry& entry(int row) const { return rows_[size_t(row)]; }
    int rowOfKey(std::int32_t key) const;
    // Asked before a name typed over a row is stored (an act of its window:
    // acts.h); false keeps the row as it was.
    std::function<bool()> beforeStoring;

signals:
    // A change the list refused, with its message.
    void refused(const QString& message);

private:
    const NameList& list_;
    std::vector<NameEntry> rows_;
};

class frmNameList : public QDialog {
    Q_OBJECT
public:
    frmNameList(const NameList& list, QWidget* parent = nullptr);
    void cmdSave_Click();
    // Deletes the chosen row after a Yes to the question.
    void DeleteSelectedName();
    QTableView* grid() const { return DataGrid1; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override; // the message line goes with the window

private:
    void select(std::int32_t key);

    const NameList& list_;
    QLineEdit* txtName;
    QPushButton* cmdSave;
    QLabel* lblCaption;
    QTableView* DataGrid1;
    NameListModel* model_;
};

// Shows the window of a list by its window name; false for an unknown name.
bool ShowNameList(const QString& window, QWidget* parent);

} // namespace korvana
