// The small picture buttons of the report windows.
#include "shell/ui/toolbaricons.h"
#include "support/waits.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace korvana::testing {
namespace {

// Builds real buttons through PictureButton and reads their Qt properties back. The first test
// passes no key and expects an empty face, a fixed size and a button that Return does not press by
// default. The second passes a key and expects the face to widen around the key's text and the key
// to click the button. Both walk a table of cases under a parent on the stack, which deletes the
// buttons still under it when the test ends.
TEST(PictureButton, ShowsItsPictureAtItsSizeWithItsTipAndNeverActsAsTheDefault)
{
    QWidget parent;
    const struct {
        const char* picture;
        int side;
        QSize size;
        // False for the empty picture name: the icon must then be null, while size, tip and parent
        // hold as in the other rows.
        bool hasIcon;
    } cases[] = {{"Modify", 20, QSize(30, 28), true}, {"Help", 22, QSize(34, 30), true}, {"", 22, QSize(34, 30), false}};
    for (const auto& c : cases) {
        QPushButton* b = PictureButton(&parent, "cmdThing", QString::fromLatin1(c.picture), c.side, c.size,
                                       QStringLiteral("Modify (Alt+M)"));
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(b->parent(), &parent);
        EXPECT_EQ(b->objectName(), QStringLiteral("cmdThing"));
        EXPECT_TRUE(b->text().isEmpty());
        // The tip names Alt+M, but no key was passed: a tip's text must not bind one.
        EXPECT_TRUE(b->shortcut().isEmpty());
        EXPECT_EQ(b->toolTip(), QStringLiteral("Modify (Alt+M)"));
        EXPECT_EQ(b->accessibleName(), QStringLiteral("Modify (Alt+M)"));
        EXPECT_EQ(b->minimumSize(), c.size);
        EXPECT_EQ(b->maximumSize(), c.size);
        EXPECT_FALSE(b->autoDefault());
        EXPECT_FALSE(b->isDefault());
        EXPECT_EQ(b->icon().isNull(), !c.hasIcon);
        if (c.hasIcon) {
            EXPECT_EQ(b->iconSize(), QSize(c.side, c.side));
            // The picture is drawn, not blank, at the size asked for.
            const QImage drawn = b->icon().pixmap(c.side, c.side).toImage();
            EXPECT_EQ(drawn.size(), QSize(c.side, c.side));
            EXPECT_EQ(drawn, ToolbarImage(QString::fromLatin1(c.picture), c.side).toImage());
        }
    }
}

// A button with a key shows it beside its picture, whole, and the key presses it.
TEST(PictureButton, WithAKeyShowsItOnItsFaceAndIsPressedByIt)
{
    QWidget window;
    const struct {
        QKeySequence key;
        const char* face;
    } cases[] = {{QKeySequence(Qt::ALT | Qt::Key_P), "Alt+P"},
                 {QKeySequence(Qt::Key_F1), "F1"},
                 {QKeySequence(Qt::CTRL | Qt::Key_V), "Ctrl+V"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        auto* b = PictureButton(&window, "cmdPrint", QStringLiteral("Print"), 20, QSize(30, 28),
                                       QStringLiteral("Print"), c.key);
        EXPECT_EQ(b->text(), QString::fromLatin1(c.face));
        EXPECT_EQ(b->shortcut(), c.key);
        EXPECT_EQ(b->height(), 28);
        EXPECT_GE(b->width(), b->sizeHint().width()); // picture and key whole
        EXPECT_GT(b->width(), 30);
        EXPECT_FALSE(b->icon().isNull());
        // From the second case on the window is already visible, and Qt keeps a child added to a
        // visible parent hidden until it is shown itself.
        b->show();
        int pressed = 0;
        QObject::connect(b, &QPushButton::clicked, [&pressed] { ++pressed; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWaitLimitMs));
        QTest::keySequence(&window, c.key);
        EXPECT_TRUE(QTest::qWaitFor([&pressed] { return pressed == 1; },
                                    kWaitLimitMs)); // a key clicks as a button shows it pressed
        // Deleted before `pressed` goes out of scope, since the connected lambda holds a reference
        // to it.
        delete b;
    }
}

} // namespace
} // namespace korvana::testing
