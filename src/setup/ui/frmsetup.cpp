/*
 * Builds the twelve-page Setup dialog, fills it from the program-wide settings and hands the
 * result to SaveFeatures. Most controls come from the add... helpers, which also record a control
 * with its settings key; load() and save() walk those lists, so one call covers a setting's box,
 * its loading and its saving. Controls that are checked together (surcharge, round-off, password)
 * and the radio groups are handled by name in both methods instead. The pages must be built before
 * Alt letters are dealt out and values loaded, and saving closes the dialog only when it succeeds.
 */
#include "frmsetup.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "commondialogs.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/ui/filedialogs.h"
#include "core/ui/skinui.h"
#include "setup/features.h"
#include "platform/appfolder.h"
#include "platform/ui/dialogkeys.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "core/ui/textlimit.h"
#include "shell/ui/toolbaricons.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvana {

namespace {

// The release memo's note lines hold at most this much in print.
constexpr int kReleaseMemoNoteLength = 130;

QGroupBox* frame(QWidget* parent, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    return g;
}

// Sets the red through the WindowText role, which Qt uses for the text of labels and check boxes
// alike, so the helper serves both.
void makeRedBold(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    w->setPalette(pal);
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// The id is the number the setting stores: save() writes the group's checkedId() and load() finds
// the button by it. With id 2, Triple Copy is stored as "2", so the ids of existing options must
// not be renumbered.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, QButtonGroup* group, int id)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    group->addButton(b, id);
    return b;
}

} // namespace

// The order of this list is the page order: entry i names tab i, and a click on tab i opens page
// i. It has to agree with kTabTexts and with the order of the build calls in the constructor.
const QStringList& frmSetup::pageCaptions()
{
    static const QStringList c = {QStringLiteral("Voucher"),       QStringLiteral("Inventory"),
                                  QStringLiteral("Misc"),          QStringLiteral("Report Setting"),
                                  QStringLiteral("Balance Sheet"), QStringLiteral("Sale Report"),
                                  QStringLiteral("Purchase Report"), QStringLiteral("Day Book"),
                                  QStringLiteral("Ledger Report"), QStringLiteral("Tax"),
                                  QStringLiteral("Trading Account"), QStringLiteral("Release Memo")};
    return c;
}

// The order of the steps matters. The tabs exist before the first page is added, and the pages
// before giveSwitchesLetters() and load() run, since both work on what the build methods created.
// The fixed size is taken after that, from the layout with letters, skin and stored values in
// place.
frmSetup::frmSetup(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));

    // Twelve pages, four to a row in three rows of tabs above the pages.
    auto* tabRows = new QWidget(this);
    tabRows->setObjectName(QStringLiteral("SSTab1Tabs"));
    auto* tabGrid = new QGridLayout(tabRows);
    tabGrid->setContentsMargins(0, 0, 0, 0);
    tabGrid->setSpacing(0);
    tabRows->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #8c8c8c; border-bottom: none; border-top-left-radius: 5px;"
        " border-top-right-radius: 5px; background: #dcdcdc; padding: 6px 4px; margin: 1px 1px 0 1px; }"
        "QToolButton:checked { background: #ffffff; font-weight: bold; }"
        "QToolButton:focus { text-decoration: underline; }"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The built-in tab bar is hidden because the grid of tool buttons takes its place; the
    // QTabWidget just holds and switches the pages.
    SSTab1->tabBar()->hide();
    SSTab1->setDocumentMode(false);

    const QStringList& captions = pageCaptions();
    // Each page's tab with its own Alt letter.
    static const char* const kTabTexts[] = {"&Voucher",        "&Inventory",     "&Misc",     "&Report Setting",
                                            "&Balance Sheet",  "Sa&le Report",   "&Purchase Report", "&Day Book",
                                            "Led&ger Report",  "&Tax",           "Tr&ading Account", "Rel&ease Memo"};
    // Checks the number of texts in this table. The loop below runs over pageCaptions(), so a new
    // page needs an entry in both.
    static_assert(std::size(kTabTexts) == 12);
    for (int i = 0; i < captions.size(); ++i) {
        auto* t = new QToolButton(tabRows);
        // The object name is the caption without its blanks: "Report Setting" gives
        // tabReportSetting, and newPage() forms pageReportSetting in the same way.
        t->setObjectName(QStringLiteral("tab") + QString(captions[i]).remove(u' '));
        t->setText(QString::fromLatin1(kTabTexts[i]));
        t->setCheckable(true);
        // Auto-exclusive buttons with the same parent act as one group: checking one clears the
        // other eleven, and a click on the checked tab leaves it checked.
        t->setAutoExclusive(true);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The tab can be reached with the Tab key, while a mouse click on it does not take the
        // focus.
        t->setFocusPolicy(Qt::TabFocus);
        connect(t, &QToolButton::clicked, this, [this, i] { showPage(i); });
        // Four to a row: index 6, Purchase Report, goes to row 1, column 2.
        tabGrid->addWidget(t, i / 4, i % 4);
        tabs_.push_back(t);
    }
    // Keeps the tabs in step when the page changes by a route other than a tab. Adding the first
    // page already emits this signal with index 0, so tabs_ has to be filled before the pages are
    // built. The range test also covers -1, the index of a QTabWidget without pages.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0 && i < int(tabs_.size()))
            tabs_[i]->setChecked(true);
    });

    buildVoucherPage();
    buildInventoryPage();
    buildMiscPage();
    buildReportSettingPage();
    buildBalanceSheetPage();
    buildSaleReportPage();
    buildPurchaseReportPage();
    buildDayBookPage();
    buildLedgerReportPage();
    buildTaxPage();
    buildTradingAccountPage();
    buildReleaseMemoPage();

    auto* cmdOK = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), this));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them. The colour and picture buttons switch it off too.
    for (QPushButton* b : {cmdOK, cmdExit}) {
        b->setAutoDefault(false);
        b->setMinimumSize(137, 25);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmSetup::save);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->addWidget(tabRows);
    outer->addWidget(SSTab1, 1);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    giveSwitchesLetters();
    ApplySkin(this);
    load();
    setFixedSize(sizeHint());
    // The first key typed lands in the first setting of the page, not in the tabs.
    if (QWidget* first = FirstField(SSTab1->currentWidget()))
        first->setFocus(Qt::TabFocusReason);
}

// ------------------------------------------------------------------ helpers

