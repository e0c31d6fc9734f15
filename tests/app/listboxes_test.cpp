// Every list box of every window, typed into by key clicks at a person's
// speed, on a company whose names share their first words as a firm's do
// ("Sundry Debtors" and "Sundry Creditors", "VAT 5%" and "VAT 12.5%"):
// - typing an entry's name chooses that entry, spaces and all, at 30 ms and
//   at 600 ms between keys; the list does not open at the space;
// - a pause of 2 s inside a name goes on with the name: "Indirect", a pause,
//   " Incomes" chooses Indirect Incomes, not the first entry of "Indirect";
// - a name typed at once after a text no entry begins with is a new name, and
//   the refusal leaves the message line as it is chosen;
// - a text no entry begins with leaves the box's earlier choice and says so
//   on the message line; Backspace takes back the last letter typed;
// - Space opens the list when nothing has been typed, F4 always.
// And the ledger form's group typed as a user types it, at 600 ms a key, saves
// the ledger under that group.
#include "programbooks_fixture.h"
#include "masters/inventory/taxes.h"
#include "platform/ui/listtyping.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace korvana::testing {
namespace {

// Where a key typed now into `box` goes: its open list, or the box.
QWidget* keysOf(QComboBox* box)
{
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->parentWidget() == box)
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return box;
}

bool listOpen(QComboBox* box) { return box->view() && box->view()->isVisible(); }

// Closes the box's open list without a choice.
void closeList(QComboBox* box)
{
    if (listOpen(box))
        QTest::keyClick(keysOf(box), Qt::Key_Escape);
    if (listOpen(box))
        box->hidePopup();
}

// Shows the box where the window keeps it out of sight (another page of the
// window, a frame shown later); false when it stays out of reach.
bool bringIntoView(QComboBox* box, QWidget* window)
{
    for (QWidget* w = box; w && w != window; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (auto* tabs = parent ? qobject_cast<QTabWidget*>(parent->parentWidget()) : nullptr; tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
        else if (auto* stack = qobject_cast<QStackedWidget*>(parent))
            stack->setCurrentWidget(w);
        else if (w->isHidden())
            w->show();
    }
    return box->isVisible() && box->isEnabled();
}

QStringList entriesOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

bool anyBeginsWith(const QStringList& entries, const QString& text)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& e) { return e.startsWith(text, Qt::CaseInsensitive); });
}

class ListBoxes : public ProgramOnBooks {
protected:
    void SetUp() override
    {
        ProgramOnBooks::SetUp();
        // Names whose first word is another's, the trap of a list's own search.
        for (const char* name : {"VAT 5%", "VAT 12.5%", "Output VAT 5%", "Output VAT 12.5%", "Cash at Bank"})
            ledger(QString::fromLatin1(name), QStringLiteral("Duties & Taxes"));
        ledger(QStringLiteral("Kapoor Brothers"), QStringLiteral("Sundry Creditors"));
        for (const char* name : {"VAT 5%", "VAT 12.5%", "Freight In"}) {
            TaxTypeFields t;
            t.name = QString::fromLatin1(name);
            t.value = 5;
            t.onItem = t.name.startsWith(u'V');
            t.taxPayable = t.onItem;
            EXPECT_GT(modTax::AddTaxType(t), 0) << name;
        }
        db().execute(QStringLiteral("INSERT INTO LOVCode (LOVID, Name) VALUES (1, 'Pack Size'), (2, 'Pack Colour'), (3, 'Grade')"));
        DataEnv().closeAllRecordsets();
        // The matcher's clock: the real one, moved on where a test skips time.
        real.start();
        SetListTypingClockForTests([this] { return real.elapsed() + skipped; });
    }
    void TearDown() override
    {
        SetListTypingClockForTests(nullptr);
        ProgramOnBooks::TearDown();
    }

    // The next key begins a new text, as after a pause of the user's.
    void pause() { skipped += 2 * kListTypingPauseMs; }

