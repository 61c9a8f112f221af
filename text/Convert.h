// SPDX-License-Identifier: GPL-3.0-or-later
// Text <-> number conversion for the input fields and the result lists. Independent of
// the process locale: '.' is always the decimal point.
#pragma once

#include <QString>
#include <QStringList>

// Reads decimal notation with an optional exponent ("10e-17", "0.4", "-4", ".5", "1E+3").
// Blanks around the number are ignored, and the full-width forms an input method types
// (digits, "．", "＋", "－", "ｅ", "Ｅ", U+2212 and the ideographic space) count as their
// ASCII twins. Throws EConvertError for anything else, the empty text included, and for
// values beyond the double range. A value below the smallest double reads as the
// nearest double (zero or a subnormal).
double StrToFloat(const QString& text);

// The shortest text that StrToFloat reads back to the same double. Written out in
// decimals while the value's decimal exponent is from -4 to 15 ("-4", "0.0001",
// "1234567890123456.8"), in exponent form below and above, with a signed exponent of at
// least two digits ("1e-05", "1e+16", "1.268857754044952e-22"). Non-finite values give
// "INF", "-INF" or "NAN".
QString FloatToStr(double value);

// The forms of FloatToStr's texts: at most this many significant digits, written out
// while the decimal exponent lies in [kPlainExponentMin, kPlainExponentMax], with an
// exponent of at most kMaxExponentDigits digits otherwise.
inline constexpr int kMaxSignificantDigits = 17;
inline constexpr int kPlainExponentMin = -4;
inline constexpr int kPlainExponentMax = 15;
inline constexpr int kMaxExponentDigits = 3;

// The longest texts FloatToStr gives, one per form (exponent, small plain, large plain),
// with each digit that varies written as `digit`: whatever fits these fits every number
// text, once `digit` is the widest digit of the font.
QStringList LongestFloatTexts(QChar digit);

// A measured value with its standard error, as a result is quoted: the error to two
// significant digits, the value to the same decimal place ("0.4002 ± 0.0013",
// "-6.2112e+43 ± 1.2e+39"), each written as FloatToStr writes the double it is rounded
// to. A zero or non-finite error leaves the value whole ("0.4 ± 0").
QString ValueWithErrorToStr(double value, double error);

// `value` rounded to `digits` significant digits (1 to 17), as FloatToStr writes the
// double it is rounded to ("1.235" for 1.23456 at 4).
QString FloatToStrRounded(double value, int digits);
