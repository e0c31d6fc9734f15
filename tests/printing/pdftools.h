#pragma once
// Reading back the PDF files a test printed: poppler's pdftotext and pdfinfo.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvana::testing {

inline QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page, laid out as printed; pages split at form feeds.
inline QStringList pdfPages(const QString& path)
{
    QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline QString pdfText(const QString& path) { return pdfPages(path).join(u'\f'); }

// The lines of a page with their runs of blanks squeezed to one, for comparisons.
inline QStringList pdfLines(const QString& pageText)
{
    QStringList out;
    for (QString line : pageText.split(u'\n')) {
        line = line.simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

struct PdfInfo {
    int pages = 0;
    double widthPt = 0, heightPt = 0; // of the first page
};

inline PdfInfo pdfInfo(const QString& path)
{
    PdfInfo info;
    const QString out = runTool(QStringLiteral("pdfinfo"), {path});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) {
        info.widthPt = size.captured(1).toDouble();
        info.heightPt = size.captured(2).toDouble();
    }
    return info;
}

// Every word with its box in points from the page's top-left corner.
struct PdfWord {
    int page = 0; // from 1
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline std::vector<PdfWord> pdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&#39;"), QLatin1String("'"));
        words.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// The first word equal to `text` (on `page` when given); a word with page 0 when none.
inline PdfWord findWord(const std::vector<PdfWord>& words, const QString& text, int page = 0)
{
    for (const auto& w : words)
        if (w.text == text && (page == 0 || w.page == page))
            return w;
    return {};
}

// The font names the PDF embeds (pdffonts), e.g. "DejaVuSansMono-Bold".
inline QStringList pdfFonts(const QString& path)
{
    QStringList fonts;
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(u'\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            fonts << name.section(u'+', -1); // drop the subset tag
    }
    return fonts;
}

// A company address in Hindi and one in Punjabi, and words of them that
// pdftotext gives back exactly as typed. Not every word does: Qt's PDF
// writer tells the reader the characters only of glyphs the font's character
// map reaches, so a glyph the shaping made of several characters (the "दु"
// of "दुकान", the "ि" placed before its consonant in "लुधियाना") prints right
// but reads back without them; and a vowel sign drawn before its consonant
// (the "ਿ" of "ਲੁਧਿਆਣਾ") reads back out of place.
inline const QString kHindiAddress = QStringLiteral("दुकान नं. 12, माल रोड, लुधियाना");
inline const QString kPunjabiAddress = QStringLiteral("ਮਾਲ ਰੋਡ, ਲੁਧਿਆਣਾ, ਪੰਜਾਬ");
inline const QStringList kIndianScriptWords = {QStringLiteral("नं. 12, माल रोड,"), QStringLiteral("ਮਾਲ ਰੋਡ,"),
                                               QStringLiteral("ਪੰਜਾਬ")};
// The Noto fonts a print of those addresses embeds.
inline const QStringList kIndianScriptFonts = {QStringLiteral("NotoSansDevanagari"), QStringLiteral("NotoSansGurmukhi")};

// What of the addresses above a printed PDF lacks: fonts not embedded, words
// not read back ("" when nothing).
inline QString missingIndianScripts(const QString& pdf)
{
    QStringList missing;
    const QString embedded = runTool(QStringLiteral("pdffonts"), {pdf});
    for (const QString& font : kIndianScriptFonts)
        if (!embedded.contains(font))
            missing << QStringLiteral("font ") + font;
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& word : kIndianScriptWords)
        if (!text.contains(word))
            missing << QStringLiteral("word ") + word;
    return missing.isEmpty() ? QString() : missing.join(QStringLiteral("; ")) + u'\n' + embedded + text;
}

// With KORVANA_PRINT_PNG_DIR set, saves the PDF's pages there as PNG files
// named after `name`, for looking at the prints; otherwise does nothing.
// KORVANA_PRINT_PNG_DPI sets the resolution (60 when not set).
inline void pagesAsPng(const QString& pdf, const QString& name)
{
    const QString dir = qEnvironmentVariable("KORVANA_PRINT_PNG_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QString dpi = qEnvironmentVariable("KORVANA_PRINT_PNG_DPI", QStringLiteral("60"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), dpi, QStringLiteral("-png"), pdf, dir + u'/' + name});
}

} // namespace korvana::testing
