/*
 * Turns QVariant values and typed texts into display text, money and numbers, and builds the
 * wording for amounts, periods and refusals. Number texts go through readNumberText, which
 * IsNumericValue, CurrencyFromText and NumberFromText share so that they agree on what a number
 * is; LeadingNumber scans by its own, looser rule. The period checks come in two layers: overloads
 * that take the bounds, and short ones that read PeriodFrom and PeriodTo from App() at each call.
 * A reason function answers with an empty text when there is nothing to object to, and WithReason
 * and WithReasonInLine build on that.
 */
#include "converters.h"

#include "appstate.h"
#include "dates.h"
#include "platform/db/connection.h"
#include "platform/messages.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace korvana {

namespace {
bool isCurrency(const QVariant& v) { return v.typeId() == qMetaTypeId<Currency>(); }

bool isNumberType(const QVariant& v) { return isNumberVariant(v); }

// A text that reads as a number: blanks, sign, decimals, thousands separators, exponent.
bool readNumberText(const QString& text, double* out, std::optional<Currency>* exact)
{
    // Either output pointer may be null. `exact` means something only when the function returns
    // true: it can already be filled when the floating reading below then refuses the text. It
    // stays empty for a number that Currency::parse does not take.
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (exact) {
        QString plain = t;
        plain.remove(u',');
        *exact = Currency::parse(plain);
        // A plain decimal in ASCII digits reads as a floating number as well:
        // that slower reading is needed only when it is asked for.
        if (*exact && !out) {
            // Text with characters beyond ASCII is not accepted on the word of Currency::parse
            // alone; it falls through, and the floating reading decides.
            bool ascii = true;
            for (QChar ch : plain)
                ascii = ascii && ch.unicode() < 0x80;
            if (ascii)
                return true;
        }
    }
    bool ok = false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    double d = c.toDouble(t, &ok);
    // Commas are dropped only after the text has failed as it stands. Indian grouping such as
    // "1,00,000" does not follow groups of three, and reads as 100000 once the commas are gone.
    if (!ok) {
        QString plain = t;
        plain.remove(u',');
        d = c.toDouble(plain, &ok);
    }
    // "inf", "nan" and numbers too large for a double are no numbers: a
    // reading must never hand an infinity or a NaN on.
    ok = ok && std::isfinite(d);
    if (ok && out)
        *out = d;
    return ok;
}

// Indexed by the number itself, 1 to 19. Each word carries its own trailing space, so
// NumberToWords can join parts without adding separators.
const char* const kUnits[] = {"", "One ", "Two ", "Three ", "Four ", "Five ", "Six ", "Seven ", "Eight ", "Nine ",
                              "Ten ", "Eleven ", "Twelve ", "Thirteen ", "Fourteen ", "Fifteen ", "Sixteen ",
                              "Seventeen ", "Eighteen ", "Nineteen "};
const char* const kTens[] = {"", "", "Twenty ", "Thirty ", "Forty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};
} // namespace

QString NullToText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // Currency is a registered type whose id is known only at run time, so it cannot be a case
    // label and is tested before the switch.
    if (isCurrency(v))
        return v.value<Currency>().toPlainString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return Dates::formatShort(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as "no time", so a date stored as a date-time shows
        // as a plain date.
        if (dt.time() == QTime(0, 0))
            return Dates::formatShort(dt.date());
        return Dates::formatShort(dt.date()) + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    case QMetaType::Double:
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004".
    case QMetaType::Float: return QLocale::c().toString(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

bool IsNumericValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (isNumberType(v))
        return true;
    if (v.typeId() == QMetaType::QString)
        return readNumberText(v.toString(), nullptr, nullptr);
    return false;
}

Currency NullToCurrency(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (isCurrency(v))
        return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? Currency::fromRupees(-1) : Currency(); // True is -1, as stored by the old files
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return Currency::fromRupees(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return Currency::fromDouble(v.toDouble());
    // Text that is no number becomes zero here, the same as null. A caller that must tell a bad
    // text from a real zero needs CurrencyFromText.
    case QMetaType::QString: return CurrencyFromText(v.toString()).value_or(Currency());
    default: return {};
    }
}

std::optional<Currency> CurrencyFromText(const QString& text)
{
    std::optional<Currency> exact;
    if (!readNumberText(text, nullptr, &exact))
        return std::nullopt;
    // The exact decimal is preferred because it never passes through a double. Only a text such as
    // "1e3" is read a second time, as 1000, and converted from floating point.
    if (exact)
        return exact;
    double d = 0; // a number in another form: an exponent, ...
    readNumberText(text, &d, nullptr);
    return Currency::fromDouble(d);
}

double NumberFromText(const QString& text)
{
    double d = 0;
    return readNumberText(text, &d, nullptr) ? d : 0;
}

QString TextLimitMessage(int width) { return QStringLiteral("This box takes at most %1 characters.").arg(width); }

QString CutToWidth(const QString& text, qsizetype width)
{
    if (text.size() <= width)
        return text;
    if (width <= 0)
        return {};
    // The width counts UTF-16 units, and a character outside the basic plane takes two. If the cut
    // would fall between them, the whole character goes, so the result may be one unit shorter
    // than `width`. text[n] exists because the text is longer than `width` here.
    qsizetype n = width;
    if (text[n - 1].isHighSurrogate() && text[n].isLowSurrogate())
        --n;
    return text.left(n);
}

QString FormatAmountText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (!IsNumericValue(v))
        return v.toString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // A stored quantity or factor beyond the money range still shows.
        const double d = v.toDouble();
        // Currency counts ten-thousandths in 64 bits, so it ends a little above 9.22e14. The test
        // stops short of that, and larger values are printed directly without being converted.
        if (std::fabs(d) >= 9e14)
            return QLocale::c().toString(d, 'f', 2);
    }
    const Currency c = NullToCurrency(v);
    if (c.isZero()) {
        // Only a true zero is blank; 0.00004 is not zero for the test.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return v.toDouble() == 0 ? QString() : c.toString2();
        return {};
    }
    return c.toString2();
}

