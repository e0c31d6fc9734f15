/*
 * Stores dated notes and pops one up when its minute comes, for as long as the frmScheduler object
 * lives, whether or not its window is showing. cmdAdd_Click stores a note through modScheduler; a
 * timer started by the constructor asks modScheduler each second for a note that fits the clock
 * and shows it in a frmReminder, which can delete it. The grid holds a copy of the table as text,
 * so it shows a change only after refreshGrid has run. The tray icon borrows its menu from the
 * caller and hands clicks to onShowRequested.
 */
#include "frmscheduler.h"

#include "core/converters.h"
#include "core/ui/skinui.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/ownaccord.h"
#include "shell/scheduler.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace korvana {

namespace {

// An empty function means the system clock. There is one for the whole program, so a clock set for
// tests counts for all scheduler windows until an empty one is set.
std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}
QDateTime now() { return clock() ? clock()() : QDateTime::currentDateTime(); }

// The notes as the grid shows them: "Date" (d/M/yy h:mm) and "Desc", read
// from the shared record set each time the grid is refreshed.
class SchedulerModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void reload()
    {
        // Views must not use old indexes while the rows are replaced. A DbError is caught before
        // the end call, so the reset is still completed; the grid then shows the rows read up to
        // the failure, or none.
        beginResetModel();
        rows_.clear();
        try {
            Recordset& rs = DataEnv().table(QStringLiteral("tblScheduler"));
            for (int i = 0; i < rs.rowCount(); ++i) {
                // 5 March 2024, 14:07 shows as 5/3/24 14:07, since h without an AM/PM mark runs to
                // 23. A value of another type, null included, goes through NullToText.
                const QVariant when = rs.valueAt(i, rs.fieldIndex(u"Sdate"));
                const QString whenText = when.typeId() == QMetaType::QDateTime
                                             ? when.toDateTime().toString(QStringLiteral("d/M/yy h:mm"))
                                             : NullToText(when);
                rows_.push_back({whenText, NullToText(rs.valueAt(i, rs.fieldIndex(u"Desc")))});
            }
        } catch (const DbError&) {
        }
        endResetModel();
    }
    // A valid parent is a cell, and the cells of a flat table have no children, so both counts are
    // 0 for it.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return i.column() == 0 ? rows_[i.row()].first : rows_[i.row()].second;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return s == 0 ? QStringLiteral("Date") : QStringLiteral("Desc");
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    std::vector<std::pair<QString, QString>> rows_;
};

} // namespace

void frmScheduler::setClockForTests(std::function<QDateTime()> c) { clock() = std::move(c); }

