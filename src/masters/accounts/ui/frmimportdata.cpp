/*
 * Runs the import wizard as a chain of modal dialogs, each ending with a code that tells
 * ShowImportWizard which page comes next. A folder chosen on page 2 sends pathChanged, which
 * empties the company list and fills it again if the folder is an FA folder. The chosen firm is
 * handed to page 3, whose ticked texts become the list of objects for page 4. Page 4 starts its
 * run from a timer, handles events between the steps so that its status box is redrawn, and cannot
 * be closed until the run is over.
 */
#include "frmimportdata.h"

#include "core/ui/skinui.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace korvana {

namespace {

// Each text is both what the user sees and the key of the object: page 3 passes on the ticked
// texts and RunImport compares them with these constants.
const QString kStations = QStringLiteral("Station/Area List");
const QString kLedgers = QStringLiteral("Ledgers");

// Auto-default is off so that Return in one of the lists does not press a wizard button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The strip down the left of every page: tables of another package going
// into a company's book.
QPixmap sidePicture(int w, int h)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(20, 60, 120));
    g.setColorAt(1, QColor(70, 130, 200));
    p.fillRect(pm.rect(), g);
    // The figures below are measured in units of u, so they scale with the width; layOut asks for
    // 110 by 300, which makes u exactly 1. The height shapes only the background, and the book
    // ends at 234 units, so a much lower picture would cut it off.
    const double u = w / 110.0;
    // a table of rows
    p.setPen(QPen(QColor(40, 40, 60), 1.5 * u));
    p.setBrush(QColor(250, 250, 240));
    const QRectF table(25 * u, 40 * u, 60 * u, 50 * u);
    p.drawRect(table);
    p.setPen(QPen(QColor(120, 130, 150), 1 * u));
    // Lines at 50, 60, 70 and 80 units cut the table, which spans 40 to 90, into five rows; the
    // strict comparison keeps a line off the lower edge.
    for (double y = table.top() + 10 * u; y < table.bottom(); y += 10 * u)
        p.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
    p.drawLine(QPointF(table.left() + 20 * u, table.top()), QPointF(table.left() + 20 * u, table.bottom()));
    // an arrow down
    p.setPen(QPen(QColor(255, 210, 60), 6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(55 * u, 105 * u), QPointF(55 * u, 150 * u));
    p.drawLine(QPointF(40 * u, 136 * u), QPointF(55 * u, 151 * u));
    p.drawLine(QPointF(70 * u, 136 * u), QPointF(55 * u, 151 * u));
    // a book
    p.setPen(QPen(QColor(60, 30, 10), 1.5 * u));
    p.setBrush(QColor(170, 60, 40));
    p.drawRoundedRect(QRectF(28 * u, 168 * u, 54 * u, 66 * u), 4 * u, 4 * u);
    p.setBrush(QColor(250, 246, 230));
    p.drawRect(QRectF(36 * u, 176 * u, 38 * u, 50 * u));
    p.setPen(QPen(QColor(130, 130, 130), 1 * u));
    for (double y = 186 * u; y < 222 * u; y += 8 * u)
        p.drawLine(QPointF(41 * u, y), QPointF(69 * u, y));
    return pm;
}

// A page: the picture at the left, the page's own controls, its buttons below.
void layOut(QDialog* page, QLayout* content, const std::vector<QPushButton*>& buttons)
{
    auto* picture = new QLabel(page);
    picture->setPixmap(sidePicture(110, 300));
    picture->setAlignment(Qt::AlignTop);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(content, 1);
    right->addLayout(row);
    auto* outer = new QHBoxLayout(page);
    outer->addWidget(picture);
    outer->addLayout(right, 1);
    page->setFixedSize(560, 330);
    ApplySkin(page);
}

// The close button ends in reject() just as Escape does, so the wizard takes both as Cancel; page
// 4 overrides reject() to hold them off during its run.
Qt::WindowFlags pageFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

