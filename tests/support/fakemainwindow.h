#pragma once
// A stand-in main window for tests: it records which menus it was told to
// show, what its status-bar panels, title and period caption hold, and how
// often it was shown, asked for the company list and for the scheduler.
#include "core/mainwindowmenus.h"

#include <QHash>
#include <QString>

namespace korvana::testing {

class FakeMainWindow : public MainWindowMenus {
public:
    void setMenuVisible(const QString& name, bool visible) override { menus[name] = visible; }
    bool isMenuVisible(const QString& name) const override { return menus.value(name, true); }
    void showStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
    QString statusPanel(int panel) const override { return panels.value(panel); }
    void setTitle(const QString& t) override { titleText = t; }
    QString title() const override { return titleText; }
    void setPeriodCaption(const QString& t) override { periodCaption = t; }
    void setBackgroundPicture(const QString& f) override { picture = f; }
    void showMainWindow() override { ++shown; }
    void selectCompany() override { ++selects; }
    void loadScheduler() override { ++schedulerLoads; }
    void unloadScheduler() override { ++schedulerUnloads; }

    QHash<QString, bool> menus; // entries never set read as shown
    QHash<int, QString> panels;
    QString titleText, periodCaption, picture;
    int shown = 0, selects = 0, schedulerLoads = 0, schedulerUnloads = 0;
};

} // namespace korvana::testing
