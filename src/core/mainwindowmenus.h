#pragma once
// What the application core needs from the main window: named menu entries to
// show or hide, the status-bar panels, the title, the period caption, the
// background picture, the Select Company command and the reminder scheduler.
// The main window implements this interface and installs itself with
// SetMainWindow(); until one is installed every call is quietly ignored, so
// logic can run (and be tested) without any window.
#include <QString>
#include <cstdint>

namespace korvana {

// The look the skin's defaults are taken from (the main window's background
// colour and its status-bar font).
struct SkinDefaults {
    std::int32_t formBackColor = 14737632; // &H00E0E0E0&
    QString fontName = QStringLiteral("MS Sans Serif");
    QString fontSize = QStringLiteral("9.75");
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
};

class MainWindowMenus {
public:
    virtual ~MainWindowMenus();

    // A menu entry or sub-menu by its name ("mnuBatch", "mnuVATPunjab");
    // names the window does not have are ignored (and read as hidden).
    virtual void setMenuVisible(const QString& name, bool visible) = 0;
    virtual bool isMenuVisible(const QString& name) const = 0;
    // Panel 1 is the message line, panel 2 the logged-in user's name. What
    // is put on the message line belongs to the window the user is in (it
    // leaves with that window: Messages::messageLineSet).
    void setStatusPanel(int panel, const QString& text);
    virtual QString statusPanel(int panel) const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;
    // The disabled menu-bar entry that shows the working period.
    virtual void setPeriodCaption(const QString& text) = 0;
    // The picture that fills the window's client area.
    virtual void setBackgroundPicture(const QString& file) = 0;
    virtual void showMainWindow() = 0;
    // The "Select Company" command: shows the company list modally.
    virtual void selectCompany() = 0;
    // The reminder scheduler: loaded hidden after a typed company log-in,
    // unloaded before the company list and at exit.
    virtual void loadScheduler() {}
    virtual void unloadScheduler() {}
    virtual SkinDefaults skinDefaults() const { return {}; }

protected:
    // Shows `text` in the panel (setStatusPanel).
    virtual void showStatusPanel(int panel, const QString& text) = 0;
};

// The installed main window, or a stand-in that ignores everything.
MainWindowMenus& MainWindow();
bool HasMainWindow();
// Installs `w` (nullptr: none). The caller keeps ownership.
void SetMainWindow(MainWindowMenus* w);

} // namespace korvana
