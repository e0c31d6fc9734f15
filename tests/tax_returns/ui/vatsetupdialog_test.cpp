// The two VAT report setups by keys (once with the real message box): the
// lists open on the stored tax types, a stored ID of no type opens without a
// choice and Save asks for one with the focus there, Save stores the choices
// that the next run uses, Exit writes nothing. Then the two forms of VAT 24
// opened one after the other from their menu entries, each printing its own.
#include "../vatlists_fixture.h"
#include "returndialogkeys.h"

#include "core/settings.h"
#include "core/windowcatalogue.h"
#include "printing/pdftools.h"
#include "printing/reportpresenter.h"
#include "tax_returns/punjabvat.h"
#include "tax_returns/ui/taxreturnwindows.h"
#include "tax_returns/ui/vatsetupdialog.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <memory>

namespace korvana::testing {
namespace {

class VatSetupDialogs : public WithWindows<CompanyTest>, public VatListBooks {
protected:
    void SetUp() override
    {
        WithWindows<CompanyTest>::SetUp();
        copyListReportFiles();
        listBooks();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        App().stVAT1stTax = 1;
        App().stVAT2ndTax = 2;
        App().stVAT3rdTax = 3;
        App().stVATRJ1stTax = 1;
        App().stVATRJ2ndTax = 2;
        if (!HasWindowOpener(Window::frmVATSetup))
            RegisterTaxReturnWindows();
    }
    void TearDown() override
    {
        dialog.reset();
        WithWindows<CompanyTest>::TearDown();
    }
    void open(Window w)
    {
        dialog = std::make_unique<VatSetupDialog>(VatSetupOf(w));
        dialog->show();
        activate(dialog.get());
    }
    QStringList shown() const
    {
        QStringList out;
        for (QComboBox* l : dialog->lists)
            out << (l->currentIndex() < 0 ? QStringLiteral("<none>") : l->currentText());
        return out;
    }
    // Tab from the first list to Save (the third list comes after the buttons) and press it.
    void save()
    {
        dialog->lists[0]->setFocus();
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        EXPECT_EQ(focusName(), QStringLiteral("cmdSave"));
        key(Qt::Key_Space);
    }
    static QString stored(const char* key) { return GetCompanySetting(QString::fromLatin1(key), QStringLiteral("?")); }

    std::unique_ptr<VatSetupDialog> dialog;
};

TEST_F(VatSetupDialogs, PunjabSetupOpensOnTheStoredTaxesAndSavesTheChoice)
{
    open(Window::frmVATSetup);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("VAT Report Setup"));
    EXPECT_EQ(shown(), (QStringList{"VAT 12.5%", "SAT 10%", "Freight"}));
    EXPECT_EQ(focusName(), QStringLiteral("txt1stTax"));
    // Every tax type is offered, payable or not.
    EXPECT_EQ(dialog->lists[2]->count(), 5);
    screenshot(dialog.get(), QStringLiteral("frmVATSetup"));
    // The first list one down (SAT 10%), the third list reached after the buttons one down (Surcharge).
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("txt3rdTax"));
    key(Qt::Key_Down);
    EXPECT_EQ(shown(), (QStringList{"SAT 10%", "SAT 10%", "Surcharge"}));
    save();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ((QStringList{stored("stVAT1stTax"), stored("stVAT2ndTax"), stored("stVAT3rdTax")}), (QStringList{"2", "2", "4"}));
    EXPECT_EQ(App().stVAT3rdTax, 4);
    // The next run reads them: SAT in the first columns, the second empty, the surcharge third.
    ComputeVat24Punjab({2026, 4, 1}, {2026, 6, 30});
    EXPECT_EQ(textRowsOf(db(), QStringLiteral(R"(SELECT SField1, NField3, NField4, ifnull(NField5, '-'), NField7, NField8
                                                 FROM temp."%1" ORDER BY rowid LIMIT 1)")
                                   .arg(DataEnv().workTable(QStringLiteral("ReportTemplate")))),
              QStringList{"Gupta Traders Ludhiana|3000|300|-|0|15"});
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(VatSetupDialogs, AStoredTaxOfNoTypeMustBeChosenAndExitWritesNothing)
{
    App().stVAT2ndTax = 99;
    open(Window::frmVATSetup);
    EXPECT_EQ(shown(), (QStringList{"VAT 12.5%", "<none>", "Freight"}));
    save();
    EXPECT_EQ(messages->texts(), QStringList{"Select Tax"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(focusName(), QStringLiteral("txt2ndTax"));
    EXPECT_EQ(stored("stVAT1stTax"), QStringLiteral("1"));
    // A choice made, then Exit: nothing is written.
    key(Qt::Key_Down);
    EXPECT_EQ(shown().at(1), QStringLiteral("VAT 12.5%"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("cmdExit"));
    key(Qt::Key_Space);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(App().stVAT2ndTax, 99);
    EXPECT_EQ(stored("stVAT2ndTax"), QStringLiteral("2"));
}

TEST_F(VatSetupDialogs, RajasthanSetupWithTheRealMessageBox)
{
    messages.reset();
    App().stVATRJ1stTax = 77;
    open(Window::frmVATRJSetup);
    ASSERT_EQ(dialog->lists.size(), 2u);
    EXPECT_EQ(shown(), (QStringList{"<none>", "SAT 10%"}));
    screenshot(dialog.get(), QStringLiteral("frmVATRJSetup"));
    {
        RealMessageBoxes boxes;
        boxes.answer(Qt::Key_Return);
        save();
        EXPECT_TRUE(boxes.allAnswered());
        EXPECT_EQ(boxes.texts, QStringList{"Select Tax"});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("txt1stTax"); }, kWaitLimitMs));
    // The same type in both lists is saved as chosen.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(shown(), (QStringList{"SAT 10%", "SAT 10%"}));
    save();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ((std::pair{App().stVATRJ1stTax, App().stVATRJ2ndTax}), (std::pair{2, 2}));
    EXPECT_EQ(stored("stVATRJ1stTax"), QStringLiteral("2"));
}

// The plain entry after the Punjab one prints the plain return, every time.
TEST_F(VatSetupDialogs, Vat24PunjabThenVat24EachPrintTheirOwnReturn)
{
    QTemporaryDir pdfs;
    RecordingReportPresenter presenter(pdfs.path());
    struct Opening {
        const char* argument;
        const char* report;
        const char* text;
    };
    for (const Opening& o : {Opening{"Punjab", "Vat24Punjab.rpt", "Summary of purchases by rate of tax"},
                             Opening{"", "Vat24.rpt", "Summary of purchases"}}) {
        SCOPED_TRACE(o.report);
        presenter.clear();
        whenModal<ReturnPeriodDialog>([&](ReturnPeriodDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("VAT 24"));
            typeReturnDate(d, Qt::Key_F, QStringLiteral("010426"));
            typeReturnDate(d, Qt::Key_T, QStringLiteral("300626"));
            pressReturnOk(d);
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        ASSERT_TRUE(OpenWindow(Window::frmVat24, nullptr, QString::fromLatin1(o.argument)));
        ASSERT_EQ(presenter.reports().size(), 1u);
        EXPECT_EQ(presenter.reports().front().reportName, QString::fromLatin1(o.report));
        const QString text = pdfText(presenter.reports().front().pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(o.text))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("by rate of tax")), QByteArray(o.argument) == "Punjab");
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}

} // namespace
} // namespace korvana::testing
