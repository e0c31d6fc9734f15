/*
 * Builds the small dialogs of the main window (tips, scratch pad, help, about, contact) and prints
 * plain text. The dialogs lay themselves out in their constructors; the tip window also reads its
 * tips there, and the scratch pad loads its text there and writes it back in done(). Text to print
 * goes from the scratch pad to PrintTextWithDialog, which gets a printer from the dialog or from
 * the test responder, then to PrintPlainText, which asks the file gate and has the pages painted.
 * The responder is the one piece of state kept between calls. OpenHelp checks that the page exists
 * before it opens the help window over the window in use.
 */
#include "frmtools.h"

#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "platform/db/dberror.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "printing/reportengine.h"
#include "printing/ui/printdialog.h"
#include "shell/tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace korvana {

namespace {
const QString kTitle = QStringLiteral("Korvana");

// Draws a light bulb on a white square, with all positions as fractions of `size`, so it scales.
// At 48 the glass runs from y 3.84 to 32.64 and the grey base starts at 31.68: the base is painted
// second so that it covers the foot of the glass.
QPixmap bulb(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.45, size * 0.35, size * 0.45);
    g.setColorAt(0, QColor(255, 255, 200));
    g.setColorAt(1, QColor(250, 200, 30));
    p.setBrush(g);
    p.setPen(QPen(QColor(160, 120, 0), 1.5));
    p.drawEllipse(QRectF(size * 0.2, size * 0.08, size * 0.6, size * 0.6));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(size * 0.36, size * 0.66, size * 0.28, size * 0.22), 3, 3);
    return pm;
}

// Call it after the window has its size, because half that size is taken off the middle of the
// free screen area. On a free area of 1920 x 1040 a window of 560 x 420 goes to (959 - 279, 519 -
// 209) = (680, 310). With no screen the window stays where it is.
void centreOnScreen(QWidget* w)
{
    if (QScreen* s = QApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}
} // namespace

// ------------------------------------------------------------------ frm_Tip

frm_Tip::frm_Tip(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_Tip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setModal(false);

    auto* Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Without this the frame would not paint its own background, and the white set below would not
    // show.
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setFrameShape(QFrame::StyledPanel);
    auto* picture = new QLabel(Picture1);
    picture->setPixmap(bulb(48));
    auto* Label1 = new QLabel(QStringLiteral("Did you know..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* inner = new QGridLayout(Picture1);
    // The picture spans both rows, so the heading and the tip stand beside it; the tip's row and
    // column take the spare room.
    inner->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    inner->addWidget(Label1, 0, 1);
    inner->addWidget(lblTipText, 1, 1);
    inner->setRowStretch(1, 1);
    inner->setColumnStretch(1, 1);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    // Keeps Enter on OK: an auto-default button would take over as the default while it has the
    // focus.
    cmdNextTip->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdNextTip, &QPushButton::clicked, this, &frm_Tip::cmdNextTip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1, 1);
    top->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(chkLoadTipsAtStartup);
    // The size is fixed, so a change of tip wraps the new text inside the same window instead of
    // resizing it.
    setFixedSize(480, 260);
    // Closing just hides the window; the object lives until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Loading
    if (!TipsAtStartup()) {
        // With the switch off no tip is read, the box stays unticked and its toggled signal is not
        // connected. A constructor cannot stop its caller from showing the window, so the caller
        // has to look at isDismissed().
        dismissed_ = true;
        return;
    }
    // Ticked before toggled is connected, so that this first setting does not write the switch
    // back. From then on each change by the user is stored at once, not when the window closes.
    chkLoadTipsAtStartup->setChecked(true);
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool on) { SetTipsAtStartup(on); });
    // If the file cannot be read, the label explains that instead of showing a tip.
    if (!LoadTips(TipsFilePath()))
        lblTipText->setText(MissingTipsText());
}

// Fills tips_ and shows one of them at once. On false the label is left alone, so that the caller
// can put its own text there.
bool frm_Tip::LoadTips(const QString& sFile)
{
    if (!ReadTipsFile(sFile, tips_))
        return false;
    pickTip();
    return true;
}

// Works with positions from 1: with five tips bounded() gives 0 to 4, currentTip_ becomes 1 to 5,
// and DisplayCurrentTip takes the one off again to index the list.
void frm_Tip::pickTip()
{
    // The random call needs an upper limit above zero. With no tips, Next Tip therefore does
    // nothing and the text on the label stays.
    if (tips_.isEmpty())
        return;
    // Every tip equally likely; the same may come twice in a row.
    currentTip_ = int(QRandomGenerator::global()->bounded(tips_.size())) + 1;
    DisplayCurrentTip();
}

// Public, so it may be called before a tip was picked: currentTip_ is then 0, outside the range,
// and the label is not touched.
void frm_Tip::DisplayCurrentTip()
{
    if (!tips_.isEmpty() && currentTip_ >= 1 && currentTip_ <= tips_.size())
        lblTipText->setText(tips_[currentTip_ - 1]);
}

