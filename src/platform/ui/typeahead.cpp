#include "typeahead.h"


#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <list>
#include <memory>

namespace korvana {

namespace {

// The control that takes a key typed now: the open drop-down's, the modal
// window's on top, else the focus; none where no window of the program has
// the keyboard and `window` is hidden.
QWidget* keyboardOwner(QWidget* window)
{
    if (QWidget* p = QApplication::activePopupWidget())
        return p->focusWidget() ? p->focusWidget() : p;
    if (QWidget* m = QApplication::activeModalWidget())
        return m->focusWidget() ? m->focusWidget() : m;
    if (QWidget* f = QApplication::focusWidget())
        return f;
    if (!window->isVisible())
        return nullptr;
    return window->focusWidget() ? window->focusWidget() : window;
}

// The keys held for the windows awaiting an opening, seen by a filter over
// the whole application.
class KeysAhead : public QObject {
public:
    static KeysAhead& instance()
    {
        static QPointer<KeysAhead> keys;
        if (!keys)
            keys = new KeysAhead(qApp);
        return *keys;
    }

    void opening(QWidget* window, std::function<void()> open)
    {
        // In front of every other filter (a window's own, installed later,
        // among them): no one acts on a key before it is held.
        qApp->installEventFilter(this);
        heldFor(window, true)->pending++;
        QPointer<QWidget> w = window;
        QTimer::singleShot(0, window, [this, w, open = std::move(open)] {
            if (Held* h = heldFor(w, false)) {
                h->pending--;
                // Posted before the opening runs: a form it shows modally
                // gets the keys held from within its own event loop.
                keepTyping(*h);
            }
            open();
        });
    }

    void typeLater(QWidget* window, std::deque<std::unique_ptr<QKeyEvent>> keys)
    {
        if (!window || keys.empty())
            return;
        Held* h = heldFor(window, true);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            h->keys.push_front(std::move(*k));
        opening(window, [] {});
    }

    bool replaying() const { return replaying_; }

    bool holds(const QObject* o)
    {
        if (replaying_ || held_.empty())
            return false;
        const Held* h = heldAt(o);
        return h && (h->pending > 0 || !h->keys.empty());
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (replaying_ || held_.empty() ||
            (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
            return false;
        Held* h = heldAt(o);
        if (!h || (h->pending == 0 && h->keys.empty()))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Claimed for the control: no shortcut acts before the keys ahead of it.
            e->accept();
            return true;
        }
        // Only what was typed; keys the program sends itself go their way.
        if (!e->spontaneous())
            return false;
        // Typed again later as the program types keys, so that the shortcut
        // keys among them still act then.
        h->keys.push_back(KeptKey(*static_cast<QKeyEvent*>(e)));
        return true;
    }

private:
    using QObject::QObject;

    struct Held {
        QPointer<QWidget> window;
        int pending = 0; // openings queued and not yet run
        std::deque<std::unique_ptr<QKeyEvent>> keys;
        bool typing = false; // the next key's delivery is queued
    };

    Held* heldFor(QWidget* window, bool make)
    {
        held_.remove_if([](const Held& h) { return !h.window; });
        if (!window)
            return nullptr;
        for (Held& h : held_)
            if (h.window == window)
                return &h;
        if (!make)
            return nullptr;
        held_.push_back(Held{window, 0, {}, false});
        return &held_.back();
    }

    // The held window a key sent to `o` reaches: a control of it, or the
    // window's own window-system handle, which passes it to its focus; or a
    // window it opened over itself (a pick list's window, a message), which
    // the keys held before take first.
    Held* heldAt(const QObject* o)
    {
        const QWidget* w = nullptr;
        if (o->isWidgetType()) {
            w = static_cast<const QWidget*>(o)->window();
        } else if (o->isWindowType()) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == o)
                    w = top;
        }
        for (; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            for (Held& h : held_)
                if (h.window && h.window == w)
                    return &h;
        return nullptr;
    }

    // The next held key is typed from the event loop, after what the one
    // before has queued (an opening, which then holds the rest again).
    void keepTyping(Held& h)
    {
        if (h.typing || h.keys.empty())
            return;
        h.typing = true;
        QPointer<QWidget> w = h.window;
        QTimer::singleShot(0, this, [this, w] { typeNext(w); });
    }

    void typeNext(const QPointer<QWidget>& window)
    {
        Held* h = heldFor(window, false);
        if (!h)
            return;
        h->typing = false;
        if (h->pending > 0 || h->keys.empty())
            return; // the opening that runs next goes on with them
        std::unique_ptr<QKeyEvent> key = std::move(h->keys.front());
        h->keys.pop_front();
        // Queued before the key is typed: when the key opens a modal window,
        // the keys after it go to that window from within its event loop.
        keepTyping(*h);
        QWidget* owner = keyboardOwner(window);
        if (!owner)
            return;
        const bool was = std::exchange(replaying_, true);
        QCoreApplication::sendEvent(owner, key.get());
        replaying_ = was;
    }

    std::list<Held> held_;
    bool replaying_ = false;
};

} // namespace

void OpenWhenHandled(QWidget* window, std::function<void()> open)
{
    KeysAhead::instance().opening(window, std::move(open));
}

std::unique_ptr<QKeyEvent> KeptKey(const QKeyEvent& k)
{
    auto kept = std::make_unique<QKeyEvent>(k.type(), k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(),
                                            k.nativeModifiers(), k.text(), k.isAutoRepeat(), k.count(), k.device());
    kept->setTimestamp(k.timestamp()); // judged later by when it was typed
    return kept;
}

void TypeWhenHandled(QWidget* window, std::deque<std::unique_ptr<QKeyEvent>> keys)
{
    KeysAhead::instance().typeLater(window, std::move(keys));
}

bool KeysHeldAhead(const QObject* receiver) { return KeysAhead::instance().holds(receiver); }

bool TypingHeldKeys() { return KeysAhead::instance().replaying(); }

} // namespace korvana
