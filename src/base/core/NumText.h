#pragma once
// DecodedRecord and writing numbers the way the program's files, fields and settings do.
// Every module uses these; none re-implements them.

#include <QLocale>
#include <QString>
#include <optional>
#include <cstdint>

namespace NumText {

// Longest leading number of a text: blanks are ignored wherever they stand, then an
// optional sign, digits and at most one "." as decimal point; reading stops at the
// first other character. A text without a number reads as 0 ("", "-", "abc").
double Val(const QString& text);
// Val of a text whose leading numeric part holds at least one digit; nothing otherwise
// (" abc", "----", "-.", "").
std::optional<double> ValIfNumber(const QString& text);

// Val after the first comma of the text has been turned into a period ("12,5" -> 12.5).
double ValPunkt(const QString& text);

// Whole number nearest to x, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// clamped to the 32-bit range.
int32_t RoundEven(double x);
// The same whole number as a double, not clamped (std::nearbyint in the default rounding
// mode: -0.4 -> -0.0, NaN and the infinities as they are), computed here without libm.
double NearestEven(double x);

// Largest whole number not above x ("Int").
double IntFloor(double x);

// Whole number nearest to x, halves away from zero, after x has been taken to
// 15 significant digits (so 21.15 counts as 21.15, not as 21.149999...).
double RoundHalfAway(double x);

// Shortest decimal text of x with "." and up to 15 significant digits, no exponent for
// ordinary magnitudes: 20.5, 21, -3.5, 0.5.
QString Plain(double x);
// Plain as Latin-1 bytes into buf, which holds at least kPlainChars bytes; returns the
// number of bytes (for writers of many values).
constexpr int kPlainChars = 400;
int PlainChars(double x, char* buf);

// Decimal text with one leading blank for a non-negative number and a minus sign for a
// negative one, no zero before the point: " 2000", "-1", " 12.5", " .5", "-.5".
QString Str(double x);

// Digit pattern "0", "00", "0000", "00000": at least `digits` digits with leading zeros,
// value taken to the nearest whole number (halves away from zero), minus sign before the
// zeros (-50 with 5 digits gives "-00050").
QString Pattern(double x, int digits);

// Regional formats: the decimal separator is the locale's (QLocale() by default).
// Fixed1 is "##0.0"/"#0.0": at least one digit before the separator, exactly one after it
// (halves away from zero), a minus sign for negative values, no grouping.
QString Fixed1(double x, const QLocale& locale = QLocale());
// "##0": whole number, no leading zeros, no grouping.
QString Whole(double x);
// Shortest text in the regional format (25,5 on a German system; 0,5; -3).
QString Regional(double x, const QLocale& locale = QLocale());
// The regional decimal separator.
QChar DecimalSeparator(const QLocale& locale = QLocale());

// Reads a number shown in the regional format (as the fields and labels show them):
// the regional separator is turned into "." before the lenient reading.
double ValRegional(const QString& text, const QLocale& locale = QLocale());

}  // namespace NumText
