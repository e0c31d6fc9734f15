// A click holds to a refusal as the keys do, whether it comes to the window
// as a user's does (before Qt moves the focus) or is sent straight to the
// control (after it has). A box that holds no figure or date it takes (a
// comma where no group ends, figures that make no number, a date that does
// not exist or a From later than its To) keeps a click on OK or on another
// box from going on: the box keeps the focus, its text selected, the reason
// on the message line. A box left holding a figure after a key was refused
// in it (a comma in a rate, a minus, a decimal past those kept) lets a
// click on another box go there; a click on OK asks about the refusal
// first, and answered No, OK never runs. The window's Exit (clicked, or its
// Alt key) and Escape still leave it, nothing refused on the way out.
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/refusalmarks.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace korvana {

// A form of the program's own: figure boxes of three kinds, a range of
// date pickers, a date alone, a range of masked date boxes, OK and Exit.
class ClickTestDialog : public QDialog {
    Q_OBJECT
public:
    ClickTestDialog()
    {
        auto* form = new QFormLayout(this);
        const auto figures = [&](const char* name, FigureKind kind, const char* caption) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QLatin1String(name));
            TakeFiguresOnly(box, kind, QLatin1String(caption));
            form->addRow(QLatin1String(caption), box);
            return box;
        };
        const auto date = [&](const char* name, const QDate& d) {
            auto* box = new QDateEdit(d, this);
            box->setObjectName(QLatin1String(name));
            box->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
            form->addRow(QLatin1String(name), box);
            return box;
        };
        rate = figures("txtRate", FigureKind::Percentage, "Rate");
        priority = figures("txtPriority", FigureKind::Order, "Priority");
        opening = figures("txtOpening", FigureKind::Amount, "Opening");
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txtName"));
        form->addRow(QStringLiteral("Name"), name);
        from = date("txtDateFrom", QDate(2026, 4, 1));
        to = date("txtDateTo", QDate(2026, 5, 1));
        books = date("txtBooks", QDate(2026, 4, 1));
        const auto masked = [&](const char* name) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QLatin1String(name));
            box->setInputMask(QStringLiteral("99/99/99;_"));
            form->addRow(QLatin1String(name), box);
            return box;
        };
        dueFrom = masked("txtDueFrom");
        dueTo = masked("txtDueTo");
        dueTo->setText(QStringLiteral("01/05/26"));
        ok = DeclareAct(new QPushButton(QStringLiteral("&OK"), this));
        ok->setObjectName(QStringLiteral("cmdOK"));
        exit = new QPushButton(QStringLiteral("E&xit"), this);
        exit->setObjectName(QStringLiteral("cmdExit"));
        connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(exit);
        form->addRow(buttons);
    }
    QLineEdit* rate;
    QLineEdit* priority;
    QLineEdit* opening;
    QLineEdit* name;
    QDateEdit* from;
    QDateEdit* to;
    QDateEdit* books;
    QLineEdit* dueFrom; // masked date boxes, "dd/MM/yy"
    QLineEdit* dueTo;
    QPushButton* ok;
    QPushButton* exit;
};

namespace {

// How a click comes.
enum class Click {
    AtTheWindow,     // to the window, as the window system brings a user's
    ToTheControl,    // straight to the control, the focus moved to it first
    DoubleAtWindow,  // a double click, to the window
};

const char* nameOf(Click c)
{
    switch (c) {
    case Click::AtTheWindow: return "at the window";
    case Click::ToTheControl: return "to the control";
    case Click::DoubleAtWindow: return "double";
    }
    return "";
}

void click(QWidget* w, Click how)
{
    QWindow* window = w->window()->windowHandle();
    const QPoint at = w->mapTo(w->window(), w->rect().center());
    switch (how) {
    case Click::AtTheWindow: QTest::mouseClick(window, Qt::LeftButton, {}, at); break;
    case Click::ToTheControl: QTest::mouseClick(w, Qt::LeftButton); break;
    case Click::DoubleAtWindow: QTest::mouseDClick(window, Qt::LeftButton, {}, at); break;
    }
    QApplication::processEvents();
}

// Keys typed one by one into the control with the focus.
void typeKeys(const QString& keys)
{
    for (const QChar c : keys)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
    QApplication::processEvents();
}

bool inBox(const QWidget* box)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

class ClickRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallDialogKeys();
        Messages::setMessageLine([this](const QString& text) {
            line = text;
            if (!text.isEmpty())
                said << text;
        }, [this] { return line; });
        Messages::setResponder([this](const MessageRequest& r) {
            asked << r;
            return MessageReply{answers.empty() ? MsgAnswer::No : answers.takeFirst(), {}};
        });
        fresh();
    }
    // A new form: no refusal marked in it.
    void fresh()
    {
        d = std::make_unique<ClickTestDialog>();
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get(), korvana::testing::kWaitLimitMs));
    }
    void TearDown() override
    {
        d.reset();
        Messages::setResponder(nullptr);
        Messages::setMessageLine({});
    }

    // `box` of the form, its text `typed` as keys into it from empty.
    void typeInto(QWidget* box, const char* typed)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            AnswerRefusal(line);
            line->clear();
        }
        box->setFocus(Qt::TabFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setCursorPosition(0);
        typeKeys(QString::fromUtf8(typed));
        QTest::qWait(1); // the refusal said by the typing is past: a click says it again
    }

    std::unique_ptr<ClickTestDialog> d;
    QString line;
    QStringList said;
    QList<MessageRequest> asked;
    QList<MsgAnswer> answers;
};

