/*
 * Turns what the features form holds into stored setting texts and saves them. SaveFeatures makes
 * its checks before the first write, collects pairs of setting entry and text, writes them under
 * one guard, and after the commit assigns them to the program-wide state and sets the main
 * window's menus and picture from it. The small text functions before it give the stored form of
 * switches, numbers, amounts and colours.
 */
#include "features.h"

#include "core/appstate.h"
#include "core/mainwindowmenus.h"
#include "core/settings.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/filegate.h"
#include "platform/db/saveguard.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace korvana {

// ---------------------------------------------------------- stored forms

QString SwitchText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }


namespace {
// Whole values below 1e15 are written as plain digits, the rest with at most 15 significant digits
// and a decimal point whatever the system's locale: 12.50 gives 12.5, and 1e15 itself gives 1e+15.
QString shortestText(double d)
{
    if (d == 0)
        return QStringLiteral("0");
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return QLocale::c().toString(d, 'g', 15);
}
} // namespace

QString NumberText(const QString& typed) { return shortestText(LeadingNumber(typed)); }

QString CountText(const QString& typed)
{
    // 2.5 gives 2 and 3.5 gives 4.
    const double d = std::nearbyint(LeadingNumber(typed)); // halves to even
    return shortestText(d);
}

// Text that does not parse becomes 0, which SaveFeatures refuses as the value of a surcharge in
// use.
QString AmountText(const QString& typed)
{
    if (auto c = Currency::parse(typed)) // nothing for text out of the money range
        return c->toPlainString();
    return QStringLiteral("0");
}

