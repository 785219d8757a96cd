#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/EncodingDetection.h"
#include "platform/TextEncodings.h"

namespace folivra {
namespace {

// The bytes of a text in an iconv charset, made the plain way, independent of the code under test.
std::string Encode(std::u16string_view text, const char* charset) {
  const iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
  std::string in = Utf16ToUtf8(text);
  std::string out(in.size() * 4 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1)) << charset;
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

// One text per encoding, in the script the encoding is for, with the encoding's own charset to write it.
struct Sample {
  const char* name;
  const char* writer;
  std::u16string text;
};

const Sample kSamples[] = {
    {"UTF-8", "UTF-8", u"Mixed: caf\u00e9, \u4e2d\u6587, \u0645\u0631\u062d\u0628\u0627 \U0001F600"},
    {"UTF-16LE", "UTF-16LE", u"\u4f60\u597d, world \U00020000"},
    {"UTF-16BE", "UTF-16BE", u"\u4f60\u597d, world"},
    {"GB18030", "GB18030", u"\u7b2c\u4e00\u7ae0 \u4f60\u597d\uff0c\u4e16\u754c\u3002 \u20ac"},
    {"Big5", "BIG5", u"\u7b2c\u4e00\u7ae0 \u4f60\u597d\uff0c\u4e16\u754c\u3002"},
    {"Big5-HKSCS", "BIG5-HKSCS", u"\u4f60\u597d\uff0c\u4e16\u754c\u3002"},
    {"Shift_JIS", "CP932", u"\u3053\u3093\u306b\u3061\u306f\u3001\u4e16\u754c\u3002\u30ab\u30bf\u30ab\u30ca"},
    {"EUC-JP", "EUC-JP", u"\u3053\u3093\u306b\u3061\u306f\u3001\u4e16\u754c\u3002"},
    {"EUC-KR", "EUC-KR", u"\uc548\ub155\ud558\uc138\uc694, \uc138\uacc4."},
    {"Windows-1250", "CP1250", u"P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148"},
    {"Windows-1251", "CP1251", u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440"},
    {"Windows-1252", "CP1252", u"Caf\u00e9 \u201cna\u00efve\u201d \u20ac5"},
    {"Windows-1253", "CP1253", u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"},
    {"Windows-1254", "CP1254", u"\u015eeker \u011f\u00fcl"},
    {"Windows-1255", "CP1255", u"\u05e9\u05dc\u05d5\u05dd"},
    {"Windows-1256", "CP1256", u"\u0645\u0631\u062d\u0628\u0627"},
    {"Windows-1257", "CP1257", u"Lab\u0101 diena"},
    {"Windows-1258", "CP1258", u"Vi\u1ec7t"},
    {"KOI8-R", "KOI8-R", u"\u041f\u0440\u0438\u0432\u0435\u0442"},
    {"KOI8-U", "KOI8-U", u"\u0407\u0436\u0430\u043a"},
    {"ISO-8859-1", "ISO-8859-1", u"Gr\u00fc\u00dfe"},
    {"ISO-8859-2", "ISO-8859-2", u"\u0141\u00f3d\u017a"},
    {"ISO-8859-5", "ISO-8859-5", u"\u041c\u043e\u0441\u043a\u0432\u0430"},
    {"ISO-8859-7", "ISO-8859-7", u"\u0391\u03b8\u03ae\u03bd\u03b1"},
    {"ISO-8859-15", "ISO-8859-15", u"\u20ac \u0152uvre"},
};

TEST(TextEncodings, EveryEncodingOfferedHasASampleAndDecodesIt) {
  for (const TextEncoding& e : TextEncodings()) {
    const Sample* sample = nullptr;
    for (const Sample& s : kSamples) {
      if (s.name == e.name) sample = &s;
    }
    ASSERT_NE(sample, nullptr) << e.name;
    const std::string bytes = Encode(sample->text, sample->writer);
    const std::string charset = DecoderCharset(e.name);
    ASSERT_FALSE(charset.empty()) << e.name;
    EXPECT_EQ(DecodeCharset(bytes, charset), sample->text) << e.name;
    // The byte count of the text in its encoding is what a place in the file is measured by.
    EXPECT_EQ(EncodedSize(sample->text, charset), bytes.size()) << e.name;
  }
}

TEST(TextEncodings, NamesFoundByTheirUsualSpellings) {
  const struct {
    const char* given;
    const char* found;  // null: none
  } cases[] = {
      {"gbk", "GB18030"},           {"GB2312", "GB18030"},          {"cp936", "GB18030"},
      {"big5", "Big5"},             {"BIG5HKSCS", "Big5-HKSCS"},    {"sjis", "Shift_JIS"},
      {"SHIFT_JIS", "Shift_JIS"},   {"euc-kr", "EUC-KR"},           {"windows-1251", "Windows-1251"},
      {"CP1251", "Windows-1251"},   {"WINDOWS-1252", "Windows-1252"}, {"latin1", "ISO-8859-1"},
      {"utf8", "UTF-8"},            {"UTF-16le", "UTF-16LE"},       {"koi8_r", "KOI8-R"},
      {"TIS-620", nullptr},         {"", nullptr},                  {"no such thing", nullptr},
  };
  for (const auto& c : cases) {
    const TextEncoding* e = FindTextEncoding(c.given);
    if (!c.found) {
      EXPECT_EQ(e, nullptr) << c.given;
    } else {
      ASSERT_NE(e, nullptr) << c.given;
      EXPECT_EQ(e->name, c.found) << c.given;
    }
  }
  // Charsets outside the table still decode when iconv knows them.
  EXPECT_EQ(DecoderCharset("TIS-620"), "TIS-620");
  EXPECT_EQ(DecoderCharset("no such thing"), "");
}

TEST(EncodingDetection, ShortAndUnmarkedTextsFindTheirEncoding) {
  const struct {
    const char* what;
    std::string bytes;
    const char* locale;
    const char* expected;
  } cases[] = {
      // A handful of characters leave the detector guessing Latin-1 or Thai; the decoded text decides.
      {"GB18030 greeting", Encode(u"\u4f60\u597d\uff0c\u4e16\u754c\u3002", "GB18030"), "Windows-1252", "GB18030"},
      {"GB18030 heading", Encode(u"\u7b2c\u4e00\u7ae0", "GB18030"), "Windows-1252", "GB18030"},
      {"GB18030 speech", Encode(u"\u4ed6\u8bf4\uff1a\u597d\u3002", "GB18030"), "Windows-1252", "GB18030"},
      {"GB18030 on a Chinese system", Encode(u"\u7b2c\u4e00\u7ae0", "GB18030"), "GB18030", "GB18030"},
      {"Big5", Encode(u"\u4ed6\u8aaa\uff1a\u6211\u5011\u660e\u5929\u898b\u3002", "BIG5"), "Windows-1252", "Big5"},
      {"Shift_JIS", Encode(u"\u3053\u3093\u306b\u3061\u306f\u3001\u5143\u6c17\u3067\u3059\u304b\u3002", "CP932"),
       "Windows-1252", "Shift_JIS"},
      {"EUC-KR", Encode(u"\uc548\ub155\ud558\uc138\uc694. \ubc18\uac11\uc2b5\ub2c8\ub2e4.", "EUC-KR"),
       "Windows-1252", "EUC-KR"},
      {"Latin-1 word", Encode(u"Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e", "CP1252"), "Windows-1252", "Windows-1252"},
      {"Russian", Encode(u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! \u041a\u0430\u043a \u0434\u0435\u043b\u0430?", "CP1251"),
       "Windows-1252", "Windows-1251"},
      // UTF-16 without a mark: every second byte zero, on the side of its byte order.
      {"UTF-16LE unmarked", Encode(u"Hello, world", "UTF-16LE"), "Windows-1252", "UTF-16LE"},
      {"UTF-16BE unmarked", Encode(u"Hello, world", "UTF-16BE"), "GB18030", "UTF-16BE"},
      {"UTF-16LE unmarked Chinese with ASCII", Encode(u"Chapter 1 \u7b2c\u4e00\u7ae0 text", "UTF-16LE"),
       "Windows-1252", "UTF-16LE"},
      {"marked UTF-8", "\xef\xbb\xbf" + Encode(u"x", "UTF-8"), "GB18030", "UTF-8"},
      {"valid UTF-8", Encode(u"\u4f60\u597d", "UTF-8"), "GB18030", "UTF-8"},
      {"a zero byte in ASCII is no UTF-16", std::string("abc\0def ghi", 11), "Windows-1252", "UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectEncoding(c.bytes, c.locale), c.expected) << c.what;
}

}  // namespace
}  // namespace folivra