void frmSetup::giveSwitchesLetters()
{
    // The letters the whole window answers to (the tabs, SAVE, EXIT) stay
    // theirs, and so do the keys of a page's own buttons (a colour's, the
    // picture's); a page's switches share the rest, a switch taking the first
    // letter of its caption still free on its page, the first letter of a
    // word before the others. Only the page shown answers to its letters.
    const auto letterOf = [](const QAbstractButton* b) {
        // A letter can come from an ampersand in the caption or from a shortcut whose only
        // modifier is Alt. The result is the plain upper-case key, "S" for "&SAVE", or an empty
        // string for a button with neither.
        if (const QKeySequence m = QKeySequence::mnemonic(b->text()); !m.isEmpty())
            return QKeySequence(m[0].key()).toString();
        const QKeySequence k = b->shortcut();
        return !k.isEmpty() && k[0].keyboardModifiers() == Qt::AltModifier ? QKeySequence(k[0].key()).toString()
                                                                           : QString();
    };
    // The letters used outside the pages are the starting set for each page: the tabs hold V, I,
    // M, R, B, L, P, D, G, T, A and E, the two bottom buttons S and X.
    QString window;
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (!SSTab1->isAncestorOf(b))
            window += letterOf(b);
    // Each page starts again from the window's letters, so two pages may give the same letter to
    // different switches. All buttons of a page are read before a letter is given out, so a switch
    // cannot take one that a later button holds.
    for (int i = 0; i < SSTab1->count(); ++i) {
        QWidget* page = SSTab1->widget(i);
        QString taken = window;
        QList<QAbstractButton*> switches;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (const QString letter = letterOf(b); !letter.isEmpty())
                taken += letter;
            else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                switches << b;
        }
        // The first pass accepts a letter only at the start of the caption or after a blank, the
        // second takes any letter or digit. On the Voucher page "Use Transport Detail" gets its U
        // in the first pass. "PrintAfterVoucherEntry" has a single word start, the taken P, so the
        // second pass goes on past r and i, both taken, and settles on n.
        for (QAbstractButton* b : switches) {
            const QString text = b->text();
            qsizetype at = -1;
            for (int pass = 0; pass < 2 && at < 0; ++pass)
                for (qsizetype c = 0; c < text.size() && at < 0; ++c) {
                    const bool wordStart = c == 0 || text[c - 1] == u' ';
                    if (text[c].isLetterOrNumber() && (pass == 1 || wordStart) && !taken.contains(text[c].toUpper()) &&
                        text[c] != u'&')
                        at = c;
                }
            if (at < 0)
                continue; // no letter left
            // Recorded at once, so that the next switch on the page does not get the same letter.
            // Upper case is used throughout because that is what letterOf() returns.
            taken += text[at].toUpper();
            b->setText(text.left(at) + u'&' + text.mid(at));
        }
    }
}

// Makes an empty page and adds it after the existing ones, so a page's index follows from the
// order of the calls. The page is created without a parent because addTab() gives it one.
QWidget* frmSetup::newPage(const QString& caption)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("page") + QString(caption).remove(u' '));
    SSTab1->addTab(w, caption);
    return w;
}

// Entering the box in switches_ with its key is what makes load() set it and save() store it. The
// caller still has to place the box in a layout, or hide it.
QCheckBox* frmSetup::addSwitch(QWidget* parent, const char* name, const QString& caption, const char* key)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    switches_.push_back({c, QString::fromLatin1(key)});
    // A greyed box (a stored value other than 0 or 1) takes a plain state once clicked.
    connect(c, &QCheckBox::clicked, c, [c] {
        // The handler listens to clicked, which the setCheckState() calls in load() do not emit. A
        // box that held "2" becomes plainly ticked on the first click and is saved as "1"; from
        // then on it switches between on and off.
        if (c->isTristate()) {
            c->setTristate(false);
            c->setCheckState(Qt::Checked);
        }
    });
    return c;
}

// Without a key the box is not entered in texts_, and load() and save() must deal with it by name,
// as they do with the passwords and the surcharge value. The form tells save() how to turn the
// typed text into the stored one.
QLineEdit* frmSetup::addText(QWidget* parent, const char* name, const char* key, Form form, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // What is stored is what is shown: a key keeps at most 250 characters.
    LimitText(e, maxLength);
    if (key)
        texts_.push_back({e, QString::fromLatin1(key), form});
    return e;
}

// A text box from addText(), bound in the same way when it has a key, that is then limited to
// figures of the given kind. Because such a box can still be left without a figure, save() calls
// RefuseBoxWithoutFigure() before anything else.
QLineEdit* frmSetup::addFigures(QWidget* parent, const char* name, const char* key, Form form, FigureKind kind,
                                FigureWords words, int maxLength)
{
    QLineEdit* e = addText(parent, name, key, form, maxLength);
    TakeFiguresOnly(e, kind, {}, std::move(words));
    return e;
}

// The shortcut is derived from the number of colours already in colours_, so the key of a button
// depends on the order of the calls, and the button is entered in the list only after its key is
// set. From the eleventh colour on, the key is Alt+K.
QPushButton* frmSetup::addColour(QWidget* parent, const char* name, const char* key)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    // Its key on the colour: Alt+1 to Alt+9 for the vouchers' colours, in
    // the order they stand, Alt+0 and Alt+K for the message's.
    const int n = int(colours_.size());
    ShowKeyOnFace(b, QKeySequence(Qt::ALT | (n < 9 ? Qt::Key(Qt::Key_1 + n) : n == 9 ? Qt::Key_0 : Qt::Key_K)));
    // At least 44 pixels wide, and wider when the key shown on the face needs the room.
    b->setFixedSize(std::max(44, b->sizeHint().width()), 20);
    connect(b, &QPushButton::clicked, this, [this, b] { chooseColour(b); });
    colours_.push_back({b, QString::fromLatin1(key)});
    return b;
}

QLabel* frmSetup::label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The settings number is kept in the colourValue property, and just the shown colour goes through
// SkinColour(). save() reads the property, so a colour the user leaves alone is stored with the
// same number whatever the skin shows. The text on the button is white when the lightness is below
// 128, as on black, and black from 128 up, as on white.
void frmSetup::setColour(QPushButton* b, int value)
{
    b->setProperty("colourValue", value);
    const QColor c = SkinColour(value, b);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #505050; }"
                                    "QPushButton:focus { border: 2px solid #000080; }")
                         .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

// Opens the picker on the colour as shown and converts the answer to the settings number:
// QColor(255, 128, 0) becomes 0x000080FF, which is 33023. After a cancel the button keeps both its
// colour and its number.
void frmSetup::chooseColour(QPushButton* b)
{
    const QColor current = SkinColour(b->property("colourValue").toInt(), b);
    if (auto c = ChooseColour(current, this))
        setColour(b, ColourValue(*c));
}

// The dialog starts in the folder of the present picture if that folder exists, else in the
// program's folder. An empty box is tested separately because an empty path resolves to the
// current directory, which would pass as an existing folder.
void frmSetup::choosePicture()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Background Picture");
    r.filter = PictureFileFilter();
    const QFileInfo current(BGPath->text());
    r.folder = !BGPath->text().isEmpty() && current.absoluteDir().exists() ? current.absolutePath() : AppFolder::path();
    const QString file = ChooseFile(r, this);
    // An empty answer means that no file was chosen, and the old path stays. A chosen file is put
    // in the box with its absolute path, so the setting does not depend on the current directory.
    if (!file.isEmpty())
        BGPath->setText(QFileInfo(file).absoluteFilePath());
}

// Checks the tab itself as well, because currentChanged is not emitted when the page asked for is
// already the current one.
void frmSetup::showPage(int index)
{
    SSTab1->setCurrentIndex(index);
    if (index >= 0 && index < int(tabs_.size()))
        tabs_[index]->setChecked(true);
}

// -------------------------------------------------------------------- pages

