#pragma once
// The attribute editor of one bill line (frmSaleItem, caption "Add/Modify
// Item Detail"): one row per attribute configured for the line's item, its
// value typed in a box, or picked or typed in a list when the attribute
// takes a list of values. Every change goes into the line at once; Save (or
// closing) ends it. Up and Down (with Shift in a list) and Enter move from
// row to row, the last wrapping to the first.
#include "masters/inventory/lineattributes.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvana {

class frmSaleItem : public QDialog {
    Q_OBJECT
public:
    // Edits the values of `line`, which must outlive the window.
    frmSaleItem(QWidget* parent, LineAttributes& line);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void enterCell();
    void FillLOVCombo(const LineAttribute& a);
    void writeValue(const QString& text);
    void moveRow(int step);

    LineAttributes& line_;
    QTableWidget* FGrid;
    QLineEdit* Text1;
    QComboBox* Combo1;
    QPushButton* cmdSave;
    bool filling_ = false;
};

// Shows the editor modally for `line` and returns when it closes; the
// values typed are in `line`. A line without attributes shows an empty grid.
void EditLineAttributes(QWidget* parent, LineAttributes& line);

} // namespace korvana
