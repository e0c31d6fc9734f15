#include "taxreturnwindows.h"

#include "frm16a.h"
#include "returnperioddialog.h"
#include "shell/ui/windowopeners.h"

#include <QSet>

namespace korvana {

void RegisterTaxReturnWindows()
{
    RegisterWindowOpener(QStringLiteral("frm16A"), [](QWidget* parent, const QVariant&) { ShowForm16A(parent); });
    // A return's entry opens its dialog once the return is built.
    QSet<QString> done;
    for (const ReturnMember& m : ReturnMembers()) {
        const QString window = QString::fromLatin1(m.window);
        if (!m.run || done.contains(window))
            continue;
        done.insert(window);
        RegisterWindowOpener(window, [window](QWidget* parent, const QVariant& arg) {
            ShowReturnDialog(window, arg.toString(), parent);
        });
    }
}

} // namespace korvana
