#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace folivra {
namespace {

TEST(CodePage, LocaleDecidesTheSystemCodePage) {
  const struct {
    const char* locale;
    int codePage;
  } cases[] = {
      {"zh_CN.UTF-8", 936}, {"zh_SG", 936},       {"zh_TW.UTF-8", 950}, {"zh_HK.Big5", 950},
      {"zh_MO", 950},       {"ja_JP.UTF-8", 932}, {"ko_KR.EUC-KR", 949}, {"en_US.UTF-8", 1252},
      {"C", 1252},          {"", 1252},           {"de_DE@euro", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(CodePage, Utf8RoundTripsAndReplacesInvalidBytes) {
  const std::u16string text = u"Caf\u00e9 \u4e2d\u6587 \U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_TRUE(IsValidUtf8(Utf16ToUtf8(text)));

  const struct {
    std::string bytes;
    std::u16string text;
  } invalid[] = {
      {"a\xff" "b", u"a\ufffdb"},
      {"\xc0\xaf", u"\ufffd\ufffd"},          // overlong '/'
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // encoded surrogate
      {"x\xe4\xb8", u"x\ufffd\ufffd"},        // cut at the end
  };
  for (const auto& c : invalid) {
    EXPECT_FALSE(IsValidUtf8(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
  }
  EXPECT_EQ(Utf16ToUtf8(u"\xd800x"), "\xef\xbf\xbdx");  // lone surrogate
}

TEST(CodePage, LegacyCodePagesDecodeAndEncode) {
  EXPECT_EQ(DecodeCodePage("\x80 caf\xe9", 1252), u"\u20ac caf\u00e9");
  EXPECT_EQ(DecodeCodePage("\xd6\xd0\xce\xc4", 936), u"\u4e2d\u6587");
  EXPECT_EQ(DecodeCodePage("\xa4\xa4\xa4\xe5", 950), u"\u4e2d\u6587");
  EXPECT_EQ(DecodeCodePage("\x82\xa0", 932), u"\u3042");
  EXPECT_EQ(EncodeCodePage(u"\u4e2d\u6587", 936), "\xd6\xd0\xce\xc4");
  EXPECT_EQ(EncodeCodePage(u"a\u4e2db", 1252), "a?b");
  // A byte GBK cannot start a character with, then a cut double-byte character.
  EXPECT_EQ(DecodeCodePage("a\xff", 936), u"a\ufffd");
  EXPECT_FALSE(DecodeCharset("abc", "NO-SUCH-CHARSET").has_value());
}

}  // namespace
}  // namespace folivra
