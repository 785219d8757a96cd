#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace folivra {
namespace {

TEST(CodePage, LocaleDecidesTheSystemCodePage) {
  const struct {
    const char* locale;
    int codePage;
  } cases[] = {
      {"zh_CN.UTF-8", 936}, {"zh_SG", 936},       {"zh_TW.UTF-8", 950},  {"zh_HK.Big5", 950},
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
      {"a\xff"
       "b",
       u"a\ufffdb"},
      {"\xc0\xaf", u"\ufffd\ufffd"},            // overlong '/'
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // encoded surrogate
      {"x\xe4\xb8", u"x\ufffd\ufffd"},          // cut at the end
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
  // glibc's CP949 fails on A2 E8 having read both bytes: at the end of the text that is one replacement, and
  // nothing past the end is read.
  EXPECT_EQ(DecodeCharset("a\xa2\xe8", "CP949"), u"a\ufffd");
  EXPECT_EQ(DecodeCharset("\xa2\xe8", "CP949"), u"\ufffd");
}

// Whole books go through iconv in one call: bad bytes anywhere in a long text, a text that decodes to more
// units than it has bytes, and shift states must all come out as if decoded piece by piece.
TEST(CodePage, LongTextsDecodeInOnePass) {
  std::string gbk;
  std::u16string expected;
  for (int i = 0; i < 60000; ++i) {
    gbk += "\xd6\xd0";
    expected += u'\u4e2d';
    if (i % 9973 == 0) {
      gbk += '\xff';  // no GBK character starts with it
      expected += u'\ufffd';
    }
  }
  gbk += "x\xd6";  // a double-byte character cut by the end of the file
  expected += u"x\ufffd";
  EXPECT_EQ(DecodeCharset(gbk, "GB18030"), expected);

  // One TSCII byte is four Tamil code units.
  const std::string tscii(5000, '\x82');
  std::u16string tamil;
  for (int i = 0; i < 5000; ++i) tamil += u"\u0bb8\u0bcd\u0bb0\u0bc0";
  EXPECT_EQ(DecodeCharset(tscii, "TSCII"), tamil);

  EXPECT_EQ(DecodeCharset("a\x1b$B$\"\x1b(Bb\x1b$B$\"", "ISO-2022-JP"), u"a\u3042b\u3042");
}

}  // namespace
}  // namespace folivra
