/*
 * Keeps the entries of one list of values: choosing a list shows its entries, and the text box
 * below it adds a new one or changes an existing one. The members modify_ and oldText_ decide
 * which of the two happens; cmdModify_Click sets them and LoadLOVMeanings resets them. Each
 * successful change reloads the entries from the database, so the list shows what is stored.
 * Entries are known by their text alone.
 */
#include "frmlovdata.h"

#include "dialoghelpers.h"
#include "core/ui/skinui.h"
#include "masters/inventory/itemattributes.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

frmLOVData::frmLOVData(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLOVData"));
    setWindowTitle(QStringLiteral("LOV Data"));

    txtLOVCode = new QComboBox(this);
    txtLOVCode->setObjectName(QStringLiteral("txtLOVCode"));
    txtLOVCode->setEditable(false);
    auto* Label1 = new QLabel(QStringLiteral("&LOV"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(txtLOVCode);

    auto* Frame1 = new QGroupBox(QStringLiteral("LOV Data"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtMeaning = new QLineEdit(Frame1);
    txtMeaning->setObjectName(QStringLiteral("txtMeaning"));
    txtMeaning->installEventFilter(this);
    auto* Label2 = new QLabel(QStringLiteral("A&dd"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(txtMeaning);
    auto button = [Frame1](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QString::fromLatin1(name));
        // Enter is handled in eventFilter; an automatic default button could take it as well.
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd = DeclareAct(button("cmdAdd", QStringLiteral("&ADD"))); // stores the entry typed, or its change
    lvDetail = new QListWidget(Frame1);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->installEventFilter(this);
    cmdModify = button("cmdModify", QStringLiteral("&Modify"));
    cmdDelete = DeclareAct(button("cmdDelete", QStringLiteral("D&elete")));

    auto* g = new QGridLayout(Frame1);
    g->addWidget(Label2, 0, 0);
    g->addWidget(txtMeaning, 0, 1);
    g->addWidget(cmdAdd, 0, 2);
    g->addWidget(lvDetail, 1, 0, 1, 3);
    auto* edits = new QHBoxLayout;
    edits->addStretch();
    edits->addWidget(cmdModify);
    edits->addWidget(cmdDelete);
    g->addLayout(edits, 2, 0, 1, 3);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(txtLOVCode, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Frame1, 1);

    setTabOrder(txtLOVCode, txtMeaning);
    setTabOrder(txtMeaning, cmdAdd);
    setTabOrder(cmdAdd, lvDetail);
    setTabOrder(lvDetail, cmdModify);
    setTabOrder(cmdModify, cmdDelete);

    // Connected before the combo is filled, which is why FillLOVCodeCombo blocks its signals.
    connect(txtLOVCode, &QComboBox::currentIndexChanged, this, &frmLOVData::LoadLOVMeanings);
    connect(cmdAdd, &QPushButton::clicked, this, &frmLOVData::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmLOVData::cmdModify_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLOVData::cmdDelete_Click);

    ApplySkin(this);
    FillLOVCodeCombo();
    resize(380, 380);
    setFixedSize(size());
    txtLOVCode->setFocus();
}

void frmLOVData::FillLOVCodeCombo()
{
    // Adding the first entry makes it current, which would load its meanings. With the signals
    // blocked the window opens with no list chosen and no entries shown.
    const QSignalBlocker quiet(txtLOVCode);
    txtLOVCode->clear();
    for (const NamedId& l : LOVChoices())
        txtLOVCode->addItem(l.name, l.id);
    txtLOVCode->setCurrentIndex(-1);
}

// Turns the answer of a store call into a yes or no: a text is the reason for a failure and is
// shown, an empty optional means success.
bool frmLOVData::failed(const std::optional<QString>& why)
{
    if (why)
        Messages::error(*why);
    return why.has_value();
}

// Shows the entries of the chosen list and makes the first one current, so that Modify and Delete
// have an entry to work on. It also ends a change in progress, since oldText_ may name an entry of
// the list shown before.
void frmLOVData::LoadLOVMeanings()
{
    lvDetail->clear();
    if (txtLOVCode->currentIndex() >= 0) {
        try {
            lvDetail->addItems(modLOV::GetLOVMeanings(txtLOVCode->currentData().toInt()));
        } catch (const DbError& e) {
            Messages::error(e.text());
        }
        if (lvDetail->count() > 0)
            lvDetail->setCurrentRow(0);
    }
    modify_ = false;
    oldText_.clear();
    txtMeaning->clear();
}

// Stores the text as a new entry, or as the new wording of the one being changed. After Modify on
// "Red", typing "Blue" replaces "Red" by "Blue"; without Modify it adds "Blue". An empty text is
// ignored.
void frmLOVData::cmdAdd_Click()
{
    if (txtMeaning->text().isEmpty())
        return;
    if (txtLOVCode->currentIndex() < 0) {
        Messages::show(QStringLiteral("Choose the list of values first."));
        txtLOVCode->setFocus();
        return;
    }
    const std::int32_t lov = txtLOVCode->currentData().toInt();
    const QString text = txtMeaning->text();
    if (failed(modify_ ? ModifyLOVEntry(lov, oldText_, text) : AddLOVEntry(lov, text)))
        return; // the text and the mode stay for another try
    // Besides showing the result this clears the box and returns to adding.
    LoadLOVMeanings();
    txtMeaning->setFocus();
}

void frmLOVData::cmdModify_Click()
{
    // The current entry is the one chosen, selected or not: keys alone reach it.
    QListWidgetItem* entry = lvDetail->currentItem();
    if (!entry)
        return;
    modify_ = true;
    // The old text is kept because the box is about to be edited, and the store finds the entry by
    // it.
    oldText_ = entry->text();
    txtMeaning->setText(oldText_);
    txtMeaning->setFocus();
    txtMeaning->selectAll();
}

void frmLOVData::cmdDelete_Click()
{
    QListWidgetItem* entry = lvDetail->currentItem();
    if (!entry || txtLOVCode->currentIndex() < 0)
        return;
    // Taken before the reload, which deletes the list's items and makes row 0 current.
    const int row = lvDetail->currentRow();
    if (failed(DeleteLOVEntry(txtLOVCode->currentData().toInt(), entry->text())))
        return;
    LoadLOVMeanings();
    // Stays at the same place, or on the last entry if the end was deleted: with five entries,
    // deleting row 4 leaves four, and min(4, 3) gives row 3. Deleting row 1 stays on row 1.
    if (lvDetail->count() > 0)
        lvDetail->setCurrentRow(std::min(row, lvDetail->count() - 1));
}

// Enter in the text box works as ADD and the Delete key in the list as Delete. The key counts as
// handled even if the user does not go on, so that Enter does not reach the dialog's own handling.
bool frmLOVData::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Keys that act as the buttons do ask about a refusal as they do.
        if (o == txtMeaning && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (GoOnAfterRefusals(this))
                cmdAdd_Click();
            return true;
        }
        if (o == lvDetail && key == Qt::Key_Delete) {
            if (GoOnAfterRefusals(this))
                cmdDelete_Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvana
