#pragma once
// Helpers for the application core's tests: a main window that records what
// the core asks of it, a stand-in for ending the program, an old company file
// made from the template by the script in fixtures/, and readers of files and
// table contents for before/after comparisons.
#include "core/mainwindowmenus.h"
#include "support/fixture.h"

#include <QHash>
#include <QStringList>

namespace korvana {
class Connection;
}

namespace korvana::testing {

class RecordingMainWindow : public MainWindowMenus {
public:
    RecordingMainWindow();
    ~RecordingMainWindow() override;
    void setMenuVisible(const QString& name, bool visible) override { menus[name] = visible; }
    bool isMenuVisible(const QString& name) const override { return menus.value(name, true); }
    void setStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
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

// Records EndProgram instead of ending the test run.
class ProgramEndRecorder {
public:
    ProgramEndRecorder();
    ~ProgramEndRecorder();
    bool ended() const { return codes.size() > 0; }
    QList<int> codes;
};

// A company file of the oldest shape the upgrade chain knows, with a few
// booked rows, as Data/<fileName>.
QString makeOldestCompany(const TempAppFolder& folder, const QString& fileName = QStringLiteral("Old.sdb"));
// Runs `sql` (several statements) on the database file `path`.
void runScript(const QString& path, const QString& sql);

QByteArray fileBytes(const QString& path);
// Every row of `sql` on the file `path`, as rowsOf on a connection does.
QStringList rowsOf(const QString& path, const QString& sql);
// The shape of a database: per table its columns (name, type, not null, key),
// foreign keys and indexes, names in lower case, and its views and triggers
// with their text; sorted.
QStringList schemaOf(const QString& path);
// Every row of every table, for "nothing changed" checks.
QStringList contentsOf(const QString& path);

} // namespace korvana::testing
