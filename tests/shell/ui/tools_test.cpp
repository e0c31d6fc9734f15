// Tips, the scratch pad, the about box, the help page and the outside programs.
#include "mainwindow_fixture.h"

#include "core/appstate.h"
#include "platform/appfolder.h"
#include "platform/registry.h"
#include "printing/pdftools.h"
#include "shell/ui/frmtools.h"
#include "shell/tools.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QPrinter>
#include <QPushButton>

namespace korvana::testing {
namespace {

// Drives the small tool windows through their own widgets and checks what they leave behind:
// files, registry settings, printed PDFs and message texts. The tests share the main window, the
// folder and the recorded messages of ShellTest. The print dialog and the starting of outside
// programs are replaced by callbacks, which have to be installed before the click or call that
// uses them. Files are written and read back as raw bytes, so line ends count in the comparisons.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE leaves only this function, which must return void for it; the calling test goes
    // on after the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives "<missing>" when the file can't be opened, so that an absent file is not taken for an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ToolsTest : public ShellTest {
protected:
    QString tipText(frm_Tip& tip) { return child<QLabel>(&tip, "lblTipText")->text(); }
};

TEST_F(ToolsTest, TipsComeFromTheTipsFileOneTipPerLine)
{
    SetTipsAtStartup(true);
    writeFile(TipsFilePath(), "Press F1 for help.\r\n");
    {
        frm_Tip tip;
        EXPECT_TRUE(child<QCheckBox>(&tip, "chkLoadTipsAtStartup")->isChecked());
        // With one tip in the file, Next Tip has to come back to it. An empty tip wrongly made
        // from what follows the last line end could show up in one of these rounds.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(tipText(tip), QStringLiteral("Press F1 for help."));
            QTest::mouseClick(child<QPushButton>(&tip, "cmdNextTip"), Qt::LeftButton);
        }
    }
    // Empty lines are tips too, in file order.
    QStringList tips;
    writeFile(TipsFilePath(), "First\r\n\r\nThird\r\n");
    ASSERT_TRUE(ReadTipsFile(TipsFilePath(), tips));
    // The last \r\n ends "Third" and starts no fourth entry; a plain split at line ends would give
    // one more, empty.
    EXPECT_EQ(tips, (QStringList{QStringLiteral("First"), QString(), QStringLiteral("Third")}));
    EXPECT_FALSE(ReadTipsFile(QString(), tips));

    // A missing file says how to make one; Next Tip leaves that text.
    QFile::remove(TipsFilePath());
    // Built after the file is removed, since the window above was made while there were still tips
    // to read.
    frm_Tip tip;
    EXPECT_TRUE(tipText(tip).startsWith(QStringLiteral("That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file")));
    QTest::mouseClick(child<QPushButton>(&tip, "cmdNextTip"), Qt::LeftButton);
    EXPECT_EQ(tipText(tip), MissingTipsText());
}

TEST_F(ToolsTest, TheTipSwitchIsWrittenAtOnceAndTipOfDaySetsItAgain)
{
    SetTipsAtStartup(true);
    writeFile(TipsFilePath(), "A tip\r\n");
    {
        frm_Tip tip;
        child<QCheckBox>(&tip, "chkLoadTipsAtStartup")->click();
        // Checked while the tip window still exists, so the click itself must have written the
        // value, not the closing of the window.
        EXPECT_EQ(Registry::getSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup")), QStringLiteral("0"));
    }
    // The next start shows no tip window...
    window = std::make_unique<frmMain>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), kWaitLimitMs));
    EXPECT_EQ(window->tipWindow(), nullptr);
    {
        frm_Tip off;
        // Built directly while the switch is off, the window counts as dismissed without ever
        // having been shown.
        EXPECT_TRUE(off.isDismissed());
    }
    // ...and "Tip Of Day" switches them on before it shows one.
    window->TipOfDay_Click();
    EXPECT_EQ(Registry::getSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup")), QStringLiteral("1"));
    ASSERT_TRUE(window->tipWindow());
    EXPECT_TRUE(window->tipWindow()->isVisible());
    EXPECT_FALSE(window->tipWindow()->isModal());
    EXPECT_EQ(tipText(*window->tipWindow()), QStringLiteral("A tip"));
    screenshot(window->tipWindow(), QStringLiteral("frm_Tip"));

    // With the switch on, the main window shows the tip once it is on
    // screen itself: a window of its own, in front of it.
    window.reset();
    // The reset() above destroys the former main window before this one is built; a plain
    // assignment would build the new one first.
    window = std::make_unique<frmMain>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->tipWindow() != nullptr; }, kWaitLimitMs));
    EXPECT_TRUE(window->tipWindow()->isVisible());
    // Qt draws a widget with a parent inside that parent unless it has a window flag, so both are
    // checked: a top-level window, and one belonging to the main window.
    EXPECT_TRUE(window->tipWindow()->isWindow());
    EXPECT_EQ(window->tipWindow()->parentWidget(), window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window->tipWindow(), kWaitLimitMs));
}

