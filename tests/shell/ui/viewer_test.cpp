// The report viewer as print routines use it, with its menu and the saved
// layouts it applies and resets.
#include "core/companyfiles.h"
#include "core/settings.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "printing/layouts.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "shell/ui/frmreportmanager.h"
#include "shell/ui/frmviewer.h"
#include "shell/reportconfig.h"
#include "support/fixture.h"
#include "support/linkswitcher.h"
#include "printing/ui/printdialog.h"
#include "support/ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include "printing/ui/reportpreview.h"
#include "platform/ui/listtyping.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <QDir>
#include <cstdio>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QDialogButtonBox>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Runs `f` on the modal window of type T once it is up; the window is closed afterwards whatever `f` did.
template <typename T> void whenModal(std::function<void(T&)> f)
{
    QTimer::singleShot(0, [f] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        f(*w);
        if (w->isVisible())
            w->reject();
    });
}

// Picks an item of a combo box by typing its first letters, as a user does after a pause.
void pick(QComboBox* combo, const QString& start)
{
    ForgetListTyping(combo); // a new name, not more letters of the last one
    combo->setFocus();
    QTest::keyClicks(combo, start);
}

// Types `text` over what `box` holds, as a person does, and presses Return.
void typeOverAndEnter(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void trigger(QWidget& w, const char* action)
{
    QAction* a = w.findChild<QAction*>(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

// The first word `text` that stands right of `x` points (skips the party headings at the margin).
PdfWord wordRightOf(const std::vector<PdfWord>& words, const QString& text, double x)
{
    for (const auto& w : words)
        if (w.text == text && w.xMin > x)
            return w;
    return {};
}

qint64 keysLike(const QString& prefix)
{
    return DataEnv()
        .Connection1()
        .scalar(QStringLiteral("SELECT count(*) FROM GenVar WHERE substr(Name, 1, ?) = ?"), {prefix.size(), prefix})
        .toLongLong();
}

class ReportViewer : public CompanyTest {
protected:
    static constexpr int kWholeCount = 60000;
    void SetUp() override
    {
        CompanyTest::SetUp();
        InstallReportViewer();
        // Every page counted before the viewer shows (whatever the machine's
        // load), unless a test asks for the count between events.
        ReportPreview::setFirstCountMsForTests(kWholeCount);
        writeLayout(AppFolder::reportsDir(), QStringLiteral("PartyList.rpt"), kPartyList);
    }
    void TearDown() override
    {
        ReportPreview::setFirstCountMsForTests(-1);
        SetNoPrinterForTests(false);
        SetReportPreviewer(nullptr);
        CurrentReport().reset();
        CompanyTest::TearDown();
    }

    // The party list opened, filled and previewed as a print routine does; `whileShown` runs with the viewer up.
    // `straight`: asked for the printer instead, as a bill after its save is.
    PrintResult preview(std::function<void(frmViewer&)> whileShown, int perParty = 30, bool straight = false)
    {
        whenModal<frmViewer>(std::move(whileShown));
        return RunPrint(QStringLiteral("PartyList.rpt"), [&] {
            Report& r = OpenPrintReport(QStringLiteral("PartyList.rpt"));
            r.SetDataSource(1, partyRows(manyPartyLines({QStringLiteral("Apex Traders"), QStringLiteral("Bharat Stores"),
                                                          QStringLiteral("Chawla's Mart")},
                                                         perParty)));
            r.SetFormula(QStringLiteral("CompanyName"), QStringLiteral("Sharma's Traders"));
            SetReportMargins(r);
            ShowReport(r, !straight);
        });
    }

    // The viewer's "Export PDF", answered with a file of the test's folder.
    QString exportFromViewer(frmViewer& v, const QString& name)
    {
        const QString path = out.filePath(name);
        whenModal<QFileDialog>([path](QFileDialog& d) {
            d.selectFile(path);
            QMetaObject::invokeMethod(&d, "accept");
        });
        trigger(v, "actExportPdf");
        return path;
    }

    // The viewer's "Print": the print dialog, answered with Qt's print-to-PDF printer.
    QString printFromViewer(frmViewer& v, const QString& name)
    {
        const QString path = out.filePath(name);
        whenModal<QPrintDialog>([path](QPrintDialog& d) {
            QLineEdit* file = d.findChild<QLineEdit*>(QStringLiteral("filename")); // Qt's own "Output file" box
            ASSERT_NE(file, nullptr);
            file->setText(path);
            d.accept();
        });
        trigger(v, "actPrint");
        return path;
    }

    // One more save after Ludhiana, the close, and both found in the file.
    void expectEverySaveKept()
    {
        DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (2, 'Patiala')"));
        DataEnv().closeCompany();
        Connection c(QStringLiteral("areas"));
        c.open(companyPath, Connection::Mode::ReadOnly);
        EXPECT_EQ(c.texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), (QStringList{"Ludhiana", "Patiala"}));
    }

    QTemporaryDir out;
};

} // namespace

TEST_F(ReportViewer, ShowsTheHandedReportWithItsMenu)
{
    bool shown = false;
    const PrintResult r = preview([&](frmViewer& v) {
        shown = true;
        EXPECT_EQ(v.ReportName, QStringLiteral("PartyList.rpt"));
        EXPECT_EQ(v.m_Report, CurrentReport());
        EXPECT_EQ(v.windowTitle(), QStringLiteral("PartyList.rpt")); // asked for from no window of its own
        EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
        ASSERT_NE(v.CRViewer1, nullptr);
        EXPECT_EQ(v.CRViewer1->pageCount(), v.m_Report->pageCount());
        EXPECT_EQ(v.CRViewer1->pageCount(), 3);
        EXPECT_DOUBLE_EQ(v.CRViewer1->zoomFactor(), 1.0);
        EXPECT_EQ(v.CRViewer1->geometry().width(), v.width()); // the control fills the window's width
        QMenu* options = v.findChild<QMenu*>(QStringLiteral("mnuOptions"));
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->title(), QStringLiteral("&Options"));
        QStringList entries;
        for (QAction* a : options->actions())
            entries << a->objectName() + u'=' + a->text();
        EXPECT_EQ(entries, (QStringList{QStringLiteral("mnuPrinterSetup=&Printer Setup"),
                                        QStringLiteral("mnuReportConfig=&Report Configuration"),
                                        QStringLiteral("mnuResetConfig=Re&set Report Configuration")}));
        // Paging from the toolbar.
        trigger(v, "actLastPage");
        EXPECT_EQ(v.CRViewer1->currentPage(), 3);
        trigger(v, "actPreviousPage");
        EXPECT_EQ(v.CRViewer1->currentPage(), 2);
        // Printing from the preview gives what the report prints.
        const QString pdf = exportFromViewer(v, QStringLiteral("viewer.pdf"));
        EXPECT_EQ(pdfInfo(pdf).pages, 3);
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Sharma's Traders")));
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(shown);
    EXPECT_EQ(CurrentReport().use_count(), 1); // the viewer let its reference go
}

// With no printer installed, a print meant for the printer opens the viewer,
// whose Export PDF gives the report.
TEST_F(ReportViewer, WithoutAPrinterAStraightPrintOpensTheViewerToExport)
{
    SetNoPrinterForTests(true);
    bool shown = false;
    const PrintResult r = preview(
        [&](frmViewer& v) {
            shown = true;
            EXPECT_EQ(v.ReportName, QStringLiteral("PartyList.rpt"));
            const QString pdf = exportFromViewer(v, QStringLiteral("straight.pdf"));
            EXPECT_EQ(pdfInfo(pdf).pages, 3);
            EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Chawla's Mart")));
        },
        30, true);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(shown);
}

TEST_F(ReportViewer, LongReportPagesByKeysKeepingOnlyAFewPages)
{
    const PrintResult r = preview(
        [&](frmViewer& v) {
            ReportPreview& view = *v.CRViewer1;
            const int pages = view.pageCount();
            ASSERT_GT(pages, 20);
            EXPECT_EQ(view.currentPage(), 1);
            EXPECT_TRUE(view.hasFocus() || v.focusWidget() == &view);
            QLabel* label = v.findChild<QLabel*>(QStringLiteral("lblPage"));
            ASSERT_NE(label, nullptr);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(&view, Qt::Key_PageDown);
            EXPECT_EQ(view.currentPage(), 6);
            EXPECT_EQ(label->text(), QStringLiteral("Page 6 of %1").arg(pages));
            QTest::keyClick(&view, Qt::Key_PageUp);
            EXPECT_EQ(view.currentPage(), 5);
            QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
            EXPECT_EQ(view.currentPage(), pages);
            QTest::keyClick(&view, Qt::Key_PageDown); // no page after the last
            EXPECT_EQ(view.currentPage(), pages);
            view.grab(); // lays out and paints the page shown
            EXPECT_TRUE(view.lastError().isEmpty()) << view.lastError().toStdString();
            EXPECT_LE(view.pagesKept(), ReportPreview::kPagesKept);
            EXPECT_GE(view.pagesKept(), 1);
            QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
            EXPECT_EQ(view.currentPage(), 1);
            QTest::keyClick(&view, Qt::Key_Plus);
            EXPECT_GT(view.zoomFactor(), 1.0);
            if (!qEnvironmentVariableIsEmpty("KORVANA_SCREENSHOTS")) {
                v.setWindowState(Qt::WindowNoState);
                v.resize(900, 700);
                QTest::keyClick(&view, Qt::Key_PageDown);
                v.grab().save(qEnvironmentVariable("KORVANA_SCREENSHOTS") + QStringLiteral("/viewer-long.png"));
            }
        },
        400);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
}

// A long report shows its first page before its pages are counted; the
// count goes on a slice at a time between the window's events, the page
// label saying how far it has come, and Ctrl+End shows the last page once
// the count reaches it. Only a few pages are ever kept.
TEST_F(ReportViewer, ALongReportShowsItsFirstPageAtOnceAndCountsBetweenItsEvents)
{
    ReportPreview::setFirstCountMsForTests(0);
    int counted = 0;
    const PrintResult r = preview(
        [&](frmViewer& v) {
            ReportPreview& view = *v.CRViewer1;
            QLabel* label = v.findChild<QLabel*>(QStringLiteral("lblPage"));
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(view.counting());
            EXPECT_EQ(view.currentPage(), 1);
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("+, counting the pages"))) << label->text().toStdString();
            view.grab();
            EXPECT_TRUE(view.lastError().isEmpty()) << view.lastError().toStdString();
            // The window takes its keys while it counts.
            QTest::keyClick(&view, Qt::Key_PageDown);
            EXPECT_EQ(view.currentPage(), 2);
            QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
            EXPECT_TRUE(view.goingToLastPage());
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("+, going to the last page"))) << label->text().toStdString();
            EXPECT_EQ(view.currentPage(), 2);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view.counting(); }, kWaitLimitMs));
            counted = view.pageCount();
            EXPECT_EQ(view.currentPage(), counted);
            EXPECT_EQ(label->text(), QStringLiteral("Page %1 of %1").arg(counted));
            view.grab();
            EXPECT_TRUE(view.lastError().isEmpty()) << view.lastError().toStdString();
            EXPECT_LE(view.pagesKept(), ReportPreview::kPagesKept);
            // Ctrl+Home while it goes on counting stays on the page chosen.
            view.updatePreview();
            ASSERT_TRUE(view.counting());
            QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view.counting(); }, kWaitLimitMs));
            EXPECT_EQ(view.currentPage(), 1);
        },
        400);
    ReportPreview::setFirstCountMsForTests(kWholeCount);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    // Counted before it is shown: the same pages.
    const PrintResult whole = preview([&](frmViewer& v) {
        EXPECT_FALSE(v.CRViewer1->counting());
        EXPECT_EQ(v.CRViewer1->pageCount(), counted);
    }, 400);
    ASSERT_TRUE(whole.ok) << whole.message().toStdString();
    EXPECT_GT(counted, 20);
}

