/*
 * Covers the primary screen with a picture and a prompt, and stays until the right key is typed.
 * Esc and other calls of reject() do nothing, and close requests are ignored while unlocked_ is
 * false. The way out is unlock(), which sets that flag and then accepts the dialog.
 */
#include "frm_lockscreen.h"

#include "core/users.h"
#include "pictures.h"
#include "core/ui/textlimit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace korvana {

frmLockScreen::frmLockScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmLockScreen"));
    setModal(true);
    // A size of 1024 by 768 is assumed when the platform reports no screen.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(screen);

    // Created before the panel, so it lies beneath it, and kept out of the layout, so its size is
    // set by hand here and in resizeEvent().
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(Pictures::background(screen.width(), screen.height(), false));
    Image1->setGeometry(0, 0, screen.width(), screen.height());

    auto* panel = new QWidget(this);
    auto* prompt = new QLabel(QStringLiteral("Enter Unlock Key"), panel);
    prompt->setObjectName(QStringLiteral("Label1"));
    QFont f = prompt->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    prompt->setFont(f);
    QPalette red = prompt->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    prompt->setPalette(red);
    txtPassword = new QLineEdit(panel);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    LimitText(txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    txtPassword->setMinimumWidth(200);
    auto* cmdOK = new QPushButton(QStringLiteral("Unlock"), panel);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button it is pressed by Enter in the key box, so this window needs no event
    // filter.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmLockScreen::unlock);
    auto* h = new QHBoxLayout;
    h->addWidget(txtPassword);
    h->addWidget(cmdOK);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(prompt, 0, Qt::AlignHCenter);
    v->addLayout(h);
    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(panel, 0, Qt::AlignCenter);
    outer->addStretch();
    txtPassword->setFocus();
}

void frmLockScreen::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // No layout manages the picture, so without this it would keep its first size when the window
    // changes.
    Image1->setGeometry(rect());
}

void frmLockScreen::closeEvent(QCloseEvent* e)
{
    if (!unlocked_)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void frmLockScreen::unlock()
{
    if (IsScreenUnlockKey(txtPassword->text())) {
        // Set before accept(), so that a close event arising from it is let through by
        // closeEvent().
        unlocked_ = true;
        accept();
        return;
    }
    // A wrong key stays in the box but selected, so the next typing replaces it.
    txtPassword->selectAll();
    txtPassword->setFocus();
}

} // namespace korvana