    // Types `text` into `box` a key at a time, `ms` apart: waited for real,
    // or (simulated) the matcher's clock moved on by `ms` before each key.
    void typeInto(QComboBox* box, const QString& text, int ms, bool realTime = true)
    {
        for (QChar c : text) {
            if (realTime) {
                QTest::qWait(ms);
            } else {
                skipped += ms;
                QCoreApplication::processEvents();
            }
            typeKey(keysOf(box), c);
        }
    }
    // One character as a keyboard sends it: a capital or a sign after Shift's
    // own key, held while it is typed.
    static void typeKey(QWidget* to, QChar c)
    {
        const bool shifted = c.isUpper() || QStringLiteral("%&()!@#$^*_+{}|:\"<>?~").contains(c);
        if (!shifted)
            return QTest::keyClick(to, c.toLatin1());
        QTest::keyPress(to, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(to, c.toLatin1(), Qt::ShiftModifier);
        QTest::keyRelease(to, Qt::Key_Shift);
    }

    // Types the whole of `entry` into `box` afresh: the box ends on it, its list closed.
    void typeEntry(QComboBox* box, const QString& entry, int ms, bool realTime = true)
    {
        SCOPED_TRACE(QStringLiteral("\"%1\" at %2 ms%3").arg(entry).arg(ms).arg(realTime ? "" : " (simulated)").toStdString());
        pause();
        box->setFocus(Qt::TabFocusReason);
        typeInto(box, entry, ms, realTime);
        EXPECT_EQ(box->currentText().compare(entry, Qt::CaseInsensitive), 0) << "chose \"" << box->currentText().toStdString() << '"';
        EXPECT_FALSE(listOpen(box)) << "the list opened while typing";
        closeList(box);
    }

    // The whole check of one box.
    void checkBox(QComboBox* box)
    {
        const QStringList entries = entriesOf(box);
        QStringList spaced, others;
        for (const QString& e : entries) {
            if (e.trimmed().isEmpty() || e.startsWith(u' ') || e.toLatin1() != e.toUtf8())
                continue; // nothing to type, or a space that opens the list first
            (e.contains(u' ') ? spaced : others) << e;
        }
        if (spaced.isEmpty() && others.isEmpty())
            return;
        ++boxes;
        // Every spaced entry at 30 ms; a sample of the others.
        QStringList sample;
        if (!others.isEmpty())
            sample << others.first() << others.at(others.size() / 2) << others.last();
        sample.removeDuplicates();
        for (const QString& e : spaced + sample)
            typeEntry(box, e, 30);
        // At 600 ms between keys: a spaced entry and another, on the matcher's clock.
        for (const QString& e : {spaced.value(spaced.size() - 1), others.value(0)})
            if (!e.isEmpty())
                typeEntry(box, e, 600, false);

        // A pause of 2 s inside a name: the name goes on with what is typed
        // after it, at 30 ms and at 600 ms a key, and no other entry stays chosen.
        if (const QString e = spaced.value(0); !e.isEmpty()) {
            const qsizetype space = e.indexOf(u' ');
            for (const int ms : {30, 600}) {
                SCOPED_TRACE(QStringLiteral("\"%1\", 2 s after \"%2\", at %3 ms").arg(e, e.left(space)).arg(ms).toStdString());
                pause();
                box->setFocus(Qt::TabFocusReason);
                typeInto(box, e.left(space), ms, false);
                skipped += 2000;
                typeInto(box, e.mid(space), ms, false);
                EXPECT_EQ(box->currentText().compare(e, Qt::CaseInsensitive), 0) << "chose \"" << box->currentText().toStdString() << '"';
                EXPECT_FALSE(listOpen(box)) << "the space after the pause opened the list";
                closeList(box);
            }
        }

        // A name typed at once after a text no entry begins with is a new
        // name: the whole name typed is chosen, the refusal gone from the line.
        const QString wrongFirst = QStringLiteral("Zq");
        QString retyped;
        for (const QString& e : spaced + sample)
            if (retyped.isEmpty() && e.at(0).isUpper())
                retyped = e;
        if (!retyped.isEmpty() && !anyBeginsWith(entries, wrongFirst) && !anyBeginsWith(entries, QStringLiteral("q"))) {
            for (const int ms : {30, 600}) {
                SCOPED_TRACE(QStringLiteral("\"%1\" then \"%2\" at %3 ms").arg(wrongFirst, retyped).arg(ms).toStdString());
                pause();
                box->setFocus(Qt::TabFocusReason);
                typeInto(box, wrongFirst, ms, false);
                EXPECT_EQ(status(), ListTypingRefusal(wrongFirst));
                typeInto(box, retyped, ms, false);
                EXPECT_EQ(box->currentText().compare(retyped, Qt::CaseInsensitive), 0) << "chose \"" << box->currentText().toStdString() << '"';
                EXPECT_EQ(status(), QString());
                closeList(box);
            }
        }

        // A text no entry begins with: the earlier choice stays, and is told.
        const QString named = spaced.isEmpty() ? others.first() : spaced.first();
        QString wrong = spaced.isEmpty() ? named : named.section(u' ', 0, 0) + u' ';
        const QString stem = wrong;
        wrong += QStringLiteral("Zq");
        if (anyBeginsWith(entries, wrong) || anyBeginsWith(entries, QStringLiteral("q")))
            return;
        const int earlier = box->findText(sample.isEmpty() ? spaced.last() : sample.last());
        box->setCurrentIndex(earlier);
        window.panels.remove(1);
        pause();
        box->setFocus(Qt::TabFocusReason);
        typeInto(box, wrong, 30);
        EXPECT_EQ(box->currentIndex(), earlier) << "\"" << wrong.toStdString() << "\" chose " << box->currentText().toStdString();
        EXPECT_EQ(status(), ListTypingRefusal(wrong));
        EXPECT_FALSE(listOpen(box));
        // Backspace takes back the wrong letters: the stem chooses again ...
        QTest::keyClick(keysOf(box), Qt::Key_Backspace);
        QTest::keyClick(keysOf(box), Qt::Key_Backspace);
        EXPECT_TRUE(box->currentText().startsWith(stem, Qt::CaseInsensitive)) << box->currentText().toStdString();
        EXPECT_EQ(status(), QString());
        // ... and the stem taken back leaves the box as it was.
        for (qsizetype i = 0; i < stem.size(); ++i)
            QTest::keyClick(keysOf(box), Qt::Key_Backspace);
        EXPECT_EQ(box->currentIndex(), earlier);

        // Space opens the list only when nothing is typed; F4 always.
        pause();
        QTest::keyClick(keysOf(box), Qt::Key_Space);
        EXPECT_TRUE(listOpen(box)) << "Space with nothing typed";
        closeList(box);
        pause();
        typeInto(box, named.left(1), 30);
        QTest::keyClick(keysOf(box), Qt::Key_F4);
        EXPECT_TRUE(listOpen(box)) << "F4 after a letter";
        closeList(box);
    }

    QElapsedTimer real;
    qint64 skipped = 0;
    int boxes = 0;
};

class EveryListBox : public ListBoxes, public ::testing::WithParamInterface<Window> {};

TEST_P(EveryListBox, ChoosesTheEntryTypedIntoIt)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        for (QComboBox* box : d->findChildren<QComboBox*>()) {
            if (box->isEditable() || box->window() != d || box->count() == 0 || !bringIntoView(box, d))
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            startModalWatchdog(); // the wait limit a box, not a window
            checkBox(box);
            screenshot(d, QStringLiteral("listbox-%1-%2").arg(QString::fromLatin1(w.name), box->objectName()));
        }
    });
    RecordProperty("boxes", boxes);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryListBox, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

// The ledger form by keys as a user fills it: a name, Enter, the group typed
// at 600 ms a key in real time, Save. The ledger is stored under that group,
// not under the first word's other group.
TEST_F(ListBoxes, ALedgerGoesUnderTheGroupTypedSlowly)
{
    SetListTypingClockForTests(nullptr);
    openAndLook(Window::frmLedger, 0, [&](QDialog* d) {
        auto* group = d->findChild<QComboBox*>(QStringLiteral("txtGroup"));
        ASSERT_NE(group, nullptr);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Anand Traders"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), group);
        typeInto(group, QStringLiteral("Sundry Debtors"), 600);
        EXPECT_EQ(group->currentText(), QStringLiteral("Sundry Debtors"));
        EXPECT_FALSE(listOpen(group));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        settle();
    });
    EXPECT_EQ(value(QStringLiteral("SELECT g.Name FROM Ledger l JOIN Group1 g ON g.Group_ID = l.Group_ID "
                                   "WHERE l.Name = 'Anand Traders'")).toString(),
              QStringLiteral("Sundry Debtors"));
}

} // namespace
} // namespace korvana::testing
