// The small picture buttons of the report windows.
#include "shell/ui/toolbaricons.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace korvana::testing {
namespace {

TEST(PictureButton, ShowsItsPictureAtItsSizeWithItsTipAndNeverActsAsTheDefault)
{
    QWidget parent;
    const struct {
        const char* picture;
        int side;
        QSize size;
        bool hasIcon;
    } cases[] = {{"Modify", 20, QSize(30, 28), true}, {"Help", 22, QSize(34, 30), true}, {"", 22, QSize(34, 30), false}};
    for (const auto& c : cases) {
        QPushButton* b = PictureButton(&parent, "cmdThing", QString::fromLatin1(c.picture), c.side, c.size,
                                       QStringLiteral("Modify (Alt+M)"));
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(b->parent(), &parent);
        EXPECT_EQ(b->objectName(), QStringLiteral("cmdThing"));
        EXPECT_TRUE(b->text().isEmpty());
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

} // namespace
} // namespace korvana::testing