void frm_Tip::cmdNextTip_Click() { pickTip(); }

// ------------------------------------------------------------------ frmScratchPad

frmScratchPad::frmScratchPad(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmScratchPad"));
    setWindowTitle(QStringLiteral("Scratch Pad"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The same typeface as in paintPlainText, so columns lined up here also line up on paper,
    // except where a line is too wide for the page.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    Text1->setFont(mono);
    cmdPrint = DeclareAct(new QPushButton(QStringLiteral("&Print"), this));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // With neither button auto-default, Enter does not print or close the pad by accident; Space
    // still presses the button in focus.
    cmdPrint->setAutoDefault(false);
    cmdExit->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, &frmScratchPad::cmdPrint_Click);
    // accept() ends in done(), as do Escape and the close button of the title bar, so each of
    // these ways out saves the text.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Text1, 1);
    outer->addLayout(buttons);
    resize(560, 420);
    // Has to follow resize(), since the position is worked out from the size.
    centreOnScreen(this);

    // The skin is decoration: if applying it throws, the pad keeps its plain look and the text is
    // still loaded below.
    try {
        ApplySkin(this);
    } catch (...) {
    }
    Text1->setPlainText(LoadScratchPad());
}

void frmScratchPad::cmdPrint_Click()
{
    // A selection is given with U+2029 between its paragraphs, while toPlainText() already uses
    // line feeds. The replacement brings both to the same form, so that paintPlainText finds the
    // line ends: "a", U+2029, "b" prints as two lines.
    const QTextCursor c = Text1->textCursor();
    QString text = c.hasSelection() ? c.selectedText() : Text1->toPlainText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    // The result is not needed here, because PrintTextWithDialog tells the user about a failure
    // itself.
    PrintTextWithDialog(text, this);
}

void frmScratchPad::done(int r)
{
    // The flag is set before the save, so a further call of done(), even one made while the error
    // message is open, neither writes nor reports again. QDialog::done runs whether the save
    // worked or not.
    if (!saved_) {
        saved_ = true;
        QString error;
        // Both values go into one arg() call, which fills them in a single pass: a "%2" inside the
        // path is not taken for a placeholder.
        if (!SaveScratchPad(Text1->toPlainText(), &error))
            Messages::error(QStringLiteral("The scratch pad could not be saved in '%1': %2").arg(ScratchPadPath(), error));
    }
    QDialog::done(r);
}

// ------------------------------------------------------------------ frmHelp

frmHelp::frmHelp(const QString& file, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(kTitle + QStringLiteral(" Help"));
    auto* page = new QTextBrowser(this);
    page->setObjectName(QStringLiteral("txtHelp"));
    // Without this the browser would try to load a web address into itself as a page.
    page->setOpenExternalLinks(true);
    // fromLocalFile makes a proper file URL of a path with spaces or a "#" in it, and relative
    // links in the page are resolved against that URL.
    page->setSource(QUrl::fromLocalFile(file));
    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(page, 1);
    outer->addLayout(buttons);
    resize(760, 600);
    page->setFocus(); // the arrows and Page keys scroll it at once
}

// ------------------------------------------------------------------ frm_About

frm_About::frm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("About ") + kTitle);

    auto* logo = new QLabel(this);
    logo->setPixmap(Pictures::logo(64));
    auto* lblTitle = new QLabel(kTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    lblTitle->setFont(big);
    auto* lblVersion = new QLabel(ProgramVersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* lblDescription =
        new QLabel(kTitle + QStringLiteral(" Provides full automation to manage the accounts and inventory."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFrameShape(QFrame::Box);
    lblDescription->setWordWrap(true);
    lblDescription->setMargin(6);
    auto* lblDisclaimer = new QLabel(
        QStringLiteral("Warning: this program is protected by copyright law. Copying or distributing it, or any part "
                       "of it, without permission is not allowed."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Enter stays with OK even while this button has the focus.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(this);
    // Rows 0 to 2 hold the logo beside the three texts, and row 3 the dividing line over all three
    // columns. The disclaimer takes rows 4 and 5 of the first two columns, next to the two buttons
    // stacked in column 2.
    grid->addWidget(logo, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->addWidget(line, 3, 0, 1, 3);
    grid->addWidget(lblDisclaimer, 4, 0, 2, 2);
    grid->addWidget(cmdOK, 4, 2);
    grid->addWidget(cmdSysInfo, 5, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    setFixedSize(460, 260);
    // Done last, when all the widgets exist; if it throws, the box opens with the plain look.
    try {
        ApplySkin(this);
    } catch (...) {
    }
}

// ------------------------------------------------------------------ frmSupport

frmSupport::frmSupport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSupport"));
    setWindowTitle(QStringLiteral("Contact Us"));
    // palette() gives a copy, so the changed one has to be set back on the dialog.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    Init();

    const char* const lines[] = {
        "For help with Korvana, its installation and its updates,",
        "please contact the dealer from whom you bought the program.",
        "",
        "When you write, give the version shown in Help > About Korvana",
        "and describe what you did and what the program showed.",
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    // One label for each line, named Label1 to Label5. The empty line gets a label too, so it uses
    // up Label3 and the line after it is Label4.
    int i = 1;
    for (const char* l : lines) {
        auto* label = new QLabel(QString::fromLatin1(l), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i++));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
    }
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // Takes the larger value for width and height separately: a layout that asks for 400 x 230
    // gives 420 x 230. It comes last, because the hint depends on all the labels and the button.
    setFixedSize(sizeHint().expandedTo(QSize(420, 180)));
}

void frmSupport::Init() { setWindowIcon(QIcon(Pictures::logo(32))); }

namespace {
// The text's lines on the printer's pages.
bool paintPlainText(const QString& text, QPrinter& printer)
{
    QPainter p;
    // begin() fails when the printer cannot be started; nothing has been drawn then.
    if (!p.begin(&printer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(10);
    p.setFont(font);
    // Measured for the printer and not for the screen, so that widths and line heights are in the
    // same units as the page rectangle below.
    const QFontMetrics fm(p.font(), &printer);
    const QRect page = p.viewport();
    const int lineHeight = fm.lineSpacing();
    int y = 0;
    // "\r\n" stands first in the pattern so that a Windows line end counts once: "a\r\nb" gives
    // two lines, not three. An empty text gives a single empty line.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        // A line wider than the page goes on in the lines below it.
        QString rest = line;
        // The test is at the end so that an empty line goes through once and moves y down by a
        // line.
        do {
            // Shortens the piece one character at a time until it fits, so a line breaks between
            // characters, not words. If 80 characters fit, a line of 200 prints as 80, 80 and 40.
            // At least one character is taken, however narrow the page, so `rest` shrinks on each
            // pass and the loop ends.
            int n = rest.size();
            while (n > 1 && fm.horizontalAdvance(rest.left(n)) > page.width())
                --n;
            // Checked before drawing, so that no line is cut at the foot of the page. With a line
            // height of 40 and a page of 100, lines stand at 0 and 40; the third would end at 120
            // and opens a new page.
            if (y + lineHeight > page.height()) {
                printer.newPage();
                y = 0;
            }
            p.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, rest.left(n));
            y += lineHeight;
            rest = rest.mid(n);
        } while (!rest.isEmpty());
    }
    return p.end();
}
} // namespace

bool PrintPlainText(const QString& text, QPrinter& printer)
{
    // Asked before any painting, so that a refused file is not begun. The words of the refusal are
    // dropped here; a caller who wants to show them asks the gate first, as PrintTextWithDialog
    // does.
    if (!PrinterFileRefusal(printer).isEmpty())
        return false;
    try {
        return PrintOnPrinter(printer, [&] { return paintPlainText(text, printer); });
    } catch (const DbError&) {
        // A DbError ends as the same false as a printer that does not start, so callers have one
        // failure to handle.
        return false;
    }
}

namespace {
// Holds the test responder, created on first use. It is returned by reference, so
// SetPrintDialogResponder replaces the very function that PrintTextWithDialog calls; an empty one
// means the real dialog.
std::function<bool(QPrinter&)>& printResponder()
{
    static std::function<bool(QPrinter&)> r;
    return r;
}
} // namespace

void SetPrintDialogResponder(std::function<bool(QPrinter&)> r) { printResponder() = std::move(r); }

bool PrintTextWithDialog(const QString& text, QWidget* parent)
{
    // Comes before the choice of a printer, so it is also called for a print that is then
    // cancelled.
    NoteOutputBegun();
    QPrinter printer;
    bool chosen = false;
    if (printResponder()) {
        chosen = printResponder()(printer);
    } else {
        PrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        chosen = dialog.exec() == QDialog::Accepted;
    }
    // Cancelling is the user's own choice, so it returns false without a message.
    if (!chosen)
        return false;
    // PrintPlainText asks the gate again but returns a bare false. Asking here first lets the user
    // read the reason, instead of the message below about a printer that did not start.
    if (const QString refused = PrinterFileRefusal(printer); !refused.isEmpty()) {
        Messages::error(refused);
        return false;
    }
    if (!PrintPlainText(text, printer)) {
        Messages::error(QStringLiteral("The printer could not be started."));
        return false;
    }
    return true;
}

bool OpenHelp()
{
    const QString path = HelpFilePath();
    // isFile() also turns down a folder of that name.
    if (!QFileInfo(path).isFile()) {
        Messages::error(QStringLiteral("The help file '%1' was not found.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Keeps a second help window from being stacked on the first.
    if (qobject_cast<frmHelp*>(QApplication::activeModalWidget()))
        return true; // F1 in the help window itself
    // Over the window the user is in, a modal one included.
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // `over` may be null when no window is active; the help window then has no parent. exec()
    // returns when the window is closed, so true is returned after the user has finished reading.
    frmHelp help(path, over);
    help.exec();
    return true;
}

} // namespace korvana