struct Refused {
    const char* box;
    const char* typed;
    const char* shown; // what the box holds then
    const char* why;
    bool kept;         // the box holds what it cannot take, and keeps the click
};

const Refused kRefused[] = {
    // Refused at a key: the figures typed after it go on.
    {"txtRate", "1,5", "15", "Rate takes no comma: write it with one decimal point and no commas, as 1.5.", false},
    {"txtRate", "-12", "12", "Rate takes no negative figure: a minus means nothing here.", false},
    {"txtPriority", "2.5", "25", "Priority takes whole numbers only.", false},
    {"txtOpening", "-500", "500", "Opening takes no negative figure: a minus means nothing here.", false},
    {"txtOpening", "0.00005", "0.0000", "Opening keeps 4 decimals: a figure past them would be lost.", false},
    // Refused as the box is left: a comma where no group ends, a point alone.
    {"txtOpening", "1,5", "1,5",
     "Opening: \"1,5\" is no amount. A comma stands only between groups of figures, as 1,00,000.50 or "
     "100,000.50; a decimal is written with a point, as 1.5.",
     true},
    {"txtOpening", ".", ".", "Opening takes figures only: \".\" is not a number.", true},
    // Dates: one that does not exist, a From later than its To.
    {"txtBooks", "310226", "01-Apr-2026", "February 2026 has no day 31.", true},
    {"txtDateFrom", "15052026", "15-May-2026", "The From date 15-May-2026 is later than the To date 01-May-2026.", true},
    {"txtDueFrom", "150526", "15/05/26", "The From date 15-May-2026 is later than the To date 01-May-2026.", true},
};

// What the box shows: a figure box's text, a date box's date.
QString shownIn(QWidget* box)
{
    if (auto* date = qobject_cast<QDateEdit*>(box))
        return date->text();
    return static_cast<QLineEdit*>(box)->text();
}

TEST_F(ClickRefusal, AClickOnOkOrAnotherBoxIsRefusedAsTheKeysAreAndOkNeverRuns)
{
    for (const Refused& r : kRefused)
        for (const Click how : {Click::AtTheWindow, Click::ToTheControl, Click::DoubleAtWindow})
            for (const char* targetName : {"cmdOK", "txtName"}) {
                fresh();
                QSignalSpy ran(d->ok, &QPushButton::clicked);
                auto* target = d->findChild<QWidget*>(QLatin1String(targetName));
                SCOPED_TRACE(QStringLiteral("%1 \"%2\", %3 on %4")
                                 .arg(QLatin1String(r.box), QString::fromUtf8(r.typed), QLatin1String(nameOf(how)),
                                      target->objectName())
                                 .toStdString());
                auto* box = d->findChild<QWidget*>(QLatin1String(r.box));
                d->from->setDate(QDate(2026, 4, 1));
                d->books->setDate(QDate(2026, 4, 1));
                typeInto(box, r.typed);
                line.clear();
                asked.clear();
                click(target, how);
                EXPECT_EQ(shownIn(box), QString::fromUtf8(r.shown));
                EXPECT_EQ(ran.count(), 0) << "OK ran after a refusal without a Yes";
                if (r.kept) {
                    EXPECT_TRUE(inBox(box)) << "left for " << QApplication::focusWidget()->objectName().toStdString();
                    EXPECT_EQ(line, QString::fromUtf8(r.why)) << "not said again";
                    if (auto* figures = qobject_cast<QLineEdit*>(box))
                        EXPECT_EQ(figures->selectedText(), figures->text()) << "not selected to be typed over";
                    EXPECT_TRUE(asked.isEmpty());
                } else if (target == d->ok) {
                    // (Each press of a double click is asked about.)
                    ASSERT_EQ(asked.size(), how == Click::DoubleAtWindow ? 2 : 1) << "OK not asked about the refusal";
                    EXPECT_TRUE(asked[0].readFirst);
                    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("%1: \"").arg(CaptionOf(box))) &&
                                asked[0].text.contains(QStringLiteral("was refused; it now holds %1").arg(QString::fromUtf8(r.shown))))
                        << asked[0].text.toStdString();
                    EXPECT_TRUE(inBox(box)) << "No did not go back to the box";
                } else {
                    EXPECT_TRUE(inBox(target)) << "a click on another box kept from a figure it takes";
                    EXPECT_TRUE(asked.isEmpty()) << "asked where nothing acts";
                }
                ran.clear();
                // The refusal read and answered, a click goes where it is aimed
                // (OK, once the question about the refusals is answered Yes).
                box->setFocus();
                if (auto* figures = qobject_cast<QLineEdit*>(box))
                    figures->selectAll();
                // A date typed anew begins on its day, wherever the box stood.
                typeKeys(QStringLiteral("01042026").left(TakesFiguresOnly(box) ? 2 : 8));
                answers = {MsgAnswer::Yes};
                click(target, Click::AtTheWindow);
                answers.clear();
                EXPECT_TRUE(inBox(target));
                EXPECT_EQ(ran.count(), target == d->ok ? 1 : 0);
                ran.clear();
            }
}

