#include "taxreturnwindows.h"

#include "frm16a.h"
#include "returnperioddialog.h"
#include "core/windowcatalogue.h"

#include <QSet>

namespace korvana {

void RegisterTaxReturnWindows()
{
    AttachWindowOpener(Window::frm16A, [](QWidget* parent, const QVariant&) { ShowForm16A(parent); });
    // A return's entry opens its dialog once the return is built.
    QSet<QString> done;
    for (const ReturnMember& m : ReturnMembers()) {
        const QString window = QString::fromLatin1(m.window);
        if (!m.run || done.contains(window))
            continue;
        done.insert(window);
        for (const WindowInfo& w : CatalogueWindows())
            if (window == QLatin1String(w.name))
                AttachWindowOpener(w.id, [window](QWidget* parent, const QVariant& arg) {
                    ShowReturnDialog(window, arg.toString(), parent);
                });
    }
}

} // namespace korvana
