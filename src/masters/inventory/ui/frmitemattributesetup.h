#pragma once
// The attribute configuration of one item (frmItemAttributeSetup, caption
// "Item Attributes"): for each stock-line column Field1..Field30 the
// attribute it holds, whether its value is chosen from a list of values,
// and which list. Each cell is edited with a drop-down list laid over it;
// Shift with an arrow key moves to the next cell, wrapping at the edges.
#include "masters/inventory/itemattributes.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace korvana {

class frmItemAttributeSetup : public QDialog {
    Q_OBJECT
public:
    // Reads the items; a database failure throws DbError.
    explicit frmItemAttributeSetup(QWidget* parent = nullptr);

    void LoadItemAttributeConfig();
    void cmdSave_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SetupAttributeGrid();
    void FillAttributeCellCombo();
    void moveCell(int rowStep, int columnStep);

    QComboBox* txtItem;
    QTableWidget* FGrid;
    QComboBox* txtCombo;
    QPushButton* cmdSave;
    bool filling_ = false;
};

} // namespace korvana