bool IsDateInPeriod(const QString& text, const QDate& from, const QDate& to)
{
    const auto dt = Dates::parseDateTime(text);
    // An unreadable text or an invalid bound counts as outside the period.
    if (!dt || !from.isValid() || !to.isValid())
        return false;
    return *dt >= QDateTime(from, QTime(0, 0)) && *dt <= QDateTime(to, QTime(0, 0));
}

bool IsDateInPeriod(const QString& text) { return IsDateInPeriod(text, App().PeriodFrom, App().PeriodTo); }

bool IsDateInPeriod(const QDate& d) { return d.isValid() && d >= App().PeriodFrom && d <= App().PeriodTo; }

QString WhyNotInPeriod(const QString& text, const QDate& from, const QDate& to)
{
    const auto dt = Dates::parseDateTime(text);
    if (!dt)
        return Dates::whyNoDate(text);
    // Asks the same test the callers use, so an empty reason and "in the period" cannot drift
    // apart.
    if (IsDateInPeriod(text, from, to))
        return {};
    return QStringLiteral("%1 lies outside the period %2 to %3.")
        .arg(Dates::formatDdMmmYyyy(dt->date()), Dates::formatDdMmmYyyy(from), Dates::formatDdMmmYyyy(to));
}

QString WhyNotInPeriod(const QString& text) { return WhyNotInPeriod(text, App().PeriodFrom, App().PeriodTo); }

QString WhyNotInPeriod(const QDate& d)
{
    // The date goes through text to reuse the wording above, so Dates::parseDateTime must be able
    // to read what formatDdMmmYyyy writes.
    return d.isValid() ? WhyNotInPeriod(Dates::formatDdMmmYyyy(d)) : QStringLiteral("No date has been given.");
}

namespace {
QString whyEither(const QString& fromText, const QString& toText, QString (*why)(const QString&))
{
    // Only the first complaint is returned, From before To. The two dates are not compared with
    // each other.
    if (const QString w = why(fromText); !w.isEmpty())
        return QStringLiteral("From: ") + w;
    if (const QString w = why(toText); !w.isEmpty())
        return QStringLiteral("To: ") + w;
    return {};
}
QString whyNoDate(const QString& text) { return Dates::whyNoDate(text); }
QString whyNotInPeriod(const QString& text) { return WhyNotInPeriod(text); }
} // namespace

QString WhyNotInPeriod(const QString& fromText, const QString& toText) { return whyEither(fromText, toText, whyNotInPeriod); }

QString WhyNoDates(const QString& fromText, const QString& toText) { return whyEither(fromText, toText, whyNoDate); }

QString WithReason(const QString& refusal, const QString& reason)
{
    return reason.isEmpty() ? refusal : refusal + u'\n' + reason;
}

QString WithReasonInLine(const QString& refusal, const QString& reason)
{
    return reason.isEmpty() ? refusal : refusal + QStringLiteral(": ") + reason;
}

void WarnIfSunday(const QDate& d)
{
    // Only tells the user; nothing is refused. The test depends on weekdayName giving the English
    // name.
    if (Dates::weekdayName(d) == u"Sunday")
        Messages::show(QStringLiteral("Sunday!!"));
}

