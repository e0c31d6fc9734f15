/*
 * Keeps a table of callbacks by window name, which registration fills and OpenRegisteredWindow
 * looks up and runs, and one hook that is told of changes.
 */
#include "windowopeners.h"

#include <QHash>

namespace korvana {

namespace {
QHash<QString, WindowOpener>& openers()
{
    // Built on the first call, so registering works even during static initialisation.
    static QHash<QString, WindowOpener> o;
    return o;
}
std::function<void()>& changedHook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void RegisterWindowOpener(const QString& window, WindowOpener opener)
{
    if (opener)
        openers().insert(window, std::move(opener));
    else
        openers().remove(window);
    // Runs after a removal too, once the table is up to date.
    if (changedHook())
        changedHook()();
}

bool HasWindowOpener(const QString& window) { return openers().contains(window); }

bool OpenRegisteredWindow(const QString& window, QWidget* parent, const QVariant& arg)
{
    // A copy: the opener may register others while its window is open.
    const WindowOpener opener = openers().value(window);
    if (!opener)
        return false;
    opener(parent, arg);
    return true;
}

void SetWindowOpenersChangedHook(std::function<void()> hook) { changedHook() = std::move(hook); }

} // namespace korvana
