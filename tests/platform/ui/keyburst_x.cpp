// A window of the program's kind on a real X display, typed into in one
// burst by the X server's own keyboard (the XTest extension): every key is
// made before the program reads the first, as a barcode scanner or a fast
// typist makes them. Enter in the main box opens a modal pick list, which
// Enter closes, the text typed into it kept. Prints what each box got, and
// which window had the X server's focus the moment each pick list had
// closed (the keys made then go there), and whether the X server's focus
// ever fell to no window meanwhile:
//   keyburst_x      ->  main=abc picks=xy,z focus=main,main fell=no
// With --focus-as-it-hides a stand-in for a late window manager gives each
// pick list the X server's focus as the program hides it (after the program
// has looked where the focus is, before the pick list is unmapped), the way
// a window manager that shows a window late gives it the focus; the window
// beneath must have it all the same once the pick list is gone.
// Run by keydelivery_test on an Xvfb of its own, with each way of moving
// the X server's focus between windows (with no window manager, with one
// that moves it late, with one that keeps it on the first window).
#include "platform/ui/dialogkeys.h"
#include "support/xkeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The window that has the X server's focus, asked on the program's own
// connection: after every request the program has made before.
xcb_window_t xFocus()
{
    xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t w = r ? r->focus : XCB_NONE;
    std::free(r);
    return w;
}

// Another client of the X server: the stand-in window manager, which also
// watches whether the focus ever falls to no window (the root window is
// told so).
class OtherClient {
public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)), root_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root) {}
    ~OtherClient() { xcb_disconnect(c_); }

    void watchRoot()
    {
        const std::uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        sync();
    }
    // Gives `w` the focus, as a window manager does (the focus falls to no
    // window when `w` goes), once the server has done it.
    void giveFocus(xcb_window_t w)
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        sync();
    }
    bool focusFell()
    {
        sync();
        bool fell = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            if ((e->response_type & 0x7f) == XCB_FOCUS_IN && f->event == root_ &&
                (f->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || f->detail == XCB_NOTIFY_DETAIL_NONE))
                fell = true;
            std::free(e);
        }
        return fell;
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
    xcb_window_t root_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    const bool focusAsItHides = argc > 1 && std::strcmp(argv[1], "--focus-as-it-hides") == 0;
    QApplication app(argc, argv);
    korvana::InstallDialogKeys();
    OtherClient other;

    QWidget window;
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    QStringList picks;
    QStringList focus;
    QObject::connect(box, &QLineEdit::returnPressed, [&] {
        QDialog pickList(&window);
        auto* typed = new QLineEdit(&pickList);
        (new QVBoxLayout(&pickList))->addWidget(typed);
        QObject::connect(typed, &QLineEdit::returnPressed, &pickList, &QDialog::accept);
        if (focusAsItHides) {
            // Told as the window hides, after what the program itself is told
            // then (visibleChanged), before the window is unmapped.
            pickList.winId();
            QObject::connect(pickList.windowHandle(), &QWindow::visibilityChanged, [&](QWindow::Visibility v) {
                if (v == QWindow::Hidden)
                    other.giveFocus(xcb_window_t(pickList.winId()));
            });
        }
        pickList.exec();
        picks << typed->text();
        focus << (xFocus() == xcb_window_t(window.winId()) ? QStringLiteral("main") : QStringLiteral("elsewhere"));
    });
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, korvana::testing::kXWaitLimitMs)) {
        std::puts("the window never took the keyboard");
        return 2;
    }
    if (!QTest::qWaitFor([&] { return xFocus() == xcb_window_t(window.winId()); }, korvana::testing::kXWaitLimitMs)) {
        std::puts("the X server's focus never came to the window");
        return 2;
    }

    other.watchRoot();
    // A pick list whose closing key was lost is closed, so that what landed is told.
    QTimer::singleShot(korvana::testing::kXWaitLimitMs, [] {
        while (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    {
        using korvana::testing::XKeys;
        korvana::testing::XTyping burst(XKeys().text("ab").enter().text("xy").enter().text("c").enter().text("z").enter(), 0);
    }
    (void)QTest::qWaitFor([&] { return picks.size() == 2 && !QApplication::activeModalWidget(); },
                          2 * korvana::testing::kXWaitLimitMs);
    QTest::qWait(300); // nothing more comes
    std::printf("main=%s picks=%s focus=%s fell=%s\n", qPrintable(box->text()), qPrintable(picks.join(u',')),
                qPrintable(focus.join(u',')), other.focusFell() ? "yes" : "no");
    return 0;
}
