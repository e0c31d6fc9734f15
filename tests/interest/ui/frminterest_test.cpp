// The interest window driven by keys, offscreen: its opening state, the Enter
// chain ending on OK, the period list hidden for "Cross" and shown again with
// its choice kept, Escape from every field, every check of both runs (the
// message in a box or the status line, the focus, the year length afterwards,
// the stored tables untouched), the "OS Error" box as the real box answered
// by keys, a ledger whose look-up name differs from its shown name, and the
// road from the main window's menu to the PDFs of both reports.
#include "interest_ui_helpers.h"
#include "masters/accounts/accounts_fixture.h"
#include "support/ui/windows.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "interest/interestform.h"
#include "interest/ui/frminterest.h"
#include "interest/ui/interestparameterform.h"
#include "interest/ui/interestwindows.h"
#include "posting/posting.h"
#include "printing/reportpresenter.h"
#include "shell/tools.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/frmviewer.h"
#include "printing/ui/reportpreview.h"
#include "core/windowcatalogue.h"
#include "support/refusals.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cmath>
#include <functional>

namespace korvana::testing {
namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

class InterestWindow : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        setInterestCompany();
        // D'Souza & Sons: 10,000 brought into April; a sale of 5,000 billed
        // on 12 May with interest from 15 May; a receipt of 8,000 on 10 June.
        dsouza = ledger(QStringLiteral("D'Souza & Sons"), QStringLiteral("Sundry Debtors"), money("6000"));
        post(dsouza, d(2024, 3, 10), d(2024, 3, 10), TransTypeCode::Sale, money("4000"), {});
        post(dsouza, d(2024, 5, 12), d(2024, 5, 15), TransTypeCode::Sale, money("5000"), {});
        post(dsouza, d(2024, 6, 10), d(2024, 6, 10), TransTypeCode::Receipt, {}, money("8000"));
        anand = ledger(QStringLiteral("Anand Stores"), QStringLiteral("Sundry Debtors"), money("100"));
        refresh();
    }
    void TearDown() override
    {
        w.reset();
        DetachWindowOpener(Window::frmInterest);
        AccountsTest::TearDown();
    }

    // A document of `type`: a line on the ledger and its opposite on cash.
    static void post(int ledgerId, const QDate& date1, const QDate& iDate, int type, Currency debit, Currency credit)
    {
        modTransaction::DocumentSave doc(date1, iDate, type);
        ASSERT_TRUE(doc.ok());
        ASSERT_TRUE(modAccount::AddLedgerEntry(ledgerId, QString(), debit, credit, doc.tid()));
        ASSERT_TRUE(modAccount::AddLedgerEntry(1, QString(), credit, debit, doc.tid()));
        ASSERT_TRUE(doc.commit());
    }

    frmInterest* open()
    {
        w = std::make_unique<frmInterest>();
        Ui::activate(w.get());
        return w.get();
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QComboBox* box(const char* name) { return child<QComboBox>(name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // Fills the window by keys: ledger, rate, period, dates, grace, grace on, year, type.
    struct Fill {
        QString ledger = QStringLiteral("D'S");
        QString rate = QStringLiteral("12");
        QString period = QStringLiteral("Th");
        QString from = QStringLiteral("010424");
        QString to = QStringLiteral("300624");
        QString grace;
        QString graceOn = QStringLiteral("Dr");
        QString days = QStringLiteral("365");
        QString type = QStringLiteral("Normal");
    };
    void fill(const Fill& f)
    {
        if (!f.ledger.isEmpty())
            pick(box("txtName"), f.ledger);
        Ui::typeInto(edit("txtRate"), f.rate);
        if (!f.period.isEmpty())
            pick(box("txtCIP"), f.period);
        Ui::typeInto(edit("txtDateFrom"), f.from);
        Ui::typeInto(edit("txtDateTo"), f.to);
        Ui::typeInto(edit("txtGrace"), f.grace);
        pick(box("txtDrCr"), f.graceOn);
        pick(box("txtDays"), f.days);
        pick(box("txtType"), f.type);
    }
    // OK by its key.
    void ok() { Ui::pressByKey(w.get(), child<QPushButton>("cmdOK"), Qt::Key_O); }
    static QStringList stored()
    {
        return rowsOf(db(), QStringLiteral("SELECT 'I', SN, DateFrom, DateTo, NULL FROM Interest UNION ALL "
                                           "SELECT 'D', SN, Date1, Voucher, Interest FROM InterestDetail UNION ALL "
                                           "SELECT 'C', SN, IDate, IntAmount, Interest FROM CInterest"));
    }

    std::unique_ptr<frmInterest> w;
    int dsouza = 0, anand = 0;
};

TEST_F(InterestWindow, OpensWithThePresetsAndEveryLedgerButTheBooksOwn)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Interest"));
    QComboBox* names = box("txtName");
    QStringList entries;
    for (int i = 0; i < names->count(); ++i) {
        entries << names->itemText(i);
        EXPECT_GT(names->itemData(i).toInt(), 3) << names->itemText(i).toStdString();
    }
    // Cash, the sales and the purchase accounts are never offered.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Anand Stores"), QStringLiteral("D'Souza & Sons"),
                                    QStringLiteral("Profit & Loss A/c")}));
    EXPECT_EQ(names->currentIndex(), -1);
    EXPECT_EQ(edit("txtRate")->text(), QString());
    EXPECT_EQ(box("txtCIP")->currentIndex(), -1);
    EXPECT_TRUE(box("txtCIP")->isVisible());
    EXPECT_TRUE(child<QLabel>("lblCIP")->isVisible());
    EXPECT_EQ(edit("txtDateFrom")->text(), QStringLiteral("01/04/24"));
    EXPECT_EQ(edit("txtDateTo")->text(), QStringLiteral("30/06/24"));
    EXPECT_EQ(edit("txtGrace")->text(), QString());
    EXPECT_EQ(box("txtDrCr")->currentText(), QStringLiteral("Dr"));
    EXPECT_EQ(box("txtDays")->currentText(), QStringLiteral("360"));
    EXPECT_EQ(box("txtType")->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(box("txtType")->currentData(), QVariant(0));
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    Ui::screenshot(w.get(), QStringLiteral("frmInterest-open"));
}