// A report that prints its own page total shows no page before the total
// is known: the view says it counts, then shows the first page with it.
TEST_F(ReportViewer, AReportThatPrintsItsPageTotalShowsItsPagesOnceCounted)
{
    QString layout = QString::fromUtf8(kPartyList);
    layout.replace(QStringLiteral("\"special\": \"pageNumber\""), QStringLiteral("\"special\": \"pageNofM\""));
    ASSERT_NE(layout, QString::fromUtf8(kPartyList));
    writeLayout(AppFolder::reportsDir(), QStringLiteral("PartyList.rpt"), layout.toUtf8().constData());
    ReportPreview::setFirstCountMsForTests(0);
    const PrintResult r = preview(
        [&](frmViewer& v) {
            ReportPreview& view = *v.CRViewer1;
            ASSERT_TRUE(view.counting());
            const QImage counting = view.grab().toImage();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view.counting(); }, kWaitLimitMs));
            EXPECT_NE(view.grab().toImage(), counting);
            const QString pdf = exportFromViewer(v, QStringLiteral("total.pdf"));
            EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Page 1 of %1").arg(view.pageCount())));
        },
        200);
    ReportPreview::setFirstCountMsForTests(kWholeCount);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
}

// Everything on the viewer's toolbar has its keys, shown on its face and
// named in its tool tip; print, export and close need no mouse, and the
// file and print dialogs they open are answered by typing.
TEST_F(ReportViewer, PrintsExportsAndClosesByKeys)
{
    bool shown = false;
    QStringList typedPdfs;
    const PrintResult r = preview([&](frmViewer& v) {
        shown = true;
        QMap<QString, QString> tips;
        for (QAction* a : v.findChild<QToolBar*>(QStringLiteral("tlbViewer"))->actions())
            if (!a->objectName().isEmpty())
                tips[a->objectName()] = a->toolTip();
        EXPECT_EQ(tips.value(QStringLiteral("actPrint")), QStringLiteral("Print (Ctrl+P)"));
        EXPECT_EQ(tips.value(QStringLiteral("actExportPdf")), QStringLiteral("Export PDF (Ctrl+E)"));
        EXPECT_EQ(tips.value(QStringLiteral("actClose")), QStringLiteral("Close (Esc)"));
        EXPECT_EQ(tips.value(QStringLiteral("actNextPage")), QStringLiteral("Next Page (PgDown)"));
        EXPECT_EQ(tips.value(QStringLiteral("actPreviousPage")), QStringLiteral("Previous Page (PgUp)"));
        EXPECT_EQ(tips.value(QStringLiteral("actLastPage")), QStringLiteral("Last Page (Ctrl+End)"));
        EXPECT_EQ(tips.value(QStringLiteral("actZoomIn")), QStringLiteral("Zoom In (+)"));
        EXPECT_EQ(tips.value(QStringLiteral("actZoom100")), QStringLiteral("Actual Size (Ctrl+0)"));
        // The same keys on the buttons' faces; printing, export and closing on
        // the screen however narrow (this one is 800 wide), not behind the
        // bar's overflow.
        auto* bar = v.findChild<QToolBar*>(QStringLiteral("tlbViewer"));
        QMap<QString, QString> faces;
        for (QAction* a : bar->actions()) {
            if (a->objectName().isEmpty())
                continue;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            if (QStringList{QStringLiteral("actPrint"), QStringLiteral("actExportPdf"), QStringLiteral("actClose")}.contains(a->objectName()))
                EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
            faces[a->objectName()] = button->text();
            if (!a->shortcuts().isEmpty())
                EXPECT_TRUE(button->text().endsWith(QStringLiteral("  ") + a->shortcuts().first().toString(QKeySequence::NativeText)))
                    << button->text().toStdString();
        }
        EXPECT_EQ(faces.value(QStringLiteral("actPrint")), QStringLiteral("Print  Ctrl+P"));
        EXPECT_EQ(faces.value(QStringLiteral("actExportPdf")), QStringLiteral("Export PDF  Ctrl+E"));
        EXPECT_EQ(faces.value(QStringLiteral("actClose")), QStringLiteral("Close  Esc"));
        EXPECT_EQ(faces.value(QStringLiteral("actNextPage")), QStringLiteral(">  PgDown"));
        EXPECT_EQ(faces.value(QStringLiteral("actFitWidth")), QStringLiteral("Page Width")); // no key, none shown
        ReportPreview& view = *v.CRViewer1;
        WindowHelpers::activate(&v); // as the window a user has before him
        ASSERT_EQ(QApplication::focusWidget(), &view);

        // Export by Ctrl+E and by Ctrl+S: the dialog proposes the report's
        // name; a name typed without ".pdf" is saved as a PDF.
        for (const auto& [key, name] : {std::pair{Qt::Key_E, "by-ctrl-e"}, std::pair{Qt::Key_S, "by-ctrl-s"}}) {
            const QString typed = out.filePath(QString::fromLatin1(name));
            bool asked = false;
            WindowHelpers::whenModal<QFileDialog>([&](QFileDialog* d) {
                asked = true;
                auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(box, nullptr) << "the file name has the focus";
                EXPECT_EQ(box->text(), QStringLiteral("PartyList.pdf"));
                typeOverAndEnter(box, typed);
                EXPECT_FALSE(d->isVisible());
            });
            WindowHelpers::activate(&v);
            QTest::keyClick(&view, key, Qt::ControlModifier);
            EXPECT_TRUE(asked) << name;
            typedPdfs << typed + QStringLiteral(".pdf");
        }

        // Print by Ctrl+P: the print dialog, answered with Qt's print-to-PDF
        // printer, its output file typed.
        const QString printed = out.filePath(QStringLiteral("printed-by-keys.pdf"));
        bool printAsked = false;
        WindowHelpers::whenModal<QPrintDialog>([&](QPrintDialog* d) {
            printAsked = true;
            auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename")); // Qt's own "Output file" box
            ASSERT_NE(file, nullptr);
            typeOverAndEnter(file, printed);
            EXPECT_FALSE(d->isVisible());
        });
        WindowHelpers::activate(&v);
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(printAsked);
        ASSERT_TRUE(QFile::exists(printed));
        EXPECT_EQ(pdfInfo(printed).pages, 3);
        EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Bharat Stores")));

        // Pages and zoom from the keyboard wherever the focus stands in the viewer.
        WindowHelpers::activate(&v);
        v.findChild<QMenuBar*>()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(view.currentPage(), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        EXPECT_EQ(view.currentPage(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        EXPECT_GT(view.zoomFactor(), 1.0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
        if (!qEnvironmentVariableIsEmpty("KORVANA_SCREENSHOTS"))
            v.grab().save(qEnvironmentVariable("KORVANA_SCREENSHOTS") + QStringLiteral("/viewer-keys.png"));

        // Esc closes the viewer, and the print routine goes on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(shown);
    for (const QString& pdf : typedPdfs) {
        SCOPED_TRACE(pdf.toStdString());
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(pdfInfo(pdf).pages, 3);
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Chawla's Mart")));
    }
}

// Export PDF and the print dialog's Print to File, typed by keys at the
// open company's file, its log and its log's index: each refused in the
// program's words before the toolkit's own question of replacing it, the
// dialog staying for another name; nothing written, and the company saves
// on. Print to File completes no names, and its "..." opens the program's
// chooser, which tells a file's type by its name.
TEST_F(ReportViewer, ExportAndPrintToFileRefuseTheBooksInWords)
{
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
    // Hard links to the log's index elsewhere, under a company's name for it and under a plain one.
    const QString index = companyPath + QStringLiteral("-shm");
    const QString indexAsZ = out.filePath(QStringLiteral("Z.sdb-shm")), indexAsPdf = out.filePath(QStringLiteral("x.pdf"));
    for (const QString& hard : {indexAsZ, indexAsPdf})
        ASSERT_EQ(::link(QFile::encodeName(index).constData(), QFile::encodeName(hard).constData()), 0);
    const QString targets[] = {companyPath, companyPath + QStringLiteral("-wal"), index, indexAsZ, indexAsPdf};
    const QString ofTest = QStringLiteral("the log of saves of the company file \"Test.sdb\", open in this Korvana window");
    const QString told[] = {QStringLiteral("\"Test.sdb\" is the company file open in this Korvana window"),
                            QStringLiteral("\"Test.sdb-wal\" is the log of saves of the company file \"Test.sdb\""),
                            QStringLiteral("\"Test.sdb-shm\" is the index of the log of saves of the company file \"Test.sdb\""),
                            QStringLiteral("\"Z.sdb-shm\" is the index of ") + ofTest,
                            QStringLiteral("\"x.pdf\" is the index of ") + ofTest};
    // The engine's locks on the file and its index, at every step.
    const auto locksStand = [&] {
        EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath));
        EXPECT_TRUE(holdsPosixLock(::getpid(), index));
    };
    locksStand();
    const QString chosenByDots = out.filePath(QStringLiteral("by dots.pdf"));
    QString replaceAsked;
    const PrintResult r = preview([&](frmViewer& v) {
        ReportPreview& view = *v.CRViewer1;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(targets[i].toStdString());
            const qsizetype before = messages->texts().size();
            bool exportStayed = false, printStayed = false;
            WindowHelpers::whenModal<QFileDialog>([&](QFileDialog* d) {
                auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(box, nullptr);
                typeOverAndEnter(box, targets[i]);
                exportStayed = QApplication::activeModalWidget() == d; // no question of its own over it
                QTest::keyClick(box, Qt::Key_Escape);
            });
            WindowHelpers::activate(&v);
            QTest::keyClick(&view, Qt::Key_E, Qt::ControlModifier);
            EXPECT_TRUE(exportStayed);
            WindowHelpers::whenModal<QPrintDialog>([&](QPrintDialog* d) {
                auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                ASSERT_NE(file, nullptr);
                EXPECT_EQ(file->completer(), nullptr);
                EXPECT_EQ(d->findChild<QFileSystemModel*>(), nullptr);
                typeOverAndEnter(file, targets[i]);
                printStayed = QApplication::activeModalWidget() == d;
                d->reject();
            });
            WindowHelpers::activate(&v);
            QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(printStayed);
            ASSERT_EQ(messages->texts().size(), before + 2) << messages->texts().join(u'|').toStdString();
            for (const QString& text : messages->texts().mid(before))
                EXPECT_TRUE(text.startsWith(told[i])) << text.toStdString();
            locksStand();
            // And a backup to it.
            try {
                BackupCompanyTo(targets[i]);
                ADD_FAILURE() << "backed up over it";
            } catch (const CompanyFileError& e) {
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("No copy was made: ") + told[i])) << e.text().toStdString();
            }
            locksStand();
        }

        // "..." of Print to File: the program's chooser, then the print over
        // a file of the user's, after the toolkit's own question.
        QFile(chosenByDots).open(QIODevice::WriteOnly);
        WindowHelpers::whenModal<QMessageBox>([&](QMessageBox* box) {
            replaceAsked = box->text();
            QTest::keyClick(box, Qt::Key_Y);
        });
        WindowHelpers::whenModal<QPrintDialog>([&](QPrintDialog* d) {
            WindowHelpers::whenModal<QFileDialog>([&](QFileDialog* chooser) {
                EXPECT_EQ(chooser->iconProvider()->type(QFileInfo(companyPath)), QStringLiteral("SDB File"));
                auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(box, nullptr);
                typeOverAndEnter(box, chosenByDots);
            });
            QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("fileBrowser")), Qt::LeftButton);
            auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            EXPECT_EQ(file->text(), chosenByDots);
            file->setFocus();
            QTest::keyClick(file, Qt::Key_Return);
        });
        WindowHelpers::activate(&v);
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    locksStand();
    EXPECT_TRUE(replaceAsked.contains(QStringLiteral("already exists"))) << replaceAsked.toStdString();
    EXPECT_EQ(pdfInfo(chosenByDots).pages, 3);
    EXPECT_EQ(fileBytes(companyPath).left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(fileBytes(companyPath + QStringLiteral("-wal")).startsWith("%PDF"));
    expectEverySaveKept();
}

// Export PDF, Print to File through the print dialog and Backup, each over
// and over through a link another process switches every millisecond
// between a file of the user's and the open company's file: each writes the
// file the link led to when it began, or is refused; the company file is
// never written, and the saves before and after are all kept. (60 rounds at
// least, and on until each has written and one was refused: a print looks at
// the name several times over, and writes only where each look found the
// user's file, so on a loaded machine a few rounds may all be refused.)
TEST_F(ReportViewer, ExportPrintAndBackupNeverWriteThroughALinkSwitchedUnderThem)
{
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
    const QByteArray bookBytes = hashByAnotherProgram(companyPath);
    const QString harmless = out.filePath(QStringLiteral("report.pdf")), link = out.filePath(QStringLiteral("switched.pdf"));
    QFile(harmless).open(QIODevice::WriteOnly);
    // The print dialog's question of replacing the file, answered Yes.
    QTimer yes;
    QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->reject();
    });
    yes.start(5);
    struct Tally {
        int written = 0, refused = 0;
    } exported, printed, backedUp;
    int locksLost = 0;
    const PrintResult r = preview([&](frmViewer& v) {
        LinkSwitcher switcher(link, harmless, companyPath, 1000000);
        const auto eachWentBothWays = [&] {
            return exported.written > 0 && printed.written > 0 && backedUp.written > 0 &&
                   exported.refused + printed.refused + backedUp.refused > 0;
        };
        for (int round = 0; round < 600 && (round < 60 || !eachWentBothWays()); ++round) {
            try {
                v.m_Report->ExportPdf(link);
                ++exported.written;
            } catch (const ReportError&) {
                ++exported.refused;
            }
            whenModal<QPrintDialog>([&](QPrintDialog& d) {
                auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
                ASSERT_NE(file, nullptr);
                file->setText(link);
                d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            try {
                // With the pages the viewer counted, as its Print gives them.
                (v.m_Report->PrintOutWithDialog(&v, v.CRViewer1->countedPages()) ? printed.written : printed.refused)++;
            } catch (const ReportError&) {
                ++printed.refused;
            }
            try {
                BackupCompanyTo(link);
                ++backedUp.written;
            } catch (const CompanyFileError&) {
                ++backedUp.refused;
            }
            // The engine's locks on the file and its log's index, round by round.
            locksLost += holdsPosixLock(::getpid(), companyPath) && holdsPosixLock(::getpid(), companyPath + QStringLiteral("-shm")) ? 0 : 1;
        }
        EXPECT_TRUE(switcher.running()); // the link was switched all the while
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    for (const auto& [what, t] : {std::pair{"export", exported}, std::pair{"print", printed}, std::pair{"backup", backedUp}}) {
        SCOPED_TRACE(std::string(what) + ": written " + std::to_string(t.written) + ", refused " + std::to_string(t.refused));
        EXPECT_GT(t.written, 0);
    }
    EXPECT_GT(exported.refused + printed.refused + backedUp.refused, 0);
    EXPECT_EQ(locksLost, 0);
    EXPECT_EQ(hashByAnotherProgram(companyPath), bookBytes);
    EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath));
    EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath + QStringLiteral("-shm")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral(".korvana-*")}, QDir::Files | QDir::Hidden).isEmpty());
    expectEverySaveKept();
}

