#pragma once
// Small conversions every window uses: null-safe text and money from stored
// values, amount texts, Dr/Cr balances, the amount in words (Indian grouping),
// the period test, the Sunday warning, the per-user registry read.
#include "platform/currency.h"
#include "platform/registry.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace korvana {

QString NullToText(const QVariant& v);
// At most `width` UTF-16 units of `text` (a column's width), cut at a
// character boundary: never between the halves of a surrogate pair.
QString CutToWidth(const QString& text, qsizetype width);
// The width of the books' text columns (names, descriptions, narrations,
// addresses, log-ins, settings) unless a shorter one is named.
inline constexpr int kTextColumnWidth = 250;
// What a box or a save says of a text longer than `width` characters: "This
// box takes at most 250 characters."
QString TextLimitMessage(int width);
bool IsNumericValue(const QVariant& v);
// Blank for null and zero; "#0.00" (halves to even) for other numbers; any
// other text unchanged.
QString FormatAmountText(const QVariant& v);
// Null and non-numbers give 0; a number outside the money range throws CurrencyOverflow.
Currency NullToCurrency(const QVariant& v);
// The money value of a text that IsNumericValue accepts (four decimals,
// halves to even); nothing for any other text. A number outside the money
// range throws CurrencyOverflow.
std::optional<Currency> CurrencyFromText(const QString& text);
// The floating value of a text that IsNumericValue accepts, every decimal
// and the sign kept; 0 for any other text. IsNumericValue never accepts
// "inf", "nan" or a number too large for a double ("1e400"), so no reading
// of a typed number yields an infinity or a NaN.
double NumberFromText(const QString& text);
// True when `text` is a date (with its time, if any) within the period,
// both ends included.
bool IsDateInPeriod(const QString& text);
bool IsDateInPeriod(const QString& text, const QDate& from, const QDate& to);
// True when `d` is a date within the period (PeriodFrom to PeriodTo), both
// ends included: the dates the pickers bounded to the period offer.
bool IsDateInPeriod(const QDate& d);
// Why IsDateInPeriod refuses `text`, as a sentence to show after the
// refusal: why it is no date, or that its date lies outside the period,
// named ("01-Apr-2027 lies outside the period 01-Apr-2025 to
// 31-Mar-2026."); empty when it is a date within the period.
QString WhyNotInPeriod(const QString& text, const QDate& from, const QDate& to);
QString WhyNotInPeriod(const QString& text);
QString WhyNotInPeriod(const QDate& d);
// The same of two boxes, From and To: the first box refused, named ("To:
// ..."). WhyNoDates asks only for dates, of any day.
QString WhyNotInPeriod(const QString& fromText, const QString& toText);
QString WhyNoDates(const QString& fromText, const QString& toText);
// A refusal ("Enter Valid Date") with its reason on the line after it, or,
// for the message line, after a colon on the same line.
QString WithReason(const QString& refusal, const QString& reason);
QString WithReasonInLine(const QString& refusal, const QString& reason);
// Shows "Sunday!!" when the date is a Sunday; refuses nothing.
void WarnIfSunday(const QDate& d);
// "Rs Twelve Only", "Rs Ten Paisa Five Only", "Paisa Fifty Only", "" for zero;
// the sign is dropped. Crores go on counting (Crore Crore ...) however large.
QString AmountInWords(const Currency& amount);
// Words of a whole number with Indian grouping, each word followed by a blank.
QString NumberToWords(std::int64_t n);
// "150.76 Cr" for negative, "0.00 Dr" for zero and positive amounts.
QString FormatDrCr(const Currency& amount);
// The number a text starts with, as a typed-in number is read: blanks are
// skipped, then a sign, digits with one decimal point and an exponent; 0 when
// the text does not start with a number.
double LeadingNumber(const QString& text);
// Quantities and the factors between units, wherever they are typed, stay
// below 10^18 in size: beyond it a double no longer counts whole units and no
// amount of them fits the books. Refused where typed, with this message.
inline constexpr double kQuantityLimit = 1e18;
bool IsQuantityInRange(double q); // finite and smaller than kQuantityLimit in size
// "The quantity must be a number below 1,000,000,000,000,000,000."
QString QuantityRangeMessage(const QString& what);
// "The rate is beyond the largest amount that can be kept (922337203685477.58)."
QString AmountRangeMessage(const QString& what);
// A value of the per-user registry store; false and "" when missing or longer than 1024 bytes.
bool ReadRegistryValue(Registry::Root root, const QString& subKey, const QString& valueName, QString& result);

} // namespace korvana
