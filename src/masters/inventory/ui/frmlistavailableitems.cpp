/*
 * Lets the user pick or type a description of one item and copies the attribute values found for
 * it into the caller's line. Each change of the box's text looks the values up again and shows
 * them in the grid, so the line is filled while the window is open and not when it closes.
 * PickAvailableDescription builds the window, runs it and returns the text.
 */
#include "frmlistavailableitems.h"

#include "dialoghelpers.h"
#include "core/ui/skinui.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvana {

frmListAvailableItems::frmListAvailableItems(QWidget* parent, std::int32_t itemId, LineAttributes& line,
                                             const QString& typed)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ItemID(itemId), line_(line)
{
    setObjectName(QStringLiteral("frmListAvailableItems"));
    setWindowTitle(QStringLiteral("Available Items"));

    txtSrNo = new QComboBox(this);
    txtSrNo->setObjectName(QStringLiteral("txtSrNo"));
    // A text outside the list may be typed too; NoInsert keeps Enter from adding it to the
    // choices.
    txtSrNo->setEditable(true);
    txtSrNo->setInsertPolicy(QComboBox::NoInsert);
    txtSrNo->installEventFilter(this);
    // Keys typed into an editable combo arrive at its line edit, so eventFilter watches both.
    txtSrNo->lineEdit()->installEventFilter(this);
    FGrid = new QTableWidget(0, 2, this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Value")});
    FGrid->verticalHeader()->hide();
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setFocusPolicy(Qt::NoFocus);
    FGrid->setColumnWidth(0, 147);
    FGrid->setColumnWidth(1, 147);
    FGrid->setFixedSize(300, 200);
    auto* Label1 = new QLabel(QStringLiteral("Press Enter to Select the option."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: #0000C0;"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(txtSrNo);
    outer->addWidget(FGrid);
    outer->addWidget(Label1);

    ApplySkin(this);
    FillAvailableDescriptions();
    // The signal is connected only after the text is set and looked up, so opening the window does
    // one lookup and not several.
    txtSrNo->setEditText(typed);
    ShowAvailableLineAttributes();
    connect(txtSrNo, &QComboBox::currentTextChanged, this, &frmListAvailableItems::ShowAvailableLineAttributes);
    setFixedSize(sizeHint());
    txtSrNo->setFocus();
}

QString frmListAvailableItems::text() const { return txtSrNo->currentText(); }

void frmListAvailableItems::FillAvailableDescriptions()
{
    const QSignalBlocker quiet(txtSrNo);
    txtSrNo->clear(); // nothing of an earlier item stays
    for (const AvailableDescription& d : AvailableDescriptions(ItemID))
        txtSrNo->addItem(d.description);
}

// Prepares the line's slots for the item, gives the grid one row for each, then fills name and
// value if the text is found. Database errors are caught here because this also runs from a Qt
// signal, through which no exception may pass.
void frmListAvailableItems::ShowAvailableLineAttributes()
{
    try {
        line_.loadFor(ItemID);
        FGrid->setRowCount(line_.count());
        // A text no stock-in line carries leaves the grid and the line as they were.
        if (!TakeStockInValues(line_, ItemID, txtSrNo->currentText()))
            return;
        for (int i = 0; i < line_.count(); ++i) {
            FGrid->setItem(i, 0, new QTableWidgetItem(line_.slot(i).name));
            FGrid->setItem(i, 1, new QTableWidgetItem(line_.slot(i).value));
        }
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

bool frmListAvailableItems::eventFilter(QObject* o, QEvent* e)
{
    if ((o == txtSrNo || o == txtSrNo->lineEdit()) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Both Enter keys close the window, and the key goes no further.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QString PickAvailableDescription(QWidget* parent, std::int32_t itemId, LineAttributes& line, const QString& typed)
{
    try {
        frmListAvailableItems dlg(parent, itemId, line, typed);
        // The result of exec is not looked at: Enter, Escape and the close button all give back
        // the text in the box. A failure while the constructor reads the descriptions lands in the
        // catch below.
        dlg.exec();
        return dlg.text();
    } catch (const DbError& e) {
        Messages::error(e.text());
        return typed;
    }
}

} // namespace korvana