TEST_F(InterestWindow, EnterRunsTheChainToOkAndPastTheHiddenPeriodList)
{
    open();
    const QStringList chain = {QStringLiteral("txtRate"),  QStringLiteral("txtCIP"),  QStringLiteral("txtDateFrom"),
                               QStringLiteral("txtDateTo"), QStringLiteral("txtGrace"), QStringLiteral("txtDrCr"),
                               QStringLiteral("txtDays"),  QStringLiteral("txtType"), QStringLiteral("cmdOK")};
    QStringList visited;
    for (int i = 0; i < chain.size(); ++i) {
        enter();
        visited << focusName();
    }
    EXPECT_EQ(visited, chain);
    // The text boxes are entered with their text selected, to type over.
    EXPECT_TRUE(messages->asked().isEmpty());

    // With "Cross" the period list is hidden: Enter in Rate goes to From.
    pick(box("txtType"), QStringLiteral("C"));
    ASSERT_EQ(box("txtType")->currentText(), QStringLiteral("Cross"));
    edit("txtRate")->setFocus();
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    EXPECT_TRUE(edit("txtDateFrom")->hasSelectedText());

    // A last Enter on OK presses it: the run refuses the missing name.
    child<QPushButton>("cmdOK")->setFocus();
    enter();
    EXPECT_EQ(messages->texts(), QStringList{kInterestSelectNameMessage});
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(InterestWindow, CrossHidesThePeriodListAndNormalShowsItWithItsChoiceKept)
{
    open();
    pick(box("txtCIP"), QStringLiteral("O"));
    ASSERT_EQ(box("txtCIP")->currentText(), QStringLiteral("One Month"));
    box("txtType")->setFocus();
    QTest::keyClick(box("txtType"), Qt::Key_Down);
    EXPECT_EQ(box("txtType")->currentText(), QStringLiteral("Cross"));
    EXPECT_FALSE(box("txtCIP")->isVisible());
    EXPECT_FALSE(child<QLabel>("lblCIP")->isVisible());
    Ui::screenshot(w.get(), QStringLiteral("frmInterest-cross"));
    QTest::keyClick(box("txtType"), Qt::Key_Up);
    EXPECT_EQ(box("txtType")->currentText(), QStringLiteral("Normal"));
    EXPECT_TRUE(box("txtCIP")->isVisible());
    EXPECT_TRUE(child<QLabel>("lblCIP")->isVisible());
    EXPECT_EQ(box("txtCIP")->currentText(), QStringLiteral("One Month"));
}

TEST_F(InterestWindow, EscapeClosesTheWindowFromEveryField)
{
    for (const char* field : {"txtName", "txtRate", "txtCIP", "txtDateFrom", "txtDateTo", "txtGrace", "txtDrCr", "txtDays",
                              "txtType", "cmdOK", "cmdExit"}) {
        open();
        QWidget* f = child<QWidget>(field);
        f->setFocus();
        ASSERT_EQ(focusName(), QLatin1String(field));
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible()) << field;
    }
    // EXIT by its key too.
    open();
    QTest::keyClick(w.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, kWaitLimitMs));
}

