// A figure box on a real X display, pasted into by the middle button of the
// X server's own mouse (the XTest extension): the text selected elsewhere
// (the X selection) comes in as the same keys typed one by one would, taken
// whole or refused whole. Prints what the box holds after each paste and
// whether it was refused, in words on the message line:
//   selectionpaste_x  ->  grouped=1,00,000.50/refused=0 minus=/refused=1 lines=/refused=1
// Run by the figure box tests with DISPLAY set to an Xvfb of its own.
#include "platform/ui/amountboxes.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/linerefusal.h"
#include "platform/messages.h"
#include "support/xkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

namespace {

// The middle button pressed and let go at `at` (screen pixels) by the X
// server's mouse, and the server waited for.
void middleClick(Display* x, QPoint at)
{
    XTestFakeMotionEvent(x, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(x, 2, True, CurrentTime);
    XTestFakeButtonEvent(x, 2, False, CurrentTime);
    XSync(x, False);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    korvana::InstallDialogKeys();
    // Before the window: the message line writes into it as the window
    // closes at the end, so it must outlive the window.
    QString said;

    QWidget window;
    auto* box = new QLineEdit(&window);
    korvana::TakeFiguresOnly(box, korvana::FigureKind::Amount, QStringLiteral("Amount"));
    (new QVBoxLayout(&window))->addWidget(box);
    window.resize(300, 80);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, korvana::testing::kXWaitLimitMs)) {
        std::puts("no window");
        return 3;
    }
    if (!QApplication::clipboard()->supportsSelection()) {
        std::puts("no selection");
        return 4;
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::puts("no display");
        return 2;
    }
    QString out;
    korvana::Messages::setMessageLine([&said](const QString& t) { said = t; }, [&said] { return said; });
    for (const auto& [name, selected] : {std::pair{"grouped", " 1,00,000.50 "}, std::pair{"minus", "-5"}, std::pair{"lines", "5\n6"}}) {
        box->clear();
        korvana::AnswerRefusal(box);
        said.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(selected), QClipboard::Selection);
        const QString before = box->text();
        middleClick(x, box->mapToGlobal(box->rect().center()));
        (void)QTest::qWaitFor([&] { return box->text() != before || !said.isEmpty(); },
                              korvana::testing::kXWaitLimitMs);
        out += QStringLiteral("%1=%2/refused=%3 ").arg(QLatin1String(name), box->text()).arg(!said.isEmpty());
    }
    XCloseDisplay(x);
    std::puts(qPrintable(out.trimmed()));
    return 0;
}
