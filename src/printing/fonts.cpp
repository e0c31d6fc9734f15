#include "fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSet>
#include <mutex>

namespace korvana {

const QStringList& IndianScriptFonts()
{
    static const QStringList families{
        QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Gurmukhi"),
        QStringLiteral("Noto Sans Gujarati"),   QStringLiteral("Noto Sans Bengali"),
        QStringLiteral("Noto Sans Oriya"),      QStringLiteral("Noto Sans Tamil"),
        QStringLiteral("Noto Sans Telugu"),     QStringLiteral("Noto Sans Kannada"),
        QStringLiteral("Noto Sans Malayalam"),
    };
    return families;
}

void UseIndianScriptFonts()
{
    // The layouts' fonts, the generic names a skin or the system may give,
    // and the family the windows are drawn in here.
    QStringList used{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif"),
                     QStringLiteral("Sans Serif"),  QStringLiteral("Monospace"),        QStringLiteral("Serif")};
    if (qGuiApp) {
        const QFont app = QGuiApplication::font();
        used << app.family() << QFontInfo(app).family();
    }
    // Pages are laid out on the windows' thread (the preview) and on a
    // print's own thread at once.
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    static QSet<QString> done;
    for (const QString& family : std::as_const(used)) {
        if (family.isEmpty() || done.contains(family))
            continue;
        done.insert(family);
        // Substitutes are tried, in order, for every character the family lacks.
        QFont::insertSubstitutions(family, IndianScriptFonts());
    }
}

} // namespace korvana