// Export PDF and the print dialog's Print to File over a report another
// program keeps open (locked by its process, by its open file, or by
// flock): refused in words naming it as that program's, never as a company
// file; the report is left as it was, the dialog stays for another name.
TEST_F(ReportViewer, ExportAndPrintToFileOverAFileAnotherProgramKeepsAreRefusedInTrueWords)
{
    const QString locked = out.filePath(QStringLiteral("locked.pdf"));
    {
        QFile f(locked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 a report kept open");
    }
    const QString told = QStringLiteral("\"locked.pdf\" is not written over while another program keeps \"locked.pdf\" in "
                                        "use. Close it in that program first, or choose another file.");
    const PrintResult r = preview([&](frmViewer& v) {
        for (const char* how : {"alone", "ofd", "flock"}) {
            SCOPED_TRACE(how);
            const LockingProgram suite(locked, how);
            try {
                v.m_Report->ExportPdf(locked);
                ADD_FAILURE() << "exported over it";
            } catch (const ReportError& e) {
                EXPECT_TRUE(e.text().contains(told)) << e.text().toStdString();
            }
            bool stayed = false;
            const qsizetype before = messages->texts().size();
            whenModal<QPrintDialog>([&](QPrintDialog& d) {
                auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
                ASSERT_NE(file, nullptr);
                file->setText(locked);
                d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                stayed = d.isVisible();
            });
            EXPECT_FALSE(v.m_Report->PrintOutWithDialog(&v, v.CRViewer1->countedPages()));
            EXPECT_TRUE(stayed);
            ASSERT_EQ(messages->texts().size(), before + 1);
            EXPECT_EQ(messages->texts().constLast(), told);
            EXPECT_EQ(fileBytes(locked), QByteArray("%PDF-1.4 a report kept open"));
        }
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath));
    EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath + QStringLiteral("-shm")));
}

