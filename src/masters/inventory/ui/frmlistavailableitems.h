#pragma once
// The pick list of a sale line's descriptions still in stock
// (frmListAvailableItems, caption "Available Items"): the serial numbers of
// the line's item still in stock, and for the one typed or chosen the
// attribute values recorded when it came in, which go into the line at once.
// Enter (or closing) ends it; the box's text is the answer.
#include "masters/inventory/lineattributes.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace korvana {

class frmListAvailableItems : public QDialog {
    Q_OBJECT
public:
    // For item `itemId` with `typed` in the box; `line` must outlive the
    // window. Reads the descriptions; a database failure throws DbError.
    frmListAvailableItems(QWidget* parent, std::int32_t itemId, LineAttributes& line, const QString& typed);

    const std::int32_t ItemID;
    QString text() const;

    void ShowAvailableLineAttributes();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FillAvailableDescriptions();

    LineAttributes& line_;
    QComboBox* txtSrNo;
    QTableWidget* FGrid;
};

// Shows the pick list modally and returns the description in its box when
// it closes; the values of that description, when it came in, are in `line`.
// A database failure is shown as a message and gives back `typed`.
QString PickAvailableDescription(QWidget* parent, std::int32_t itemId, LineAttributes& line, const QString& typed);

} // namespace korvana
