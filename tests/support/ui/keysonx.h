#pragma once
// Keys a test makes on a real X server's keyboard (support/xkeys.h),
// followed into the program: the key events the server hands it, and
// whether every one has been handled, none waiting in the key delivery nor
// held for a window that is opening its next control. For programs run on
// an X server of their own; they link xcb.
#include "platform/ui/keydelivery.h"
#include "platform/ui/typeahead.h"
#include "support/xkeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace korvana::testing {

// The key events the X server hands the program from its keyboard (not
// those the program hands itself again), counted while it lives.
class KeysFromServer : public QAbstractNativeEventFilter {
public:
    KeysFromServer() { qApp->installNativeEventFilter(this); }
    ~KeysFromServer() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = e->response_type & 0x7f;
        if ((kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) && !(e->response_type & 0x80))
            ++events;
        return false;
    }
    int events = 0;
};

// The key events one key makes: itself and each modifier held with it, down and up.
inline int EventsOf(const XKey& k) { return 2 * (1 + int(k.ctrl) + int(k.alt) + int(k.sym >= 'A' && k.sym <= 'Z')); }
inline int EventsOf(const XKeys& keys)
{
    int n = 0;
    for (const XKey& k : keys.list())
        n += EventsOf(k);
    return n;
}

// Nothing typed is waiting anywhere in the program.
inline bool KeysAllHandled()
{
    if (KeysOnTheirWay())
        return false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && KeysHeldAhead(top))
            return false;
    return true;
}

} // namespace korvana::testing
