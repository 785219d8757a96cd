/*
 * Converts between the text typed in a box and the numbers and colours of a theme. Both integer
 * readers skip blanks and share one scanner; the lenient one ignores what follows the digits and
 * the strict one rejects it. The fixed-point reader first copies the numeric prefix into an ASCII
 * token, then converts, scales and clamps it, so bad input ends as 0 or a limit rather than an
 * error.
 */
#include "ui/themes/FormValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace folivra {

namespace {

bool IsBlank(QChar c) {
  const char16_t u = c.unicode();
  return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Reads [sign] digits from `i`; none when there is no digit or the value leaves 32 bits.
std::optional<int32_t> ScanInteger(const QString& text, qsizetype& i) {
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const qsizetype digits = i;
  int64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (overflow) continue;  // the rest of the digits still belong to the number
    value = value * 10 + (text[i].unicode() - u'0');
    // The limit is 2^31, one above the largest int32, because the sign is applied only later:
    // "-2147483648" is accepted, while "2147483648" fails the range check below. Stopping here
    // also keeps value far from overflowing 64 bits.
    overflow = value > int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  if (i == digits) return std::nullopt;
  if (negative) value = -value;
  if (overflow || value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ReadIntegerText(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return ScanInteger(text, i).value_or(0);
}

std::optional<int32_t> ParseIntegerStrict(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::optional<int32_t> value = ScanInteger(text, i);
  while (i < text.size() && IsBlank(text[i])) ++i;
  // "12 " gives 12 and "12x" gives none. Blank text gets past this test, but the scan found no
  // digits, so the result is none as well.
  if (i != text.size()) return std::nullopt;
  return value;
}

int64_t ReadFixedText(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // The longest prefix that is a number, in ASCII for from_chars (which takes no '+').
  std::string token;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') token += '-';
    ++i;
  }
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) token += static_cast<char>(text[i].unicode());
  if (i < text.size() && text[i] == u'.') {
    token += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) token += static_cast<char>(text[i].unicode());
  }
  // A lone sign or point, such as "-.", has no digits, while ".5" and "5." each have one.
  if (digits == 0) return 0;
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    // An exponent counts only when digits follow it.
    qsizetype j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) {
      negativeExponent = text[j] == u'-';
      if (negativeExponent) exponent += '-';
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += static_cast<char>(text[j].unicode());
      token += exponent;
    } else {
      // "2e-" is read as 2, so the sign of the dropped exponent must not turn an out-of-range
      // result into 0.
      negativeExponent = false;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Out of range covers both ends: "1e-400" is too small and becomes 0, "1e400" is too large and
    // goes to the limit of its sign.
    if (negativeExponent) return 0;
    return token[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  if (error != std::errc()) return 0;
  // "1.5" becomes 1572864. A product too large for a double is infinite and is caught by the
  // limits below, before the cast, which would be undefined for it.
  const double scaled = std::trunc(value * static_cast<double>(kOne));
  // 2^63 is the first double past the 64-bit range.
  if (scaled >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (scaled < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(scaled);
}

QString FixedText(int64_t value) {
  const float single = static_cast<float>(FixedToDouble(value));
  return QString::asprintf("%.2f", static_cast<double>(single));
}

QColor ButtonColorFromTheme(ThemeColor color) { return QColor(color.red, color.green, color.blue); }

ThemeColor ThemeColorFromButton(const QColor& color) {
  const QColor rgb = color.toRgb();
  return ThemeColor{static_cast<uint8_t>(rgb.blue()), static_cast<uint8_t>(rgb.green()),
                    static_cast<uint8_t>(rgb.red()), 255};
}

}  // namespace folivra
