// Enter in the program's own dialogs: from field to field, past the small
// buttons beside a field, which Tab still reaches; Enter on a focused button
// presses it. Alt keys: never typed into a box, a button's pressed at once,
// one shared by two controls keeps what was typed. A closed dialog gives the
// focus back to the control that had it.
#include "platform/ui/dialogkeys.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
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

// A page of boxes behind a caption with an Alt key, a second page of three
// boxes, and the buttons Next (which turns to the second page) and Save.
class PagedTestDialog : public QDialog {
    Q_OBJECT
public:
    PagedTestDialog()
    {
        auto* l = new QVBoxLayout(this);
        pages = new QStackedWidget;
        auto* first = new QWidget;
        auto* fl = new QVBoxLayout(first);
        auto* caption = new QLabel(QStringLiteral("&Name"));
        name = new QLineEdit;
        caption->setBuddy(name);
        fl->addWidget(caption);
        fl->addWidget(name);
        for (QWidget* w : std::initializer_list<QWidget*>{text = new QPlainTextEdit, rich = new QTextEdit,
                                                          typed = new QComboBox, list = new QComboBox,
                                                          amount = new QDoubleSpinBox,
                                                          date = new QDateEdit(QDate(2026, 4, 1))})
            fl->addWidget(w);
        typed->setEditable(true);
        list->addItems({QStringLiteral("Apples"), QStringLiteral("Nuts"), QStringLiteral("Salt")});
        auto* second = new QWidget;
        auto* sl = new QVBoxLayout(second);
        for (QLineEdit** e : {&contact, &itn, &vat}) {
            *e = new QLineEdit;
            sl->addWidget(*e);
        }
        pages->addWidget(first);
        pages->addWidget(second);
        l->addWidget(pages);
        next = new QPushButton(QStringLiteral("&Next"));
        save = new QPushButton(QStringLiteral("&Save"));
        l->addWidget(next);
        l->addWidget(save);
        connect(next, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(1); });
        // The window answers one Alt key of its own, typed in any of its boxes.
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && o == QApplication::focusWidget()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_J && k->modifiers() == Qt::AltModifier) {
                ++ownAltKeys;
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
    QStackedWidget* pages;
    QLineEdit* name;
    QPlainTextEdit* text;
    QTextEdit* rich;
    QComboBox* typed;
    QComboBox* list;
    QDoubleSpinBox* amount;
    QDateEdit* date;
    QLineEdit *contact, *itn, *vat;
    QPushButton* next;
    QPushButton* save;
    int ownAltKeys = 0;
};

} // namespace korvana

using namespace korvana;

namespace {
void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, korvana::testing::kWaitLimitMs));
}

} // namespace

TEST(DialogKeys, EnterGoesFromFieldToFieldPastTheButtonsBesideAField)
{
    KeysTestDialog d;
    QSignalSpy moreClicked(d.more, &QPushButton::clicked), pictureClicked(d.picture, &QPushButton::clicked),
        saved(d.save, &QPushButton::clicked);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, korvana::testing::kWaitLimitMs));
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

