#pragma once
// A refusal as the windows word it, without the reason they give after it:
// "Enter Valid Date" of "Enter Valid Date\nTo: ...". The reasons themselves
// are checked where the boxes are typed into; elsewhere a test names the
// refusal alone.
#include <QString>
#include <QStringList>

namespace korvana::testing {

inline QString Refusal(const QString& message) { return message.section(u'\n', 0, 0); }
// The same on the message line, where the reason follows a colon.
inline QString RefusalOnLine(const QString& message) { return message.section(QStringLiteral(": "), 0, 0); }
inline QStringList Refusals(const QStringList& messages)
{
    QStringList out;
    for (const QString& m : messages)
        out << Refusal(m);
    return out;
}

} // namespace korvana::testing
