#pragma once
// Digits of the Indian scripts (Devanagari, Bengali, Gurmukhi, Gujarati,
// Oriya, Tamil, Telugu, Kannada, Malayalam) are the digits they stand for
// wherever a figure or a date is typed or pasted: a typist on a Hindi
// keyboard layout types "१२३" for 123. Everything else is left as it is.
#include <QChar>
#include <QString>

namespace korvana {

// The ASCII digit `c` stands for when it is a digit of an Indian script;
// `c` itself otherwise.
inline QChar AsciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x0966 && u <= 0x0D6F && c.category() == QChar::Number_DecimalDigit)
        return QChar(char16_t(u'0' + c.digitValue()));
    return c;
}

// `text` with every digit of an Indian script written as its ASCII digit.
inline QString AsciiDigits(QString text)
{
    for (QChar& c : text)
        c = AsciiDigit(c);
    return text;
}

} // namespace korvana
