/*
 * Builds a dialog in which the look of the window itself and of eight sample controls is changed
 * and saved. The row picked in the list indexes both elements() and samples_, so one number yields
 * the key prefix and the widget. The change methods share a path: put the new value on the sample,
 * read it back from there, hand it to store(), and restore the old look if that returns false.
 * Closing runs through done(), which reloads the skin settings.
 */
#include "frmskin.h"

#include "commondialogs.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/skin.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "platform/ui/acts.h"
#include "setup/features.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvana {

namespace {

// Positions in elements(), and so also list rows and indexes into samples_. Inserting or moving an
// entry there means adjusting these: CommandButton is the seventh entry, hence 6.
enum { FormElement = 0, CommandElement = 6 };

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// The palette roles that show a sample's back and text colour.
QPalette::ColorRole backRole(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
        return QPalette::Base;
    if (qobject_cast<QPushButton*>(w))
        return QPalette::Button;
    // Labels, option buttons, check boxes and the dialog end up here; changeColour() takes this
    // role as the sign that the background fill must be switched on.
    return QPalette::Window;
}

QPalette::ColorRole foreRole(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
        return QPalette::Text;
    if (qobject_cast<QPushButton*>(w))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

// Shows a sample's appearance where the control has one to show: a frame, or
// a raised button.
void showAppearance(QWidget* w, int appearance)
{
    // The property is set on every kind of sample, because a label, option button or check box has
    // no frame to read the state back from; elementChosen() and changeAppearance() rely on it.
    w->setProperty("Appearance", appearance);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setFrame(appearance != 0);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setFrame(appearance != 0);
    else if (auto* b = qobject_cast<QPushButton*>(w))
        b->setFlat(appearance == 0);
}

} // namespace

const std::vector<frmSkin::Element>& frmSkin::elements()
{
    // The order is the list's order, and an empty third field stands for the dialog itself. The
    // other third fields must equal the object names given to the samples in the constructor.
    static const std::vector<Element> e = {
        {"Form", "Form", ""},
        {"Label2", "Label2", "stLabel2"},
        {"TextBox", "Text", "stText"},
        {"ComboBox", "Combo", "stCombo"},
        {"OptionButton", "Option", "stOption"},
        {"CheckBox", "Check", "stCheck"},
        {"CommandButton", "Command", "stCommand"},
        {"Label1", "Label1", "stLabel1"},
        {"Label3", "Label3", "stLabel3"},
    };
    return e;
}

// The order of the steps matters: the samples must exist before samples_ is filled, samples_
// before the appearance loop, and the size is taken last so that it reflects the fonts and frames
// then in place.
frmSkin::frmSkin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSkin"));
    setWindowTitle(QStringLiteral("Configure Skin"));
    setWindowIcon(QIcon(Pictures::logo(32)));

    // ---- the element list and the actions
    auto* caption = new QLabel(QStringLiteral("Select Component"), this);
    caption->setObjectName(QStringLiteral("lblSelect"));
    lstOption = new QListWidget(this);
    lstOption->setObjectName(QStringLiteral("lstOption"));
    for (const Element& e : elements())
        lstOption->addItem(QString::fromLatin1(e.entry));
    lstOption->setFixedSize(180, 150);

    // Each change is stored as soon as it is chosen.
    auto* cmdForeColor = DeclareAct(new QPushButton(QStringLiteral("Change &Fore Color"), this));
    cmdForeColor->setObjectName(QStringLiteral("cmdForeColor"));
    auto* cmdBackColor = DeclareAct(new QPushButton(QStringLiteral("Change &Back Color"), this));
    cmdBackColor->setObjectName(QStringLiteral("cmdBackColor"));
    auto* cmdFont = DeclareAct(new QPushButton(QStringLiteral("Change F&ont"), this));
    cmdFont->setObjectName(QStringLiteral("cmdFont"));
    for (QPushButton* b : {cmdForeColor, cmdBackColor, cmdFont}) {
        // Push buttons in a QDialog are auto-default, so Enter typed in a sample text field would
        // otherwise press one of them and open a chooser.
        b->setAutoDefault(false);
        b->setMinimumHeight(33);
    }
    auto* appearance = new QGroupBox(QStringLiteral("Change Appearance"), this);
    appearance->setObjectName(QStringLiteral("fraAppearance"));
    // The group box is the parent of both option buttons, which makes them exclusive between
    // themselves. The sample stOption has the dialog as parent, so checking it leaves this pair
    // alone.
    Opn3D = DeclareAct(new QRadioButton(QStringLiteral("3 D"), appearance));
    Opn3D->setObjectName(QStringLiteral("Opn3D"));
    OpnFlat = DeclareAct(new QRadioButton(QStringLiteral("Flat"), appearance));
    OpnFlat->setObjectName(QStringLiteral("OpnFlat"));
    auto* ah = new QHBoxLayout(appearance);
    ah->addWidget(Opn3D);
    ah->addWidget(OpnFlat);
    ah->addStretch(1);

