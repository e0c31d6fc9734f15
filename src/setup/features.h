#pragma once
// The saving of the features dialog (frmSetup) without its window: the forms
// in which its controls' texts are stored, the ledgers its two account lists
// offer, the checks, the one-transaction write of every key, and the main
// window's menus and picture that follow the saved settings.
#include "core/converters.h"

#include <QColor>

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvana {

struct AppState;
class MainWindowMenus;

// ---------------------------------------------------------- stored forms

// A switch: "1" ticked, "0" clear.
QString SwitchText(bool on);
// A number box's stored text: the shortest decimal text of LeadingNumber.
QString NumberText(const QString& typed);
// A whole-number box's stored text: LeadingNumber rounded, halves to even.
QString CountText(const QString& typed);
// An amount box's stored text: the value to four decimals, "0" for text
// that is not a number.
QString AmountText(const QString& typed);
// A colour as stored: the decimal text of 0x00BBGGRR.
std::int32_t ColourValue(const QColor& c);
QString ColourText(const QColor& c);

// ------------------------------------------------------- account lists

struct AccountChoice {
    QString text;              // the entry's text: the ledger's look-up name
    std::int32_t ledgerId = 0; // the entry's item data
};

// Every ledger of the open company as an entry (Name1, Ledger_ID), sorted by
// text without regard to letter case. Database errors throw DbError.
std::vector<AccountChoice> LedgerChoices();

// ---------------------------------------------------------------- saving

// What the dialog hands over when the user saves.
struct FeaturesForm {
    QString password, passwordRetype; // txtScreenUnlockPassword and its retype
    // Every other key with its stored text, already in its stored form.
    std::vector<std::pair<QString, QString>> values;
    bool useSurcharge = false;
    QString surchargeValue; // as typed
    std::optional<AccountChoice> surchargeAccount; // nothing: no entry chosen
    bool useRoundOff = false;
    std::optional<AccountChoice> roundOffAccount;
};

struct FeaturesSaveResult {
    bool saved = false;
    QString message; // why not: a refusal or the store's failure
};

inline const QString kPasswordMismatchMessage = QStringLiteral("Screen Unlock Password mismatched");
inline const QString kSelectSurchargeAccountMessage = QStringLiteral("Please select a surcharge account.");
inline const QString kSurchargeValueMessage = QStringLiteral("Please enter surcharge value in percentage.");
inline const QString kSelectRoundOffAccountMessage = QStringLiteral("Please select a round off account.");

// Checks that no text is longer than a key keeps (kTextColumnWidth: "Screen
// Unlock Password: This box takes at most 250 characters."), the password
// against its retype, the surcharge account and value
// (surcharge on), the round-off account (round-off on) and the background
// picture against the file gate (platform/db/filegate.h); a refusal writes
// nothing. Then every key is written to GenVar in one transaction; when the
// store fails nothing of it stays and the result carries the failure. Only
// after the commit do the program-wide copies (App()) take the new values and
// the main window its menus and background picture.
FeaturesSaveResult SaveFeatures(const FeaturesForm& form);

// The menus the features decide, shown as well as hidden: the inventory
// menus by UseInventory, ShowFormType and UseBatchNumber, "Day Book Codes" by
// ShowDayBookSecurity.
void ApplyFeatureMenus(MainWindowMenus& w, const AppState& s);

} // namespace korvana