// Print to File is the program's own: the toolkit's controls for it are
// found (a toolkit that names them otherwise fails here, not in a user's
// hands), and a print over a file of the user's, typed and confirmed by
// keys, opens no file of the name: the file printed takes the name whole.
TEST_F(ReportViewer, PrintToFileIsTheProgramsOwnAndOpensNoFileNamed)
{
    {
        QPrinter printer;
        PrintDialog d(&printer);
        ASSERT_TRUE(d.printToFileControlsFound()) << "the toolkit's Print to File controls were not found by their names";
    }
    const QString existing = out.filePath(QStringLiteral("existing.pdf"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a file of the user's");
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(existing).constData(), IN_OPEN | IN_MODIFY), 0);
    QString asked;
    const PrintResult r = preview([&](frmViewer& v) {
        WindowHelpers::whenModal<QPrintDialog>([&](QPrintDialog* d) {
            WindowHelpers::whenModal<QMessageBox>([&](QMessageBox* box) {
                asked = box->text();
                QTest::keyClick(box, Qt::Key_Y);
            });
            auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            typeOverAndEnter(file, existing);
            EXPECT_FALSE(d->isVisible());
        });
        WindowHelpers::activate(&v);
        QTest::keyClick(v.CRViewer1, Qt::Key_P, Qt::ControlModifier);
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("already exists"))) << asked.toStdString();
    // The file that lay under the name: never opened, never written.
    char events[4096];
    int opened = 0;
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* e = events; e < events + n; e += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(e)->len)
            opened += (reinterpret_cast<inotify_event*>(e)->mask & (IN_OPEN | IN_MODIFY)) ? 1 : 0;
    ::close(watch);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(pdfInfo(existing).pages, 3);
}

// The menu opens by Alt+O and by F10, as a menu bar does, wherever the focus
// stands in the viewer; an entry opens by its underlined letter.
TEST_F(ReportViewer, TheOptionsMenuOpensByAltOAndByF10)
{
    bool shown = false, managed = false;
    const PrintResult r = preview([&](frmViewer& v) {
        shown = true;
        QMenu* options = v.findChild<QMenu*>(QStringLiteral("mnuOptions"));
        ASSERT_NE(options, nullptr);
        const std::pair<QKeyCombination, QWidget*> ways[] = {
            {QKeyCombination(Qt::ALT, Qt::Key_O), v.CRViewer1},
            {QKeyCombination(Qt::Key_F10), v.CRViewer1},
            {QKeyCombination(Qt::Key_F10), v.findChild<QToolBar*>(QStringLiteral("tlbViewer"))},
        };
        for (const auto& [key, from] : ways) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            WindowHelpers::activate(&v);
            from->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == options; }, kWaitLimitMs));
            options->close();
            WindowHelpers::settle();
        }
        // R, its underlined letter, on the open menu: the layout manager.
        WindowHelpers::whenModal<frmReportManager>([&](frmReportManager* m) {
            managed = true;
            m->reject();
        });
        WindowHelpers::activate(&v);
        v.CRViewer1->setFocus();
        QTest::keyClick(v.CRViewer1, Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == options; }, kWaitLimitMs));
        QTest::keyClick(options, Qt::Key_R);
        EXPECT_TRUE(QTest::qWaitFor([&] { return managed; }, kWaitLimitMs));
    });
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(shown);
}