    auto* left = new QGridLayout;
    left->addWidget(caption, 0, 0, 1, 2);
    left->addWidget(lstOption, 1, 0, 1, 2);
    left->setRowMinimumHeight(2, 8);
    left->addWidget(cmdForeColor, 3, 0);
    left->addWidget(cmdBackColor, 3, 1);
    left->addWidget(cmdFont, 4, 0);
    left->addWidget(appearance, 5, 0, 1, 2);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("lnSeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);

    // ---- the samples
    auto* stLabel1 = new QLabel(QStringLiteral("Label1"), this);
    stLabel1->setObjectName(QStringLiteral("stLabel1"));
    stLabel1->setProperty("Tag", QStringLiteral("1"));
    QFont bold = stLabel1->font();
    bold.setFamily(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    stLabel1->setFont(bold);
    auto* stLabel2 = new QLabel(QStringLiteral("Label2"), this);
    stLabel2->setObjectName(QStringLiteral("stLabel2"));
    auto* stLabel3 = new QLabel(QStringLiteral("Label3"), this);
    stLabel3->setObjectName(QStringLiteral("stLabel3"));
    stLabel3->setProperty("Tag", QStringLiteral("3"));
    auto* stText = new QLineEdit(QStringLiteral("TextBox"), this);
    stText->setObjectName(QStringLiteral("stText"));
    auto* stCombo = new QComboBox(this);
    stCombo->setObjectName(QStringLiteral("stCombo"));
    // An uneditable combo box without items ignores setEditText() and would show no text.
    stCombo->setEditable(true);
    stCombo->setEditText(QStringLiteral("ComboBox"));
    auto* stOption = new QRadioButton(QStringLiteral("Option Button"), this);
    stOption->setObjectName(QStringLiteral("stOption"));
    auto* stCheck = new QCheckBox(QStringLiteral("CheckBox"), this);
    stCheck->setObjectName(QStringLiteral("stCheck"));
    auto* stCommand = new QPushButton(QStringLiteral("&Command Button"), this);
    stCommand->setObjectName(QStringLiteral("stCommand"));
    stCommand->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(stLabel1);
    right->addWidget(stLabel2);
    right->addWidget(stLabel3);
    right->addSpacing(8);
    right->addWidget(stText);
    right->addWidget(stCombo);
    right->addWidget(stOption);
    right->addWidget(stCheck);
    right->addWidget(stCommand, 0, Qt::AlignLeft);
    right->addStretch(1);
    stText->setMinimumWidth(150);
    stCombo->setMinimumWidth(150);

    auto* h = new QHBoxLayout(this);
    h->addLayout(left);
    h->addSpacing(6);
    h->addWidget(separator);
    h->addSpacing(6);
    h->addLayout(right, 1);

    // findChild() looks the samples up by object name; a name that matches no widget would put a
    // null pointer into samples_, which the appearance loop does not expect.
    for (const Element& e : elements())
        samples_.push_back(*e.sample ? findChild<QWidget*>(QString::fromLatin1(e.sample)) : static_cast<QWidget*>(this));

    connect(lstOption, &QListWidget::currentRowChanged, this, &frmSkin::elementChosen);
    connect(cmdBackColor, &QPushButton::clicked, this, [this] { changeColour(true); });
    connect(cmdForeColor, &QPushButton::clicked, this, [this] { changeColour(false); });
    connect(cmdFont, &QPushButton::clicked, this, &frmSkin::changeFont);
    // Connected to clicked, not toggled: clicked is not emitted by setChecked(), so
    // elementChosen() can set the buttons without causing a save.
    connect(Opn3D, &QRadioButton::clicked, this, [this] { changeAppearance(1); });
    connect(OpnFlat, &QRadioButton::clicked, this, [this] { changeAppearance(0); });

    ApplySkin(this);
    // The samples show the stored appearance while the skin is on, else their own.
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        // With the skin on, a stored "Text.Appearance" of "0" makes the text box flat; any other
        // text, or the skin being off, gives 1. The loop starts at 1 because the window has no
        // appearance to choose.
        const QString stored = Skin().text(QLatin1String(elements()[i].prefix) + QStringLiteral(".Appearance"));
        showAppearance(samples_[i], App().stUseSkin != 0 && stored == u"0" ? 0 : 1);
    }
    setFixedSize(sizeHint());
    // Starts on the window's row, for which elementChosen() returns at once, so neither appearance
    // button is checked until a control is picked.
    lstOption->setCurrentRow(FormElement);
}

int frmSkin::selected() const { return lstOption->currentRow(); }

QWidget* frmSkin::sample(int element) const
{
    // Without a current row selected() is -1, which gives a null pointer here; changeColour()
    // depends on that to do nothing.
    return element >= 0 && element < int(samples_.size()) ? samples_[element] : nullptr;
}

void frmSkin::elementChosen()
{
    // Shows the sample's appearance; this is no choice of the user's and stores nothing.
    const int i = selected();
    // Covers both no selection (-1) and the window (0); the buttons then keep their last state.
    if (i <= FormElement)
        return;
    const bool threeD = sample(i)->property("Appearance").toInt() == 1;
    (threeD ? Opn3D : OpnFlat)->setChecked(true);
}

bool frmSkin::store(const std::vector<std::pair<QString, QString>>& values)
{
    try {
        // One guard spans all pairs and is committed after the last, so an exception on, say, the
        // third of five font keys skips the commit.
        SaveGuard guard(DataEnv().Connection1());
        for (const auto& [key, text] : values)
            SaveCompanySetting(key, text);
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        // A DbError carries its message as a QString; the what() of other exceptions is read in
        // the local 8-bit encoding.
        const auto* db = dynamic_cast<const DbError*>(&e);
        Messages::error(QStringLiteral("The skin could not be saved: %1").arg(db ? db->text() : QString::fromLocal8Bit(e.what())));
        return false;
    }
}

// Unlike the font and appearance methods, this one also serves row 0, where the sample is the
// dialog itself.
void frmSkin::changeColour(bool back)
{
    const int i = selected();
    QWidget* w = sample(i);
    if (!w)
        return;
    const QPalette::ColorRole role = back ? backRole(w) : foreRole(w);
    const auto chosen = ChooseColour(w->palette().color(role), this);
    // A command button's text colour is not part of the skin.
    if (!chosen || (!back && i == CommandElement))
        return;
    // Both palette and fill flag are kept, since a background change can alter both and a failed
    // save must undo both.
    const QPalette before = w->palette();
    const bool filled = w->autoFillBackground();
    QPalette pal = before;
    pal.setColor(role, *chosen);
    w->setPalette(pal);
    // A child widget such as a label does not paint its Window colour unless this flag is set, so
    // the new colour would stay invisible.
    if (back && role == QPalette::Window)
        w->setAutoFillBackground(true);
    // For the TextBox row this gives "Text.BackColor" or "Text.ForeColor".
    const QString key = QLatin1String(elements()[i].prefix) + (back ? QStringLiteral(".BackColor") : QStringLiteral(".ForeColor"));
    if (!store({{key, ColourText(w->palette().color(role))}})) {
        w->setPalette(before);
        w->setAutoFillBackground(filled);
    }
}

void frmSkin::changeFont()
{
    const int i = selected();
    if (i <= FormElement)
        return;
    QWidget* w = sample(i);
    const auto chosen = ChooseFont(w->font(), this);
    if (!chosen)
        return;
    const QFont before = w->font();
    QFont f = before;
    f.setBold(chosen->bold());
    f.setUnderline(chosen->underline());
    // pointSizeF() is -1 for a font whose size was set in pixels; the sample then keeps the size
    // it had.
    if (chosen->pointSizeF() > 0)
        f.setPointSizeF(chosen->pointSizeF());
    f.setItalic(chosen->italic());
    f.setFamily(chosen->family());
    w->setFont(f);
    // Read back after setting, so the stored values describe the font the sample now holds rather
    // than the raw choice.
    const QFont now = w->font();
    const QString prefix = QLatin1String(elements()[i].prefix) + u'.';
    // The five keys go through one store() call, so a font is saved as a unit. Bold on the
    // CheckBox row, for example, is kept as "Check.FontBold" with the text "True".
    if (!store({{prefix + QStringLiteral("FontBold"), boolText(now.bold())},
                {prefix + QStringLiteral("FontUnderline"), boolText(now.underline())},
                {prefix + QStringLiteral("FontSize"), QString::number(now.pointSizeF())},
                {prefix + QStringLiteral("FontItalic"), boolText(now.italic())},
                {prefix + QStringLiteral("FontName"), now.family()}}))
        w->setFont(before);
}

// Called with 1 for "3 D" and 0 for "Flat", the same numbers that are stored as text.
void frmSkin::changeAppearance(int appearance)
{
    const int i = selected();
    if (i <= FormElement)
        return;
    QWidget* w = sample(i);
    // The old value comes from the property, as the option buttons already show the new choice
    // when this runs.
    const int before = w->property("Appearance").toInt();
    showAppearance(w, appearance);
    const QString key = QLatin1String(elements()[i].prefix) + QStringLiteral(".Appearance");
    if (!store({{key, QString::number(w->property("Appearance").toInt())}}))
        showAppearance(w, before);
}

// QDialog leads accept, reject, Escape and the title bar's close button here, so the reload needs
// no handler of its own. A standard exception from it is dropped, and the base call still closes
// the window.
void frmSkin::done(int r)
{
    // Windows opened from now on take the skin as it now stands.
    try {
        LoadSkinSettings();
    } catch (const std::exception&) {
    }
    QDialog::done(r);
}

void ShowSkinEditor(QWidget* parent)
{
    // The dialog lives on the stack: exec() returns after done() has hidden it, and leaving the
    // function destroys it with its child widgets.
    frmSkin dlg(parent);
    dlg.exec();
}

} // namespace korvana