TEST(DialogKeys, AnAltKeyNeverTypesIntoABoxAndStillReachesItsWindow)
{
    PagedTestDialog d;
    QSignalSpy saved(d.save, &QPushButton::clicked), turned(d.next, &QPushButton::clicked);
    activate(&d);
    for (QWidget* box : std::initializer_list<QWidget*>{d.name, d.text, d.rich, d.typed, d.list, d.amount, d.date}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setFocus();
        const QString before = korvana::testing::WindowHelpers::shownIn(box);
        // Letters no control claims, with Shift too, a digit and a sign.
        QTest::keyClick(box, Qt::Key_K, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_7, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_Minus, Qt::AltModifier);
        EXPECT_EQ(korvana::testing::WindowHelpers::shownIn(box), before);
        // The window's own Alt key still reaches it from the box.
        const int own = d.ownAltKeys;
        QTest::keyClick(box, Qt::Key_J, Qt::AltModifier);
        EXPECT_EQ(d.ownAltKeys, own + 1);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    EXPECT_EQ(turned.count(), 0);
    // A claimed Alt key still presses its button, and a box types as ever.
    d.name->setFocus();
    QTest::keyClicks(d.name, QStringLiteral("Kap"));
    QTest::keyClick(d.name, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(d.name->text(), QStringLiteral("Kap"));
}

TEST(DialogKeys, AButtonsAltKeyPressesItBeforeTheNextKey)
{
    PagedTestDialog d;
    QSignalSpy turned(d.next, &QPushButton::clicked);
    activate(&d);
    // Name and Next share Alt+N on the first page: the key moves the focus
    // between them, what was typed stays, nothing is pressed.
    d.name->setFocus();
    QTest::keyClicks(d.name, QStringLiteral("Kapoor Stores"));
    QTest::keyClick(d.name, Qt::Key_N, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(turned.count(), 0);
    EXPECT_EQ(d.name->text(), QStringLiteral("Kapoor Stores"));
    EXPECT_EQ(d.pages->currentIndex(), 0);
    // Where Next alone has it, Alt+N turns the page at once: quick hands,
    // Tab, Tab and the typing with no pause between the keys, land on it.
    d.findChild<QLabel*>()->setText(QStringLiteral("Name"));
    d.text->setFocus();
    QTest::keyClicks(d.text, QStringLiteral("Mall Road"));
    QTest::keyClick(d.text, Qt::Key_N, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("03ABC"));
    EXPECT_EQ(turned.count(), 1);
    EXPECT_EQ(d.pages->currentIndex(), 1);
    EXPECT_EQ(d.vat->text(), QStringLiteral("03ABC"));
    EXPECT_EQ(d.text->toPlainText(), QStringLiteral("Mall Road"));
}

// A window beneath a dialog: a box and a list that has the focus.
struct Beneath {
    QDialog window;
    QLineEdit* box = new QLineEdit(&window);
    QListWidget* list = new QListWidget(&window);
    Beneath()
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(box);
        l->addWidget(list);
        list->addItems({QStringLiteral("Cash"), QStringLiteral("Sales A/c"), QStringLiteral("Kapoor Stores")});
        list->setCurrentRow(0);
    }
};

TEST(DialogKeys, AClosedDialogGivesTheFocusBackToTheControlThatHadIt)
{
    struct Case {
        const char* name;
        std::function<void(Beneath&, QDialog&)> meanwhile; // done while the dialog is open
        bool real = false;                                 // a real message box, not our dialog
    };
    const Case cases[] = {
        {"nothing happens meanwhile", [](Beneath&, QDialog&) {}},
        // Qt hands a disabled control's focus on to the next one, for good.
        {"the list is shut while the dialog is up", [](Beneath& b, QDialog&) {
             b.list->setEnabled(false);
             b.list->setEnabled(true);
         }},
        {"the dialog's own box takes the focus", [](Beneath&, QDialog& d) { d.findChild<QLineEdit*>()->setFocus(); }},
        {"a message box", [](Beneath&, QDialog&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beneath b;
        activate(&b.window);
        b.list->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), b.list);
        bool closedByEsc = false;
        QTimer esc;
        QObject::connect(&esc, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == &b.window)
                return;
            esc.stop();
            if (auto* d = qobject_cast<QDialog*>(m); d && !c.real)
                c.meanwhile(b, *d);
            activate(m);
            QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Escape);
            closedByEsc = !m->isVisible();
        });
        esc.start(5);
        if (c.real) {
            QMessageBox::information(&b.window, QStringLiteral("Korvana"), QStringLiteral("Saved"));
        } else {
            QDialog d(&b.window);
            new QLineEdit(&d);
            d.exec();
        }
        EXPECT_TRUE(closedByEsc);
        QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == &b.window && QApplication::focusWidget() == b.list; },
            korvana::testing::kWaitLimitMs);
        EXPECT_EQ(QApplication::activeWindow(), &b.window);
        EXPECT_EQ(QApplication::focusWidget(), b.list);
        // The window answers at once: Down moves its list.
        if (QApplication::focusWidget() == b.list) {
            QTest::keyClick(b.list, Qt::Key_Down);
            EXPECT_EQ(b.list->currentRow(), 1);
        }
    }
    // What the window does after the dialog still moves the focus on.
    Beneath b;
    activate(&b.window);
    b.list->setFocus();
    QDialog d(&b.window);
    QTimer::singleShot(50, &d, &QDialog::reject);
    d.exec();
    b.box->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), b.box);
}

#include "dialogkeys_test.moc"
