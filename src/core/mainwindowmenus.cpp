#include "mainwindowmenus.h"

#include "platform/messages.h"

namespace korvana {

MainWindowMenus::~MainWindowMenus() = default;

void MainWindowMenus::setStatusPanel(int panel, const QString& text)
{
    showStatusPanel(panel, text);
    if (panel == 1)
        Messages::messageLineSet(text);
}

namespace {
class NoMainWindow final : public MainWindowMenus {
public:
    void setMenuVisible(const QString&, bool) override {}
    bool isMenuVisible(const QString&) const override { return false; }
    QString statusPanel(int) const override { return {}; }
    void setTitle(const QString&) override {}
    QString title() const override { return {}; }
    void setPeriodCaption(const QString&) override {}
    void setBackgroundPicture(const QString&) override {}
    void showMainWindow() override {}
    void selectCompany() override {}

protected:
    void showStatusPanel(int, const QString&) override {}
};

// The pointer is not owned, and the window's destructor does not clear it, so
// SetMainWindow(nullptr) must run before an installed window is destroyed.
MainWindowMenus*& installed()
{
    static MainWindowMenus* w = nullptr;
    return w;
}
} // namespace

MainWindowMenus& MainWindow()
{
    static NoMainWindow none;
    return installed() ? *installed() : none;
}

bool HasMainWindow() { return installed() != nullptr; }
void SetMainWindow(MainWindowMenus* w)
{
    installed() = w;
    // What controls say in passing goes to the window's message line.
    if (w)
        Messages::setMessageLine([](const QString& text) { MainWindow().setStatusPanel(1, text); },
                                 [] { return MainWindow().statusPanel(1); });
    else
        Messages::setMessageLine({});
}

} // namespace korvana
