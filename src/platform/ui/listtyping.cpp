#include "listtyping.h"

#include "linerefusal.h"
#include "keytime.h"
#include "paceclock.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace korvana {

namespace {

PaceClock& paceClock()
{
    static PaceClock c;
    return c;
}

qint64 now() { return paceClock().now(); }

// What has been typed into one box, kept on the box itself: the keys of the
// name being typed.
class Typing : public QObject {
public:
    explicit Typing(QComboBox* box) : QObject(box) { setObjectName(QStringLiteral("korvanaListTyping")); }
    QString keys;
    int before = -1;      // the entry the box showed when the typing began
    qint64 lastKey = 0;
    bool refused = false; // the message line says the text is no entry's
};

Typing* typingOf(QComboBox* box, bool make)
{
    auto* t = box->findChild<Typing*>(QStringLiteral("korvanaListTyping"), Qt::FindDirectChildrenOnly);
    return t || !make ? t : new Typing(box);
}

bool isListBox(const QComboBox* box) { return box && !box->isEditable(); }

bool chosenByUser(const QComboBox* box, int row)
{
    const QAbstractItemModel* m = box->model();
    return m && (m->flags(m->index(row, box->modelColumn(), box->rootModelIndex())) & Qt::ItemIsEnabled);
}

// The entry `typed` names: the one equal to it, else the first that begins
// with it; -1 when none does.
int entryFor(const QComboBox* box, const QString& typed)
{
    int first = -1;
    for (int i = 0; i < box->count(); ++i) {
        if (!chosenByUser(box, i))
            continue;
        const QString entry = box->itemText(i);
        if (entry.compare(typed, Qt::CaseInsensitive) == 0)
            return i;
        if (first < 0 && entry.startsWith(typed, Qt::CaseInsensitive))
            first = i;
    }
    return first;
}

// The box shows `row`, and its open list stands on it; the window hears of
// the choice as of one the user made in the list.
void show(QComboBox* box, int row)
{
    if (QAbstractItemView* list = box->view(); list && list->isVisible())
        list->setCurrentIndex(row < 0 ? QModelIndex() : box->model()->index(row, box->modelColumn(), box->rootModelIndex()));
    if (box->currentIndex() == row)
        return;
    box->setCurrentIndex(row);
    if (row >= 0) {
        emit box->activated(row);
        emit box->textActivated(box->itemText(row));
    }
}

// Where a word begins in what was typed: after a space or a sign, or at a
// capital after a small letter ("...OutwardSundry").
bool beginsAWord(const QString& keys, qsizetype i)
{
    if (i == 0)
        return true;
    const QChar c = keys[i], before = keys[i - 1];
    return (c.isLetterOrNumber() && !before.isLetterOrNumber()) || (c.isUpper() && before.isLower());
}

// What the keys typed name: the name they make, from the first; once it
// begins no entry (a refusal), a new name begins at the key after the refused
// one or at the start of a word typed since, the first of them whose text, to
// the last key, begins an entry ("Goods OutwardSundry Debtors" names Sundry
// Debtors).
struct Named {
    qsizetype start = 0; // where the name begins
    int row = -1;        // the entry it chooses; -1: none (refused)
};

Named nameOf(const QComboBox* box, const QString& keys)
{
    const qsizetype n = keys.size();
    qsizetype refused = -1;
    for (qsizetype i = 0; i < n && refused < 0; ++i)
        if (entryFor(box, keys.left(i + 1)) < 0)
            refused = i;
    if (refused < 0)
        return {0, entryFor(box, keys)};
    for (qsizetype j = std::max<qsizetype>(refused, 1); j < n; ++j)
        if (j == refused + 1 || beginsAWord(keys, j))
            if (const int row = entryFor(box, keys.mid(j)); row >= 0)
                return {j, row};
    return {0, -1};
}

// The box chooses what the keys name, or goes back to what it showed before
// the refused name began and says why.
void choose(QComboBox* box, Typing* t)
{
    if (t->keys.isEmpty()) {
        show(box, t->before);
    } else if (const Named named = nameOf(box, t->keys); named.row >= 0) {
        show(box, named.row);
    } else {
        show(box, t->before);
        RefuseOnMessageLine(ListTypingRefusal(t->keys), box, t->keys);
        t->refused = true;
        return;
    }
    if (std::exchange(t->refused, false) && Messages::messageLine().startsWith(ListTypingRefusal(QString()).chopped(1)))
        Messages::showOnMessageLine(QString());
}

// A key the typing took, passed on without its text (see passOn).
bool passingOn = false;

// What the box's window watches of the keys typed into the box (a key that
// makes its last statement stale) still sees the key: the box, the filters
// of its window and its parents get it without its text, which the box
// leaves to them. A space goes on as no key of its own: the box would open
// its list for it.
void passOn(QComboBox* box, const QKeyEvent* key)
{
    const int code = key->key() == Qt::Key_Space ? int(Qt::Key_unknown) : key->key();
    QKeyEvent bare(key->type(), code, key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
    passingOn = true;
    QCoreApplication::sendEvent(box, &bare);
    passingOn = false;
}

bool opensTheList(const QKeyEvent* key)
{
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_F4 && mods == Qt::NoModifier) || (key->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

// Gives the key to the box's typing: false when it is no typing (the box's
// own key then).
bool takeKey(QComboBox* box, const QKeyEvent* key)
{
    if (ModifierAlone(key->key()))
        return false;
    const auto mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key->text();
    Typing* t = typingOf(box, false);
    // Judged by when the key was typed, not when a busy program got round to it.
    const qint64 at = TimeFromWindowSystem(key).value_or(quint32(now()));
    const bool typed = t && !t->keys.isEmpty();
    const bool paused = typed && AtLeastAfter(quint32(at), quint32(t->lastKey), kListTypingPauseMs + 1);
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Backspace) {
        if (!typed)
            return false;
        t->keys.chop(1);
        t->lastKey = at;
        choose(box, t);
        return true;
    }
    const bool printable = mods == Qt::NoModifier && text.size() == 1 && text[0].isPrint();
    if (printable && paused) {
        // After a pause the key goes on with the name while the longer text
        // still begins an entry; otherwise it begins a new one.
        const Named named = nameOf(box, t->keys);
        if (named.row >= 0 && entryFor(box, t->keys.mid(named.start) + text[0]) >= 0)
            t->keys.remove(0, named.start);
        else
            t->keys.clear();
    }
    // A space is part of a name once one is begun; otherwise it opens the list.
    const bool typing = printable && (text[0] != u' ' || (t && !t->keys.isEmpty()));
    if (!typing) {
        // The keys that open the list keep what was typed; the list shows it.
        if (t && !opensTheList(key))
            t->keys.clear();
        return false; // Space on a box not typed into opens the list
    }
    if (!t)
        t = typingOf(box, true);
    if (t->keys.isEmpty())
        t->before = box->currentIndex();
    t->keys += text[0];
    t->lastKey = at;
    choose(box, t);
    return true;
}

} // namespace

QString ListTypingRefusal(const QString& typed)
{
    return QStringLiteral("No entry of the list begins with \"%1\"").arg(typed);
}

QComboBox* ListBoxOf(QWidget* w)
{
    if (!w)
        return nullptr;
    if (auto* box = qobject_cast<QComboBox*>(w))
        return isListBox(box) ? box : nullptr;
    // A list box's open list is a window of its own over the box.
    QWidget* popup = w->window();
    if (popup->windowType() != Qt::Popup)
        return nullptr;
    auto* box = qobject_cast<QComboBox*>(popup->parentWidget());
    return isListBox(box) ? box : nullptr;
}

bool TypeIntoListBox(QComboBox* box, const QKeyEvent* key)
{
    if (passingOn)
        return false;
    if (!takeKey(box, key))
        return false;
    // The key typed into the closed box goes on to its window's watchers;
    // one typed into the open list went to the list only.
    if (!box->view()->isVisible())
        passOn(box, key);
    return true;
}

void ForgetListTyping(QComboBox* box)
{
    if (Typing* t = typingOf(box, false))
        t->keys.clear();
}

void SetListTypingClockForTests(std::function<qint64()> msecs) { paceClock().setForTests(std::move(msecs)); }

void BeginNewSearch(QAbstractItemView* view)
{
    // The view's search starts anew on an empty text, which also moves it
    // to the first entry: put back where it stood.
    QItemSelectionModel* choice = view->selectionModel();
    const QModelIndex current = view->currentIndex();
    const QItemSelection chosen = choice ? choice->selection() : QItemSelection();
    view->keyboardSearch(QString());
    if (!choice)
        return;
    choice->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    choice->select(chosen, QItemSelectionModel::ClearAndSelect);
}

} // namespace korvana
