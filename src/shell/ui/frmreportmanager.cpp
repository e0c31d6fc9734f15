/*
 * Lets the user pick a report section and then one of its field or text objects, and stores that
 * object's layout as company settings. Form_Load makes one hidden label per object of the open
 * report, txtSection_Click places the labels as a scaled map, txtField_Click fills the boxes from
 * the settings, and cmdSave_Click writes the boxes back. The handlers share section_ and the font
 * of cmdFont, which carries the chosen font from one to the next. m_Report and Rpt must be set
 * before the first show, because loading happens once, at that moment.
 */
#include "frmreportmanager.h"

#include "platform/ui/acts.h"
#include "shell/reportconfig.h"
#include "core/settings.h"
#include "printing/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace korvana {

namespace {
QLabel* caption(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

// Size and family fall back on base: a size that is no number, not above 0 or over 400 is passed
// over, and so is a blank name. The size is read in the C locale because cmdSave_Click writes it
// that way, so 8.25 is read back as 8.25 on a machine with a decimal comma too.
QFont storedFont(const QFont& base, const QString& bold, const QString& underline, const QString& size,
                 const QString& italic, const QString& name)
{
    QFont f = base;
    f.setBold(LayoutTruth(bold));
    f.setUnderline(LayoutTruth(underline));
    bool ok = false;
    const double pt = QLocale::c().toDouble(size.trimmed(), &ok);
    if (ok && pt > 0 && pt <= 400)
        f.setPointSizeF(pt);
    f.setItalic(LayoutTruth(italic));
    if (!name.trimmed().isEmpty())
        f.setFamily(name.trimmed());
    return f;
}

QString truth(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

frmReportManager::frmReportManager(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportManager"));
    setWindowTitle(QStringLiteral("Report Manager"));
    resize(760, 540);

    caption(this, QStringLiteral("Section"), 8, 8, 60);
    txtSection = new QComboBox(this);
    txtSection->setObjectName(QStringLiteral("txtSection"));
    txtSection->setGeometry(70, 8, 220, 26);
    caption(this, QStringLiteral("Field"), 305, 8, 40);
    txtField = new QComboBox(this);
    txtField->setObjectName(QStringLiteral("txtField"));
    txtField->setGeometry(350, 8, 220, 26);

    // The box starts 46 pixels right of its caption and is 70 wide: Left at x 8 has its box from
    // 54 to 124, which leaves 12 pixels before Top at 136.
    auto box = [this](const char* name, const QString& label, int x) {
        caption(this, label, x, 42, 44);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(x + 46, 42, 70, 26);
        return e;
    };
    txtLeft = box("txtLeft", QStringLiteral("Left"), 8);
    txtTop = box("txtTop", QStringLiteral("Top"), 136);
    txtHeight = box("txtHeight", QStringLiteral("Height"), 264);
    txtWidth = box("txtWidth", QStringLiteral("Width"), 392);

    chkVisible = new QCheckBox(QStringLiteral("Visible"), this);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    chkVisible->setGeometry(8, 76, 100, 26);
    cmdSave = DeclareAct(new QPushButton(QStringLiteral("Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(120, 74, 90, 28);
    cmdFont = new QPushButton(QStringLiteral("Change Font"), this);
    cmdFont->setObjectName(QStringLiteral("cmdFont"));
    cmdFont->setGeometry(220, 74, 150, 28);

    linDivider = new QFrame(this);
    linDivider->setObjectName(QStringLiteral("linDivider"));
    linDivider->setFrameShape(QFrame::HLine);
    linDivider->setFrameShadow(QFrame::Plain);

    // activated comes only from a pick by the user, so the setCurrentIndex(-1) calls in Form_Load
    // and txtSection_Click do not run these handlers.
    connect(txtSection, &QComboBox::activated, this, [this] { txtSection_Click(); });
    connect(txtField, &QComboBox::activated, this, [this] { txtField_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

double frmReportManager::twipsPerPixel() const
{
    // An inch has 1440 twips, so 96 dots per inch give 15 and 120 give 12. A resolution of 0 falls
    // back to 15, which keeps the division in px defined.
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int frmReportManager::px(double twips) const { return int(std::lround(twips / twipsPerPixel())); }

QString frmReportManager::key(const QString& object, const QString& property) const
{
    return ReportLayoutKey(m_Report, section_ ? section_->name : QString(), object, property);
}

QLabel* frmReportManager::previewLabel(const QString& objectName) const
{
    // Finds the labels Form_Load made by their object name. Widgets nested inside other controls
    // are not searched; the result is null when no label matches, which the callers test.
    return findChild<QLabel*>(objectName, Qt::FindDirectChildrenOnly);
}

void frmReportManager::showEvent(QShowEvent* e)
{
    // The dialog can be hidden and shown again; without the flag, Form_Load would add the sections
    // and labels a second time.
    if (!loaded_) {
        loaded_ = true;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        Form_Load();
    }
    QDialog::showEvent(e);
}

void frmReportManager::Form_Load()
{
    // The line lies just above the map: at 96 dots per inch 1680 twips are pixel 112, and
    // kPreviewTop falls on 113.
    linDivider->setGeometry(0, px(1680), width(), 1);
    if (m_Report.isEmpty() || !Rpt)
        return;
    for (int s = 1; s <= Rpt->sectionCount(); ++s) {
        // Sections count from 1. The number travels as the item's data, and txtSection_Click uses
        // that instead of the list index, which counts from 0.
        ReportSection& section = Rpt->Sections(s);
        txtSection->addItem(section.name, s);
        for (const auto& o : section.objects) {
            if (!o->isFieldOrText())
                continue;
            auto* l = new QLabel(this);
            l->setObjectName(o->name);
            l->hide();
            labelNames_ << o->name;
        }
    }
    // A combo box selects its first item as soon as it has one; this undoes it, so that no section
    // looks chosen while section_ is still null.
    txtSection->setCurrentIndex(-1);
}

void frmReportManager::txtSection_Click()
{
    if (txtSection->currentIndex() < 0 || !Rpt)
        return;
    txtField->clear();
    // The labels of all sections lie on the same window, so those of the section shown before must
    // go first.
    for (const QString& n : labelNames_)
        if (QLabel* l = previewLabel(n))
            l->hide();
    // Points into the report behind Rpt, so that report must stay open while the handlers can run.
    section_ = &Rpt->Sections(txtSection->currentData().toInt());
    // Across, the section is stretched to the window, and a width of 0 counts as 1 to keep the
    // division defined. At 96 dots per inch a window of 760 pixels is 11400 twips, so a Left of
    // 2880 in a section 11520 wide becomes 2850 twips, pixel 190. Down, nothing is scaled: tops
    // are only shifted by kPreviewTop.
    const double sectionWidth = std::max(1, section_->width());
    const double windowWidth = width() * twipsPerPixel();
    for (const auto& op : section_->objects) {
        const ReportObject& o = *op;
        if (!o.isFieldOrText())
            continue;
        QLabel* l = previewLabel(o.name);
        if (!l)
            continue;
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setLineWidth(1);
        QStringList v;
        for (const QString& p : ReportLayoutProperties())
            v << GetCompanySetting(key(o.name, p), ReportLayoutValue(o, p));
        // v: Left, Width, Height, Top, Suppress, Font.Bold, Font.Size, Font.Italic, Font.Underline, Font.Name
        const double left = std::round(LeadingNumber(v[0]) / sectionWidth * windowWidth);
        const double w = std::round(LeadingNumber(v[1]) / sectionWidth * windowWidth);
        l->setGeometry(px(left), px(kPreviewTop + LeadingNumber(v[3])), px(w), px(LeadingNumber(v[2])));
        l->setText(o.name);
        l->setVisible(true);
        l->setEnabled(!LayoutTruth(v[4]));
        // The indexes are out of sequence because storedFont takes underline and size before
        // italic, while v has them in the order listed above.
        l->setFont(storedFont(font(), v[5], v[8], v[6], v[7], v[9]));
        txtField->addItem(o.name);
    }
    txtField->setCurrentIndex(-1);
}

void frmReportManager::txtField_Click()
{
    if (txtField->currentIndex() < 0 || !section_)
        return;
    const QString name = txtField->currentText();
    auto read = [&](const char* p) { return GetCompanySetting(key(name, QLatin1String(p)), QString()); };
    txtLeft->setText(QString::number(std::lround(LeadingNumber(read("Left")))));
    txtTop->setText(QString::number(std::lround(LeadingNumber(read("Top")))));
    txtHeight->setText(QString::number(std::lround(LeadingNumber(read("Height")))));
    txtWidth->setText(QString::number(std::lround(LeadingNumber(read("Width")))));
    // Ticked only for the exact text False, which cmdSave_Click writes for a visible object; other
    // text, empty included, leaves the box clear.
    chkVisible->setChecked(read("Suppress") == QLatin1String("False"));
    const QString bold = read("Font.Bold"), underline = read("Font.Underline"), size = read("Font.Size"),
                  italic = read("Font.Italic"), family = read("Font.Name");
    // The button's present font is the base, so a size or family that cannot be read stays as the
    // last field or the font dialog left it.
    cmdFont->setFont(storedFont(cmdFont->font(), bold, underline, size, italic, family));
}

void frmReportManager::cmdFont_Click()
{
    QFontDialog dialog(cmdFont->font(), this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    if (dialog.exec() == QDialog::Accepted)
        cmdFont->setFont(dialog.selectedFont());
}

void frmReportManager::cmdSave_Click()
{
    if (txtField->currentIndex() < 0 || !section_)
        return;
    const QString name = txtField->currentText();
    const QFont f = cmdFont->font();
    // The map shows the new values at once, scaled as in txtSection_Click. It uses the numbers
    // found in the boxes, while the settings below receive the text as typed.
    if (QLabel* l = previewLabel(name)) {
        const double sectionWidth = std::max(1, section_->width());
        const double windowWidth = width() * twipsPerPixel();
        l->setGeometry(px(LeadingNumber(txtLeft->text()) / sectionWidth * windowWidth),
                       px(kPreviewTop + LeadingNumber(txtTop->text())),
                       px(LeadingNumber(txtWidth->text()) / sectionWidth * windowWidth),
                       px(LeadingNumber(txtHeight->text())));
        l->setEnabled(chkVisible->isChecked());
        l->setFont(f);
    }
    SaveCompanySetting(key(name, QStringLiteral("Left")), txtLeft->text());
    SaveCompanySetting(key(name, QStringLiteral("Top")), txtTop->text());
    SaveCompanySetting(key(name, QStringLiteral("Height")), txtHeight->text());
    SaveCompanySetting(key(name, QStringLiteral("Width")), txtWidth->text());
    SaveCompanySetting(key(name, QStringLiteral("Suppress")), chkVisible->isChecked() ? QStringLiteral("False")
                                                                                       : QStringLiteral("True"));
    SaveCompanySetting(key(name, QStringLiteral("Font.Bold")), truth(f.bold()));
    SaveCompanySetting(key(name, QStringLiteral("Font.Underline")), truth(f.underline()));
    // A font sized in pixels has a point size of -1; storedFont refuses that figure and keeps the
    // size of its base font.
    SaveCompanySetting(key(name, QStringLiteral("Font.Size")), QLocale::c().toString(f.pointSizeF(), 'g', 6));
    SaveCompanySetting(key(name, QStringLiteral("Font.Italic")), truth(f.italic()));
    SaveCompanySetting(key(name, QStringLiteral("Font.Name")), f.family());
}

} // namespace korvana