// The title names the report: the window the print was asked from, and the layout's file.
TEST(ViewerTitle, NamesTheReportAndTheWindowItWasAskedFrom)
{
    QDialog trialBalance;
    trialBalance.setWindowTitle(QStringLiteral("Trial Balance"));
    QWidget button(&trialBalance);
    QDialog untitled;
    QWidget plainWindow;
    plainWindow.setWindowTitle(QStringLiteral("Korvana"));
    const struct {
        QString report;
        QWidget* caller;
        QString title;
    } cases[] = {
        {QStringLiteral("TrialBalance.rpt"), &trialBalance, QStringLiteral("Trial Balance - TrialBalance.rpt")},
        {QStringLiteral("TrialBalance.rpt"), &button, QStringLiteral("Trial Balance - TrialBalance.rpt")},
        {QStringLiteral("Sale.rpt"), &untitled, QStringLiteral("Sale.rpt")},
        {QStringLiteral("LedgerList.rpt"), &plainWindow, QStringLiteral("LedgerList.rpt")}, // the main window is no report's
        {QStringLiteral("LedgerList.rpt"), nullptr, QStringLiteral("LedgerList.rpt")},
        {QString(), &trialBalance, QStringLiteral("Trial Balance")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerTitle(c.report, c.caller), c.title) << c.report.toStdString();
}

TEST_F(ReportViewer, PrinterSetupRefreshesTheViewWhateverIsChosen)
{
    preview([&](frmViewer& v) {
        for (bool accept : {false, true}) {
            const int before = v.renderCount();
            whenModal<QPageSetupDialog>([accept](QPageSetupDialog& d) {
                if (accept)
                    d.accept();
            });
            trigger(v, "mnuPrinterSetup");
            EXPECT_GT(v.renderCount(), before) << (accept ? "accepted" : "cancelled");
            EXPECT_EQ(v.m_Report->PaperOrientation(), 1);
            EXPECT_EQ(v.m_Report->PaperSize(), 9);
        }
    });
}

TEST_F(ReportViewer, ResetDeletesOnlyThatReportsKeys)
{
    struct Case {
        QString report;
        QStringList deleted, kept;
    } cases[] = {
        {QStringLiteral("Sale.rpt"),
         {QStringLiteral("Sale.rpt.Details.fldName.Left"), QStringLiteral("sale.rpt.Details.fldName.Top")},
         {QStringLiteral("dSale.rpt.Details.fldName.Left"), QStringLiteral("RSale.rpt.Details.fldName.Left"),
          QStringLiteral("PrinterType")}},
        {QStringLiteral("Vat_24.rpt"), {QStringLiteral("Vat_24.rpt.S.o.Left")}, {QStringLiteral("VatX24.rpt.S.o.Left")}},
        {QStringLiteral("100%.rpt"), {QStringLiteral("100%.rpt.S.o.Left")}, {QStringLiteral("100 Days.rpt.S.o.Left")}},
        {QString(), {}, {QStringLiteral("Sale.rpt.Details.fldName.Left"), QStringLiteral("PrinterType")}},
        // Only the name followed by its separator: no longer names, no ordinary settings.
        {QStringLiteral("Purchase.rpt"), {QStringLiteral("Purchase.rpt.Details.fldName.Left")},
         {QStringLiteral("PurchaseRtn.rpt.Details.fldName.Left"), QStringLiteral("Purchase.rptx.S.o.Left")}},
        {QStringLiteral("Period"), {QStringLiteral("Period.S.o.Left")}, {QStringLiteral("PeriodFrom"), QStringLiteral("PeriodTo")}},
    };
    for (const auto& c : cases) {
        for (const QString& k : c.deleted + c.kept)
            SaveCompanySetting(k, QStringLiteral("720"));
        ResetReportLayout(c.report);
        for (const QString& k : c.deleted)
            EXPECT_EQ(keysLike(k), 0) << k.toStdString();
        for (const QString& k : c.kept)
            EXPECT_EQ(keysLike(k), 1) << k.toStdString() << " after resetting " << c.report.toStdString();
    }

    // From the viewer's menu: the keys go, the settings record set closes, the user is told to reopen.
    SaveCompanySetting(QStringLiteral("PartyList.rpt.Details.fldDate.Left"), QStringLiteral("99"));
    DataEnv().table(QStringLiteral("GenVar"));
    Messages::clearLog();
    preview([&](frmViewer& v) { trigger(v, "mnuResetConfig"); });
    EXPECT_EQ(keysLike(QStringLiteral("PartyList.rpt.")), 0);
    EXPECT_FALSE(DataEnv().rs(QStringLiteral("GenVar")).isOpen());
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Please close the report and open again.")});
    EXPECT_EQ(keysLike(QStringLiteral("Sale.rpt.")), 1); // other reports keep theirs
    EXPECT_EQ(keysLike(QStringLiteral("dSale.rpt.")), 1);
}

TEST_F(ReportViewer, LayoutManagerMovesHidesAndRestylesAndResetBringsTheFileBack)
{
    QString changedPdf, resetPdf;
    preview([&](frmViewer& v) {
        whenModal<frmReportManager>([](frmReportManager& m) {
            auto* section = m.findChild<QComboBox*>(QStringLiteral("txtSection"));
            auto* field = m.findChild<QComboBox*>(QStringLiteral("txtField"));
            auto* left = m.findChild<QLineEdit*>(QStringLiteral("txtLeft"));
            auto* visible = m.findChild<QCheckBox*>(QStringLiteral("chkVisible"));
            auto* save = m.findChild<QPushButton*>(QStringLiteral("cmdSave"));
            auto* font = m.findChild<QPushButton*>(QStringLiteral("cmdFont"));
            pick(section, QStringLiteral("Det"));
            ASSERT_EQ(section->currentText(), QStringLiteral("Details"));
            ASSERT_EQ(field->count(), 3);

            // Move the narration 1800 twips to the right.
            pick(field, QStringLiteral("fldN"));
            ASSERT_EQ(field->currentText(), QStringLiteral("fldNarration"));
            EXPECT_EQ(left->text(), QStringLiteral("1700"));
            EXPECT_TRUE(visible->isChecked());
            left->selectAll();
            QTest::keyClicks(left, QStringLiteral("3500"));
            QTest::mouseClick(save, Qt::LeftButton);

            // Hide the date.
            pick(field, QStringLiteral("fldD"));
            ASSERT_EQ(field->currentText(), QStringLiteral("fldDate"));
            visible->setFocus();
            QTest::keyClick(visible, Qt::Key_Space);
            EXPECT_FALSE(visible->isChecked());
            QTest::mouseClick(save, Qt::LeftButton);

            // Set the amount in bold 12-point DejaVu Sans Mono.
            pick(field, QStringLiteral("fldA"));
            ASSERT_EQ(field->currentText(), QStringLiteral("fldAmount"));
            whenModal<QFontDialog>([](QFontDialog& d) {
                QFont f(QStringLiteral("DejaVu Sans Mono"));
                f.setPointSize(12);
                f.setBold(true);
                d.setCurrentFont(f);
                d.accept();
            });
            QTest::mouseClick(font, Qt::LeftButton);
            EXPECT_EQ(font->font().family(), QStringLiteral("DejaVu Sans Mono"));
            QTest::mouseClick(save, Qt::LeftButton);
        });
        const int before = v.renderCount();
        trigger(v, "mnuReportConfig");
        EXPECT_GT(v.renderCount(), before); // the view shows the applied layout

        // The stored keys, written as the boxes held them.
        const QString p = QStringLiteral("PartyList.rpt.Details.");
        EXPECT_EQ(GetCompanySetting(p + QStringLiteral("fldNarration.Left"), {}), QStringLiteral("3500"));
        EXPECT_EQ(GetCompanySetting(p + QStringLiteral("fldDate.Suppress"), {}), QStringLiteral("True"));
        EXPECT_EQ(GetCompanySetting(p + QStringLiteral("fldAmount.Font.Name"), {}), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(GetCompanySetting(p + QStringLiteral("fldAmount.Font.Bold"), {}), QStringLiteral("True"));
        EXPECT_EQ(GetCompanySetting(p + QStringLiteral("fldAmount.Font.Size"), {}), QStringLiteral("12"));
        EXPECT_EQ(keysLike(p), 30); // ten keys for each field of the section

        changedPdf = printFromViewer(v, QStringLiteral("changed.pdf"));
        EXPECT_EQ(v.m_Report->PrintingStatusNumberOfPages(), pdfInfo(changedPdf).pages);
        trigger(v, "mnuResetConfig");
        EXPECT_EQ(keysLike(QStringLiteral("PartyList.rpt.")), 0);
    });

    // The next print, from the viewer, shows the saved layout.
    const auto words = pdfWords(changedPdf);
    EXPECT_NEAR(wordRightOf(words, QStringLiteral("Apex"), 100).xMin, (360 + 3500) / 20.0, 1.5); // the narration, from the left margin
    EXPECT_EQ(findWord(words, QStringLiteral("01-Apr-2024")).page, 0);                       // no dates
    EXPECT_TRUE(pdfFonts(changedPdf).contains(QStringLiteral("DejaVuSansMono-Bold"))) << pdfFonts(changedPdf).join(u' ').toStdString();

    // Opened again after the reset, the report has its file's layout, also through the manager.
    preview([&](frmViewer& v) {
        whenModal<frmReportManager>([](frmReportManager&) {});
        trigger(v, "mnuReportConfig");
        resetPdf = exportFromViewer(v, QStringLiteral("reset.pdf"));
    });
    const auto again = pdfWords(resetPdf);
    EXPECT_NEAR(findWord(again, QStringLiteral("01-Apr-2024")).xMin, 360 / 20.0, 1.5);
    EXPECT_FALSE(pdfFonts(resetPdf).contains(QStringLiteral("DejaVuSansMono-Bold")));
    EXPECT_NEAR(wordRightOf(again, QStringLiteral("Apex"), 100).xMin, (360 + 1700) / 20.0, 1.5);
}

namespace {

// Lines of three parties read from the company file by a query, as the
// registers' prints read theirs: `perParty` each, amounts 100.01, 100.02, ...
ReportQuery queriedPartyLines(int perParty)
{
    ReportQuery q;
    q.connection = &DataEnv().Connection1();
    q.sql = QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
        SELECT p.Party AS Party, date('2024-04-01', '+' || (n.i - 1) || ' days') AS Date1,
               p.Party || ' line ' || n.i AS Narration, 1000000 + n.i * 100 AS Amount
        FROM (SELECT 'Apex Traders' AS Party UNION ALL SELECT 'Bharat Stores' UNION ALL SELECT 'Chawla''s Mart') AS p
        CROSS JOIN n ORDER BY p.Party, n.i)");
    q.params = {perParty};
    q.kinds = {{QStringLiteral("Date1"), ColumnKind::Date}, {QStringLiteral("Amount"), ColumnKind::Money}};
    return q;
}

// The long work's window once it is up and has the keyboard; null before.
QWidget* longWorkWindow()
{
    QWidget* up = QApplication::activeModalWidget();
    return up && up->objectName() == QLatin1String("frmLongWork") && QGuiApplication::focusWindow() == up->windowHandle()
               ? up
               : nullptr;
}

QString stepShown(QWidget* window)
{
    auto* step = window ? window->findChild<QLabel*>(QStringLiteral("lblStep")) : nullptr;
    return step ? step->text() : QString();
}

// The main thread's event loop while it lives: a timer beating on it times
// the longest stretch between two of its turns.
struct LoopBeat {
    QElapsedTimer clock;
    QTimer beat;
    qint64 last = 0, longest = 0;
    LoopBeat()
    {
        clock.start();
        beat.setInterval(2);
        QObject::connect(&beat, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        beat.start();
    }
};

// The drawing held after page `page` of `total` (0: a total not known), once
// the long work's window is up saying so (its bar as far); then `act` on that window. Looked for
// from the event loop, whichever loop turns (the work's own among them), so
// that it may be armed before the key that begins the work. The hold ends
// after `act` (the drawing goes on unless `act` left it or held it further on).
int heldAfter = 0; // the page the drawing is held after now (0: none)

void whenDrawingHeld(int page, int total, std::function<void(QWidget*)> act)
{
    HoldDrawingAfterPageForTests(heldAfter = page);
    auto* look = new QTimer;
    look->setInterval(5);
    QElapsedTimer since;
    since.start();
    QObject::connect(look, &QTimer::timeout, [look, since, page, total, act = std::move(act)] {
        const QString told = total > 0 ? QStringLiteral("Page %1 of %2 drawn").arg(page).arg(total)
                                       : QStringLiteral("Page %1 drawn").arg(page);
        QWidget* w = longWorkWindow();
        const bool held = w && DrawingHeldForTests() && stepShown(w) == told;
        if (!held && since.elapsed() < kWaitLimitMs)
            return;
        look->stop();
        look->deleteLater();
        struct Going {
            int page;
            ~Going()
            {
                if (heldAfter == page)
                    HoldDrawingAfterPageForTests(heldAfter = 0);
            }
        } going{page};
        if (!held) {
            ADD_FAILURE() << "never held at \"" << told.toStdString() << "\": " << stepShown(w).toStdString();
            return;
        }
        auto* bar = w->findChild<QProgressBar*>(QStringLiteral("prgWork"));
        if (total > 0)
            EXPECT_TRUE(bar && bar->maximum() == total && bar->value() == page) << told.toStdString();
        act(w);
    });
    look->start();
}

} // namespace

// A long report's Export PDF, Print to File and straight print each draw
// their pages away from the windows' thread under the long-work window,
// which says how many pages are drawn of how many while the windows' loop
// turns on; let run, the file is the report's every page, as drawn where
// asked. Escape after the first page, halfway or after the last leaves the
// work: no file under the name, nothing beside it, nothing said.
TEST_F(ReportViewer, ALongPrintOrExportRunsUnderTheLongWorkWindowAndIsLeftWithNothingWritten)
{
    enum class Output { Export, PrintToFile, StraightPrint };
    const QString direct = out.filePath(QStringLiteral("printer.pdf"));
    const auto folder = [&] {
        return QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    int total = 0;
    QString expectedText;
    // The report, previewed (its pages counted whole first), and `inViewer` run with the viewer up.
    const auto print = [&](Output output, const std::function<void(frmViewer&)>& inViewer) {
        if (output != Output::StraightPrint)
            whenModal<frmViewer>(inViewer);
        return RunPrint(QStringLiteral("PartyList.rpt"), [&] {
            Report& r = OpenPrintReport(QStringLiteral("PartyList.rpt"));
            r.SetDataSource(1, queriedPartyLines(400));
            r.SetFormula(QStringLiteral("CompanyName"), QStringLiteral("Sharma's Traders"));
            SetReportMargins(r);
            ShowReport(r, output != Output::StraightPrint);
        });
    };
    // The pages drawn where asked, with no long work: what every output must give.
    {
        const QString here = QDir(QDir::tempPath()).filePath(QStringLiteral("korvana-viewer-here-%1.pdf").arg(::getpid()));
        const PrintResult r = print(Output::Export, [&](frmViewer& v) {
            total = v.CRViewer1->countedPages();
            QPdfWriter pdf(here);
            pdf.setResolution(1200);
            v.m_Report->render(pdf);
        });
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        ASSERT_GT(total, 20);
        ASSERT_EQ(pdfInfo(here).pages, total);
        expectedText = pdfText(here);
        QFile::remove(here);
    }
    // Runs the output into `name`, by keys where the viewer takes them.
    const auto run = [&](Output output, const QString& name) {
        const QString path = output == Output::StraightPrint ? direct : out.filePath(name);
        SetDirectPrintFileForTests(output == Output::StraightPrint ? direct : QString());
        const PrintResult r = print(output, [&](frmViewer& v) {
            ReportPreview& view = *v.CRViewer1;
            EXPECT_EQ(view.countedPages(), total);
            WindowHelpers::activate(&v);
            if (output == Output::Export) {
                WindowHelpers::whenModal<QFileDialog>([&](QFileDialog*) {
                    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    ASSERT_NE(box, nullptr);
                    typeOverAndEnter(box, path);
                });
                QTest::keyClick(&view, Qt::Key_E, Qt::ControlModifier);
            } else {
                WindowHelpers::whenModal<QPrintDialog>([&](QPrintDialog* d) {
                    auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                    ASSERT_NE(file, nullptr);
                    typeOverAndEnter(file, path);
                });
                QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
            }
            // The viewer is the user's again, its page shown.
            EXPECT_EQ(QApplication::activeModalWidget(), &v);
            view.grab();
            EXPECT_TRUE(view.lastError().isEmpty()) << view.lastError().toStdString();
        });
        SetDirectPrintFileForTests({});
        return std::pair{r, path};
    };

    for (const Output output : {Output::Export, Output::PrintToFile, Output::StraightPrint}) {
        SCOPED_TRACE(int(output));
        // The viewer knows the pages it has counted; a print straight to the
        // printer draws them without a count.
        const int told = output == Output::StraightPrint ? 0 : total;
        // Let run: the count moves (held twice on its way), the loop turns.
        {
            const qsizetype said = messages->texts().size();
            const int begun = OutputsBegunForTests();
            QStringList seen;
            whenDrawingHeld(1, told, [&](QWidget* w) {
                seen << stepShown(w);
                whenDrawingHeld(total / 2, told, [&](QWidget* w) { seen << stepShown(w); });
            });
            LoopBeat beat;
            const auto [r, path] = run(output, QStringLiteral("whole.pdf"));
            ASSERT_TRUE(r.ok) << r.message().toStdString();
            std::printf("  longest stretch of the main thread out of its loop while %d pages were drawn: %lld ms\n", total,
                        static_cast<long long>(beat.longest));
            if (told > 0)
                EXPECT_EQ(seen, (QStringList{QStringLiteral("Page 1 of %1 drawn").arg(total),
                                             QStringLiteral("Page %1 of %2 drawn").arg(total / 2).arg(total)}));
            else
                EXPECT_EQ(seen, (QStringList{QStringLiteral("Page 1 drawn"), QStringLiteral("Page %1 drawn").arg(total / 2)}));
            EXPECT_EQ(pdfInfo(path).pages, total);
            EXPECT_EQ(pdfText(path), expectedText);
            EXPECT_EQ(messages->texts().size(), said); // nothing said of a print that went well
            EXPECT_EQ(OutputsBegunForTests(), begun + 2); // the preview, then the export or print
            QFile::remove(path);
        }
        // Left early, halfway and after the last page.
        for (const int page : {1, total / 2, total}) {
            SCOPED_TRACE(page);
            const QStringList before = folder();
            const qsizetype said = messages->texts().size();
            bool left = false;
            whenDrawingHeld(page, told, [&](QWidget* w) {
                QTest::keyClick(w, Qt::Key_Escape);
                left = true;
            });
            const auto [r, path] = run(output, QStringLiteral("left.pdf"));
            EXPECT_TRUE(left);
            if (output == Output::StraightPrint)
                EXPECT_TRUE(!r.ok && r.left) << r.message().toStdString();
            else
                EXPECT_TRUE(r.ok) << r.message().toStdString();
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(folder(), before);
            EXPECT_EQ(messages->texts().size(), said) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(longWorkWindow(), nullptr);
        }
    }
}