void frmSetup::buildVoucherPage()
{
    QWidget* p = newPage(QStringLiteral("Voucher"));
    auto* left = new QVBoxLayout;
    left->addWidget(addSwitch(p, "chkPrintAfterVoucherEntry", QStringLiteral("PrintAfterVoucherEntry"), "PrintAfterVoucherEntry"));
    // Besides its own setting, this switch takes part in deciding which inventory menus the main
    // window shows after a save, together with UseInventory and UseBatchNumber on the Inventory
    // page; see ApplyFeatureMenus().
    left->addWidget(addSwitch(p, "chkShowFormType", QStringLiteral("Show Sale/Purchase Types"), "ShowFormType"));
    left->addWidget(addSwitch(p, "chkUseTransportDetail", QStringLiteral("Use Transport Detail"), "UseTransportDetail"));
    left->addWidget(addSwitch(p, "chkAutoPopulateRate", QStringLiteral("Auto Populate Rate"), "AutoPopulateRate"));
    left->addWidget(addSwitch(p, "chkAllowDuplicateBillNo", QStringLiteral("Allow Duplicate Bill No"), "AllowDuplicateBillNo"));
    left->addWidget(addSwitch(p, "chkAutoPopulateVNoInSale", QStringLiteral("Auto Populate VNo In Sale"), "AutoPopulateVNoInSale"));
    left->addWidget(addSwitch(p, "chkShowDateInSaleInvoice", QStringLiteral("Show Date In Sale Invoice"), "ShowDateInSaleInvoice"));
    left->addWidget(addSwitch(p, "chkUseSeparateBooksForRetailAndVAT",
                              QStringLiteral("Use Separate Books For Retail && VAT Invoice"), "UseSeparateBooksForRetailAndVAT"));
    // Not offered to the user but still bound to its key: the box is loaded and saved like the
    // others, so the stored value is carried through each save. Removing the box would take the
    // key out of what save() hands over.
    QCheckBox* across = addSwitch(p, "ChkAllowDuplicateBillsAcrossPeriod", QStringLiteral("Allow Duplicate Bills Outside Period"),
                                  "AllowDuplicateBillsAcrossPeriod");
    across->hide();
    // Made without addSwitch() because round-off travels in fields of its own in FeaturesForm.
    // SaveFeatures has to see the switch and the account together to refuse round-off without an
    // account.
    chkUseRoundOff = new QCheckBox(QStringLiteral("Enable Round Off"), p);
    chkUseRoundOff->setObjectName(QStringLiteral("chkUseRoundOff"));
    left->addWidget(chkUseRoundOff);
    cmbRoundOff = new QComboBox(p);
    cmbRoundOff->setObjectName(QStringLiteral("cmbRoundOff"));
    cmbRoundOff->setMinimumWidth(170);
    auto* roundOff = new QHBoxLayout;
    roundOff->addWidget(label(p, QStringLiteral("Round Off A/C"), cmbRoundOff));
    roundOff->addWidget(cmbRoundOff, 1);
    left->addLayout(roundOff);
    left->addStretch(1);

    QGroupBox* colour = frame(p, QStringLiteral("Colour"));
    colour->setObjectName(QStringLiteral("fraColour"));
    auto* cg = new QGridLayout(colour);
    struct C {
        const char* name;
        const char* caption;
        const char* key;
    };
    // The order of the two tables decides the shortcuts: these five colours get Alt+1 to Alt+5,
    // the four in the second table Alt+6 to Alt+9. Moving a row moves its key as well.
    const C column1[] = {{"shpSale", "Sale", "VchSaleWIColor"},
                         {"shpPurchase", "Purchase", "VchPurchaseWIColor"},
                         {"shpReciept", "Reciept", "VchRecieptColor"},
                         {"shpPayment", "Payment", "VchPaymentColor"},
                         {"shpJournal", "Journal", "VchJournalColor"}};
    const C column2[] = {{"shpDrNote", "Dr Note", "VchDrNoteColor"},
                         {"shpCrNote", "Cr Note", "VchCrNoteColor"},
                         {"shpSaleRtn", "Sale Return", "VchSaleRtnWIColor"},
                         {"shpPurchaseRtn", "Purchase Return", "VchPurchaseRtnWIColor"}};
    // Each colour uses two grid columns, the button in col and its caption in col + 1, which is
    // why the second table starts at column 2 and columns 1 and 3 take the spare width.
    auto place = [&](const C& c, int row, int col) {
        QPushButton* b = addColour(colour, c.name, c.key);
        QLabel* l = label(colour, QString::fromLatin1(c.caption));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        cg->addWidget(b, row, col);
        cg->addWidget(l, row, col + 1);
    };
    for (int i = 0; i < 5; ++i)
        place(column1[i], i, 0);
    for (int i = 0; i < 4; ++i)
        place(column2[i], i, 2);
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(3, 1);

    auto* marquee = new QGridLayout;
    QLineEdit* txtMarquee = addText(p, "txtMarquee", "MarqueeText", Form::Text);
    marquee->addWidget(label(p, QStringLiteral("Welcome Message"), txtMarquee), 0, 0);
    marquee->addWidget(txtMarquee, 0, 1, 1, 3);
    // Created after the nine voucher colours, so it finds nine entries in colours_ and gets Alt+0;
    // the background colour on the next line finds ten and gets Alt+K.
    QPushButton* msg = addColour(p, "shpMsgColor", "MessageColor");
    QPushButton* msgBG = addColour(p, "shpMsgBGColor", "MessageBGColor");
    marquee->addWidget(label(p, QStringLiteral("Message Color")), 1, 0);
    marquee->addWidget(msg, 1, 1, Qt::AlignLeft);
    marquee->addWidget(label(p, QStringLiteral("Background Color")), 1, 2, Qt::AlignRight);
    marquee->addWidget(msgBG, 1, 3, Qt::AlignLeft);
    marquee->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(colour);
    right->addSpacing(10);
    right->addLayout(marquee);
    right->addStretch(1);

    auto* h = new QHBoxLayout(p);
    h->addLayout(left);
    h->addSpacing(12);
    h->addLayout(right, 1);
}

void frmSetup::buildInventoryPage()
{
    QWidget* p = newPage(QStringLiteral("Inventory"));
    auto* left = new QVBoxLayout;
    left->addWidget(addSwitch(p, "CheckUseItemCodeInSale", QStringLiteral("Use Item Code In Sale"), "UseItemCodeInSale"));
    left->addWidget(addSwitch(p, "chkUseBatchNumber", QStringLiteral("Use Batch Number"), "UseBatchNumber"));
    left->addWidget(addSwitch(p, "chkEnableFreeItems", QStringLiteral("Enable Free Items"), "EnableFreeItems"));
    QCheckBox* inventory = addSwitch(p, "chkUseInventory", QStringLiteral("Use Inventory"), "UseInventory");
    makeRedBold(inventory);
    left->addWidget(inventory);
    left->addWidget(addSwitch(p, "CheckStockInProfitLoss", QStringLiteral("Use Stock in Profit && Loss"), "StockInProfitLoss"));
    left->addStretch(1);

    // Position n - 1 in this table and in the two name tables belongs to option n, and n is the
    // number that is stored. The three must keep the same order, and moving an entry would change
    // the meaning of settings already saved.
    static const char* const captions[] = {"Min Sale Price",      "Max Sale Price",  "Avg Sale Price",
                                           "Min Purchase Price",  "Max Purchase Price", "Avg Purchase Price",
                                           "Last Sale Price",     "Last Purchase Price", "Custom",
                                           "Default",             "GP",              "Given in Master"};
    static const char* const closingNames[] = {"opt1", "opt2", "opt3", "opt4", "opt5", "opt6",
                                               "opt7", "opt8", "opt9", "Opt10", "Opt11", "Opt12"};
    static const char* const openingNames[] = {"OptO1", "Opto2", "opto3", "opto4",  "opto5",  "opto6",
                                               "opto7", "opto8", "opto9", "opto10", "opto11", "opto12"};
    // Builds the closing and the opening group from the same twelve captions. The button group is
    // passed by reference so that the lambda fills the member through which load() and save()
    // later reach it.
    auto group = [&](const QString& title, const char* frameName, const char* const names[], QButtonGroup*& g) {
        QGroupBox* f = frame(p, title);
        f->setObjectName(QString::fromLatin1(frameName));
        g = new QButtonGroup(f);
        auto* grid = new QGridLayout(f);
        int shown = 0;
        for (int n = 1; n <= 12; ++n) {
            QRadioButton* b = option(f, QString::fromLatin1(names[n - 1]), QString::fromLatin1(captions[n - 1]), g, n);
            if (n == 10 || n == 11) {
                b->hide(); // "Default" and "GP" are kept but never offered
                continue;
            }
            // shown counts just the options on offer, so the two hidden ones leave no gap. With
            // five to a column, option 6 opens the second column, and option 12, the tenth one
            // shown, ends it in row 4.
            grid->addWidget(b, shown % 5, shown / 5);
            ++shown;
        }
        // The starting choice for load(), which selects another option only for a stored number
        // from 1 to 12. With a stored 0 this button stays checked and save() writes "10".
        g->button(10)->setChecked(true);
        return f;
    };
    QGroupBox* closing = group(QStringLiteral("Closing Stock Evaluation"), "fraClosingStock", closingNames, closingGroup_);
    QGroupBox* opening = group(QStringLiteral("Opening Stock Evaluation"), "fraOpeningStock", openingNames, openingGroup_);
    auto* right = new QVBoxLayout;
    right->addWidget(closing);
    right->addWidget(opening);
    right->addStretch(1);

    auto* h = new QHBoxLayout(p);
    h->addLayout(left);
    h->addSpacing(12);
    h->addLayout(right, 1);
}

