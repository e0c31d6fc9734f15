// A window of the program's kind on a real X display, typed into in one
// burst by the X server's own keyboard (the XTest extension): every key is
// made before the program reads the first, as a barcode scanner or a fast
// typist makes them. Enter in the main box opens a modal pick list, which
// Enter closes, the text typed into it kept. Prints what each box got:
//   keyburst_x      ->  main=abc picks=xy,z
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

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    korvana::InstallDialogKeys();

    QWidget window;
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    QStringList picks;
    QObject::connect(box, &QLineEdit::returnPressed, [&] {
        QDialog pickList(&window);
        auto* typed = new QLineEdit(&pickList);
        (new QVBoxLayout(&pickList))->addWidget(typed);
        QObject::connect(typed, &QLineEdit::returnPressed, &pickList, &QDialog::accept);
        pickList.exec();
        picks << typed->text();
    });
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::puts("the window never took the keyboard");
        return 2;
    }
    QTest::qWait(300); // the X server's focus follows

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
    std::printf("main=%s picks=%s\n", qPrintable(box->text()), qPrintable(picks.join(u',')));
    return 0;
}
