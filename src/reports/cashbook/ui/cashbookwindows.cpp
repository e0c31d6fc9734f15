/*
 * Hooks the cash book and cash in hand windows into the window catalogue, so that each can be
 * opened by its identifier.
 */
#include "cashbookwindows.h"

#include "frmcashbook.h"
#include "frmcashinhand.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterCashBookWindows()
{
    AttachWindowOpener(Window::frmCashBook, [](QWidget* parent, const QVariant&) { OpenCashBook(parent); });
    AttachWindowOpener(Window::frmCashInHand, [](QWidget* parent, const QVariant&) { ShowCashInHand(parent); });
}

} // namespace korvana
