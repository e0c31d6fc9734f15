/*
 * Lets the user edit the four optional lines and the footer of a bill on a scaled sketch of the
 * printed page. The constructor places the fields, then fills them from the program-wide settings,
 * with a placeholder standing in for an optional line that is blank. Saving reverses that step:
 * text equal to its placeholder is not handed on, and the dialog closes only once SaveBillLayout
 * reports no failure. A focus filter selects a field's text on entry, and the paint handler draws
 * the window's frame and the bill's outline.
 */
#include "frmbilllayout.h"

#include "platform/ui/acts.h"
#include "setup/billlayout.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/ui/skinui.h"
#include "platform/messages.h"
#include "core/ui/textlimit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace korvana {

namespace {

// The sketch is laid out in twips, as a printed bill is: 15 to a pixel.
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// A settings key keeps at most this many characters.
constexpr int kStoredWidth = 250;

// A field's background is the palette's Base role; giving it the button colour lets the field
// blend into the sketch instead of standing out as a box.
void buttonFace(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    w->setPalette(pal);
}

} // namespace

// The geometry is written in twips and goes through twips(), whose integer division drops the
// remainder: 7230 by 6495 gives a window of 482 by 433 pixels, and a left edge of 2108 becomes
// 140.
frmBillLayout::frmBillLayout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmBillLayout"));
    setFixedSize(twips(0, 0, 7230, 6495).size());

    auto* Label6 = new QLabel(QStringLiteral("Bill Layout"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(twips(120, 120, 2295, 375));
    Label6->setAlignment(Qt::AlignCenter);
    QFont big = Label6->font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    Label6->setFont(big);
    QPalette blue = Label6->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label6->setPalette(blue);

    // The single-line fields are made here, so each gets the storage limit, the button-coloured
    // background and the focus filter. Vertical centring is added to the horizontal alignment the
    // caller passes.
    auto line = [this](const char* name, const QRect& r, Qt::Alignment a) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(r);
        e->setFrame(false);
        e->setAlignment(a | Qt::AlignVCenter);
        LimitText(e, kStoredWidth); // what is stored is what is shown
        buttonFace(e);
        e->installEventFilter(this);
        return e;
    };
    optional_[0] = line("optional1", twips(240, 600, 2655, 285), Qt::AlignLeft);
    optional_[1] = line("optional2", twips(3960, 600, 3015, 285), Qt::AlignRight);
    optional_[2] = line("Optional3", twips(240, 5400, 1575, 285), Qt::AlignLeft);
    optional_[3] = line("Optional4", twips(4800, 5400, 2175, 285), Qt::AlignRight);
    txtCompanyName = line("txtCompanyName", twips(2355, 840, 2535, 375), Qt::AlignHCenter);
    txtCompanyName->setReadOnly(true);
    QFont name = txtCompanyName->font();
    name.setPointSizeF(9.75);
    txtCompanyName->setFont(name);

    txtAddress = new QTextEdit(this);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setGeometry(twips(2108, 1200, 3015, 495));
    txtAddress->setFrameShape(QFrame::NoFrame);
    txtAddress->setReadOnly(true);
    txtAddress->setAcceptRichText(false);
    txtAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAddress->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAddress->document()->setDocumentMargin(1);
    buttonFace(txtAddress);
    txtAddress->installEventFilter(this);

    auto label = [this](const char* name, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    label("Label4", QStringLiteral("Bill No"), twips(240, 1680, 1335, 255));
    label("Label3", QStringLiteral("Date"), twips(5760, 1680, 1215, 255));
    label("Label5", QStringLiteral("Name"), twips(240, 1920, 1575, 255));
    // The column heads of a bill's body, where a printed bill has them.
    QLabel* Label1 = label("Label1",
                           QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                                          "<td width=\"26%\">Name</td><td width=\"32%\">Quantity</td>"
                                          "<td width=\"31%\">Rate</td><td>Amount</td></tr></table>"),
                           twips(240, 2400, 6735, 375));
    Label1->setTextFormat(Qt::RichText);
    QLabel* Label2 = label("Label2", QStringLiteral("Tax/Discounts\nTotal"), twips(5400, 3120, 1095, 615));
    // The place is 73 pixels wide; the label grows to its size hint when the font needs more, so
    // that "Tax/Discounts" is not cut off.
    Label2->resize(std::max(Label2->width(), Label2->sizeHint().width()), Label2->height());

    txtBillText = new QPlainTextEdit(this);
    txtBillText->setObjectName(QStringLiteral("txtBillText"));
    txtBillText->setGeometry(twips(240, 4200, 6015, 1125));
    txtBillText->setFrameShape(QFrame::NoFrame);
    txtBillText->setTabChangesFocus(true);
    QPalette white = txtBillText->palette();
    white.setColor(QPalette::Base, Qt::white);
    txtBillText->setPalette(white);
    LimitText(txtBillText, kStoredWidth); // the footer keeps what the store keeps

    auto* cmdSAVE = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), this));
    cmdSAVE->setObjectName(QStringLiteral("cmdSAVE"));
    cmdSAVE->setGeometry(twips(1680, 6000, 1095, 375));
    auto* cmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(twips(4200, 6000, 1095, 375));
    // With no auto-default button, Enter in a field does not save or close the dialog.
    for (QPushButton* b : {cmdSAVE, cmdExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdSAVE, &QPushButton::clicked, this, &frmBillLayout::save);
    connect(cmdExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // The tab chain starts with the four optional lines and puts the footer last, after both
    // buttons, although it stands above them on the sketch.
    setTabOrder(optional_[0], optional_[1]);
    setTabOrder(optional_[1], optional_[2]);
    setTabOrder(optional_[2], optional_[3]);
    setTabOrder(optional_[3], txtCompanyName);
    setTabOrder(txtCompanyName, txtAddress);
    setTabOrder(txtAddress, cmdSAVE);
    setTabOrder(cmdSAVE, cmdExit);
    setTabOrder(cmdExit, txtBillText);

    ApplySkin(this);

    const AppState& s = App();
    const QString stored[] = {s.billoptional1, s.billoptional2, s.billoptional3, s.billoptional4};
    // A blank stored line shows its placeholder, numbered from 1 while the array counts from 0.
    // save() compares against the same call, so index and number must stay paired in both places.
    for (int i = 0; i < 4; ++i)
        optional_[i]->setText(stored[i].trimmed().isEmpty() ? BillOptionalPlaceholder(i + 1) : stored[i]);
    txtCompanyName->setText(s.BillName);
    txtAddress->setPlainText(s.BillAddress);
    {
        // Every line of the address centred, not only the first.
        QTextCursor c(txtAddress->document());
        // Must follow setPlainText: the merge changes only the paragraphs that exist at that
        // moment. It touches alignment alone, so toPlainText() in save() still returns the bare
        // address.
        c.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        c.mergeBlockFormat(f);
    }
    txtBillText->setPlainText(CutToWidth(s.BillText, kStoredWidth));
}

bool frmBillLayout::eventFilter(QObject* o, QEvent* e)
{
    // Selecting is put off by a zero timer because the field has yet to handle this event, and a
    // mouse click that brought the focus would then place the cursor and drop the selection. The
    // footer has no filter and keeps its cursor.
    if (e->type() == QEvent::FocusIn) {
        // Typing replaces the whole text, placeholder included.
        if (auto* line = qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
        else if (o == txtAddress)
            QTimer::singleShot(0, txtAddress, &QTextEdit::selectAll);
    }
    return QDialog::eventFilter(o, e);
}

void frmBillLayout::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    // Shape2: a blue frame along the window's edge.
    p.setPen(QPen(QColor(0, 0, 255), 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen is 5 pixels wide and centred on the rectangle, so an inset of 2.5 keeps its full
    // width inside the window. The 2-pixel outline below is inset by 1 for the same reason.
    p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    // Shape1: the outline of the printed bill, drawn inside its place.
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(twips(120, 480, 6975, 5415)).adjusted(1, 1, -1, -1));
}

void frmBillLayout::save()
{
    BillLayoutTexts t;
    t.billName = txtCompanyName->text();
    t.billAddress = txtAddress->toPlainText();
    for (int i = 0; i < 4; ++i) {
        const QString text = optional_[i]->text();
        // A line equal to its placeholder is skipped, so t.optional[i] keeps its initial value and
        // the placeholder is not stored as bill text.
        if (text != BillOptionalPlaceholder(i + 1)) // letter case counts
            t.optional[i] = text;
    }
    t.billText = txtBillText->toPlainText();
    const QString failure = SaveBillLayout(t);
    if (!failure.isEmpty()) {
        Messages::error(failure);
        return; // stays open with the user's texts
    }
    accept();
}

void ShowBillLayoutDialog(QWidget* parent)
{
    frmBillLayout dlg(parent);
    dlg.exec();
}

} // namespace korvana
