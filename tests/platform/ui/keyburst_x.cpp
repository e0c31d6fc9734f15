// A window of the program's kind on a real X display, typed into in one
// burst by the X server's own keyboard (the XTest extension): every key is
// made before the program reads the first, as a barcode scanner or a fast
// typist makes them. Enter in the main box opens a modal pick list, which
// Enter closes, the text typed into it kept. Prints what each box got, and
// which window had the X server's focus the moment each pick list had
// closed (the keys made then go there):
//   keyburst_x      ->  main=abc picks=xy,z focus=main,main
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    korvana::InstallDialogKeys();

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
        pickList.exec();
        picks << typed->text();
        focus << (xFocus() == xcb_window_t(window.winId()) ? QStringLiteral("main") : QStringLiteral("elsewhere"));
    });
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::puts("the window never took the keyboard");
        return 2;
    }
    if (!QTest::qWaitFor([&] { return xFocus() == xcb_window_t(window.winId()); }, 5000)) {
        std::puts("the X server's focus never came to the window");
        return 2;
    }

    // A pick list whose closing key was lost is closed, so that what landed is told.
    QTimer::singleShot(10000, [] {
        while (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    {
        using korvana::testing::XKeys;
        korvana::testing::XTyping burst(XKeys().text("ab").enter().text("xy").enter().text("c").enter().text("z").enter(), 0);
    }
    (void)QTest::qWaitFor([&] { return picks.size() == 2 && !QApplication::activeModalWidget(); }, 12000);
    QTest::qWait(300); // nothing more comes
    std::printf("main=%s picks=%s focus=%s\n", qPrintable(box->text()), qPrintable(picks.join(u',')),
                qPrintable(focus.join(u',')));
    return 0;
}
