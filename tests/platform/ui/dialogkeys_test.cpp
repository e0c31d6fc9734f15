// Enter in the program's own dialogs: from field to field, past the small
// buttons beside a field, which Tab still reaches; Enter on a focused button
// presses it.
#include "platform/ui/dialogkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace korvana {

// A dialog of the program's own (the key rules apply to the program's namespace).
class KeysTestDialog : public QDialog {
    Q_OBJECT
public:
    KeysTestDialog()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{name = new QLineEdit, group = new QComboBox,
                                                          more = new QPushButton(QStringLiteral("...")),
                                                          picture = new QPushButton, stock = new QLineEdit,
                                                          save = new QPushButton(QStringLiteral("&Save"))})
            l->addWidget(w);
        group->addItems({QStringLiteral("Grains"), QStringLiteral("Pulses")});
    }
    QLineEdit* name;
    QComboBox* group;
    QPushButton* more;
    QPushButton* picture;
    QLineEdit* stock;
    QPushButton* save;
};

} // namespace korvana

using namespace korvana;

TEST(DialogKeys, EnterGoesFromFieldToFieldPastTheButtonsBesideAField)
{
    KeysTestDialog d;
    QSignalSpy moreClicked(d.more, &QPushButton::clicked), pictureClicked(d.picture, &QPushButton::clicked),
        saved(d.save, &QPushButton::clicked);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), d.name) << "the dialog opens in its first field";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.group);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.stock) << "past \"...\" and the picture button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.save) << "a button with a caption is a stop";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(moreClicked.count() + pictureClicked.count(), 0);
    // Tab still reaches the small buttons, and Enter there presses them.
    d.group->setFocus();
    QTest::keyClick(d.group, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.more);
    QTest::keyClick(d.more, Qt::Key_Return);
    EXPECT_EQ(moreClicked.count(), 1);
}

#include "dialogkeys_test.moc"
