#pragma once
// The reminder scheduler (frmScheduler): the notes of the open company, the
// entry of a new note, the one-second timer that shows a due note in
// frmReminder on top of every window, and the tray icon (where a tray
// exists) whose menu holds the screen lock.
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <functional>

class QAbstractTableModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTableView;
class QTimer;

namespace korvana {

class frmReminder;

class frmScheduler : public QDialog {
    Q_OBJECT
public:
    // `trayMenu` is the main window's lock menu, shown by the tray icon.
    frmScheduler(QMenu* trayMenu, QWidget* parent = nullptr);
    ~frmScheduler() override;

    void cmdAdd_Click();
    // One tick of the timer: shows the note due now, if any.
    void Timer1_Timer();
    // True once the window was closed with its close button: it is then unloaded.
    bool closedByUser() const { return closedByUser_; }
    bool hasTrayIcon() const { return tray_ != nullptr; }
    // The reminder window on screen, if one is.
    frmReminder* currentReminder() const { return reminder_; }
    // Asked to show by the tray icon.
    std::function<void()> onShowRequested;

    // Tests: the clock the timer reads (nullptr: the real clock).
    static void setClockForTests(std::function<QDateTime()> clock);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void refreshGrid();

    QDateEdit* txtDate;
    QLineEdit* txtHour;
    QLineEdit* txtMinute;
    QLineEdit* txtDesc;
    QTableView* DataGrid1;
    QAbstractTableModel* model_;
    QPushButton* cmdAdd;
    QPushButton* cmdExit;
    QTimer* Timer1;
    QSystemTrayIcon* tray_ = nullptr;
    QPointer<frmReminder> reminder_;
    bool closedByUser_ = false;
};

// One due note, shown modally on top of every window. OK leaves the note;
// DELETE deletes it (the note shown, by its row) and closes.
class frmReminder : public QDialog {
    Q_OBJECT
public:
    frmReminder(qint64 rowId, const QString& text, QWidget* parent = nullptr);
    qint64 rowId() const { return rowId_; }

private:
    qint64 rowId_;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdDelete;
};

} // namespace korvana