frmScheduler::frmScheduler(QMenu* trayMenu, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmScheduler"));
    setWindowTitle(QStringLiteral("Scheduler"));

    txtDate = new QDateEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setLocale(QLocale::c()); // English month names whatever the machine's language
    txtDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    txtDate->setCalendarPopup(true);
    txtHour = new QLineEdit(this);
    txtHour->setObjectName(QStringLiteral("txtHour"));
    txtMinute = new QLineEdit(this);
    txtMinute->setObjectName(QStringLiteral("txtMinute"));
    for (QLineEdit* e : {txtHour, txtMinute}) {
        e->setMaxLength(2);
        e->setFixedWidth(36);
    }
    // Figures of a time of day: no letter, no minus, no point, no hour past 23.
    TakeFiguresOnly(txtHour, FigureKind::Whole.upTo(23), QStringLiteral("Hour"));
    TakeFiguresOnly(txtMinute, FigureKind::Whole.upTo(59), QStringLiteral("Minute"));
    auto* lblTime = new QLabel(QStringLiteral(" HH     MM"), this);
    lblTime->setObjectName(QStringLiteral("Label1"));
    txtDesc = new QLineEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    auto* lblDesc = new QLabel(QStringLiteral("Description"), this);
    lblDesc->setObjectName(QStringLiteral("Label2"));

    auto* model = new SchedulerModel(this);
    model_ = model;
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(model);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    DataGrid1->setColumnWidth(0, 110);

    cmdAdd = DeclareAct(new QPushButton(QStringLiteral("&ADD"), this));
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Push buttons in a dialog are auto-default at first, so Enter in a text box would press one
    // of them. With this off, Enter neither adds a note nor closes the window.
    cmdAdd->setAutoDefault(false);
    cmdExit->setAutoDefault(false);
    connect(cmdAdd, &QPushButton::clicked, this, &frmScheduler::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
    grid->addWidget(lblTime, 0, 1, 1, 2);
    grid->addWidget(txtDate, 1, 0);
    grid->addWidget(txtHour, 1, 1);
    grid->addWidget(txtMinute, 1, 2);
    grid->addWidget(lblDesc, 2, 0, 1, 3);
    grid->addWidget(txtDesc, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(DataGrid1, 1);
    outer->addLayout(buttons);
    // The size must be fixed before the move, because the centring takes half of rect().
    setFixedSize(380, 360);
    if (QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    // Loading: every step's failure is ignored.
    try {
        ApplySkin(this);
    } catch (...) {
    }
    txtDate->setDate(QDate::currentDate());
    // An unreadable table does not stop the window from being built, as reload catches DbError
    // itself.
    refreshGrid();
    // Without a system tray there is no icon, which is why the destructor tests tray_. Reminders
    // do not depend on it: the timer below starts either way.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(parent ? parent->windowIcon() : QApplication::windowIcon(), this);
        tray_->setObjectName(QStringLiteral("trayIcon"));
        tray_->setToolTip(QStringLiteral("Scheduler"));
        tray_->setContextMenu(trayMenu);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            // A single or double click asks for the window, if a handler is set. Other reasons,
            // such as the right click that opens the context menu, are passed over here.
            if ((r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) && onShowRequested)
                onShowRequested();
        });
        tray_->show();
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A note fits the clock during its whole minute, so a tick each second finds it even when some
    // ticks come late.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmScheduler::Timer1_Timer);
    Timer1->start();
}

frmScheduler::~frmScheduler()
{
    if (tray_) {
        tray_->setContextMenu(nullptr); // the menu belongs to the main window
        tray_->hide();
    }
}

// The cast holds because the constructor puts a SchedulerModel into model_.
void frmScheduler::refreshGrid() { static_cast<SchedulerModel*>(model_)->reload(); }

void frmScheduler::cmdAdd_Click()
{
    if (txtDesc->text().isEmpty()) {
        Messages::info(modScheduler::kEnterDescription);
        return;
    }
    // The date and the typed figures are joined and checked before anything is written; an empty
    // result means they give no usable time.
    const auto when = modScheduler::ReminderTime(txtDate->date(), txtHour->text(), txtMinute->text());
    if (!when) {
        Messages::info(modScheduler::kCheckDateTime);
        return;
    }
    // After a failure the boxes keep what was typed, so the user can try again. After a success
    // the date stays and only the other boxes are cleared, which helps when several notes fall on
    // one day.
    try {
        modScheduler::AddReminder(*when, txtDesc->text());
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The reminder could not be saved: %1").arg(e.text()));
        return;
    }
    txtHour->clear();
    txtMinute->clear();
    txtDesc->clear();
    refreshGrid();
}

void frmScheduler::Timer1_Timer()
{
    // The reminder runs its own event loop, in which this timer goes on ticking. Without the test,
    // a further reminder would open on top every second.
    if (reminder_)
        return; // one reminder at a time
    // The scheduler can be destroyed while the reminder is open. The guarded pointer then turns
    // null, and the code after the try block leaves the members alone.
    const QPointer<frmScheduler> self(this);
    try {
        qint64 row = 0;
        const QString text = modScheduler::FindReminder(modScheduler::ReminderSearchText(now()), &row);
        // -1 stands for no note due. The return leaves the whole method, so the grid is not
        // reloaded on such a tick.
        if (text == u"-1")
            return;
        // The reminder lives on the stack, so its parent is the scheduler's parent and not the
        // scheduler, whose destruction would otherwise delete it as a child.
        frmReminder r(row, text, parentWidget());
        reminder_ = &r;
        r.setWindowModality(Qt::ApplicationModal);
        MakeWindowTopmost(&r);
        // Due while the user works in another program, it waits there for
        // the user, taking none of the keys typed there.
        ExecOfOwnAccord(&r); // OK keeps the note: it shows again at the next tick of its minute
    } catch (...) {
    }
    // Reached after a closed reminder and after a swallowed exception alike. reminder_ must be
    // cleared on both paths, since r is gone and a pointer left set would block all later ticks.
    // The reload takes in a note just deleted.
    if (self) {
        reminder_ = nullptr;
        refreshGrid();
    }
}

void frmScheduler::closeEvent(QCloseEvent* e)
{
    // Set before the base class runs, because QDialog::closeEvent calls reject() on a visible
    // dialog, and code started from there must already see the flag.
    closedByUser_ = true;
    QDialog::closeEvent(e);
}

// ------------------------------------------------------------------ frmReminder

frmReminder::frmReminder(qint64 rowId, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), rowId_(rowId)
{
    // The window flags leave out the close button. Esc still ends the dialog through reject(),
    // which keeps the note just as OK does.
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(QStringLiteral("Reminder"));
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
    setAutoFillBackground(true);

    Label1 = new QLabel(text, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    // The label's palette is copied after the yellow one was set on the dialog, so only the text
    // colour differs from it.
    QPalette hl = Label1->palette();
    hl.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Highlight));
    Label1->setPalette(hl);
    QFont f = Label1->font();
    f.setBold(true);
    // Enlarges whatever size the label inherited: 9 points become 11.7.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Label1->setFont(f);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdDelete = DeclareAct(new QPushButton(QStringLiteral("&DELETE"), this));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    for (QPushButton* b : {cmdOK, cmdDelete}) {
        QPalette orange = b->palette();
        orange.setColor(QPalette::Button, QColor(255, 128, 0));
        b->setPalette(orange);
        b->setAutoFillBackground(true);
    }
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        // A failed deletion is reported, and the dialog closes all the same. The note is then
        // still stored and comes up again while its minute lasts.
        try {
            modScheduler::DeleteReminder(rowId_);
        } catch (const DbError& e) {
            Messages::error(QStringLiteral("The reminder could not be deleted: %1").arg(e.text()));
        }
        accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1, 1);
    outer->addLayout(buttons);
    // Fixed first, so that rect() has its final size: for 320 by 150 the centre is 159, 74, which
    // is taken from the centre of the parent.
    setFixedSize(320, 150);
    if (parent)
        move(parent->geometry().center() - rect().center());
}

} // namespace korvana
