/*
 * Checks that the text encodings on offer decode correctly, are found under their common names,
 * and are recognised from bytes alone. Encode turns a text into bytes with iconv directly, and
 * those bytes are then given to DecodeCharset or DetectEncoding. The decoding test walks the table
 * from TextEncodings and looks up a sample for each entry in kSamples, so the two lists have to
 * grow together. The detection tests pass a locale encoding as a hint, often one that does not fit
 * the text, to show that the bytes decide.
 */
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
  // iconv_open takes the target charset first. UTF-8 serves as the source because it has no byte
  // order to settle.
  const iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
  std::string in = Utf16ToUtf8(text);
  // iconv does not grow its output, so the room is set aside beforehand: four bytes for each UTF-8
  // byte, plus 16 so that very short texts have some to spare. A one-letter text gets 20 bytes.
  std::string out(in.size() * 4 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  // The call moves src and dst forward and counts both remainders down. It returns -1 when the
  // charset cannot express a character, so a sample written outside its encoding's repertoire
  // fails here rather than in a later comparison.
  EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1)) << charset;
  iconv_close(cd);
  // dstLeft is the unused tail; cutting it off leaves exactly the bytes written.
  out.resize(out.size() - dstLeft);
  return out;
}

// One text per encoding, in the script the encoding is for, with the encoding's own charset to write it.
struct Sample {
  // Has to match the name in the TextEncodings table.
  const char* name;
  // The iconv charset that writes the bytes; it may be spelled differently from the name, as CP932
  // is for Shift_JIS.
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
  // The loop runs over the table, not over the samples, so an encoding added there without a
  // sample fails the test, while a surplus sample goes unnoticed.
  for (const TextEncoding& e : TextEncodings()) {
    const Sample* sample = nullptr;
    for (const Sample& s : kSamples) {
      if (s.name == e.name) sample = &s;
    }
    // Fatal, because the sample is dereferenced next.
    ASSERT_NE(sample, nullptr) << e.name;
    const std::string bytes = Encode(sample->text, sample->writer);
    const std::string charset = DecoderCharset(e.name);
    ASSERT_FALSE(charset.empty()) << e.name;
    // The UTF-16LE sample has 12 code units, two of them for its last character, so it decodes
    // from 24 bytes, and EncodedSize must give 24 as well.
    EXPECT_EQ(DecodeCharset(bytes, charset), sample->text) << e.name;
    // The byte count of the text in its encoding is what a place in the file is measured by.
    EXPECT_EQ(EncodedSize(sample->text, charset), bytes.size()) << e.name;
  }
}

// Letter case and separators do not matter: BIG5HKSCS finds Big5-HKSCS and koi8_r finds KOI8-R.
// The older names gbk, GB2312 and cp936 lead to GB18030, which covers their characters. The names
// found are compared in the table's own spelling.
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
  // An empty string is the sign that no decoder exists for the name.
  EXPECT_EQ(DecoderCharset("no such thing"), "");
}