// The places a folder can be chosen from: the root, the user's home folder
// and the drives mounted for the user (USB sticks, network shares).
QStringList driveRoots()
{
    QStringList roots{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // A volume counts only when it is ready and mounted below one of these folders. The check
        // against roots keeps a home folder that is itself such a volume from appearing twice.
        if (v.isValid() && v.isReady() && !roots.contains(root) &&
            (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
             root.startsWith(QLatin1String("/run/media/"))))
            roots << root;
    }
    return roots;
}

constexpr int kDepthRole = Qt::UserRole + 1;

// Each folder a step further in than the one above it.
class FolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        o.rect.adjust(indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(p, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width grows by the same indent that paint() uses, or deep rows would be measured too
        // narrow for their text.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    // Twelve pixels a level: with /srv/data open, the root stands at 0, srv at 12, data at 24 and
    // the folders inside data at 36.
    static int indent(const QModelIndex& index) { return index.data(kDepthRole).toInt() * 12; }
};

QTreeWidget* optionList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("Option")});
    list->setRootIsDecorated(false);
    return list;
}

} // namespace

// ------------------------------------------------------------------ FolderList

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    // setItemDelegate() does not take ownership; the parent given here deletes the delegate with
    // the list.
    setItemDelegate(new FolderDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::open);
}

// Rebuilds the list around one folder: the chain from the root down to it, then its subfolders one
// step deeper. A path that does not exist changes nothing and sends no signal; setting the folder
// already shown reads it again and sends the signal again.
void FolderList::setPath(const QString& path)
{
    const QDir dir(path);
    if (!dir.exists())
        return;
    path_ = QDir::cleanPath(dir.absolutePath());
    clear();
    // The folders above, from the root down, each one step further in.
    QStringList chain;
    // Climbs with cdUp() and prepends, so the root ends up first: /srv/data gives /, /srv and
    // /srv/data. A cdUp() that fails ends the chain early instead of looping for ever.
    for (QDir up(path_);; ) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& p : chain) {
        // dirName() is empty for a root, so a root is shown by its path.
        const QString name = QDir(p).isRoot() ? p : QDir(p).dirName();
        auto* item = new QListWidgetItem(openIcon, name, this);
        item->setData(Qt::UserRole, p);
        item->setData(kDepthRole, depth++);
    }
    // Done before the subfolders are added, while the last row is still the folder itself.
    setCurrentRow(count() - 1);
    // Hidden folders are left out, since the filter does not ask for them. By now depth equals the
    // length of the chain, one more than the folder's own depth.
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closedIcon, sub, this);
        item->setData(Qt::UserRole, dir.filePath(sub));
        item->setData(kDepthRole, depth);
    }
    // Sent last, when path_ and the rows are in place, because the receiver asks the list for its
    // path.
    emit pathChanged(path_);
}

void FolderList::open(QListWidgetItem* item)
{
    // toString() gives a string of its own, which matters because setPath() clears the list and so
    // deletes this item.
    if (item)
        setPath(item->data(Qt::UserRole).toString());
}

void FolderList::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ------------------------------------------------------------------ page 1

