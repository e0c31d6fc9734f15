/*
 * Gives the certificate, VAT setup and return windows their openers, each running its dialog over
 * the parent it is handed.
 */
#include "taxreturnwindows.h"

#include "frm16a.h"
#include "returnperioddialog.h"
#include "vatsetupdialog.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterTaxReturnWindows()
{
    AttachWindowOpener(Window::frm16A, [](QWidget* parent, const QVariant&) { ShowForm16A(parent); });
    for (const VatSetupKind& k : VatSetups())
        AttachWindowOpener(k.window, [w = k.window](QWidget* parent, const QVariant&) { ShowVatSetup(w, parent); });
    // A return's entry opens its dialog once the return is built.
    for (const ReturnMember& m : ReturnMembers())
        if (m.run && !HasWindowOpener(m.window))
            AttachWindowOpener(m.window, [w = m.window](QWidget* parent, const QVariant& arg) {
                // Both VAT 24 members share this one opener, as the second finds it attached; the
                // argument picks between them.
                ShowReturnDialog(w, arg.toString(), parent);
            });
}

} // namespace korvana
