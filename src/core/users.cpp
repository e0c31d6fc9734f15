/*
 * Handles the log-ins: the password scrambling, the log-in remembered in the registry, the
 * company's users and the single master user. Company users are read through the shared DataEnv(),
 * and a failure there is returned as a plain value with its reason left in UserErrorText().
 * MasterLogin works on a connection of its own and lets database errors through to its caller.
 * Scrambling is applied only to the remembered password; the checks compare the typed text with
 * the stored one as it stands.
 */
#include "users.h"

#include "appstate.h"
#include "converters.h"
#include "mainwindowmenus.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/registry.h"

namespace korvana {

// ------------------------------------------------------------ scrambling

namespace {
// The codes 192-253 stand for scrambled letters and digits. A typed
// character that has one of those codes (or is the escape itself) is stored
// behind the escape, so it comes back as typed; ASCII passwords never need it
// and keep the stored text they always had.
constexpr char16_t kEscape = 0x00FF;
// The range takes in the three blocks ScramblePassword writes: 192-217 for capitals, 218-243 for
// small letters and 244-253 for digits. Changing a shift there means changing this range and
// UnscramblePassword too.
bool looksScrambled(char16_t c) { return (c >= 192 && c <= 253) || c == kEscape; }
} // namespace

// Shifts each kind of character into its own block, so the way back is unambiguous: 'A' (65)
// becomes 192, 'a' (97) becomes 218 and '0' (48) becomes 244. The result can be longer than the
// text, by one for each escaped character.
QString ScramblePassword(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z')
            out += QChar(char16_t(c + 127));
        else if (c >= u'a' && c <= u'z')
            out += QChar(char16_t(c + 121));
        else if (c >= u'0' && c <= u'9')
            out += QChar(char16_t(c + 196));
        else if (looksScrambled(c)) {
            // Without the escape a typed "é" (233) would be stored as 233 and come back as 'p',
            // since 233 - 121 is 112.
            out += QChar(kEscape);
            out += ch;
        } else {
            out += ch;
        }
    }
    return out;
}

QString UnscramblePassword(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Tested before the ranges, and the index moves on past the next character so that it is
        // taken literally. An escape at the very end has nothing to protect and is kept as itself.
        if (c == kEscape && i + 1 < text.size())
            out += text[++i];
        else if (c >= 192 && c <= 217)
            out += QChar(char16_t(c - 127));
        else if (c >= 218 && c <= 243)
            out += QChar(char16_t(c - 121));
        else if (c >= 244 && c <= 253)
            out += QChar(char16_t(c - 196));
        else
            out += text[i];
    }
    return out;
}

// ------------------------------------------------------------ remembered log-ins

RememberedLogin LoadRememberedLogin(const QString& section)
{
    // Each flag counts as set only when the stored text is exactly "yes"; a missing one reads as
    // "no". The name and password are fetched only under their flag and are otherwise left as the
    // struct starts them.
    RememberedLogin r;
    const QString yes = QStringLiteral("yes");
    r.rememberName = Registry::getSetting(section, QStringLiteral("rememberusername"), QStringLiteral("no")) == yes;
    if (r.rememberName)
        r.userName = Registry::getSetting(section, QStringLiteral("username"), QString());
    r.rememberPassword = Registry::getSetting(section, QStringLiteral("rememberpassword"), QStringLiteral("no")) == yes;
    if (r.rememberPassword)
        r.password = UnscramblePassword(Registry::getSetting(section, QStringLiteral("password"), QString()));
    return r;
}

void SaveRememberedLogin(const QString& section, bool rememberName, const QString& userName, bool savePassword,
                         const QString& password)
{
    // All four values are written each time. Switching a choice off therefore also overwrites the
    // name or password saved earlier with an empty text.
    const QString yes = QStringLiteral("yes"), no = QStringLiteral("no");
    Registry::saveSetting(section, QStringLiteral("rememberusername"), rememberName ? yes : no);
    Registry::saveSetting(section, QStringLiteral("username"), rememberName ? userName : QString());
    Registry::saveSetting(section, QStringLiteral("rememberpassword"), savePassword ? yes : no);
    Registry::saveSetting(section, QStringLiteral("password"), savePassword ? ScramblePassword(password) : QString());
}

// ------------------------------------------------------------ company users

QString& UserErrorText()
{
    // One text shared by the company log-in functions. Success does not clear it, so it means
    // something only right after a call that failed.
    static QString t;
    return t;
}