QString NumberToWords(std::int64_t n)
{
    // Zero and negative numbers give no words, which also ends the recursion. Example: 12345678
    // splits into 1 crore, 23 lakh, 45 thousand, 6 hundred and 78, giving "One Crore Twenty Three
    // Lakh Forty Five Thousand Six Hundred Seventy Eight " with a trailing space that
    // AmountInWords relies on.
    if (n <= 0)
        return {};
    QString out;
    // The crore count has no upper bound of 99, so it is worded by the full function:
    // 1000000000000 is 100000 crore and reads "One Lakh Crore ".
    if (n / 10000000 > 0)
        out += NumberToWords(n / 10000000) + QStringLiteral("Crore ");
    const std::int64_t lakhs = (n % 10000000) / 100000;
    if (lakhs > 0)
        out += NumberToWords(lakhs) + QStringLiteral("Lakh ");
    const std::int64_t r = n % 100000;
    if (r / 1000 > 0)
        out += NumberToWords(r / 1000) + QStringLiteral("Thousand ");
    if ((r % 1000) / 100 > 0)
        out += NumberToWords((r % 1000) / 100) + QStringLiteral("Hundred ");
    const std::int64_t t = r % 100;
    // Ten to nineteen have words of their own and end the number; the tens and units below must
    // not be added to them.
    if (t >= 10 && t <= 19)
        return out + QLatin1String(kUnits[t]);
    if (t / 10 >= 2)
        out += QLatin1String(kTens[t / 10]);
    if (t % 10 >= 1)
        out += QLatin1String(kUnits[t % 10]);
    return out;
}

QString AmountInWords(const Currency& amount)
{
    // The sign is dropped, so the words are the same for a debit and a credit.
    const Currency a = amount.abs();
    std::int64_t rupees = a.wholeRupees();
    const std::int64_t fracRaw = a.raw() % Currency::kScale; // ten-thousandths
    // Halves go to the even paisa: 12.345 leaves 3450 ten-thousandths, 34.5 paise, and reads "Rs
    // Twelve Paisa Thirty Four Only".
    std::int64_t paise = divideRounded(fracRaw, 100, Rounding::HalfEven);
    if (paise == 100) { // 0.995 and up is a whole rupee, not "Paisa One Hundred"
        ++rupees;
        paise = 0;
    }
    if (rupees != 0 && paise == 0)
        return QStringLiteral("Rs ") + NumberToWords(rupees) + QStringLiteral("Only");
    if (rupees != 0)
        return QStringLiteral("Rs ") + NumberToWords(rupees) + QStringLiteral("Paisa ") + NumberToWords(paise) + QStringLiteral("Only");
    if (paise != 0)
        return QStringLiteral("Paisa ") + NumberToWords(paise) + QStringLiteral("Only");
    // Reached for zero and for amounts that round to no paise, such as 0.004.
    return {};
}

QString FormatDrCr(const Currency& amount)
{
    // The sign becomes the side: negative is Cr, while zero and positive are Dr.
    if (amount.isNegative())
        return amount.abs().toString2() + QStringLiteral(" Cr");
    return amount.toString2() + QStringLiteral(" Dr");
}

double LeadingNumber(const QString& text)
{
    QString t;
    t.reserve(text.size());
    // Blanks are removed everywhere, not just at the ends, so "1 234 kg" gives 1234. A comma is
    // not removed and ends the number: "1,234" gives 1.
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            t += c;
    // sign, digits with one decimal point, then an exponent only when digits follow it
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    bool digits = false;
    // isDigit also accepts digits of other scripts, hence the ASCII limit beside it.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    qsizetype end = i;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            ++j;
        const qsizetype expFrom = j;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128)
            ++j;
        // The exponent counts only when it has digits: "2e3x" gives 2000, but "3em" gives 3.
        if (j > expFrom)
            end = j;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(t.left(end), &ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return d;
}

bool IsQuantityInRange(double q) { return std::isfinite(q) && std::fabs(q) < kQuantityLimit; }

QString QuantityRangeMessage(const QString& what)
{
    // The limit is written out here separately from kQuantityLimit, so a change to one needs the
    // other.
    return QStringLiteral("The %1 must be a number below 1,000,000,000,000,000,000.").arg(what);
}

QString AmountRangeMessage(const QString& what)
{
    return QStringLiteral("The %1 is beyond the largest amount that can be kept (%2).")
        .arg(what, Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toString2());
}

bool ReadRegistryValue(Registry::Root root, const QString& subKey, const QString& valueName, QString& result)
{
    const auto v = Registry::value(root, subKey, valueName);
    // The length is measured in bytes of the local encoding, so a text of fewer than 1023
    // characters can still be refused. On refusal `result` is emptied, and the caller does not
    // keep an earlier value.
    if (!v || v->toLocal8Bit().size() > 1023) { // with its NUL, longer than the 1024-byte buffer
        result.clear();
        return false;
    }
    result = *v;
    return true;
}

} // namespace korvana
