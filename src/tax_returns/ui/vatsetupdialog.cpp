/*
 * Builds one drop-down list per entry of the setup kind, fills them all with the same tax types
 * and selects the IDs held in the application state. Save hands the choices to SaveVatSetup and
 * closes the dialog only when that reports success. Lists, kind entries and choices are matched by
 * index throughout, so their order must stay the same.
 */
#include "vatsetupdialog.h"

#include "platform/messages.h"
#include "platform/ui/acts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace korvana {

// The kind is kept by reference and read again on filling and saving, so it must outlive the
// dialog.
VatSetupDialog::VatSetupDialog(const VatSetupKind& kind, QWidget* parent) : QDialog(parent), kind_(kind)
{
    setObjectName(WindowName(kind.window));
    setWindowTitle(kind.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const VatSetupList& l : kind.lists) {
        auto* label = new QLabel(l.caption, this);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(l.name));
        list->setEditable(false);
        list->setMinimumWidth(300);
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1, 1, 2);
        lists.push_back(list);
        ++row;
    }
    cmdSave = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdSave, cmdExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, row, 0, 1, 3);

    // The first two lists, the buttons, then any third list.
    QWidget* previous = lists[0];
    // Needs a kind with at least two lists, since the first two are indexed without a check.
    for (QWidget* w : std::vector<QWidget*>{lists[1], cmdSave, cmdExit}) {
        setTabOrder(previous, w);
        previous = w;
    }
    for (size_t i = 2; i < lists.size(); ++i) {
        setTabOrder(previous, lists[i]);
        previous = lists[i];
    }

    connect(cmdSave, &QPushButton::clicked, this, &VatSetupDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    FillVATTaxCombos();
    lists[0]->setFocus();
}

void VatSetupDialog::FillVATTaxCombos()
{
    for (QComboBox* l : lists)
        l->clear();
    for (const VatTaxOption& o : VatTaxOptions())
        for (size_t i = 0; i < lists.size(); ++i) {
            lists[i]->addItem(o.name, o.id);
            // The item just added is the last one: with three items in the list, index 2 is
            // selected.
            if (o.id == App().*(kind_.lists[i].value))
                lists[i]->setCurrentIndex(lists[i]->count() - 1);
        }
    // A stored ID of no tax type opens its list without a choice.
    for (size_t i = 0; i < lists.size(); ++i) {
        // Qt selects the first item added to an empty, non-editable list, so without this pass an
        // unknown ID would show as the first tax type.
        bool found = false;
        for (int k = 0; k < lists[i]->count(); ++k)
            found = found || lists[i]->itemData(k).toInt() == App().*(kind_.lists[i].value);
        if (!found)
            lists[i]->setCurrentIndex(-1);
    }
}

void VatSetupDialog::cmdSave_Click()
{
    std::vector<std::optional<int>> chosen;
    // A list without a choice still adds an empty entry, which keeps later choices at their own
    // index.
    for (QComboBox* l : lists)
        chosen.push_back(l->currentIndex() >= 0 ? std::optional<int>(l->currentData().toInt()) : std::nullopt);
    const VatSetupSaved r = SaveVatSetup(kind_, chosen);
    if (!r.saved) {
        // An index of zero or more names the list to return to; a negative one means the failure
        // belongs to no list.
        if (r.list >= 0) {
            Messages::show(r.message);
            lists[size_t(r.list)]->setFocus();
        } else {
            Messages::error(r.message);
        }
        return;
    }
    accept();
}

void ShowVatSetup(Window window, QWidget* parent)
{
    VatSetupDialog d(VatSetupOf(window), parent);
    d.exec();
}

} // namespace korvana