frmImportData::frmImportData(QWidget* parent) : QDialog(parent, pageFlags())
{
    setObjectName(QStringLiteral("frmImportData"));
    setWindowTitle(QStringLiteral("Import Data Wizard"));
    auto* label = new QLabel(QStringLiteral("&Choose an action to perform:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    lstAction = new QListWidget(this);
    lstAction->setObjectName(QStringLiteral("lstAction"));
    lstAction->addItem(QStringLiteral("Import from FA"));
    label->setBuddy(lstAction);
    auto* frame = new QGroupBox(QStringLiteral("Description"), this);
    lblDescription = new QLabel(frame);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    (new QVBoxLayout(frame))->addWidget(lblDescription);
    auto* cmdBack = button(this, "cmdBack", QStringLiteral("<&Back"));
    cmdBack->setEnabled(false);
    auto* cmdNext = button(this, "cmdNext", QStringLiteral("&Next>"));
    auto* cmdCancel = button(this, "cmdCancel", QStringLiteral("C&ancel"));
    auto* content = new QVBoxLayout;
    content->addWidget(label);
    content->addWidget(lstAction, 1);
    content->addWidget(frame, 1);
    layOut(this, content, {cmdBack, cmdNext, cmdCancel});

    connect(lstAction, &QListWidget::itemSelectionChanged, this, &frmImportData::lstAction_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmImportData::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    lstAction->setFocus();
}

void frmImportData::lstAction_Click()
{
    // A row can be current through keyboard focus alone, with nothing selected, so the selection
    // is asked for as well.
    if (lstAction->currentRow() == 0 && lstAction->currentItem()->isSelected())
        lblDescription->setText(QStringLiteral("Imports the station list of the FA accounting software, kept in its "
                                               "FoxPro tables beside FA.exe, into this company's areas."));
}

void frmImportData::cmdNext_Click()
{
    // done() ends exec() with this code, which ShowImportWizard reads; without a selection Next
    // does nothing.
    if (lstAction->currentRow() == 0 && lstAction->currentItem()->isSelected())
        done(kWizardNext);
}

// ------------------------------------------------------------------ page 2

frmImportFromFA::frmImportFromFA(QWidget* parent, const QString& folder) : QDialog(parent, pageFlags())
{
    setObjectName(QStringLiteral("frmImportFromFA"));
    setWindowTitle(QStringLiteral("Import from FA"));
    auto* location = new QGroupBox(QStringLiteral("Location of FA"), this);
    Drive1 = new QComboBox(location);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->addItems(driveRoots());
    Dir1 = new FolderList(location);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    auto* l = new QVBoxLayout(location);
    l->addWidget(Drive1);
    l->addWidget(Dir1, 1);
    auto* companies = new QGroupBox(QStringLiteral("Choose the company."), this);
    lstCompany = new QListWidget(companies);
    lstCompany->setObjectName(QStringLiteral("lstCompany"));
    (new QVBoxLayout(companies))->addWidget(lstCompany);
    auto* cmdBack = button(this, "cmdBack", QStringLiteral("<&Back"));
    auto* cmdNext = button(this, "cmdNext", QStringLiteral("&Next>"));
    auto* cmdCancel = button(this, "cmdCancel", QStringLiteral("C&ancel"));
    auto* content = new QHBoxLayout;
    content->addWidget(location, 1);
    content->addWidget(companies, 1);
    layOut(this, content, {cmdBack, cmdNext, cmdCancel});

    // activated comes only from the user's choice, not from setCurrentIndex(), so setFolder() can
    // move the box to the right root without sending the folder list to that root.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    // Connected before setFolder() below, or the companies of the first folder would not be read.
    connect(Dir1, &FolderList::pathChanged, this, [this] { Dir1_Change(); });
    connect(cmdNext, &QPushButton::clicked, this, &frmImportFromFA::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, [this] { done(kWizardBack); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The folder shown first is read like any folder chosen later.
    setFolder(folder.isEmpty() ? QDir::homePath() : folder);
    Dir1->setFocus();
}

void frmImportFromFA::setFolder(const QString& folder)
{
    // The drive box shows the place the folder lies in.
    int best = 0;
    // The longest root that holds the folder wins: /media/usb/FA lies under both / and /media/usb,
    // and the second is longer. The added slash keeps /media/usb2 from matching /media/usb. With
    // no match the box shows its first entry.
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemText(i);
        if ((folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/')) &&
            root.size() > Drive1->itemText(best).size())
            best = i;
    }
    Drive1->setCurrentIndex(best);
    Dir1->setPath(folder);
}

void frmImportFromFA::Drive1_Change() { Dir1->setPath(Drive1->currentText()); }

void frmImportFromFA::Dir1_Change()
{
    // Rows and firms_ are emptied together, because cmdNext_Click uses the row number as the index
    // into firms_. In a folder that is not an FA folder both stay empty, and Next then does
    // nothing.
    lstCompany->clear();
    firms_.clear();
    if (IsFaFolder(Dir1->path()))
        LoadFirmList();
}

void frmImportFromFA::LoadFirmList()
{
    FaFirmList list = ReadFaFirms(Dir1->path());
    if (!list.failure.isEmpty()) {
        Messages::error(list.failure);
        return;
    }
    // Rows are added in the order of firms_, which keeps row number and index equal. After a
    // failed read neither is filled.
    firms_ = std::move(list.firms);
    for (const FaFirm& f : firms_)
        lstCompany->addItem(f.name);
}

void frmImportFromFA::cmdNext_Click()
{
    const int row = lstCompany->currentRow();
    if (row < 0 || !lstCompany->currentItem()->isSelected())
        return;
    // Each entry keeps its own firm, also when two firms share a name.
    CompanyChosen = firms_[size_t(row)];
    done(kWizardNext);
}

// ------------------------------------------------------------------ page 3

frmImportFromFAImportObjects::frmImportFromFAImportObjects(const FaFirm& company, const QString& rootDir, QWidget* parent)
    : QDialog(parent, pageFlags()), CompanyCode(company.code), CompanyName(company.name),
      CompanyAddress(company.address), RootDir(rootDir)
{
    setObjectName(QStringLiteral("frmImportFromFAImportObjects"));
    setWindowTitle(QStringLiteral("Select Objects to import"));
    auto* info = new QGroupBox(QStringLiteral("Company Information"), this);
    auto* lblCompanyName = new QLabel(CompanyName, info);
    lblCompanyName->setObjectName(QStringLiteral("lblCompanyName"));
    QFont bold = lblCompanyName->font();
    bold.setBold(true);
    lblCompanyName->setFont(bold);
    auto* lblCompanyAddress = new QLabel(CompanyAddress, info);
    lblCompanyAddress->setObjectName(QStringLiteral("lblCompanyAddress"));
    lblCompanyAddress->setWordWrap(true);
    auto* il = new QVBoxLayout(info);
    il->addWidget(lblCompanyName);
    il->addWidget(lblCompanyAddress);
    auto* objects = new QGroupBox(QStringLiteral("Choose the objetcs to import"), this);
    lvOptions = optionList(objects, "lvOptions");
    for (const QString& o : {kStations, kLedgers}) {
        auto* item = new QTreeWidgetItem(lvOptions, {o});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    lvOptions->setCurrentItem(lvOptions->topLevelItem(0));
    (new QVBoxLayout(objects))->addWidget(lvOptions);
    auto* cmdBack = button(this, "cmdBack", QStringLiteral("<&Back"));
    // The page after this one imports at once: Next here stores.
    auto* cmdNext = DeclareAct(button(this, "cmdNext", QStringLiteral("&Next>")));
    auto* cmdCancel = button(this, "cmdCancel", QStringLiteral("C&ancel"));
    auto* content = new QVBoxLayout;
    content->addWidget(info);
    content->addWidget(objects, 1);
    layOut(this, content, {cmdBack, cmdNext, cmdCancel});

    connect(cmdNext, &QPushButton::clicked, this, &frmImportFromFAImportObjects::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, [this] { done(kWizardBack); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    lvOptions->setFocus();
}

void frmImportFromFAImportObjects::cmdNext_Click()
{
    // Built from the ticks in the order of the list, which becomes the order of the run. With
    // nothing ticked the list is empty and the wizard still goes on.
    ImportObjectList.clear();
    for (int i = 0; i < lvOptions->topLevelItemCount(); ++i)
        if (lvOptions->topLevelItem(i)->checkState(0) == Qt::Checked)
            ImportObjectList << lvOptions->topLevelItem(i)->text(0);
    done(kWizardNext);
}

// ------------------------------------------------------------------ page 4

frmImportFromFAImportStatus::frmImportFromFAImportStatus(const QStringList& objects, const QString& companyCode,
                                                         const QString& rootDir, QWidget* parent)
    : QDialog(parent, pageFlags()), ImportObjectList(objects), CompanyCode(companyCode), RootDir(rootDir)
{
    setObjectName(QStringLiteral("frmImportFromFAImportStatus"));
    setWindowTitle(QStringLiteral("Import Status"));
    auto* label1 = new QLabel(QStringLiteral("Objects to import"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    lstObjects = optionList(this, "lstObjects");
    // The ticks show what the run has done; the user cannot change them.
    for (const QString& o : ImportObjectList) {
        auto* item = new QTreeWidgetItem(lstObjects, {o});
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    auto* label2 = new QLabel(QStringLiteral("Impot Status"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    cmdFinish = button(this, "cmdFinish", QStringLiteral("Finish"));
    cmdFinish->setEnabled(false);
    auto* content = new QVBoxLayout;
    content->addWidget(label1);
    content->addWidget(lstObjects, 1);
    content->addWidget(label2);
    content->addWidget(txtStatus, 2);
    layOut(this, content, {cmdFinish});

    connect(cmdFinish, &QPushButton::clicked, this, &QDialog::accept);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is started in the constructor but served by the event loop of exec(), so the run
    // begins about a second later, with the page on the screen.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmImportFromFAImportStatus::Timer1_Timer);
    Timer1->start();
}

// Escape and the close button both arrive here. The timer test covers the wait before the run and
// running_ the run itself; Finish uses accept() and is not held up.
void frmImportFromFAImportStatus::reject()
{
    // Closing before the run is over would leave it without its page.
    if (!running_ && !Timer1->isActive())
        QDialog::reject();
}

void frmImportFromFAImportStatus::Timer1_Timer()
{
    Timer1->stop();
    // Needed because RunImport() handles events as it works: a request to close can arrive in the
    // middle, when the timer is no longer active.
    running_ = true;
    RunImport();
    running_ = false;
    cmdFinish->setEnabled(true);
    cmdFinish->setFocus();
}

void frmImportFromFAImportStatus::addLine(const QString& line) { txtStatus->appendPlainText(line); }

void frmImportFromFAImportStatus::RunImport()
{
    txtStatus->setPlainText(QStringLiteral("Importing Objects"));
    for (int i = 0; i < lstObjects->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstObjects->topLevelItem(i);
        // The run shares the thread of the windows, so waiting events are handled between steps to
        // let new lines and ticks be drawn.
        QApplication::processEvents();
        if (item->text(0) == kStations) {
            ImportAreas();
            item->setCheckState(0, Qt::Checked);
        }
        QApplication::processEvents();
        if (item->text(0) == kLedgers) {
            ImportLedgers();
            item->setCheckState(0, Qt::Checked);
        }
    }
}

void frmImportFromFAImportStatus::ImportAreas()
{
    addLine(QStringLiteral("Importing Area"));
    // The station import is this one call; its lines come back together and are written out
    // afterwards, so the status box stands still while it works.
    const FaAreaImport r = ImportFaStations(RootDir);
    for (const QString& line : r.lines) {
        addLine(line);
        QApplication::processEvents();
    }
}

void frmImportFromFAImportStatus::ImportLedgers() { addLine(QStringLiteral("Importing Ledger")); }

// ------------------------------------------------------------------ the wizard

void ShowImportWizard(QWidget* parent)
{
    // The pages take turns in one loop, each returning the code that picks the next. kWizardNext
    // and kWizardBack must differ from QDialog::Rejected, which Cancel gives, or leaving would be
    // read as a move.
    frmImportData first(parent);
    std::unique_ptr<frmImportFromFA> second;
    std::unique_ptr<frmImportFromFAImportObjects> third;
    int page = 1;
    for (;;) {
        if (page == 1) {
            if (first.exec() != kWizardNext)
                return;
            // Built once and kept, so going back to page 1 and on again finds the folder and the
            // company as they were left.
            if (!second)
                second = std::make_unique<frmImportFromFA>(parent);
            page = 2;
        } else if (page == 2) {
            const int r = second->exec();
            if (r == kWizardBack) {
                page = 1;
            } else if (r == kWizardNext) {
                // Built afresh each time, because the company it shows is fixed in its
                // constructor; an earlier page 3 is deleted here, and the ticks start clear.
                third = std::make_unique<frmImportFromFAImportObjects>(second->CompanyChosen, second->folder(), parent);
                page = 3;
            } else {
                return;
            }
        } else {
            const int r = third->exec();
            if (r == kWizardBack) {
                page = 2;
            } else if (r == kWizardNext) {
                frmImportFromFAImportStatus last(third->ImportObjectList, third->CompanyCode, third->RootDir, parent);
                // The last page offers no way back, so its result is not looked at and the wizard
                // ends with it.
                last.exec();
                return;
            } else {
                return;
            }
        }
    }
}

} // namespace korvana
