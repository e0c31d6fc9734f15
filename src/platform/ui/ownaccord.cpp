#include "ownaccord.h"

#include "keydelivery.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

namespace korvana {

namespace {

xcb_connection_t* xConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Sets or clears the urgency hint in the window's WM_HINTS, as the window
// manager reads it, keeping the rest of what the toolkit put there.
void setUrgency(QWindow* window, bool urgent)
{
    xcb_connection_t* c = xConnection();
    if (!c || !window->handle())
        return;
    const auto id = xcb_window_t(window->winId());
    std::array<std::uint32_t, 9> hints{}; // flags, input, initial state, icon pixmap/window/x/y/mask, group
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, false, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (r && r->format == 32) {
        const auto n = std::min<std::size_t>(hints.size(), std::size_t(xcb_get_property_value_length(r)) / 4);
        std::memcpy(hints.data(), xcb_get_property_value(r), n * 4);
    }
    std::free(r);
    constexpr std::uint32_t kUrgencyHint = 1u << 8;
    hints[0] = urgent ? hints[0] | kUrgencyHint : hints[0] & ~kUrgencyHint;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data());
    xcb_flush(c);
}

// Where the toolkit's X side reads Qt::WA_ShowWithoutActivating as it shows
// a window.
constexpr char kShowWithoutActivating[] = "_q_showWithoutActivating";

bool isOurs(xcb_window_t id)
{
    const auto all = QGuiApplication::allWindows();
    return std::any_of(all.begin(), all.end(), [id](QWindow* w) { return w->handle() && xcb_window_t(w->winId()) == id; });
}

// One window shown while the keyboard is in another program, until the user
// comes back or the program takes the window away. Meanwhile no key or
// click reaches any window of the program: the window would have been
// modal, and a click into the program is the user coming back, not an act.
class Waiting : public QObject, public QAbstractNativeEventFilter {
public:
    // `over` is told once: true when the user came back (the window is
    // hidden again, as it was before, to be shown as it would have been),
    // false when the program hid it first.
    Waiting(QWidget* window, std::function<void(bool)> over)
        : QObject(window), window_(window), over_(std::move(over)), modality_(window->windowModality()),
          withoutActivating_(window->testAttribute(Qt::WA_ShowWithoutActivating))
    {
        // Shown as a modal window, the toolkit would give it the focus the
        // moment the server maps it; shown inactive, a window manager is told
        // the user never used it (a time of use of 0) and leaves the focus.
        window->setWindowModality(Qt::NonModal);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->winId();
        // The toolkit reads the attribute from its window only as it makes
        // it: a window made before (a question that learns when it comes on
        // screen makes its window early) is told on the window itself.
        window->windowHandle()->setProperty(kShowWithoutActivating, true);
        window->windowHandle()->setProperty(kWaitsForTheUser, true);
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        window->show();
        QApplication::alert(window);
        setUrgency(window->windowHandle(), true);
    }

    ~Waiting() override
    {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
        restore();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o == window_ && !comingBack_)
            end(false);
        if (!IsUserInput(e->type()))
            return false;
        e->accept(); // a shortcut's key taken as a key, which goes nowhere
        return true;
    }

    // The X server's focus came to a window of the program (not a focus the
    // program told itself of): asked again once the event loop turns, the
    // keyboard is the program's.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (e->response_type != XCB_FOCUS_IN)
            return false;
        const auto* f = static_cast<const xcb_focus_in_event_t*>(message);
        if (f->detail != XCB_NOTIFY_DETAIL_POINTER && isOurs(f->event) && !looking_) {
            looking_ = true;
            QTimer::singleShot(0, this, [this] {
                looking_ = false;
                if (!KeyboardInAnotherProgram())
                    cameBack();
            });
        }
        return false;
    }

private:
    void cameBack()
    {
        if (!window_ || done_)
            return;
        comingBack_ = true;
        setUrgency(window_->windowHandle(), false);
        window_->hide();
        restore();
        end(true);
    }

    // As the window was before it waited; it is hidden.
    void restore()
    {
        if (restored_ || !window_)
            return;
        restored_ = true;
        if (QWindow* handle = window_->windowHandle()) {
            handle->setProperty(kWaitsForTheUser, QVariant());
            handle->setProperty(kShowWithoutActivating, withoutActivating_);
        }
        window_->setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating_);
        window_->setWindowModality(modality_);
    }

    void end(bool back)
    {
        if (std::exchange(done_, true))
            return;
        // What is typed or clicked from now on (keys held for the window
        // behind, handed on as long work ends) is no longer kept off.
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
        deleteLater();
        over_(back);
    }

    QPointer<QWidget> window_;
    std::function<void(bool)> over_;
    const Qt::WindowModality modality_;
    const bool withoutActivating_;
    bool comingBack_ = false;
    bool restored_ = false;
    bool done_ = false;
    bool looking_ = false;
};

// Once `window`, shown again as the user came back, is on screen: where the
// keyboard came to it while it waited (a click into it, a window manager
// giving it the focus), the window system tells nothing new as it is shown
// again, and the toolkit, which took its hiding for the window's going,
// holds the window it has the focus in as no active window. It is the
// active window.
class ActiveOnceShown : public QObject {
public:
    explicit ActiveOnceShown(QWidget* window) : QObject(window), window_(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Expose || !static_cast<QWindow*>(o)->isExposed())
            return false;
        if (QGuiApplication::focusWindow() == o && QApplication::activeWindow() != window_)
            QApplication::setActiveWindow(window_);
        deleteLater();
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

int ExecOfOwnAccord(QDialog* dialog)
{
    if (!KeyboardInAnotherProgram())
        return dialog->exec();
    QPointer<QDialog> guard(dialog);
    dialog->setResult(0);
    bool back = false;
    {
        QEventLoop loop;
        new Waiting(dialog, [&](bool cameBack) {
            back = cameBack;
            loop.exit();
        });
        QObject::connect(dialog, &QObject::destroyed, &loop, [&loop] { loop.exit(); });
        loop.exec(QEventLoop::DialogExec);
    }
    if (!guard)
        return QDialog::Rejected;
    if (!back)
        return dialog->result();
    new ActiveOnceShown(dialog);
    return dialog->exec();
}

void ShowOfOwnAccord(QWidget* window)
{
    if (!KeyboardInAnotherProgram()) {
        window->show();
        return;
    }
    QPointer<QWidget> w(window);
    new Waiting(window, [w](bool cameBack) {
        if (!cameBack || !w)
            return;
        new ActiveOnceShown(w);
        w->show();
    });
}

} // namespace korvana