// Red sits in the low byte, blue in the third: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023. Alpha is dropped, so the value is never negative.
std::int32_t ColourValue(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return std::int32_t(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

QString ColourText(const QColor& c) { return QString::number(ColourValue(c)); }

// ------------------------------------------------------- account lists

std::vector<AccountChoice> LedgerChoices()
{
    // Names that differ only in case keep a fixed order through the id.
    std::vector<AccountChoice> out;
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral("SELECT Ledger_ID, Name1 FROM Ledger ORDER BY Name1 COLLATE NOCASE, Ledger_ID"));
    while (st->step())
        out.push_back({st->value(1).toString(), std::int32_t(st->value(0).toLongLong())});
    st->reset();
    return out;
}

// ---------------------------------------------------------------- saving

namespace {

// The text converts into the key's program-wide value (so that assigning it
// after the commit cannot fail half-way).
bool converts(const SettingEntry& e, const QString& text)
{
    try {
        switch (e.type) {
        // Only the exception matters; the converted value is thrown away.
        case SettingType::I16: SettingToI16(text); break;
        case SettingType::I32: SettingToI32(text); break;
        case SettingType::REAL: SettingToReal(text); break;
        case SettingType::DATE: SettingToDate(text); break;
        case SettingType::TEXT: break;
        }
        return true;
    } catch (const SettingConversionError&) {
        return false;
    }
}

} // namespace

FeaturesSaveResult SaveFeatures(const FeaturesForm& f)
{
    // ---- every check first: a refusal writes nothing
    // A key keeps at most a column's width, and the dialog's boxes take no
    // more: a longer text is refused, never cut.
    const auto tooLong = [](const QString& text) { return text.size() > kTextColumnWidth; };
    if (tooLong(f.password) || tooLong(f.passwordRetype))
        return {false, QStringLiteral("Screen Unlock Password: ") + TextLimitMessage(kTextColumnWidth)};
    for (const auto& [key, text] : f.values)
        if (tooLong(text))
            return {false, key + QStringLiteral(": ") + TextLimitMessage(kTextColumnWidth)};
    if (f.password != f.passwordRetype)
        return {false, kPasswordMismatchMessage};
    // Account and value are demanded only with the switch on, but the value and a given account
    // are stored below in either case.
    if (f.useSurcharge) {
        if (!f.surchargeAccount || f.surchargeAccount->text.isEmpty())
            return {false, kSelectSurchargeAccountMessage};
        if (AmountText(f.surchargeValue) == u"0")
            return {false, kSurchargeValueMessage};
    }
    if (f.useRoundOff && (!f.roundOffAccount || f.roundOffAccount->text.isEmpty()))
        return {false, kSelectRoundOffAccountMessage};
    // The picture is read at every opening: never one of the books.
    for (const auto& [key, text] : f.values)
        if (key == u"BGPicture")
            if (const QString refused = FileGateRefusal(text, FileUse::Read); !refused.isEmpty())
                return {false, QStringLiteral("Background Picture: ") + refused};

    std::vector<std::pair<const SettingEntry*, QString>> writes;
    // False for a key with no entry or a text that does not fit the entry's type; nothing is
    // collected then, and no write has begun.
    auto add = [&](const QString& key, const QString& text) -> bool {
        const SettingEntry* e = FindSettingEntry(key);
        if (!e || !converts(*e, text))
            return false;
        writes.emplace_back(e, text);
        return true;
    };
    add(QStringLiteral("ScreenUnlockPassword"), f.password);
    for (const auto& [key, text] : f.values)
        if (!add(key, text))
            return {false, QStringLiteral("The setting %1 cannot hold \"%2\".").arg(key, text)};
    add(QStringLiteral("UseSurcharge"), SwitchText(f.useSurcharge));
    add(QStringLiteral("SurchargeValue"), AmountText(f.surchargeValue));
    if (f.surchargeAccount) // the empty entry stands for no account
        add(QStringLiteral("SurchargeAccount"), QString::number(f.surchargeAccount->ledgerId));
    add(QStringLiteral("UseRoundOff"), SwitchText(f.useRoundOff));
    if (f.roundOffAccount)
        add(QStringLiteral("RoundOffAccount"), QString::number(f.roundOffAccount->ledgerId));

    // ---- every key in one transaction
    try {
        SaveGuard guard(DataEnv().Connection1());
        // text is a reference into writes, so the assignment after the commit uses the form
        // SaveCompanySetting returned, not the one passed in.
        for (auto& [e, text] : writes)
            text = SaveCompanySetting(QString::fromLatin1(e->key), text); // what memory keeps
        guard.commit();
    } catch (const DbError& err) {
        return {false, QStringLiteral("The settings could not be saved: %1").arg(err.text())};
    } catch (const std::exception& err) {
        return {false, QStringLiteral("The settings could not be saved: %1").arg(QString::fromLocal8Bit(err.what()))};
    }

    // ---- committed: the program-wide copies, then the main window
    AppState& s = App();
    // Not before the commit: a failed save returns above and leaves memory as it was.
    for (const auto& [e, text] : writes)
        e->assign(s, text);
    MainWindowMenus& w = MainWindow();
    // Reads the values just assigned, so it must follow the loop.
    ApplyFeatureMenus(w, s);
    // An empty path or a missing file makes no call, so the window keeps the background it has.
    if (!s.BGPicture.isEmpty() && QFileInfo(s.BGPicture).isFile())
        w.setBackgroundPicture(s.BGPicture);
    return {true, {}};
}

// UseInventory 0 hides all nine inventory menus. With 1, the sale type, purchase type and form
// menus also need ShowFormType, and the batch menu needs UseBatchNumber equal to 1. Any other
// value shows all nine whatever those two hold.
void ApplyFeatureMenus(MainWindowMenus& w, const AppState& s)
{
    static const char* const inventory[] = {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuSaleType",
                                            "mnuPurchaseType", "mnuForm", "mnuVehicle", "mnuStockReports"};
    for (const char* m : inventory) {
        bool visible = s.UseInventory != 0;
        if (s.UseInventory == 1) {
            const QLatin1String name(m);
            if (name == QLatin1String("mnuSaleType") || name == QLatin1String("mnuPurchaseType") ||
                name == QLatin1String("mnuForm"))
                visible = s.ShowFormType != 0;
            else if (name == QLatin1String("mnuBatch"))
                visible = s.UseBatchNumber == 1;
        }
        w.setMenuVisible(QString::fromLatin1(m), visible);
    }
    w.setMenuVisible(QStringLiteral("mnuDayBookKeyList"), s.ShowDayBookSecurity == 1);
}

} // namespace korvana