TEST_F(InterestWindow, EveryCheckOfBothRunsByKeys)
{
    // A finished run of each method first: the refusals below leave its rows alone.
    open();
    {
        RecordingReportPresenter presenter;
        fill({});
        ok();
        Fill cross;
        cross.type = QStringLiteral("C");
        fill(cross);
        ok();
        ASSERT_EQ(presenter.reports().size(), 2u);
    }
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 1 + 3 + 5);

    struct Case {
        const char* name;
        std::function<void(Fill&)> change;
        const char* message;
        bool inBox;        // else in the status line
        const char* focus; // where the focus is afterwards (OK: it stays)
    };
    const std::vector<std::pair<const char*, std::vector<Case>>> runs = {
        {"Normal",
         {{"no ledger", [](Fill& f) { f.ledger.clear(); }, "Select Name from List", false, "txtName"},
          {"a day June lacks", [](Fill& f) { f.to = QStringLiteral("310624"); }, "Check Date", true, "cmdOK"},
          {"a half-typed date", [](Fill& f) { f.from = QStringLiteral("0104"); }, "Check Date", true, "cmdOK"},
          {"To before From", [](Fill& f) { f.to = QStringLiteral("310324"); }, "Check Date", false, "cmdOK"},
          {"no rate", [](Fill& f) { f.rate.clear(); }, "Rate can't be zero", false, "txtRate"},
          {"a rate of 0", [](Fill& f) { f.rate = QStringLiteral("0"); }, "Rate can't be zero", false, "txtRate"},
          {"no period", [](Fill& f) { f.period.clear(); }, "Select Period From List", false, "txtCIP"}}},
        {"Cross",
         {{"no ledger", [](Fill& f) { f.ledger.clear(); }, "Select Name from List", true, "txtName"},
          {"a day June lacks", [](Fill& f) { f.to = QStringLiteral("310624"); }, "Check Date", true, "cmdOK"},
          {"To before From", [](Fill& f) { f.to = QStringLiteral("310324"); }, "Check Date", false, "cmdOK"},
          {"no rate", [](Fill& f) { f.rate.clear(); }, "Rate can't be zero", true, "txtRate"},
          {"a rate of 0", [](Fill& f) { f.rate = QStringLiteral("0.0"); }, "Rate can't be zero", true, "txtRate"}}},
    };
    for (const auto& [method, cases] : runs) {
        for (const Case& c : cases) {
            const std::string name = std::string(method) + ", " + c.name;
            open(); // a fresh window: nothing chosen
            Fill f;
            f.type = QLatin1String(method);
            f.days = c.inBox ? QStringLiteral("365") : QStringLiteral("360");
            c.change(f);
            fill(f);
            // OK by Enter from the last field, as the chain goes.
            box("txtType")->setFocus();
            enter();
            ASSERT_EQ(focusName(), QStringLiteral("cmdOK")) << name;
            window.panels.clear();
            Messages::clearLog();
            App().DaysInYear = 0;
            enter();
            if (c.inBox) {
                EXPECT_EQ(Refusals(messages->texts()), QStringList{QLatin1String(c.message)}) << name;
                EXPECT_EQ(status(), QString()) << name;
            } else {
                EXPECT_TRUE(messages->texts().isEmpty()) << name;
                EXPECT_EQ(status(), QLatin1String(c.message)) << name;
            }
            // OK keeps the focus unless the check sends it elsewhere.
            EXPECT_EQ(focusName(), QLatin1String(c.focus)) << name;
            EXPECT_EQ(App().DaysInYear, c.inBox ? 365 : 360) << name;
            EXPECT_EQ(stored(), before) << name;
            EXPECT_TRUE(w->isVisible()) << name;
        }
    }
}

