/*
 * Runs the form on which a company's details are typed, for a new company or the open one. The
 * constructor builds the fields, fixes the order in which Enter walks them and calls load(), which
 * fills the state list and, when modifying, the stored details. While the user types,
 * eventFilter() moves the focus on and shows tips in lblMsg. save() checks the required names and
 * hands one CompanyDetails to CreateCompany or SaveCompanyDetails. FlagModify picks the path in
 * both load() and save().
 */
#include "frm_new_company.h"

#include "core/appstate.h"
#include "core/companyfiles.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/acts.h"
#include "skinui.h"
#include "core/ui/textlimit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

namespace {
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 160));
    l->setPalette(pal);
    return l;
}
} // namespace

QLineEdit* frm_New_Company::addBox(const char* name)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    LimitText(e);
    return e;
}

frm_New_Company::frm_New_Company(int flagModify, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FlagModify(flagModify)
{
    setObjectName(QStringLiteral("frm_New_Company"));
    setWindowTitle(flagModify == 0 ? QStringLiteral("New Company") : QStringLiteral("Modify Company"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    txtName = addBox("txtName");
    txtAlias = addBox("txtAlias");
    txtFileName = addBox("txtFileName");
    txtDate = new QDateEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setLocale(QLocale::c()); // English month names whatever the machine's language
    txtDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    txtDate->setCalendarPopup(true);
    txtITN = addBox("txtITN");
    txtVAT = addBox("txtVAT");
    txtSTN = addBox("txtSTN");
    txtTOT = addBox("txtTOT");
    txtLicense = addBox("txtLicense");
    txtLicenseDate = addBox("txtLicenseDate");
    txtAddress1 = addBox("txtAddress1");
    txtAddress2 = addBox("txtAddress2");
    txtAddress3 = new QComboBox(this);
    txtAddress3->setObjectName(QStringLiteral("txtAddress3"));
    txtPin = addBox("txtPin");
    txtContactPerson = addBox("txtContactPerson");
    txtPhone = addBox("txtPhone");
    txtMobile = addBox("txtMobile");
    txtFax = addBox("txtFax");
    txtEMail = addBox("txtEMail");

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumHeight(34);
    cmdOK = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press one. Here Enter belongs to eventFilter(), which moves the focus.
    cmdOK->setAutoDefault(false);
    cmdExit->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frm_New_Company::save);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    auto label = [this](const char* t, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(t), this);
        l->setBuddy(buddy);
        return l;
    };
    auto* left = new QGridLayout;
    int r = 0;
    left->addWidget(heading(QStringLiteral("Company"), this), r++, 0, 1, 2);
    left->addWidget(label("Name *", txtName), r, 0);
    left->addWidget(txtName, r++, 1);
    left->addWidget(label("Print Name*", txtAlias), r, 0);
    left->addWidget(txtAlias, r++, 1);
    left->addWidget(label("File Name*", txtFileName), r, 0);
    left->addWidget(txtFileName, r++, 1);
    left->addWidget(label("Books From", txtDate), r, 0);
    left->addWidget(txtDate, r++, 1);
    left->addWidget(heading(QStringLiteral("Company Detail"), this), r++, 0, 1, 2);
    left->addWidget(label("IT No.", txtITN), r, 0);
    left->addWidget(txtITN, r++, 1);
    left->addWidget(label("VAT No.", txtVAT), r, 0);
    left->addWidget(txtVAT, r++, 1);
    left->addWidget(label("ST/CST No.", txtSTN), r, 0);
    left->addWidget(txtSTN, r++, 1);
    left->addWidget(label("TOT No.", txtTOT), r, 0);
    left->addWidget(txtTOT, r++, 1);
    left->addWidget(label("License No.", txtLicense), r, 0);
    left->addWidget(txtLicense, r++, 1);
    left->addWidget(label("Lic Issue Date", txtLicenseDate), r, 0);
    left->addWidget(txtLicenseDate, r++, 1);
    // After the last r++ r names the first unused row, 12 here. Giving that empty row the stretch
    // keeps the fields packed at the top instead of spread over the height.
    left->setRowStretch(r, 1);

    auto* right = new QGridLayout;
    r = 0;
    right->addWidget(heading(QStringLiteral("Address"), this), r++, 0, 1, 2);
    right->addWidget(label("Address", txtAddress1), r, 0);
    right->addWidget(txtAddress1, r++, 1);
    right->addWidget(txtAddress2, r++, 1);
    right->addWidget(txtAddress3, r++, 1);
    right->addWidget(label("Pin", txtPin), r, 0);
    right->addWidget(txtPin, r++, 1);
    right->addWidget(heading(QStringLiteral("Contact Information:"), this), r++, 0, 1, 2);
    right->addWidget(label("Contact Person", txtContactPerson), r, 0);
    right->addWidget(txtContactPerson, r++, 1);
    right->addWidget(label("Phone", txtPhone), r, 0);
    right->addWidget(txtPhone, r++, 1);
    right->addWidget(label("Mobile", txtMobile), r, 0);
    right->addWidget(txtMobile, r++, 1);
    right->addWidget(label("Fax", txtFax), r, 0);
    right->addWidget(txtFax, r++, 1);
    right->addWidget(label("Email", txtEMail), r, 0);
    right->addWidget(txtEMail, r++, 1);
    right->setRowStretch(r, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(18);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblMsg, 1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdExit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addSpacing(14);
    all->addLayout(bottom);
    setFixedSize(680, 430);

    // Enter follows this list: down the left column, down the right one and on to Save. A new
    // field must be added here too, or it gets no event filter and Enter does not move on from it.
    enterOrder_ = {txtName,    txtAlias,       txtFileName, txtDate,    txtITN,      txtVAT,   txtSTN,
                   txtTOT,     txtLicense,     txtLicenseDate, txtAddress1, txtAddress2, txtAddress3, txtPin,
                   txtContactPerson, txtPhone, txtMobile,   txtFax,     txtEMail,    cmdOK};
    for (QWidget* w : enterOrder_)
        if (w != cmdOK)
            w->installEventFilter(this);
    // QDateEdit holds a line edit of its own, which can be the object that receives the events, so
    // it is watched too; eventFilter() treats it as txtDate.
    if (auto* inner = txtDate->findChild<QLineEdit*>())
        inner->installEventFilter(this);

    load();
}

void frm_New_Company::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!painted_) {
        painted_ = true;
        PaintFormGradient(this, 66);
    }
}