TEST_F(ToolsTest, ScratchPadIsKeptPerCompanyAndSavedOnClose)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    openInWindow(QStringLiteral("Demo.sdb"));
    // The whole company file name, extension included, goes between "scratch" and ".txt", which
    // gives each company its own pad.
    const QString pad = folder->path() + QStringLiteral("/Data/scratchDemo.sdb.txt");
    EXPECT_EQ(ScratchPadPath(), pad);
    {
        frmScratchPad dlg;
        EXPECT_TRUE(QFileInfo(pad).isFile()); // created empty on first opening
        EXPECT_EQ(readFile(pad), QByteArray());
        child<QPlainTextEdit>(&dlg, "Text1")->setPlainText(QStringLiteral("Call Ravi\nOrder 20 bags of rice"));
        QTest::mouseClick(child<QPushButton>(&dlg, "cmdExit"), Qt::LeftButton);
    }
    EXPECT_EQ(readFile(pad), QByteArray("Call Ravi\nOrder 20 bags of rice")); // no line end added
    frmScratchPad again;
    EXPECT_EQ(child<QPlainTextEdit>(&again, "Text1")->toPlainText(), QStringLiteral("Call Ravi\nOrder 20 bags of rice"));
    // appendPlainText starts a new paragraph, which is where the \n before "Bank at 3" in the
    // saved file comes from.
    child<QPlainTextEdit>(&again, "Text1")->appendPlainText(QStringLiteral("Bank at 3"));
    again.show();
    again.close(); // closing the window saves as well
    EXPECT_EQ(readFile(pad), QByteArray("Call Ravi\nOrder 20 bags of rice\nBank at 3"));
}

TEST_F(ToolsTest, ScratchPadPrintsTheSelectionOrTheWholeText)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    openInWindow(QStringLiteral("Demo.sdb"));
    const QString pdf = folder->path() + QStringLiteral("/pad.pdf");
    // Answers in place of the print dialog: it sets up the printer, and returning true means the
    // user accepted. `pdf` is captured by reference and must outlive the prints.
    SetPrintDialogResponder([&pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    frmScratchPad dlg;
    auto* text = child<QPlainTextEdit>(&dlg, "Text1");
    text->setPlainText(QStringLiteral("Call Ravi\nOrder 20 bags of rice\nBank at 3"));
    dlg.show();
    screenshot(&dlg, QStringLiteral("frmScratchPad"));

    QTest::mouseClick(child<QPushButton>(&dlg, "cmdPrint"), Qt::LeftButton);
    QStringList lines = pdfLines(pdfText(pdf));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Call Ravi"), QStringLiteral("Order 20 bags of rice"), QStringLiteral("Bank at 3")}));

    QTextCursor c = text->textCursor();
    // "Call Ravi" takes positions 0 to 8 and its line end 9, so the second line starts at 10; its
    // 21 characters end at 31.
    c.setPosition(10);
    c.setPosition(31, QTextCursor::KeepAnchor); // "Order 20 bags of rice"
    text->setTextCursor(c);
    // Without this, the file of the first print could pass for the output of the second.
    QFile::remove(pdf);
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(pdfLines(pdfText(pdf)), QStringList{QStringLiteral("Order 20 bags of rice")});

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    SetPrintDialogResponder([](QPrinter&) { return false; });
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdPrint"), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Printed to the open company's own file: refused in words, nothing written.
    const QString demo = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QByteArray before = fileBytes(demo);
    // The responder accepts with the company file as output, so the refusal has to come from the
    // printing code after the dialog.
    SetPrintDialogResponder([&demo](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(demo);
        return true;
    });
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(messages->texts().constLast().startsWith(QStringLiteral("\"Demo.sdb\" is the company file open in this Korvana window")))
        << messages->texts().constLast().toStdString();
    EXPECT_EQ(fileBytes(demo), before);
}

TEST_F(ToolsTest, AboutBoxShowsThePlainVersion)
{
    EXPECT_EQ(VersionText(3, 2, 18), QStringLiteral("Version 3.2.18"));
    // A last part of zero is still written out.
    EXPECT_EQ(VersionText(3, 2, 0), QStringLiteral("Version 3.2.0"));
    frm_About about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Korvana"));
    EXPECT_EQ(child<QLabel>(&about, "lblTitle")->text(), QStringLiteral("Korvana"));
    // The program's version is written out here, so a new version number has to be changed in this
    // test too.
    EXPECT_EQ(child<QLabel>(&about, "lblVersion")->text(), QStringLiteral("Version 3.2.18"));
    EXPECT_EQ(child<QLabel>(&about, "lblDescription")->text(),
              QStringLiteral("Korvana Provides full automation to manage the accounts and inventory."));
    about.show();
    screenshot(&about, QStringLiteral("frm_About"));
    frmSupport support;
    support.show();
    screenshot(&support, QStringLiteral("frmSupport"));
}

TEST_F(ToolsTest, OutsideProgramsStartFromTheirCommandsOrSaySo)
{
    QStringList started;
    QStringList available;
    // Each attempt is recorded before it is answered, so failed starts are listed too. `available`
    // is read by reference: changing it later changes the answers without installing the starter
    // again. Arguments are joined with spaces, so the expected texts show no quotes.
    SetProgramStarter([&](const QString& program, const QStringList& args) {
        started << (QStringList{program} + args).join(u' ');
        return available.contains(program);
    });

    // The calculator falls back once; both missing is said.
    available = {QStringLiteral("xcalc")};
    StartCalculator();
    EXPECT_EQ(started, (QStringList{QStringLiteral("gnome-calculator"), QStringLiteral("xcalc")}));
    EXPECT_TRUE(messages->texts().isEmpty());
    available.clear();
    StartCalculator();
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("calculator")));

    // A configured command is used as typed.
    Registry::saveSetting(kProgramsSection, QStringLiteral("MultimediaBrowser"), QStringLiteral("vlc --playlist \"My Songs\""));
    available = {QStringLiteral("vlc")};
    started.clear();
    StartMultimediaBrowser();
    EXPECT_EQ(started, QStringList{QStringLiteral("vlc --playlist My Songs")});

    // System information: the program the registry names, else the configured one, else the message.
    Registry::setValue(Registry::Root::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                       QStringLiteral("PATH"), QStringLiteral("/opt/tools/sys info"));
    // The registry's path has a space and must be started whole. Split like a typed command, the
    // program would be "/opt/tools/sys", which is not in this list, and the fallback would be
    // tried as well.
    available = {QStringLiteral("/opt/tools/sys info")};
    started.clear();
    StartSysInfo();
    EXPECT_EQ(started, QStringList{QStringLiteral("/opt/tools/sys info")});
    available.clear();
    started.clear();
    // Destroys the old recorder before the new one is built; the calculator's message goes with
    // it, so the list compared below starts empty.
    messages.reset();
    messages = std::make_unique<ScriptedMessages>();
    StartSysInfo();
    EXPECT_EQ(started, (QStringList{QStringLiteral("/opt/tools/sys info"), QStringLiteral("hardinfo")}));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
}

TEST_F(ToolsTest, F1ShowsTheHelpPageOverTheWindowInUseAndEscapeClosesIt)
{
    QFile::copy(builtAppFolder() + QStringLiteral("/help.html"), HelpFilePath());
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    openInWindow(QStringLiteral("Demo.sdb"));
    activate(window.get());
    QString title, text;
    bool overTheDialog = false;
    // A plain QDialog has no F1 handling of its own, so the help must come from the program as a
    // whole.
    QDialog other(window.get());
    // Set up before exec(), which blocks until the dialog is closed. The handler for the help page
    // is likewise set before the F1 that opens it.
    whenModal<QDialog>([&](QDialog* d) {
        // F1 in a dialog of the program: the help page comes over it.
        whenModal<frmHelp>([&](frmHelp* help) {
            title = help->windowTitle();
            text = child<QTextBrowser>(help, "txtHelp")->toPlainText();
            // Only compared here and kept in a flag, since the help window may be gone by the time
            // exec() returns.
            overTheDialog = help->parentWidget() == d;
            screenshot(help, QStringLiteral("frmHelp"));
            // Sent to the widget with the focus, as a real key press would be, so Escape has to
            // work from inside the page.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(d, Qt::Key_F1);
        d->accept();
    });
    other.exec();
    EXPECT_EQ(title, QStringLiteral("Korvana Help"));
    EXPECT_TRUE(text.contains(QStringLiteral("Keys of the main window"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("~/.local/share/Korvana")));
    EXPECT_TRUE(overTheDialog);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ToolsTest, AMissingHelpPageIsSaid)
{
    QFile::remove(HelpFilePath());
    // A missing page gives false and a single message, which must name the file the user lacks.
    EXPECT_FALSE(OpenHelp());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("help.html")));
    // The shipped page is beside the built program.
    EXPECT_TRUE(QFileInfo(builtAppFolder() + QStringLiteral("/help.html")).isFile());
    EXPECT_TRUE(QFileInfo(builtAppFolder() + QStringLiteral("/TIPOFDAY.TXT")).isFile());
}

} // namespace
} // namespace korvana::testing
