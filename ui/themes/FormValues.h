#pragma once
// How the theme dialogs turn box texts into theme values and back. Fixed-point values have 20 fraction bits
// (1.0 = 1 << 20); colours on screen are QColor (red, green, blue), in the theme ThemeColor (blue, green, red,
// alpha). Box texts are UTF-16, as the theme's strings are.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "themes/Theme.h"

namespace folivra {

// An integer box as a number: leading blanks skipped, an optional sign, then digits up to the first other
// character. No digits, or a value outside 32 bits, reads as 0.
int32_t ReadIntegerText(const QString& text);
// A box that must hold an integer and nothing else (blanks around it allowed); none when it does not or when
// the value does not fit 32 bits.
std::optional<int32_t> ParseIntegerStrict(const QString& text);

// A decimal number (leading blanks, optional sign, digits with an optional point, optional exponent; reading
// stops where the number cannot go on; no number is 0) times 2^20, truncated toward zero and held within 64 bits.
int64_t ReadFixedText(const QString& text);
// value * 2^-20 rounded to single precision, formatted "%.2f".
QString FixedText(int64_t value);

// The colour a button shows (alpha dropped) and the theme colour it stores (alpha 255).
QColor ButtonColorFromTheme(ThemeColor color);
ThemeColor ThemeColorFromButton(const QColor& color);

}  // namespace folivra
