#pragma once
// The two log-ins: the master log-in against the master file's first User row,
// and the company log-in against the open company's User table (modUser);
// the remembered log-ins in the per-user settings store, the password
// scrambled (modEncrypt); and the screen lock's key test.
#include <QString>
#include <cstdint>
#include <memory>

namespace korvana {

class Connection;

// ------------------------------------------------------------ scrambling

// A-Z, a-z and 0-9 move to the codes 192-253; a character that has one of
// those codes (or the escape U+00FF) is kept behind the escape U+00FF; every
// other character stays. Unscrambling gives back exactly what was typed.
// This only obscures a remembered password; it is no encryption.
QString ScramblePassword(const QString& text);
QString UnscramblePassword(const QString& text);

// ------------------------------------------------------------ remembered log-ins

inline const QString kMasterLoginSection = QStringLiteral("GenericOptions");

struct RememberedLogin {
    bool rememberName = false;
    QString userName;
    bool rememberPassword = false;
    QString password; // unscrambled
};
// Section "GenericOptions" for the master log-in, the company's file name for
// the company log-in.
RememberedLogin LoadRememberedLogin(const QString& section);
// Writes what the log-in window shows: the name only when remembered, the
// password (scrambled) only when saved.
void SaveRememberedLogin(const QString& section, bool rememberName, const QString& userName, bool savePassword,
                         const QString& password);

// ------------------------------------------------------------ company users (modUser)

// The reason the last failing routine below gave.
QString& UserErrorText();

// The ID of the user with that log-in name (found ignoring case) and exactly
// that password, or -1 ("No User", "No Such User", "Invalid Password" or the
// database's error in UserErrorText). On success the user's name goes into
// the main window's status panel 2.
std::int32_t CheckUserLogin(const QString& userId, const QString& password);
// Rewrites the log-in name and password of the user row `userRowId`; false
// ("No such Userid" or the database's error) when it cannot.
bool SetUserCredentials(std::int32_t userRowId, const QString& userId, const QString& password);
// True when the open company needs no log-in: no user row, or a first row
// with an empty name and password. A database error gives false with the
// reason in UserErrorText: the log-in is then asked, never skipped.
bool IsLoginFree();

inline const QString kInvalidLoginMessage = QStringLiteral("Invalid User Name or Password, try again!");

// ------------------------------------------------------------ master log-in

// The master file's log-in, on a connection of its own while it lives.
class MasterLogin {
public:
    MasterLogin();  // opens Data/comp.akr; throws DbError when it cannot
    ~MasterLogin();
    // No row, or a first row with an empty name and password: nothing to ask.
    bool isFree();
    // Exact, case-sensitive, untrimmed comparison with the first row.
    bool check(const QString& userName, const QString& password);
    // Stores the trimmed name and password in the first row (adding one when
    // there is none); "" on success, else "Zero Length Not Allowed".
    QString change(const QString& userName, const QString& password);

private:
    std::unique_ptr<Connection> conn_;
};
inline const QString kZeroLengthMessage = QStringLiteral("Zero Length Not Allowed");

// ------------------------------------------------------------ screen lock

// True when `typed` is exactly the open company's unlock key.
bool IsScreenUnlockKey(const QString& typed);

} // namespace korvana
