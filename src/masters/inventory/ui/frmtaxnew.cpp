/*
 * Lists the TAXTYPE table with configurable columns, from one recordset that stays open as long as
 * the window. The constructor opens it and fillList draws it. After the wizard the recordset is
 * queried again and redrawn, while after the layout dialog it is only redrawn. Failures in these
 * later steps are shown as messages; one in the constructor goes to the caller.
 */
#include "frmtaxnew.h"

#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "dialoghelpers.h"
#include "frmtaxwizard.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "shell/ui/frmconfiglistview.h"
#include "shell/ui/listviews.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
// Used both to fill the list and to configure it; the two must agree, or a saved layout would not
// be the one applied here.
const QString kListName = QStringLiteral("TaxList");
}

frmTaxNew::frmTaxNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTaxNew"));
    setWindowTitle(QStringLiteral("Tax"));
    setWindowIcon(QIcon(Pictures::logo(32)));

    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("menuBar"));
    QMenu* options = menu_->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    QMenu* newMenu = options->addMenu(QStringLiteral("&New"));
    newMenu->setObjectName(QStringLiteral("mnuNew"));
    auto action = [this](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(action(newMenu, "mnuTaxItem", QStringLiteral("Tax On &Item")), &QAction::triggered, this,
            &frmTaxNew::mnuTaxItem_Click);
    connect(action(newMenu, "mnuTaxTotal", QStringLiteral("Tax On &Total")), &QAction::triggered, this,
            &frmTaxNew::mnuTaxTotal_Click);
    // Changing and deleting tax types belong to the tax master form; here
    // the two entries are shown but do nothing, so they are disabled.
    action(options, "mnuModify", QStringLiteral("&Modify"))->setEnabled(false);
    action(options, "mnuDelete", QStringLiteral("&Delete"))->setEnabled(false);
    options->addSeparator()->setObjectName(QStringLiteral("sp"));
    connect(action(options, "mnuConfig", QStringLiteral("&Config Detail")), &QAction::triggered, this,
            &frmTaxNew::mnuConfig_Click);

    lvDetail = new QTreeWidget(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDetail->setAllColumnsShowFocus(true);
    lvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu_);
    layout->addWidget(lvDetail);
    resize(760, 360);

    ApplySkin(this);
    taxTypes_.openQuery(DataEnv().Connection1(), QStringLiteral("SELECT * FROM TAXTYPE ORDER BY ID"));
    fillList();
}

void frmTaxNew::fillList()
{
    // The same recordset is drawn again without a new query after the layout dialog, so each fill
    // starts from the first record.
    taxTypes_.MoveFirst();
    FillConfiguredListView(this, taxTypes_, lvDetail, kListName);
    // An empty table has no first item to select.
    if (lvDetail->topLevelItemCount() > 0)
        lvDetail->setCurrentItem(lvDetail->topLevelItem(0));
}

void frmTaxNew::startWizard(bool onItem)
{
    frmTaxWizard w(this);
    // Both must be set before exec, because the wizard reads them when it is first shown.
    w.UseOnItem = onItem;
    w.FlagModify = false;
    w.exec();
    // The list shows what the wizard added.
    try {
        // Done whatever exec returned: the wizard stays open after a save and may have added
        // several tax types, or none.
        taxTypes_.Requery();
        fillList();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

void frmTaxNew::mnuTaxItem_Click() { startWizard(true); }
void frmTaxNew::mnuTaxTotal_Click() { startWizard(false); }

void frmTaxNew::mnuConfig_Click()
{
    frmConfigListView dlg(this);
    // The dialog works on this window's own recordset, which outlives it because dlg is local to
    // this call.
    dlg.RS = &taxTypes_;
    dlg.FormName = objectName();
    dlg.RecordSetName = kListName;
    dlg.exec();
    // The layout just saved shows at once.
    try {
        fillList();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

void ShowTaxList(QWidget* parent) { ShowModal<frmTaxNew>(parent); }

} // namespace korvana