// A refusal on the message line is the window's that said it: it stays
// while a window of its own (a box, a list) is over it, and goes when
// another window becomes the user's, or when its own closes.
TEST_F(InterestWindow, ARefusalLeavesTheMessageLineWithItsWindow)
{
    const auto refuse = [&] {
        open();
        Fill f;
        f.period.clear();
        f.days = QStringLiteral("360");
        fill(f);
        box("txtType")->setFocus();
        enter();
        enter();
    };
    refuse();
    ASSERT_EQ(status(), kInterestSelectPeriodMessage);
    {
        QDialog over(w.get());
        over.show();
        Ui::activate(&over);
        EXPECT_EQ(status(), kInterestSelectPeriodMessage);
    }
    Ui::activate(w.get());
    EXPECT_EQ(status(), kInterestSelectPeriodMessage);
    QDialog other; // a window of its own, not the interest window's
    other.setWindowModality(Qt::ApplicationModal);
    other.show();
    Ui::activate(&other);
    EXPECT_EQ(status(), QString());
    other.hide();

    refuse();
    ASSERT_EQ(status(), kInterestSelectPeriodMessage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(status(), QString());
}

// A rate written with a comma or a second point, a negative rate or grace,
// grace in parts of a day, a rate no rate can be: each refused at its key in
// the form's words, the figures after it going on; OK asks about them
// before anything runs, and answered No goes back to the first; then the
// rate typed on a Hindi keyboard layout runs as the same rate typed in ASCII
// digits, to the paisa.
TEST_F(InterestWindow, TheRateAndTheGraceDaysRefuseAtTheKeyWhatTheyCannotTake)
{
    RecordingReportPresenter presenter;
    open();
    Fill f;
    f.ledger = QStringLiteral("An");
    f.period = QStringLiteral("S"); // Simple Interest
    f.grace = QStringLiteral("0");
    fill(f);
    const struct {
        const char* box;
        const char* typed;
        const char* shown; // the figures the box takes, the refused key left out
        QString why;
    } refused[] = {
        {"txtRate", "1,5", "15", InterestRateTextMessage(QStringLiteral("1,"))},
        {"txtRate", "1.5.0", "1.50", InterestRateTextMessage(QStringLiteral("1.5."))},
        {"txtRate", "-12", "12", QStringLiteral("Rate takes no negative figure: a minus means nothing here.")},
        {"txtRate", "1000", "100", QStringLiteral("Rate takes rates up to 999.99 %: no rate is higher.")},
        {"txtGrace", "-5", "5", QStringLiteral("Grace Days takes no negative figure: a minus means nothing here.")},
        {"txtGrace", "2.5", "25", QStringLiteral("Grace Days takes whole numbers only.")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        QLineEdit* box = edit(r.box);
        box->clear();
        window.panels.clear();
        Messages::clearLog();
        Ui::typeInto(box, QString::fromLatin1(r.typed));
        EXPECT_EQ(box->text(), QLatin1String(r.shown));
        EXPECT_EQ(status(), r.why);
        QTest::keyClick(box, Qt::Key_O, Qt::AltModifier); // OK, typed straight on: asked about first
        Ui::settle();
        EXPECT_TRUE(!messages->asked().isEmpty() && messages->asked().constLast().readFirst);
        EXPECT_TRUE(presenter.reports().empty()) << "run at a rate or grace not typed";
        EXPECT_EQ(QApplication::focusWidget(), edit("txtRate")) << "not back at the first box refused";
        Ui::typeInto(box, QStringLiteral("0"));
    }
    // The rate and grace typed anew, on a Hindi layout: १.५ % with ० days' grace.
    for (const auto& [name, typed] : {std::pair{"txtRate", "१.५"}, std::pair{"txtGrace", "०"}}) {
        QLineEdit* box = edit(name);
        box->setFocus();
        box->selectAll();
        for (const QChar c : QString::fromUtf8(typed))
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    }
    EXPECT_EQ(edit("txtRate")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(edit("txtGrace")->text(), QStringLiteral("0"));
    messages->push(MsgAnswer::Yes); // what the boxes hold now is meant
    ok();
    ASSERT_EQ(presenter.reports().size(), 1u);
    // 100.00 for 90 days at 1.5 % a year of 365 days: 100 x 1.5 x 90 / 36500,
    // 37 paise.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Voucher, Amount, Days, round(Interest, 2) FROM InterestDetail")),
              QStringList{QStringLiteral("OpeningBal|1000000|90|0.37")});
}

TEST_F(InterestWindow, AnEmptyGraceBoxRunsAsZeroAndSaysSo)
{
    RecordingReportPresenter presenter;
    for (const char* type : {"N", "C"}) {
        open();
        Fill f;
        f.type = QLatin1String(type);
        fill(f);
        ok();
        EXPECT_EQ(edit("txtGrace")->text(), QStringLiteral("0")) << type;
        EXPECT_TRUE(w->isVisible()) << type;
    }
    ASSERT_EQ(presenter.reports().size(), 2u);
    EXPECT_EQ(presenter.reports()[0].formula(12), QStringLiteral("Grace 0 On Dr"));
    EXPECT_EQ(presenter.reports()[1].formula(10), QStringLiteral("Grace 0 On Dr"));
}

TEST_F(InterestWindow, ARunTimeErrorEndsInTheRealOsErrorBox)
{
    messages.reset(); // the real message boxes, answered by keys
    RecordingReportPresenter presenter;
    open();
    Fill f;
    f.rate = QStringLiteral("12");
    fill(f);
    edit("txtRate")->setText(QStringLiteral("12%")); // a text the box holds that the request reads
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Ui::whenModal<QMessageBox>([&](QMessageBox* b) {
        title = b->windowTitle();
        text = b->text();
        icon = b->icon();
        QTest::keyClick(b, Qt::Key_Return);
    });
    App().DaysInYear = 0;
    ok();
    EXPECT_EQ(title, QStringLiteral("OS Error"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Operating System Error!\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12%"))) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName() == QLatin1String("txtName"); }, kWaitLimitMs))
        << focusName().toStdString();
    EXPECT_EQ(App().DaysInYear, 365);
    EXPECT_TRUE(presenter.reports().empty());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(w->isVisible());

    // A report file gone: the rows are stored, no report, the same box.
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Interest.rpt"));
    Ui::typeInto(edit("txtRate"), QStringLiteral("12"));
    text.clear();
    Ui::whenModal<QMessageBox>([&](QMessageBox* b) {
        text = b->text();
        QTest::keyClick(b, Qt::Key_Return);
    });
    ok();
    EXPECT_TRUE(text.contains(QStringLiteral("Interest.rpt"))) << text.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName() == QLatin1String("txtName"); }, kWaitLimitMs))
        << focusName().toStdString();
    EXPECT_TRUE(presenter.reports().empty());
    EXPECT_EQ(stored().size(), 1 + 3);
}

TEST_F(InterestWindow, ALedgerWhoseLookUpNameHasBlanksEarnsItsInterest)
{
    db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Anand Stores', Name1 = '  Anand Stores ' WHERE Ledger_ID = ?"),
                 {anand});
    post(anand, d(2024, 5, 1), d(2024, 5, 1), TransTypeCode::Sale, money("900"), {});
    refresh();
    RecordingReportPresenter presenter;
    open();
    Fill f;
    f.ledger = QStringLiteral("An");
    f.period = QStringLiteral("S"); // Simple Interest
    fill(f);
    ok();
    ASSERT_EQ(presenter.reports().size(), 1u);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Voucher, Amount, Days FROM InterestDetail ORDER BY rowid")),
              (QStringList{QStringLiteral("OpeningBal|1000000|90"), QStringLiteral("Sale|9000000|60")}));
    EXPECT_EQ(presenter.reports()[0].formula(14), QStringLiteral("Anand Stores"));
}

