// A window whose default button runs work a user may leave (a report's
// sums), on a real X display, typed into by the X server's own keyboard
// while the work runs: Return, which starts it, and in the same burst
// Return a b, made before the work's window comes; then c Return d, made
// once it is up. Prints what the box got, how many times the work ran and
// how many of them were left:
//   longwork_x      ->  box=abcd works=3 left=0
// Run by longwork_test on an Xvfb of its own, with each way of moving the
// X server's focus between windows.
#include "platform/longwork.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/longworkwindow.h"
#include "support/xkeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QWidget* workWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmLongWork") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    korvana::InstallDialogKeys();
    korvana::InstallLongWorkWindow();
    using korvana::testing::XKeys;

    QDialog form;
    auto* box = new QLineEdit(&form);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &form);
    ok->setDefault(true);
    auto* lay = new QVBoxLayout(&form);
    lay->addWidget(box);
    lay->addWidget(ok);
    int works = 0, left = 0;
    bool windowCame = false;
    QObject::connect(ok, &QPushButton::clicked, [&] {
        ++works;
        try {
            korvana::RunLongWork(QStringLiteral("Reading the books"), [](korvana::WorkProgress&) {}, korvana::Leaving::Allowed);
        } catch (const korvana::WorkLeft&) {
            ++left;
        }
    });
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form, korvana::testing::kXWaitLimitMs)) {
        std::puts("the window never took the keyboard");
        return 2;
    }
    box->setFocus();
    if (!QTest::qWaitFor([&] { return korvana::testing::XInputFocus() == form.winId(); },
                         korvana::testing::kXWaitLimitMs)) {
        std::puts("the X server's focus never came to the window");
        return 2;
    }

    // Once the work's window is up: the keys made for it, then the work goes on.
    auto* look = new QTimer(&form);
    look->setInterval(20);
    QObject::connect(look, &QTimer::timeout, [&] {
        if (!workWindow())
            return;
        look->stop();
        windowCame = true;
        {
            korvana::testing::XTyping later(XKeys().text("c").enter().text("d"), 0);
        }
        QTest::qWait(500); // read by the program meanwhile, most likely; after it, they land the same
        korvana::HoldLongWorkForTests(false);
    });
    look->start();
    // The first work waits until the keys meant for its window are made;
    // however the typing goes, it ends.
    korvana::HoldLongWorkForTests(true);
    QTimer::singleShot(korvana::testing::kXWaitLimitMs, [] { korvana::HoldLongWorkForTests(false); });
    {
        korvana::testing::XTyping burst(XKeys().enter().enter().text("ab"), 0);
    }
    (void)QTest::qWaitFor([&] { return box->text() == QLatin1String("abcd") && works == 3; },
                          2 * korvana::testing::kXWaitLimitMs);
    QTest::qWait(300); // nothing more comes
    std::printf("box=%s works=%d left=%d window=%s\n", qPrintable(box->text()), works, left, windowCame ? "came" : "none");
    return 0;
}