TEST(EncodingDetection, ShortAndUnmarkedTextsFindTheirEncoding) {
  const struct {
    const char* what;
    // A std::string, because UTF-16 bytes contain zeros. The ASCII case with a zero byte passes
    // its length of 11 for the same reason; without it the text would end after "abc".
    std::string bytes;
    // The second argument of DetectEncoding. Chinese, Japanese and Korean texts appear with
    // Windows-1252 here, so the right answer cannot have come from the hint.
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

TEST(EncodingDetection, Gb18030TheDetectorCallsUtf8IsGb18030) {
  // Everyday ideographs in no particular order, a comma and a full stop to each line: the detector alone says
  // UTF-8 of these bytes, which they are not.
  const std::u16string text =
      u"\u6548\u65ec\u5c71\u6b32\u5c40\u755c\u642d\u808c\u836b\u6bbf\u80af\u672a\u4e7e\u5df2\u72f1\u9f7f\u68e0\u6211\u52ab\u5957\u987a\u5ba0\u51b5\u6108\u53c8\u672c\u65e0\u4fa3\u638f\u90a3\u529d\u77bb\u6069\u55b7\u4f7f\u8bb6\u5267\u524a\u54bd\u6073\uff0c\u83ab\u6881\u7763\u7115\u8c22\u8f68\u6c47\u7406\u71d5\u715e\u971c\u82b1\u6000\u8be1\u7f5a\u843d\u90a6\u6f0f\u55b7\u5bb0\u3002\n"
      u"\u6c79\u7530\u7206\u672b\u5384\u7f20\u6f58\u6276\u7cd5\u7269\u6674\u5b59\u66f0\u8fc8\u6363\u5f02\u51e4\u9a84\u9cde\u9891\u8a00\u5b8f\u6664\u80c0\u7167\u98df\u98a0\u5bc4\u8083\u5112\u6027\u6e9c\u8001\u8f70\u6021\u7eb1\u70ad\u94fa\u663c\u7591\uff0c\u8d1f\u9521\u677f\u7528\u8d27\u72ee\u5146\u6cfd\u68b0\u81ed\u8010\u8350\u9897\u7ff0\u5ef6\u904f\u6e58\u6cab\u8bf4\u4ed4\u3002\n"
      u"\u9a70\u4e03\u838e\u64b0\u6c38\u7cd6\u7535\u9972\u80c1\u80a2\u53e0\u4e92\u86ee\u745f\u7aed\u6d6e\u8fc8\u83f2\u4eba\u8102\u6284\u7ec5\u83ca\u6653\u5c3f\u5e18\u516c\u62db\u7529\u60a8\u56b7\u59dc\u76ae\u8f6c\u5f26\u8428\u4e24\u54c9\u8fbe\u5019\uff0c\u540c\u60df\u65b9\u57f9\u79c1\u8857\u79f0\u9187\u94f6\u624e\u84dd\u542c\u96f7\u5c3c\u8428\u6d66\u6a21\u5ac9\u7edc\u5960\u3002\n"
      u"\u89e6\u6c27\u9694\u52fe\u8180\u5e7f\u53ea\u5976\u5a1c\u65d7\u6676\u4f5b\u62e5\u589e\u8499\u88e4\u51cf\u94a5\u73bb\u4e9b\u5438\u9762\u561b\u503c\u6218\u6025\u5acc\u9505\u55a7\u6291\u62d0\u9500\u5352\u5b5d\u4fca\u65e7\u4ea8\u52df\u53c8\u6c64\uff0c\u8335\u997c\u6620\u55c5\u52d8\u8d4b\u91cf\u66fc\u571f\u5251\u58f0\u4ed9\u5149\u7a0b\u8336\u97e9\u76ca\u71d5\u6055\u9690\u3002\n"
      u"\u8d23\u80fd\u6deb\u4ec0\u8fa3\u9057\u5784\u5e05\u5c04\u5d14\u79a7\u88ab\u75af\u4f2f\u53d4\u96c6\u547c\u52cb\u6eaf\u8de8\u563f\u5b88\u9042\u606f\u8be7\u731c\u88ad\u7487\u7f9e\u5f53\u5fc6\u635e\u9b4f\u8ff7\u8d77\u8bd5\u6b27\u7a77\u59da\u7559\uff0c\u4f0f\u6606\u8d35\u8d38\u9cde\u51fb\u7126\u7a84\u8010\u4f6c\u5deb\u84c4\u8d5a\u5bfb\u961f\u52a0\u98de\u4e25\u9f99\u798f\u3002\n";
  // The Windows-1252 hint gives no help towards GB18030, so the answer has to come from the bytes,
  // against the detector's own verdict.
  EXPECT_EQ(DetectEncoding(Encode(text, "GB18030"), "Windows-1252"), "GB18030");
}

}  // namespace
}  // namespace folivra