// Fills the form in three steps: the list of states, defaults that hold for both modes, then the
// stored details when modifying. The state query and the details have separate try blocks, so a
// failed query still lets the details load.
void frm_New_Company::load()
{
    // Loading goes on past any error: the fields then stay as they are.
    if (FlagModify == 0) {
        txtAddress3->addItems({QStringLiteral("PUNJAB"), QStringLiteral("RAJASTHAN"), QStringLiteral("HIMACHAL PRADESH"),
                               QStringLiteral("NEW DELHI"), QStringLiteral("HARYANA"), QStringLiteral("UTTAR PRADESH"),
                               QStringLiteral("JAMMU KASHMIR"), QStringLiteral("MADHYA PRADESH"), QStringLiteral("MAHARASHTRA"),
                               QStringLiteral("OTHER")});
    } else {
        try {
            auto st = DataEnv().Connection1().prepare(QStringLiteral(R"(SELECT Name FROM "ST_STATE" WHERE COUNTRYID = 1)"));
            st->bindAll({});
            while (st->step())
                txtAddress3->addItem(st->value(0).toString());
            st->reset();
        } catch (const std::exception&) {
        }
    }
    // Adding items to an empty combo box selects the first one by itself; -1 takes that back, so
    // that a new company does not get PUNJAB without anyone choosing it. save() passes -1 on as an
    // empty state.
    txtAddress3->setCurrentIndex(-1);
    // 1 April of the current year: in 2025 the box starts at 01-Apr-2025. When modifying, this
    // gives way to a valid stored date.
    txtDate->setDate(QDate(QDate::currentDate().year(), 4, 1));
    if (FlagModify == 0)
        return;
    try {
        const CompanyDetails d = ReadCompanyDetails(AppFolder::companyPath(App().CompanyFileName));
        txtName->setText(d.name);
        txtAlias->setText(d.alias);
        txtAddress1->setText(d.address1);
        txtAddress2->setText(d.address2);
        txtPin->setText(d.pin);
        txtPhone->setText(d.phone);
        txtFax->setText(d.fax);
        txtEMail->setText(d.email);
        txtITN->setText(d.itn);
        txtSTN->setText(d.stn);
        txtVAT->setText(d.vat);
        txtTOT->setText(d.tot);
        txtLicense->setText(d.license);
        txtLicenseDate->setText(d.licenseDate);
        txtContactPerson->setText(d.contactPerson);
        txtMobile->setText(d.mobile);
        // No stored state selects the first entry, or nothing if the list is empty. A stored one
        // must match an entry exactly, case included: "Punjab" does not find "PUNJAB", and
        // findText() then returns -1, which leaves nothing selected.
        if (d.address3.isEmpty())
            txtAddress3->setCurrentIndex(txtAddress3->count() > 0 ? 0 : -1);
        else
            txtAddress3->setCurrentIndex(txtAddress3->findText(d.address3, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        if (d.booksFrom.isValid())
            txtDate->setDate(d.booksFrom);
    } catch (const std::exception&) {
    }
    // Stands outside the try block, so the file name appears even when the details could not be
    // read. chop(4) cuts a dot and a three-letter extension: "ABC.xyz" shows as "ABC".
    QString file = App().CompanyFileName;
    file.chop(4);
    txtFileName->setText(file);
}

// Serves both modes. A missing name, a CompanyFileError or a DbError is shown in lblMsg and leaves
// the dialog open with the typed text intact, so the user can correct it and save again.
void frm_New_Company::save()
{
    const std::pair<QLineEdit*, const char*> required[] = {
        {txtName, "Enter the Company Name"}, {txtAlias, "Enter the Print Name"}, {txtFileName, "Enter the File Name"}};
    for (const auto& [box, message] : required) {
        // Spaces alone count as empty, but the text is passed on as typed, with the spaces around
        // it. The first gap in the order Name, Print Name, File Name is the one reported.
        if (box->text().trimmed().isEmpty()) {
            // The focus moves before the message is written. The other way round, the focus events
            // that setFocus() sets off would make eventFilter() clear the error or replace it with
            // the box's tip.
            box->setFocus();
            ShowErrorMessage(lblMsg, QString::fromLatin1(message));
            return;
        }
    }
    CompanyDetails d;
    d.name = txtName->text();
    d.alias = txtAlias->text();
    d.fileName = txtFileName->text();
    d.address1 = txtAddress1->text();
    d.address2 = txtAddress2->text();
    d.address3 = txtAddress3->currentIndex() < 0 ? QString() : txtAddress3->currentText();
    d.pin = txtPin->text();
    d.phone = txtPhone->text();
    d.fax = txtFax->text();
    d.email = txtEMail->text();
    d.itn = txtITN->text();
    d.stn = txtSTN->text();
    d.vat = txtVAT->text();
    d.tot = txtTOT->text();
    d.license = txtLicense->text();
    d.licenseDate = txtLicenseDate->text();
    d.contactPerson = txtContactPerson->text();
    d.mobile = txtMobile->text();
    d.booksFrom = txtDate->date();
    try {
        if (FlagModify == 0)
            CreateCompany(d);
        else
            SaveCompanyDetails(d);
    } catch (const CompanyFileError& e) {
        // Bad or taken file names: nothing was written.
        txtFileName->setFocus();
        ShowErrorMessage(lblMsg, e.text());
        return;
    } catch (const DbError& e) {
        ShowErrorMessage(lblMsg, e.text());
        return;
    }
    accept();
}

// Sees the events of the fields in enterOrder_ except Save. Enter is swallowed when it moves the
// focus; focus events are acted on and still reach the field, which needs them itself.
bool frm_New_Company::eventFilter(QObject* o, QEvent* e)
{
    QWidget* w = qobject_cast<QWidget*>(o);
    if (w == txtDate->findChild<QLineEdit*>())
        w = txtDate;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in txtFileName, index 2, gives the focus to txtDate at index 3; from txtEMail
            // it goes to cmdOK, the last entry. Returning true keeps the key from the dialog.
            const int i = enterOrder_.indexOf(w);
            if (i >= 0 && i + 1 < enterOrder_.size()) {
                enterOrder_[i + 1]->setFocus();
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (w == txtName)
            ShowTipMessage(lblMsg, QStringLiteral("Enter the name of Company."));
        else if (w == txtAlias)
            ShowTipMessage(lblMsg, QStringLiteral("Print Name is used for Reporting."));
        else if (w == txtFileName)
            ShowTipMessage(lblMsg, QStringLiteral("File Name is used to save data file on Disk. \nPlease use only a-z,0-9,_."));
    } else if (e->type() == QEvent::FocusOut) {
        if (w == txtName || w == txtAlias || w == txtFileName)
            lblMsg->clear();
        // Leaving the name proposes it as the print name, but only into an empty box, so a print
        // name already typed or loaded is kept. A later change of the name therefore does not
        // carry over.
        if (w == txtName && txtAlias->text().isEmpty())
            txtAlias->setText(txtName->text());
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvana
