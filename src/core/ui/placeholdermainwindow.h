#pragma once
// A plain main window that hosts the core's windows until the program's real
// main window takes its place: the menu entries that company loading shows
// and hides, Select and Modify Company, Date, Period, the two password
// changes, the lock, the status bar, the title and the background picture.
#include "core/mainwindowmenus.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace korvana {

class PlaceholderMainWindow : public QMainWindow, public MainWindowMenus {
    Q_OBJECT
public:
    explicit PlaceholderMainWindow(QWidget* parent = nullptr);

    void setMenuVisible(const QString& name, bool visible) override;
    bool isMenuVisible(const QString& name) const override;
    void showStatusPanel(int panel, const QString& text) override;
    QString statusPanel(int panel) const override;
    void setTitle(const QString& title) override;
    QString title() const override;
    void setPeriodCaption(const QString& text) override;
    void setBackgroundPicture(const QString& file) override;
    void showMainWindow() override;
    void selectCompany() override;

    QAction* menuEntry(const QString& name) const { return entries_.value(name); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QAction* entry(QMenu* menu, const char* name, const char* caption);
    QMenu* subMenu(QMenu* menu, const char* name, const char* caption);
    bool askExit();

    QHash<QString, QAction*> entries_;
    QList<QLabel*> panels_;
    QLabel* Image1;
    QPixmap picture_;
    QAction* CompName;
};

} // namespace korvana
