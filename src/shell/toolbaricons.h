#pragma once
// The main window's toolbar pictures, drawn rather than shipped, 48 by 48.
#include <QPixmap>
#include <QString>

namespace korvana {

// "NewLedger", "Modify", "LedgerDetail", "Password", "DayBook", "Help", "Exit",
// "Setting", "Payment", "Receipt", "Purchase", "Sale", and for the master
// lists "New", "Delete", "Print"; an empty picture for any other key.
QPixmap ToolbarImage(const QString& key, int size = 48);

} // namespace korvana
