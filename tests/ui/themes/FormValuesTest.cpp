/*
 * Checks the conversions between the text in form boxes and the values a theme stores. Fractions
 * are fixed-point numbers with 20 binary places, so 1.0 is 1048576 and 1.5 is 1572864.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/themes/FormValues.h"

namespace folivra {
namespace {

// Truncation goes towards zero: -0.2 becomes -209715, not -209716. Numbers too large stop at the
// ends of int64_t, and text without a number gives 0.
TEST(FormValues, FixedPointTextReadsTheLongestNumberAndTruncates) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"1.5", 1572864},
      {"1.50", 1572864},
      {"  0.2", 209715},  // 0.2 * 2^20 = 209715.2, truncated
      {"-0.2", -209715},
      {"+2", 2097152},
      {".5", 524288},
      {"5.", 5242880},
      {"1e1", 10485760},
      {"1E-1", 104857},
      {"2e", 2097152},     // an exponent without digits is not read
      {"1.5x7", 1572864},  // reading stops at the first character that cannot go on
      {"abc", 0},
      {"", 0},
      {".", 0},
      {"-", 0},
      {"1e999", std::numeric_limits<int64_t>::max()},
      {"-1e999", std::numeric_limits<int64_t>::min()},
      {"1e-999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFixedText(QString::fromLatin1(c.text)), c.value) << c.text;
}

// -209715 is slightly above -0.2, so the text is rounded to two decimals, not cut to "-0.19".
TEST(FormValues, FixedPointShowsTwoDecimalsOfTheSinglePrecisionValue) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {1572864, "1.50"}, {524288, "0.50"}, {kOne, "1.00"}, {0, "0.00"}, {-209715, "-0.20"}, {1258291, "1.20"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The loose reader takes the leading number and gives 0 on overflow instead of stopping at the
// limit. The strict one allows only blanks around the number and tells "no number" from 0.
TEST(FormValues, IntegerBoxes) {
  const struct {
    const char* text;
    int32_t loose;                  // ReadIntegerText
    std::optional<int32_t> strict;  // ParseIntegerStrict
  } cases[] = {
      {"30", 30, 30},
      {" 30 ", 30, 30},
      {"-1", -1, -1},
      {"+7", 7, 7},
      {"12abc", 12, std::nullopt},
      {"abc", 0, std::nullopt},
      {"", 0, std::nullopt},
      {"-", 0, std::nullopt},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483647 - 1},
      {"2147483648", 0, std::nullopt},
      {"99999999999999999999", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadIntegerText(QString::fromLatin1(c.text)), c.loose) << c.text;
    EXPECT_EQ(ParseIntegerStrict(QString::fromLatin1(c.text)), c.strict) << c.text;
  }
}

// ThemeColor lists blue, green, red and alpha, the reverse of QColor's red, green and blue.
TEST(FormValues, ColoursDropAlphaOnTheButtonAndStoreItOpaque) {
  EXPECT_EQ(ButtonColorFromTheme(ThemeColor{10, 20, 30, 0}), QColor(30, 20, 10));
  EXPECT_EQ(ThemeColorFromButton(QColor(30, 20, 10)), (ThemeColor{10, 20, 30, 255}));
}

}  // namespace
}  // namespace folivra