// The other end of a range takes a click from its reversed end: the range is
// put right there.
TEST_F(ClickRefusal, TheOtherEndOfARangeTakesTheClick)
{
    typeInto(d->from, "15052026");
    click(d->to, Click::AtTheWindow);
    EXPECT_TRUE(inBox(d->to));
    typeKeys(QStringLiteral("31052026"));
    QSignalSpy ran(d->ok, &QPushButton::clicked);
    click(d->ok, Click::AtTheWindow);
    EXPECT_EQ(ran.count(), 1);
}

// The window's Exit, clicked or by its Alt key, Escape and the title bar's
// close leave it from a refused box, and from a date half typed: nothing refused on the way out,
// OK never run, the date box's date as it was.
TEST_F(ClickRefusal, ExitAndEscapeLeaveTheWindowFromARefusal)
{
    // A click sent straight to Exit has moved the focus before it is seen:
    // the date half typed is refused as its box is left, the window left all
    // the same.
    const struct {
        std::function<void(ClickTestDialog*)> leave;
        bool saysNothing;
    } leaving[] = {
        {[](ClickTestDialog* d) { click(d->exit, Click::AtTheWindow); }, true},
        {[](ClickTestDialog* d) { click(d->exit, Click::ToTheControl); }, false},
        {[](ClickTestDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier); }, true},
        {[](ClickTestDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, true},
    };
    const Refused halfTyped{"txtBooks", "3102", "01-Apr-2026", ""};
    std::vector<Refused> cases(std::begin(kRefused), std::end(kRefused));
    cases.push_back(halfTyped);
    int way = 0;
    for (const auto& [leave, saysNothing] : leaving) {
        ++way;
        for (const Refused& r : cases) {
            SCOPED_TRACE(QStringLiteral("way %1, %2 \"%3\"").arg(way).arg(QLatin1String(r.box), QString::fromUtf8(r.typed))
                             .toStdString());
            if (!d->isVisible()) {
                d->show();
                d->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(d.get(), korvana::testing::kWaitLimitMs));
            }
            d->from->setDate(QDate(2026, 4, 1));
            d->books->setDate(QDate(2026, 4, 1));
            QSignalSpy ran(d->ok, &QPushButton::clicked);
            typeInto(d->findChild<QWidget*>(QLatin1String(r.box)), r.typed);
            said.clear();
            leave(d.get());
            QApplication::processEvents();
            EXPECT_FALSE(d->isVisible()) << "kept in the window by " << line.toStdString();
            EXPECT_EQ(d->result(), QDialog::Rejected);
            EXPECT_EQ(ran.count(), 0);
            EXPECT_EQ(line, QString()) << "the refusal outlived its window";
            if (r.why[0] == '\0' && saysNothing)
                EXPECT_EQ(said, QStringList()) << "refused on the way out";
            EXPECT_EQ(d->books->date(), QDate(2026, 4, 1));
        }
    }
}

} // namespace
} // namespace korvana

#include "clickrefusal_test.moc"