// Returns the user's row ID, or -1 with the reason in UserErrorText(). A successful check also
// puts the user's name in the main window's status panel.
std::int32_t CheckUserLogin(const QString& userId, const QString& password)
{
    try {
        Recordset& r = DataEnv().table(QStringLiteral("tblUser"));
        if (r.RecordCount() == 0) {
            UserErrorText() = QStringLiteral("No User");
            return -1;
        }
        // Find is called from the first row, after the count has shown that there is one.
        r.MoveFirst();
        if (!r.Find(u"UserID", userId)) {
            UserErrorText() = QStringLiteral("No Such User");
            return -1;
        }
        const QVariant stored = r.value(u"Password");
        // Null is tested apart because it would turn into an empty text and so match an empty
        // typed password.
        if (stored.isNull() || stored.toString() != password) {
            UserErrorText() = QStringLiteral("Invalid Password");
            return -1;
        }
        const std::int32_t id = std::int32_t(r.value(u"ID").toLongLong());
        MainWindow().setStatusPanel(2, NullToText(r.value(u"Name")));
        return id;
    } catch (const DbError& e) {
        UserErrorText() = e.text();
        return -1;
    }
}

bool SetUserCredentials(std::int32_t userRowId, const QString& userId, const QString& password)
{
    try {
        Recordset& r = DataEnv().table(QStringLiteral("tblUser"));
        if (r.RecordCount() > 0) {
            r.MoveFirst();
            // Looked up by row ID and not by UserID, since the UserID is itself one of the values
            // being changed.
            if (r.Find(u"ID", qint64(userRowId))) {
                r.setValue(u"UserID", userId);
                r.setValue(u"Password", password);
                r.Update();
                return true;
            }
        }
        UserErrorText() = QStringLiteral("No such Userid");
        return false;
    } catch (const DbError& e) {
        UserErrorText() = e.text();
        return false;
    }
}

// True when there is no user at all, or when the first row has both an empty name and an empty
// password; later rows are not looked at. A database error gives false, so it is not mistaken for
// a free log-in.
bool IsLoginFree()
{
    try {
        Connection& c = DataEnv().Connection1();
        auto st = c.prepare(QStringLiteral(R"(SELECT UserID, Password FROM "User" ORDER BY rowid LIMIT 1)"));
        st->bindAll({});
        if (!st->step()) {
            st->reset();
            return true;
        }
        // A Null name or password is not an empty one.
        const bool free = !st->isNull(0) && !st->isNull(1) && st->value(0).toString().isEmpty() &&
                          st->value(1).toString().isEmpty();
        // The values are taken before the reset, which ends the read so that the SELECT is not
        // left open on the shared connection.
        st->reset();
        return free;
    } catch (const DbError& e) {
        UserErrorText() = e.text();
        return false;
    }
}

// ------------------------------------------------------------ master log-in

MasterLogin::MasterLogin() : conn_(std::make_unique<Connection>(QStringLiteral("master")))
{
    conn_->open(AppFolder::masterPath());
}

// Defined here, where Connection is a complete type, as the unique_ptr needs in order to delete
// it.
MasterLogin::~MasterLogin() = default;

// Follows the same rule as IsLoginFree, but on the master database and without catching errors.
bool MasterLogin::isFree()
{
    auto st = conn_->prepare(QStringLiteral(R"(SELECT UserName, Password FROM "User" ORDER BY rowid LIMIT 1)"));
    st->bindAll({});
    if (!st->step()) {
        st->reset();
        return true;
    }
    const bool free = !st->isNull(0) && !st->isNull(1) && st->value(0).toString().isEmpty() && st->value(1).toString().isEmpty();
    st->reset();
    return free;
}

// Only the row with the lowest rowid counts, the same one that change() writes. The comparison is
// exact, including case and spaces, and with no row or a Null value the answer is false.
bool MasterLogin::check(const QString& userName, const QString& password)
{
    auto st = conn_->prepare(QStringLiteral(R"(SELECT UserName, Password FROM "User" ORDER BY rowid LIMIT 1)"));
    st->bindAll({});
    bool ok = false;
    if (st->step())
        ok = !st->isNull(0) && !st->isNull(1) && st->value(0).toString() == userName && st->value(1).toString() == password;
    st->reset();
    return ok;
}

// Returns an empty text on success and otherwise the message to show. Both values are trimmed
// before the test, so a name of spaces alone is refused, and the trimmed forms are what is stored.
QString MasterLogin::change(const QString& userName, const QString& password)
{
    const QString name = userName.trimmed(), pass = password.trimmed();
    if (name.isEmpty() || pass.isEmpty())
        return kZeroLengthMessage;
    SaveGuard guard(*conn_);
    // Finding the row and writing it share one transaction. A Null rowid means the table is empty,
    // and the user is then added instead of changed.
    const QVariant rowid = conn_->scalar(QStringLiteral(R"(SELECT rowid FROM "User" ORDER BY rowid LIMIT 1)"));
    if (rowid.isNull())
        conn_->execute(QStringLiteral(R"(INSERT INTO "User" (UserName, Password) VALUES (?, ?))"), {name, pass});
    else
        conn_->execute(QStringLiteral(R"(UPDATE "User" SET UserName = ?, Password = ? WHERE rowid = ?)"), {name, pass, rowid});
    guard.commit();
    return {};
}

// ------------------------------------------------------------ screen lock

bool IsScreenUnlockKey(const QString& typed) { return typed == App().ScreenUnlockPassword; }

} // namespace korvana