void frmSetup::buildMiscPage()
{
    QWidget* p = newPage(QStringLiteral("Misc"));
    auto* g = new QGridLayout(p);
    // row is the next free grid row. Where a row holds several widgets, the last of its calls
    // advances the number, so a further widget for that row has to be added before that call.
    int row = 0;
    g->addWidget(addSwitch(p, "chkUseSkin", QStringLiteral("Use Skin"), "stUseSkin"), row++, 0, 1, 3);
    BGPath = addText(p, "BGPath", "BGPicture", Form::Text);
    auto* cmdGetPicture = new QPushButton(QStringLiteral("..."), p);
    cmdGetPicture->setObjectName(QStringLiteral("cmdGetPicture"));
    cmdGetPicture->setAutoDefault(false);
    // U is not among the letters of the tabs and the two bottom buttons, so Alt+U is free for this
    // button. The switches of the page are given their letters later and have to leave it alone.
    ShowKeyOnFace(cmdGetPicture, QKeySequence(Qt::ALT | Qt::Key_U));
    connect(cmdGetPicture, &QPushButton::clicked, this, &frmSetup::choosePicture);
    g->addWidget(label(p, QStringLiteral("Backgroung Picture"), BGPath), row, 0);
    g->addWidget(BGPath, row, 1);
    g->addWidget(cmdGetPicture, row++, 2);
    g->addWidget(addSwitch(p, "chkShowStockMenu", QStringLiteral("Show Transaction -> Stock Menu"), "ShowStockMenu"), row++, 0, 1, 3);
    g->addWidget(addSwitch(p, "chkAutoIncrementDate", QStringLiteral("Auto Increment Date While Changing Date"), "AutoIncrementDate"),
                 row++, 0, 1, 3);
    QLineEdit* prefix = addText(p, "txtBackUpPrefix", "BackUpPrefix", Form::Text);
    g->addWidget(label(p, QStringLiteral("Backup Prefix"), prefix), row, 0);
    g->addWidget(prefix, row++, 1, 1, 2);
    g->addWidget(addSwitch(p, "chkAutoBackup", QStringLiteral("Auto Backup"), "AutoBackup"), row++, 0, 1, 3);
    QLineEdit* backup = addText(p, "txtBackup", "BackupPath", Form::Text);
    g->addWidget(label(p, QStringLiteral("Backup Path"), backup), row, 0);
    g->addWidget(backup, row++, 1, 1, 2);

    QGroupBox* interest = frame(p, QStringLiteral("Interest Date"));
    interest->setObjectName(QStringLiteral("fraInterestDate"));
    auto* ig = new QGridLayout(interest);
    ig->addWidget(label(interest, QStringLiteral("Same as Transaction Date in:")), 0, 0, 1, 3);
    ig->addWidget(addSwitch(interest, "chkInterestDateVoucher", QStringLiteral("Voucher"), "InterestDateVoucher"), 1, 0);
    ig->addWidget(addSwitch(interest, "chkInterestDateSale", QStringLiteral("Sale"), "InterestDateSale"), 1, 1);
    ig->addWidget(addSwitch(interest, "chkInterestDatePurchase", QStringLiteral("Purchase"), "InterestDatePurchase"), 1, 2);
    g->addWidget(interest, row++, 0, 1, 3);

    // Neither box gets a key, so neither is saved as an ordinary setting. load() puts the stored
    // password into both, and save() passes them in two separate fields, where SaveFeatures
    // compares them before it writes.
    txtScreenUnlockPassword = addText(p, "txtScreenUnlockPassword", nullptr, Form::Text);
    txtScreenUnlockPasswordRetype = addText(p, "txtScreenUnlockPasswordRetype", nullptr, Form::Text);
    for (QLineEdit* e : {txtScreenUnlockPassword, txtScreenUnlockPasswordRetype}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaximumWidth(200);
    }
    g->addWidget(label(p, QStringLiteral("Screen Unlock Password"), txtScreenUnlockPassword), row, 0);
    g->addWidget(txtScreenUnlockPassword, row++, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(label(p, QStringLiteral("Retype Password"), txtScreenUnlockPasswordRetype), row, 0);
    g->addWidget(txtScreenUnlockPasswordRetype, row++, 1, 1, 2, Qt::AlignLeft);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
}

void frmSetup::buildReportSettingPage()
{
    QWidget* p = newPage(QStringLiteral("Report Setting"));
    auto* margins = new QGridLayout;
    struct M {
        const char* name;
        const char* caption;
        const char* key;
    };
    const M ms[] = {{"txtTopM", "Top Margin", "vexTopMargin"},
                    {"txtLeftM", "Left Margin", "vexLeftMargin"},
                    {"txtRightM", "Right Margin", "vexRightMargin"},
                    {"txtBottomM", "Bottom Margin", "vexBottomMargin"}};
    int row = 0;
    for (const M& m : ms) {
        // With 1440 twips to the inch, a margin of half an inch is entered as 720. The box takes
        // whole figures, and NumberText() makes the stored text from them.
        QLineEdit* e = addFigures(p, m.name, m.key, Form::Number, FigureKind::Whole); // twips
        e->setMaximumWidth(90);
        margins->addWidget(label(p, QString::fromLatin1(m.caption), e), row, 0);
        margins->addWidget(e, row++, 1);
    }
    auto* inch = label(p, QStringLiteral("1 Inch = 1440"));
    inch->setObjectName(QStringLiteral("lblInch"));
    makeRedBold(inch);
    margins->addWidget(inch, row++, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addLayout(margins);
    left->addSpacing(8);
    // Bound but neither shown nor laid out, so the stored PrinterType is loaded and written back
    // without the user being able to change it here.
    QCheckBox* printer = addSwitch(p, "chkPrinterType", QStringLiteral("Dot Matrix Printer"), "PrinterType");
    printer->hide();
    left->addWidget(addSwitch(p, "chkPrintBillOnRoll", QStringLiteral("Print Bill On Roll"), "PrintBillOnRoll"));
    left->addWidget(addSwitch(p, "chkShowBillNoInReport", QStringLiteral("Show Voucher Number"), "ShowBillNoInReport"));
    left->addWidget(addSwitch(p, "chkShowBillTypeInSalebill", QStringLiteral("Show Bill Type in Sale Bill"), "ShowBillTypeInSalebill"));
    left->addStretch(1);

    QGroupBox* balance = frame(p, QStringLiteral("Show Balance In"));
    balance->setObjectName(QStringLiteral("fraShowBalance"));
    auto* bv = new QVBoxLayout(balance);
    bv->addWidget(addSwitch(balance, "chkShowOldBalanceSale", QStringLiteral("Sale Invoice"), "ShowOldBalanceSale"));
    bv->addWidget(addSwitch(balance, "chkShowOldBalancePurchase", QStringLiteral("Purchase Invoice"), "ShowOldBalancePurchase"));
    bv->addWidget(addSwitch(balance, "chkShowOldBalancePayment", QStringLiteral("Payment Invoice"), "ShowOldBalancePayment"));
    bv->addWidget(addSwitch(balance, "chkShowOldBalanceReciept", QStringLiteral("Reciept Invoice"), "ShowOldBalanceReciept"));
    bv->addWidget(addSwitch(balance, "chkShowOldBalanceSaleReturn", QStringLiteral("Sale Return Invoice"), "ShowOldBalanceSaleReturn"));
    bv->addWidget(addSwitch(balance, "chkShowOldBalancePurchaseReturn", QStringLiteral("Purchase Return Invoice"),
                            "ShowOldBalancePurchaseReturn"));

    QGroupBox* copies = frame(p, QStringLiteral("Bill Print Option"));
    copies->setObjectName(QStringLiteral("fraBillPrintOption"));
    // The ids 0, 1 and 2 are the stored BillPrintType. Triple Copy is checked at first, and load()
    // replaces it only for a stored number from 0 to 2; with a number outside that range, save()
    // writes "2".
    copiesGroup_ = new QButtonGroup(copies);
    auto* ch = new QHBoxLayout(copies);
    ch->addWidget(option(copies, QStringLiteral("OpnSingleCopy"), QStringLiteral("Single Copy"), copiesGroup_, 0));
    ch->addWidget(option(copies, QStringLiteral("OpnDoubleCopy"), QStringLiteral("Double Copy"), copiesGroup_, 1));
    ch->addWidget(option(copies, QStringLiteral("OpnTripleCopy"), QStringLiteral("Triple Copy"), copiesGroup_, 2));
    copiesGroup_->button(2)->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    auto* right = new QVBoxLayout;
    right->addWidget(balance);
    right->addStretch(1);
    top->addLayout(right, 1);
    auto* v = new QVBoxLayout(p);
    v->addLayout(top, 1);
    v->addWidget(copies);
}

void frmSetup::buildBalanceSheetPage()
{
    // The box for the number of ledger entries takes at most nine characters. The largest figure
    // is therefore 999999999, which fits a 32-bit integer with its limit of 2147483647.
    QWidget* p = newPage(QStringLiteral("Balance Sheet"));
    auto* g = new QGridLayout(p);
    // A whole number, as the balance sheet reads it; 0 means no limit.
    QLineEdit* no = addFigures(p, "txtNo", "MaxNoInBalanceSheet", Form::Count, FigureKind::Whole, {}, 9);
    no->setMaximumWidth(90);
    QLineEdit* msg = addText(p, "txtMsg", "MessageInBalanceSheet", Form::Text);
    g->addWidget(label(p, QStringLiteral("Max No of Ledger Entries"), no), 0, 0);
    g->addWidget(no, 0, 1, Qt::AlignLeft);
    g->addWidget(label(p, QStringLiteral("Message"), msg), 1, 0);
    g->addWidget(msg, 1, 1);
    g->addWidget(addSwitch(p, "chkShowProfitDetailInBalanceSheet", QStringLiteral("Show Profit Detail In BalanceSheet"),
                           "ShowProfitDetailInBalanceSheet"),
                 2, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkVerticalBalanceSheet", QStringLiteral("Show Vertical Balance Sheet"), "VerticalBalanceSheet"), 3, 0,
                 1, 2);
    g->addWidget(addSwitch(p, "chkShowSalePurchaseInProfitLoss", QStringLiteral("Show Sale Purchase In Profit Loss"),
                           "ShowSalePurchaseInProfitLoss"),
                 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
}

void frmSetup::buildSaleReportPage()
{
    // Two columns of four switches, an empty row 4 as a gap, then three switches across both
    // columns. The row numbers are fixed here, so inserting a switch means renumbering the rows
    // below it.
    QWidget* p = newPage(QStringLiteral("Sale Report"));
    auto* g = new QGridLayout(p);
    g->addWidget(addSwitch(p, "chkShowSaleAccountInSaleReport", QStringLiteral("Show Sale Account"), "ShowSaleAccountInSaleReport"), 0, 0);
    // The small r in "ShowItemInSalereport" belongs to the key. load() looks the string up and
    // save() hands it on as it stands, so it has to match the settings entry and not the object
    // name. The item switches of the purchase and ledger pages have keys of the same pattern.
    g->addWidget(addSwitch(p, "chkShowItemInSaleReport", QStringLiteral("Show Item Detail"), "ShowItemInSalereport"), 1, 0);
    g->addWidget(addSwitch(p, "chkShowFreeInSaleReport", QStringLiteral("Show Free Items"), "ShowFreeInSaleReport"), 2, 0);
    g->addWidget(addSwitch(p, "chkShowBatchInSaleReport", QStringLiteral("Show Batch Detail"), "ShowBatchInSaleReport"), 3, 0);
    g->addWidget(addSwitch(p, "chkShowVNOInSaleReport", QStringLiteral("Show Voucher Number"), "ShowVNoInSaleReport"), 0, 1);
    g->addWidget(addSwitch(p, "chkShowNarrationInSaleReport", QStringLiteral("Show Narration"), "ShowNarrationInSaleReport"), 1, 1);
    g->addWidget(addSwitch(p, "chkShowTaxInSaleReport", QStringLiteral("Show Tax Detail"), "ShowTaxInSaleReport"), 2, 1);
    g->addWidget(addSwitch(p, "chkShowTransportInSaleReport", QStringLiteral("Show Transportation Detail"), "ShowTransportInSaleReport"),
                 3, 1);
    g->setRowMinimumHeight(4, 12);
    g->addWidget(addSwitch(p, "chkShowSaleSummaryInBill", QStringLiteral("Show Sale Summary In Bill"), "ShowSaleSummaryInBill"), 5, 0,
                 1, 2);
    g->addWidget(addSwitch(p, "chkMedicalBill", QStringLiteral("Medical Bill"), "MedicalBill"), 6, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkMedicalBillNotFullPage", QStringLiteral("Medical Bill Not Full Page"), "MedicalBillNotFullPage"), 7,
                 0, 1, 2);
    g->setRowStretch(8, 1);
}

void frmSetup::buildPurchaseReportPage()
{
    // The eight switches stand in the same places as the first eight of the sale report page but
    // have keys of their own, so the two reports are set independently.
    QWidget* p = newPage(QStringLiteral("Purchase Report"));
    auto* g = new QGridLayout(p);
    g->addWidget(addSwitch(p, "chkShowPurchaseAccountInPurchaseReport", QStringLiteral("Show Purchase Account"),
                           "ShowPurchaseAccountInPurchaseReport"),
                 0, 0);
    g->addWidget(addSwitch(p, "chkShowItemInPurchaseReport", QStringLiteral("Show Item Detail"), "ShowItemInPurchasereport"), 1, 0);
    g->addWidget(addSwitch(p, "chkShowFreeInPurchaseReport", QStringLiteral("Show Free Items"), "ShowFreeInPurchaseReport"), 2, 0);
    g->addWidget(addSwitch(p, "chkShowBatchInPurchaseReport", QStringLiteral("Show Batch Detail"), "ShowBatchInPurchaseReport"), 3, 0);
    g->addWidget(addSwitch(p, "chkShowVNOInPurchaseReport", QStringLiteral("Show Voucher Number"), "ShowVNoInPurchaseReport"), 0, 1);
    g->addWidget(addSwitch(p, "chkShowNarrationInPurchaseReport", QStringLiteral("Show Narration"), "ShowNarrationInPurchaseReport"), 1,
                 1);
    g->addWidget(addSwitch(p, "chkShowTaxInPurchaseReport", QStringLiteral("Show Tax Detail"), "ShowTaxInPurchaseReport"), 2, 1);
    g->addWidget(addSwitch(p, "chkShowTransportInPurchaseReport", QStringLiteral("Show Transportation Detail"),
                           "ShowTransportInPurchaseReport"),
                 3, 1);
    g->setRowStretch(4, 1);
}

void frmSetup::buildDayBookPage()
{
    QWidget* p = newPage(QStringLiteral("Day Book"));
    struct S {
        const char* name;
        const char* caption;
        const char* key;
    };
    // Makes one framed column from rows of object name, caption and key. Because addSwitch() also
    // registers the box, a further day book switch takes no more than one more row in a list
    // below.
    auto group = [&](const QString& title, const char* frameName, std::initializer_list<S> items) {
        QGroupBox* f = frame(p, title);
        f->setObjectName(QString::fromLatin1(frameName));
        auto* v = new QVBoxLayout(f);
        v->setSpacing(2);
        for (const S& s : items)
            v->addWidget(addSwitch(f, s.name, QString::fromLatin1(s.caption), s.key));
        return f;
    };
    QGroupBox* show = group(QStringLiteral("Show Vouchers"), "fraShowVouchers",
                            {{"chkShowPaymentInDayBook", "Payment", "ShowPaymentInDayBook"},
                             {"chkShowRecieptInDayBook", "Reciept", "ShowRecieptInDayBook"},
                             {"chkShowJournalInDayBook", "Journal", "ShowJournalInDayBook"},
                             {"chkShowDrNoteInDayBook", "Dr Note", "ShowDrNoteInDayBook"},
                             {"chkShowCrNoteInDayBook", "Cr Note", "ShowCrNoteInDayBook"},
                             {"chkShowSaleInDayBook", "Sale", "ShowSaleInDayBook"},
                             {"chkShowPurchaseInDayBook", "Purchase", "ShowPurchaseInDayBook"}});
    QGroupBox* vouchers = group(QStringLiteral("Vouchers"), "fraVouchers",
                                {{"chkShowVNoInDayBook", "Show V No", "ShowVNoInDayBook"},
                                 {"chkShowNarrationInDayBook", "Show Narration", "ShowNarrationInDayBook"},
                                 {"chkShowCashInHandInDayBook", "Show CashInHand", "ShowCashInHandInDayBook"}});
    QGroupBox* sale = group(QStringLiteral("Sale Voucher"), "fraSaleVoucher",
                            {{"chkShowSaleAccountInSaleDayBook", "Show Sale Account", "ShowSaleAccountInSaleDayBook"},
                             {"chkShowItemInSaleDayBook", "Show Item Detail", "ShowItemInSaleDayBook"},
                             {"chkShowFreeInSaleDayBook", "Show Free Items", "ShowFreeInSaleDayBook"},
                             {"chkShowBatchInSaleDayBook", "Show Batch Detail", "ShowBatchInSaleDayBook"},
                             {"chkShowVNOInSaleDayBook", "Show Voucher Number", "ShowVNoInSaleDayBook"},
                             {"chkShowNarrationInSaleDayBook", "Show Narration", "ShowNarrationInSaleDayBook"},
                             {"chkShowTaxInSaleDayBook", "Show Tax Detail", "ShowTaxInSaleDayBook"},
                             {"chkShowTransportInSaleDayBook", "Show Transportation Detail", "ShowTransportInSaleDayBook"}});
    // Covers the same eight details as the sale frame, but narration and the account have changed
    // places: narration stands first here and the account sixth. Compare the two lists by key, not
    // by position.
    QGroupBox* purchase = group(QStringLiteral("Purchase Voucher"), "fraPurchaseVoucher",
                                {{"chkShowNarrationInPurchaseDayBook", "Show Narration", "ShowNarrationInPurchaseDayBook"},
                                 {"chkShowItemInPurchaseDayBook", "Show Item Detail", "ShowItemInPurchaseDayBook"},
                                 {"chkShowFreeInPurchaseDayBook", "Show Free Items", "ShowFreeInPurchaseDayBook"},
                                 {"chkShowBatchInPurchaseDayBook", "Show Batch Detail", "ShowBatchInPurchaseDayBook"},
                                 {"chkShowVNOInPurchaseDayBook", "Show Voucher Number", "ShowVNoInPurchaseDayBook"},
                                 {"chkShowPurchaseAccountInPurchaseDayBook", "Show Purchase Account",
                                  "ShowPurchaseAccountInPurchaseDayBook"},
                                 {"chkShowTaxInPurchaseDayBook", "Show Tax Detail", "ShowTaxInPurchaseDayBook"},
                                 {"chkShowTransportInPurchaseDayBook", "Show Transportation Detail",
                                  "ShowTransportInPurchaseDayBook"}});

    auto* security = new QHBoxLayout;
    auto* icon = new QLabel(p);
    icon->setObjectName(QStringLiteral("imgSecurity"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    security->addWidget(icon);
    // This setting also decides whether the main window shows its "Day Book Codes" menu, which
    // follows after a successful save.
    security->addWidget(addSwitch(p, "chkShowDayBookSecurity", QStringLiteral("Show Security Code"), "ShowDayBookSecurity"));
    security->addStretch(1);

    auto* g = new QGridLayout(p);
    auto* first = new QVBoxLayout;
    first->addWidget(show);
    first->addWidget(vouchers);
    first->addStretch(1);
    // The first column spans both grid rows. The security line lies in row 1 under the other two
    // frames, and that row takes the spare height, so the frames stay at the top.
    g->addLayout(first, 0, 0, 2, 1);
    g->addWidget(sale, 0, 1, Qt::AlignTop);
    g->addWidget(purchase, 0, 2, Qt::AlignTop);
    g->addLayout(security, 1, 1, 1, 2, Qt::AlignTop);
    g->setRowStretch(1, 1);
}

void frmSetup::buildLedgerReportPage()
{
    QWidget* p = newPage(QStringLiteral("Ledger Report"));
    auto* g = new QGridLayout(p);
    // Like the hidden switches on the Voucher and Report Setting pages, this one stays bound so
    // that its stored value is still handed over by save(). It is not added to the grid and takes
    // up no cell.
    QCheckBox* other = addSwitch(p, "chkShowOtherAccountInLedgerReport", QStringLiteral("Show Other Account"),
                                 "ShowOtherAccountInLedgerReport");
    other->hide();
    g->addWidget(addSwitch(p, "chkShowItemInLedgerReport", QStringLiteral("Show Item Detail"), "ShowItemInLedgerreport"), 0, 0);
    g->addWidget(addSwitch(p, "chkShowFreeInLedgerReport", QStringLiteral("Show Free Items"), "ShowFreeInLedgerReport"), 1, 0);
    g->addWidget(addSwitch(p, "chkShowBatchInLedgerReport", QStringLiteral("Show Batch Detail"), "ShowBatchInLedgerReport"), 2, 0);
    g->addWidget(addSwitch(p, "chkShowVNOInLedgerReport", QStringLiteral("Show Voucher Number"), "ShowVNoInLedgerReport"), 3, 0);
    g->addWidget(addSwitch(p, "chkShowNarrationInLedgerReport", QStringLiteral("Show Narration"), "ShowNarrationInLedgerReport"), 0, 1);
    g->addWidget(addSwitch(p, "chkShowTaxInLedgerReport", QStringLiteral("Show Tax Detail"), "ShowTaxInLedgerReport"), 1, 1);
    g->addWidget(addSwitch(p, "chkShowTransportInLedgerReport", QStringLiteral("Show Transportation Detail"),
                           "ShowTransportInLedgerReport"),
                 2, 1);
    g->setRowStretch(4, 1);
}

void frmSetup::buildTaxPage()
{
    QWidget* p = newPage(QStringLiteral("Tax"));
    auto* g = new QGridLayout(p);
    int row = 0;
    g->addWidget(addSwitch(p, "CheckUseTaxOnItem", QStringLiteral("Use Tax On Item"), "UseTaxOnItem"), row++, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkAutoApplyTax", QStringLiteral("Auto Apply Tax"), "AutoApplyTax"), row++, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkDeductTaxFromAmount", QStringLiteral("Deduct Tax From Amount"), "DeductTaxFromAmount"), row++, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkShowOtherTax", QStringLiteral("Show Other Tax "), "ShowOtherTax"), row++, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkUseTaxOnTax", QStringLiteral("Calculate Tax on Tax"), "UseTaxOnTax"), row++, 0, 1, 2);
    // An empty row of 10 pixels as a gap; row moves past it so that no widget is placed there.
    g->setRowMinimumHeight(row++, 10);
    // Kept out of switches_, because SaveFeatures takes the switch together with the value and the
    // account and, with the switch on, checks both. The value box below has no key for the same
    // reason, and save() passes its text as typed.
    chkUseSurcharge = new QCheckBox(QStringLiteral("Use Surchage"), p);
    chkUseSurcharge->setObjectName(QStringLiteral("chkUseSurcharge"));
    g->addWidget(chkUseSurcharge, row++, 0, 1, 2);
    // A percent of the payable tax; no number is refused in the window's own words.
    txtSurcharge = addFigures(p, "txtSurcharge", nullptr, Form::Amount, FigureKind::Percentage, {kSurchargeValueMessage, {}});
    txtSurcharge->setMaximumWidth(90);
    g->addWidget(label(p, QStringLiteral("Surcharge Value"), txtSurcharge), row, 0);
    g->addWidget(txtSurcharge, row++, 1, Qt::AlignLeft);
    cmbSurchargeAccount = new QComboBox(p);
    cmbSurchargeAccount->setObjectName(QStringLiteral("cmbSurchargeAccount"));
    cmbSurchargeAccount->setMinimumWidth(220);
    g->addWidget(label(p, QStringLiteral("Surcharge A/C"), cmbSurchargeAccount), row, 0);
    g->addWidget(cmbSurchargeAccount, row++, 1, Qt::AlignLeft);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
}

void frmSetup::buildTradingAccountPage()
{
    QWidget* p = newPage(QStringLiteral("Trading Account"));
    auto* g = new QGridLayout(p);
    g->addWidget(addSwitch(p, "chkShowProductionInTradingAccount", QStringLiteral("Show Production In Trading Account"),
                           "ShowProductionInTradingAccount"),
                 0, 0, 1, 2);
    g->addWidget(addSwitch(p, "chkShowConsumptionInTradingAccount", QStringLiteral("Show Consumption In Trading Account"),
                           "ShowConsumptionInTradingAccount"),
                 1, 0, 1, 2);
    // The boxes are created in the order in which they are shown, consumption first, because Qt's
    // default tab order follows the order of creation.
    QLineEdit* consumption = addText(p, "txtConsumptionLabelInTradingAccount", "ConsumptionLabelInTradingAccount", Form::Text);
    QLineEdit* production = addText(p, "txtProductionLabelInTradingAccount", "ProductionLabelInTradingAccount", Form::Text);
    g->setRowMinimumHeight(2, 10);
    g->addWidget(label(p, QStringLiteral("Consumption Label"), consumption), 3, 0);
    g->addWidget(consumption, 3, 1);
    g->addWidget(label(p, QStringLiteral("Production Label"), production), 4, 0);
    g->addWidget(production, 4, 1);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
}

void frmSetup::buildReleaseMemoPage()
{
    QWidget* p = newPage(QStringLiteral("Release Memo"));
    auto* g = new QGridLayout(p);
    QLineEdit* title = addText(p, "txtReleaseMemoTitle", "stReleaseMemoTitle", Form::Text);
    // The three notes pass their own limit of 130 characters, while the title takes the default of
    // addText(). The first note's key has no number; the keys of the second and third end in Text2
    // and Text3.
    QLineEdit* note1 = addText(p, "txtReleaseMemo", "stReleaseMemo", Form::Text, kReleaseMemoNoteLength);
    QLineEdit* note2 = addText(p, "txtReleaseMemoText2", "stReleaseMemoText2", Form::Text, kReleaseMemoNoteLength);
    QLineEdit* note3 = addText(p, "txtReleaseMemoText3", "stReleaseMemoText3", Form::Text, kReleaseMemoNoteLength);
    g->addWidget(label(p, QStringLiteral("Release Memo Title"), title), 0, 0);
    g->addWidget(title, 0, 1);
    g->addWidget(label(p, QStringLiteral("Release Memo Notes"), note1), 1, 0);
    g->addWidget(note1, 1, 1);
    g->addWidget(label(p, QStringLiteral("Relase Memo Notes 2"), note2), 2, 0);
    g->addWidget(note2, 2, 1);
    g->addWidget(label(p, QStringLiteral("Relase Memo Notes 3"), note3), 3, 0);
    g->addWidget(note3, 3, 1);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
}

// ------------------------------------------------------------ load and save

namespace {
// The text comes from the program-wide copy in App(), read through the settings entry for the key.
// A key without an entry gives an empty string, which load() treats, for a switch, as neither on
// nor off.
QString currentText(const QString& key)
{
    const SettingEntry* e = FindSettingEntry(key);
    return e ? e->current(App()) : QString();
}
} // namespace

// Controls with a binding are filled in one loop per list, the others by name. The account lists
// have to be filled before an entry can be selected in them.
void frmSetup::load()
{
    const AppState& s = App();
    for (const SwitchBinding& b : switches_) {
        const QString v = currentText(b.key);
        if (v == u"0" || v == u"1") {
            b.box->setCheckState(v == u"1" ? Qt::Checked : Qt::Unchecked);
        } else {
            // Neither on nor off: greyed, and stored again as it is unless changed.
            b.box->setTristate(true);
            b.box->setCheckState(Qt::PartiallyChecked);
            // save() writes this text back for as long as the box is greyed, so a stored "2", or
            // an empty value, outlasts a save in which the user did not touch the switch.
            b.box->setProperty("heldValue", v);
        }
    }
    // Only the number 1 counts as on; with any other value the box is clear, without the greyed
    // state of the bound switches.
    chkUseSurcharge->setChecked(s.UseSurcharge == 1);
    chkUseRoundOff->setChecked(s.UseRoundOff == 1);
    for (const TextBinding& b : texts_) {
        b.box->setText(currentText(b.key));
        b.box->setCursorPosition(0); // a long text shows its start
    }
    txtSurcharge->setText(currentText(QStringLiteral("SurchargeValue")));
    for (const ColourBinding& b : colours_)
        setColour(b.button, SettingToI32(currentText(b.key)));

    // A number outside the groups' options leaves the hidden "Default" chosen.
    if (s.ClosingStockEvaluation >= 1 && s.ClosingStockEvaluation <= 12)
        closingGroup_->button(s.ClosingStockEvaluation)->setChecked(true);
    // The range test is needed because button() returns null for an id the group does not have.
    // Every number from 1 to 12 has a button, hidden or not, so a stored 11 selects the hidden
    // "GP" and is saved again until the user picks another option.
    if (s.OpeningStockEvaluation >= 1 && s.OpeningStockEvaluation <= 12)
        openingGroup_->button(s.OpeningStockEvaluation)->setChecked(true);
    if (s.BillPrintType >= 0 && s.BillPrintType <= 2)
        copiesGroup_->button(s.BillPrintType)->setChecked(true);

    // The password as stored, not the program-wide copy.
    const QString password = GetCompanySetting(QStringLiteral("ScreenUnlockPassword"), QString());
    // Both boxes receive the stored password, so a user who leaves them alone passes the
    // comparison in SaveFeatures.
    txtScreenUnlockPassword->setText(password);
    txtScreenUnlockPasswordRetype->setText(password);

    fillAccountLists();
    // A stored account is found by its id, whatever names the ledgers carry.
    auto select = [](QComboBox* list, std::int32_t id) {
        // Id 0 stands for no account and gives index -1, nothing chosen. findData() returns -1 as
        // well when no entry carries the id, so an account whose ledger is no longer listed shows
        // as empty. The index has to be set even then, because Qt makes the first entry added to
        // an empty list the current one.
        list->setCurrentIndex(id == 0 ? -1 : list->findData(id));
    };
    select(cmbSurchargeAccount, s.SurchargeAccount);
    select(cmbRoundOff, s.RoundOffAccount);

    showPage(0);
}

// Reads the ledgers once for both lists and keeps each id as item data, which load() searches and
// save() reads back. The surcharge list begins with an empty entry of id 0, a way back to no
// account; the round-off list has none. A DbError from LedgerChoices() passes through load() and
// the constructor to ShowFeaturesDialog().
void frmSetup::fillAccountLists()
{
    cmbSurchargeAccount->clear();
    cmbRoundOff->clear();
    cmbSurchargeAccount->addItem(QString(), 0);
    for (const AccountChoice& a : LedgerChoices()) {
        cmbSurchargeAccount->addItem(a.text, a.ledgerId);
        cmbRoundOff->addItem(a.text, a.ledgerId);
    }
}

// Gathers the entries in their stored form and leaves the remaining checks and the writing to
// SaveFeatures. Nothing is changed in the dialog on the way, so a refused save can simply be tried
// again.
void frmSetup::save()
{
    // Comes first, so that a figure box without a figure ends the save before anything is
    // gathered. The refusal is shown through the callback given here.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::info(m); }))
        return;
    FeaturesForm f;
    f.password = txtScreenUnlockPassword->text();
    f.passwordRetype = txtScreenUnlockPasswordRetype->text();
    for (const SwitchBinding& b : switches_) {
        // A greyed box hands back the text that load() put aside; a plain one gives "1" or "0".
        const Qt::CheckState st = b.box->checkState();
        f.values.emplace_back(b.key, st == Qt::PartiallyChecked ? b.box->property("heldValue").toString()
                                                                : SwitchText(st == Qt::Checked));
    }
    for (const TextBinding& b : texts_) {
        // Each form has its own conversion. Text goes through unchanged, a number becomes its
        // shortest decimal text, a count is rounded with halves going to the even neighbour, so
        // that 2.5 gives "2", and an amount is kept to four decimals.
        switch (b.form) {
        case Form::Text: f.values.emplace_back(b.key, b.box->text()); break;
        case Form::Number: f.values.emplace_back(b.key, NumberText(b.box->text())); break;
        case Form::Count: f.values.emplace_back(b.key, CountText(b.box->text())); break;
        case Form::Amount: f.values.emplace_back(b.key, AmountText(b.box->text())); break;
        }
    }
    for (const ColourBinding& b : colours_)
        f.values.emplace_back(b.key, QString::number(b.button->property("colourValue").toInt()));
    // checkedId() is -1 when no button of the group is checked, and the key is then left out of
    // the list. The evaluation ids begin at 1 and the copy ids at 0, hence the different limits.
    if (closingGroup_->checkedId() >= 1)
        f.values.emplace_back(QStringLiteral("ClosingStockEvaluation"), QString::number(closingGroup_->checkedId()));
    if (openingGroup_->checkedId() >= 1)
        f.values.emplace_back(QStringLiteral("OpeningStockEvaluation"), QString::number(openingGroup_->checkedId()));
    if (copiesGroup_->checkedId() >= 0)
        f.values.emplace_back(QStringLiteral("BillPrintType"), QString::number(copiesGroup_->checkedId()));

    f.useSurcharge = chkUseSurcharge->isChecked();
    f.surchargeValue = txtSurcharge->text();
    // Index -1 leaves the account unset. The empty entry at the top of the surcharge list is a
    // different case: it arrives as an account with an empty text and id 0.
    if (cmbSurchargeAccount->currentIndex() >= 0)
        f.surchargeAccount = AccountChoice{cmbSurchargeAccount->currentText(), cmbSurchargeAccount->currentData().toInt()};
    f.useRoundOff = chkUseRoundOff->isChecked();
    if (cmbRoundOff->currentIndex() >= 0)
        f.roundOffAccount = AccountChoice{cmbRoundOff->currentText(), cmbRoundOff->currentData().toInt()};

    const FeaturesSaveResult r = SaveFeatures(f);
    // A refused check and a failure of the store come back alike, as a result that is not saved
    // and carries a message.
    if (!r.saved) {
        Messages::info(r.message);
        return; // the dialog stays open with the user's entries
    }
    accept();
}

// The try block takes in the constructor because load() reads the ledgers there: a database
// failure at that point shows its message and the dialog does not open. The result of exec() is
// not needed, since save() has done its writing before it closes the dialog.
void ShowFeaturesDialog(QWidget* parent)
{
    try {
        frmSetup dlg(parent);
        dlg.exec();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

} // namespace korvana