TEST_F(InterestWindow, TheReportOpensInTheViewerAndTheWindowStaysOpenUnderIt)
{
    InstallReportViewer();
    open();
    fill({});
    QString shownName;
    int pages = 0;
    Ui::whenModal<frmViewer>([&](frmViewer* v) {
        shownName = v->ReportName;
        pages = v->CRViewer1->pageCount();
        Ui::screenshot(v, QStringLiteral("frmViewer-Interest"));
        QTest::keyClick(v, Qt::Key_Escape);
    });
    ok();
    EXPECT_EQ(shownName, QStringLiteral("Interest.rpt"));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(InterestWindow, FromTheMainWindowByKeysToBothReports)
{
    RegisterInterestWindows();
    SetTipsAtStartup(false);
    QTemporaryDir pdfs;
    RecordingReportPresenter presenter(pdfs.path());
    frmMain main;
    SetMainWindow(&main);
    main.refreshMenuStates();
    Ui::activate(&main);
    bool ran = false;
    Ui::whenModal<frmInterest>([&](frmInterest* win) {
        ran = true;
        auto keyIn = [&](const char* name, const QString& text) {
            auto* e = Ui::child<QLineEdit>(win, name);
            Ui::typeInto(e, text);
        };
        auto pickIn = [&](const char* name, const QString& keys) { pick(Ui::child<QComboBox>(win, name), keys); };
        pickIn("txtName", QStringLiteral("D'"));
        keyIn("txtRate", QStringLiteral("12"));
        pickIn("txtCIP", QStringLiteral("O")); // One Month
        pickIn("txtDays", QStringLiteral("365"));
        Ui::screenshot(win, QStringLiteral("frmInterest-filled"));
        auto okByKey = [&] { Ui::pressByKey(win, win->form()->cmdOK, Qt::Key_O); };
        okByKey();
        pickIn("txtType", QStringLiteral("C"));
        okByKey();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    openFromReportsMenu(main, QStringLiteral("Interest"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kWaitLimitMs));
    SetMainWindow(&window);
    ASSERT_EQ(presenter.reports().size(), 2u);

    // The product method: the heading as stored, every row, each period's interest, the total.
    const PresentedReport& product = presenter.reports()[0];
    EXPECT_EQ(product.reportName, QStringLiteral("Interest.rpt"));
    pagesAsPng(product.pdf, QStringLiteral("Interest"));
    const QStringList lines = pdfLines(pdfText(product.pdf));
    for (const char* heading : {"Sharma's Traders", "12, Mall Road", "Ludhiana", "Punjab",
                                "Subject to 'Ludhiana' jurisdiction", "Rate 12% Grace 0 On Dr",
                                "D'Souza & Sons 01-Apr-2024 TO 30-Jun-2024", "Balance 7000.00"})
        EXPECT_TRUE(lines.contains(QLatin1String(heading))) << heading << "\n" << lines.join(u'\n').toStdString();
    struct DetailRow {
        qint64 sn;
        QString date1, tDate, voucher;
        Currency amount;
        double days, interest;
    };
    std::vector<DetailRow> rows;
    std::map<qint64, double> periodInterest;
    double total = 0;
    {
        auto st = db().prepare(QStringLiteral("SELECT SN, Date1, TDate, Voucher, Amount, Days, Interest FROM InterestDetail ORDER BY rowid"));
        st->bindAll({});
        while (st->step()) {
            DetailRow r{st->int64(0), Dates::formatDdMmmYyyy(st->value(1).toDate()), Dates::formatDdMmmYyyy(st->value(2).toDate()),
                        st->text(3), st->value(4).value<Currency>(), st->value(5).toDouble(), st->value(6).toDouble()};
            periodInterest[r.sn] += r.interest;
            total += r.interest;
            rows.push_back(r);
        }
        st->reset();
    }
    ASSERT_EQ(rows.size(), 3u + 2u); // three monthly periods, their openings and the two postings
    for (const DetailRow& r : rows) {
        const QString line = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(r.date1, r.tDate, r.voucher, r.amount.toString2(), QString::number(r.days),
                                      QString::number(r.interest, 'f', 2));
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }
    ASSERT_EQ(periodInterest.size(), 3u);
    for (const auto& [sn, interest] : periodInterest) {
        const QString line = QStringLiteral("Interest for the period %1").arg(QString::number(interest, 'f', 2));
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Interest %1").arg(QString::number(total, 'f', 2))))
        << lines.join(u'\n').toStdString();
    // To the paisa: the running balances after the three periods, as worked by hand.
    EXPECT_EQ(QString::number(total, 'f', 2), QStringLiteral("322.10"));

    // The bill-wise settlement: every row and the total.
    const PresentedReport& cross = presenter.reports()[1];
    EXPECT_EQ(cross.reportName, QStringLiteral("CInterest.rpt"));
    pagesAsPng(cross.pdf, QStringLiteral("CInterest"));
    const QStringList crossLines = pdfLines(pdfText(cross.pdf));
    for (const char* heading : {"Sharma's Traders", "Subject to 'Ludhiana' jurisdiction", "Rate 12% Grace 0 On Dr",
                                "D'Souza & Sons 01-Apr-2024 TO 30-Jun-2024"})
        EXPECT_TRUE(crossLines.contains(QLatin1String(heading))) << heading << "\n" << crossLines.join(u'\n').toStdString();
    double crossTotal = 0;
    int crossRows = 0;
    {
        auto st = db().prepare(QStringLiteral("SELECT IDate, TDate, Debit, Credit, IntAmount, Days, Interest FROM CInterest ORDER BY rowid"));
        st->bindAll({});
        while (st->step()) {
            ++crossRows;
            auto amount = [&](int i) {
                const Currency m = st->isNull(i) ? Currency() : st->value(i).value<Currency>();
                return m == Currency() ? QString() : m.toString2();
            };
            QStringList cells = {Dates::formatDdMmmYyyy(st->value(0).toDate()), Dates::formatDdMmmYyyy(st->value(1).toDate()),
                                 amount(2), amount(3), amount(4), QString::number(st->value(5).toDouble()),
                                 QString::number(st->value(6).toDouble(), 'f', 2)};
            cells.removeAll(QString());
            const QString line = cells.join(u' ');
            EXPECT_TRUE(crossLines.contains(line)) << line.toStdString() << "\n" << crossLines.join(u'\n').toStdString();
            crossTotal += st->value(6).toDouble();
        }
        st->reset();
    }
    EXPECT_EQ(crossRows, 5);
    EXPECT_TRUE(crossLines.contains(QStringLiteral("Total Interest %1").arg(QString::number(crossTotal, 'f', 2))))
        << crossLines.join(u'\n').toStdString();
}

} // namespace
} // namespace korvana::testing
