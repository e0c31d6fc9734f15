#include "messageboxes.h"

#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korvana {

namespace {
QPointer<QWidget>& parentWindow()
{
    static QPointer<QWidget> w;
    return w;
}

QMessageBox::StandardButtons toButtons(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}
QMessageBox::StandardButton toButton(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}
QMessageBox::Icon toIcon(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

namespace {
// The real box. Every button carries its own key (O, C, Y, N pressed alone
// or with Alt); Escape gives the least committal answer of the set, as does
// closing the box without a choice.
MessageReply runRealBox(const MessageRequest& req, QWidget* parent)
{
    QMessageBox box(toIcon(req.icon), req.title, req.text, toButtons(req.buttons), parent);
    struct Caption {
        QMessageBox::StandardButton button;
        const char* text;
    };
    for (const Caption& c : {Caption{QMessageBox::Ok, "&OK"}, Caption{QMessageBox::Cancel, "&Cancel"},
                             Caption{QMessageBox::Yes, "&Yes"}, Caption{QMessageBox::No, "&No"}})
        if (QAbstractButton* b = box.button(c.button))
            b->setText(QString::fromLatin1(c.text));
    const MsgAnswer leastCommittal = LeastCommittalAnswer(req.buttons);
    // Enter presses the box's first button (or the named safe one), Escape its least committal one,
    // whatever order the platform lays the buttons out in.
    const bool yes = req.buttons == MsgButtons::YesNo || req.buttons == MsgButtons::YesNoCancel;
    // A question that destroys data names its safe answer as the default.
    box.setDefaultButton(req.defaultAnswer ? toButton(*req.defaultAnswer) : yes ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(box.button(leastCommittal == MsgAnswer::No     ? QMessageBox::No
                                   : leastCommittal == MsgAnswer::Ok ? QMessageBox::Ok
                                                                     : QMessageBox::Cancel));
    box.exec();
    // Read the button that was pressed, not exec()'s code: that code is a
    // button only for some ways of closing the box.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return {MsgAnswer::Ok, {}};
    case QMessageBox::Yes: return {MsgAnswer::Yes, {}};
    case QMessageBox::No: return {MsgAnswer::No, {}};
    case QMessageBox::Cancel: return {MsgAnswer::Cancel, {}};
    default: return {leastCommittal, {}};
    }
}

// The box the user sees: over the window the user is in, a modal dialog when
// one is open.
MessageReply showBox(const MessageRequest& req)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = parentWindow() ? parentWindow().data() : QApplication::activeWindow();
    if (req.isInput) {
        bool ok = false;
        QString t = QInputDialog::getText(parent, req.title, req.text, QLineEdit::Normal, req.inputDefault, &ok);
        return {ok ? MsgAnswer::Ok : MsgAnswer::Cancel, t};
    }
    return runRealBox(req, parent);
}
// The busy notice's window: what is being finished, the seconds it has
// taken so far and a busy bar, painted anew at every call, so that the
// program is plainly at work and not hanging. It takes no input.
void paintBusyNotice(const QString& text, int seconds)
{
    static QPointer<QWidget> window;
    if (text.isEmpty()) {
        if (window)
            window->hide();
        return;
    }
    if (!window) {
        window = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window->setObjectName(QStringLiteral("frmBusy"));
        window->setWindowTitle(Messages::kTitle);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(window);
        auto* label = new QLabel(window);
        label->setObjectName(QStringLiteral("lblBusy"));
        label->setWordWrap(true);
        label->setMinimumWidth(320);
        auto* bar = new QProgressBar(window);
        bar->setObjectName(QStringLiteral("barBusy"));
        bar->setRange(0, 0); // no end to show: it moves while the wait goes on
        bar->setTextVisible(false);
        layout->addWidget(label);
        layout->addWidget(bar);
    }
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblBusy"));
    label->setText(QStringLiteral("%1\n\n%2 s").arg(text).arg(seconds));
    if (!window->isVisible()) {
        window->adjustSize();
        if (QWidget* over = QApplication::activeWindow())
            window->move(over->geometry().center() - window->rect().center());
        window->show();
    }
    window->repaint();
    // Painted and shown now: the caller waits on this thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

void InstallMessageBoxes()
{
    Messages::setBoxShower(showBox);
    BusyNotice::setPainter(paintBusyNotice);
}

void Messages::setParentWindow(QWidget* w) { parentWindow() = w; }

} // namespace korvana
