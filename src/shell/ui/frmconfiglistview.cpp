/*
 * Edits the column layout of one list, one field at a time, with each value kept as a company
 * setting under a key made from the window, the list, the field and the property. The fields are
 * listed once, at the first show, so RS or Fields, FormName and RecordSetName must be set before
 * then. Selecting a row loads that field's values into the editors, and moving a row loads them
 * again. Nothing is stored until Save, which writes the editors for the selected field and the
 * position of every row.
 */
#include "frmconfiglistview.h"

#include "core/settings.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "listviews.h"
#include "platform/db/recordset.h"
#include "platform/ui/acts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvana {

frmConfigListView::frmConfigListView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfigListView"));
    setWindowTitle(QStringLiteral("Config Layout"));
    setWindowIcon(QIcon(Pictures::logo(32)));

    lstFields = new QListWidget(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    cmdUp = new QPushButton(QStringLiteral("UP"), this);
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    cmdDown = new QPushButton(QStringLiteral("Dn"), this);
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    for (QPushButton* b : {cmdUp, cmdDown}) {
        b->setFixedWidth(40);
        // In a dialog, Enter presses an auto-default button; turned off, Enter in a text box moves
        // no field.
        b->setAutoDefault(false);
    }

    Frame1 = new QGroupBox(QStringLiteral("Settings"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtTitle = new QLineEdit(Frame1);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtWidth = new QLineEdit(Frame1);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtAlignment = new QComboBox(Frame1);
    txtAlignment->setObjectName(QStringLiteral("txtAlignment"));
    // Saving writes the current index and loading selects by it, so the rows must stay in the
    // order 0, 1, 2 or stored alignments change their meaning.
    txtAlignment->addItem(QStringLiteral("Left"), 0);
    txtAlignment->addItem(QStringLiteral("Right"), 1);
    txtAlignment->addItem(QStringLiteral("Center"), 2);
    chkVisible = new QCheckBox(QStringLiteral("Visible"), Frame1);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    auto* form = new QFormLayout(Frame1);
    form->addRow(QStringLiteral("Title"), txtTitle);
    form->addRow(QStringLiteral("Width"), txtWidth);
    form->addRow(QStringLiteral("Alignment"), txtAlignment);
    form->addRow(QString(), chkVisible);

    cmdSave = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdSave->setAutoDefault(false);
    cmdExit->setAutoDefault(false);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(cmdUp);
    arrows->addWidget(cmdDown);
    arrows->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addStretch();
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(lstFields, 1);
    top->addLayout(arrows);
    top->addLayout(right, 1);
    resize(520, 300);

    lstFields->setSelectionMode(QAbstractItemView::SingleSelection);
    // A field is chosen by selecting it (a click or the arrow keys); the list
    // taking the focus chooses none.
    connect(lstFields, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when the selection is emptied, and then there is no field to load.
        if (selectedRow() >= 0)
            lstFields_Click();
    });
    connect(cmdUp, &QPushButton::clicked, this, &frmConfigListView::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmConfigListView::cmdDown_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmConfigListView::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    ApplySkin(this);
}

// Loading waits for the first show because the caller fills the public members after construction.
// Later shows keep the list as it stands, with rows moved but not saved.
void frmConfigListView::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!loaded_)
        Form_Load();
}

void frmConfigListView::Form_Load()
{
    loaded_ = true;
    // Clearing and filling could otherwise report selection changes and load settings for a field
    // nobody chose.
    const QSignalBlocker quiet(lstFields);
    lstFields->clear();
    if (RS)
        for (int i = 0; i < RS->fieldCount(); ++i)
            lstFields->addItem(RS->fieldName(i));
    else
        lstFields->addItems(Fields);
    // With no row chosen, Save and the arrows do nothing until the user picks a field.
    lstFields->setCurrentRow(-1);
    lstFields->clearSelection();
}

QString frmConfigListView::key(const QString& field, const char* property) const
{
    return ListViewLayoutKey(FormName, RecordSetName, field, QString::fromLatin1(property));
}

int frmConfigListView::selectedRow() const
{
    // Asks the selection, not the current row, which can be set while nothing is selected.
    const QList<QListWidgetItem*> items = lstFields->selectedItems();
    return items.isEmpty() ? -1 : lstFields->row(items.first());
}

void frmConfigListView::lstFields_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QListWidgetItem* item = lstFields->item(row);
    const QString field = item->text();
    bool ok = false;
    const int visible = GetCompanySetting(key(field, "Visible"), QStringLiteral("1")).trimmed().toInt(&ok);
    // Text that is no number counts as visible: "0" unticks the box, while "abc" or an empty value
    // ticks it.
    chkVisible->setChecked(!ok || visible != 0);
    const int align = GetCompanySetting(key(field, "Alignment"), QStringLiteral("0")).trimmed().toInt(&ok);
    // A stored value outside the three rows, such as "7", or one that is no number falls back to
    // Left.
    txtAlignment->setCurrentIndex(ok && align >= 0 && align <= 2 ? align : 0);
    txtWidth->setText(GetCompanySetting(key(field, "Width"), QStringLiteral("1500")));
    txtTitle->setText(GetCompanySetting(key(field, "Title"), field));
}

void frmConfigListView::moveSelected(int by)
{
    const int row = selectedRow();
    // Without a selection row is -1, and moving down would give 0, a valid target; hence the
    // separate test of row. At the top row, moving up gives -1 and is refused.
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lstFields->count())
        return;
    {
        const QSignalBlocker quiet(lstFields); // only the moved field is read
        // takeItem hands the item over and insertItem gives it back to the list. In A, B, C,
        // moving A down leaves B, C, and inserting at 1 gives B, A, C.
        QListWidgetItem* item = lstFields->takeItem(row);
        lstFields->insertItem(to, item);
        lstFields->setCurrentRow(to);
    }
    // The blocked signals loaded nothing, so the field is loaded here; editor text not yet saved
    // is replaced by the stored values.
    lstFields_Click();
}

void frmConfigListView::cmdUp_Click() { moveSelected(-1); }
void frmConfigListView::cmdDown_Click() { moveSelected(1); }

void frmConfigListView::cmdSave_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QListWidgetItem* item = lstFields->item(row);
    const QString field = item->text();
    SaveCompanySetting(key(field, "Visible"), chkVisible->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SaveCompanySetting(key(field, "Alignment"), QString::number(txtAlignment->currentIndex()));
    SaveCompanySetting(key(field, "Width"), txtWidth->text());
    SaveCompanySetting(key(field, "Title"), txtTitle->text());
    // One move shifts a neighbour too, so every row's position is written: B, A, C stores 0, 1 and
    // 2 in that order.
    for (int i = 0; i < lstFields->count(); ++i)
        SaveCompanySetting(key(lstFields->item(i)->text(), "Order"), QString::number(i));
}

} // namespace korvana
