/*
 * Bytes written to real files are loaded into a TextDocument, and the decoded text, the encoding
 * reported and the state left after a failure are checked. The fixture gives a test an
 * empty-handed start: a folder of its own, and a helper that writes a file there and returns the
 * path in the form Load takes. Load decodes by detection or by a named encoding; Reload decodes
 * the same file again and carries a reading position across. A later load changes the document in
 * place, so several tests run a sequence on one document and the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/TextDocument.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;

class TextDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder;
    // tests within one process run in turn and may share the name.
    m_dir = fs::temp_directory_path() / ("folivra-text-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  // Runs after a failed ASSERT too, so files a broken test left behind do not reach the next one.
  void TearDown() override { fs::remove_all(m_dir); }

  // Writing the same name again replaces the file. The check is an EXPECT because gtest's ASSERT
  // macros need a function returning void.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = m_dir / name;
    EXPECT_TRUE(WriteWholeFile(path.string(), bytes.data(), bytes.size()));
    return Utf8ToUtf16(path.string());
  }

  fs::path m_dir;
};

TEST_F(TextDocumentTest, MarksAndDecodingRules) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    // The s suffix keeps the zero bytes: "A\0B\0C\0"s is six bytes, where a plain literal would
    // end after the A. A mark followed by letters such as "caf" is split in two literals, since a
    // hex escape would take those letters as further digits.
    std::string bytes;
    // Also gives the expected count of replaced controls, one for each U+FFFD. Dropped trailing
    // zeros add nothing: "ab\0cd\0\0" counts 1.
    std::u16string text;
  } cases[] = {
      {"empty file", ""s, u""},
      {"one byte", "x"s, u"x"},
      {"UTF-16LE mark only", "\xff\xfe"s, u""},
      {"UTF-16BE mark only", "\xfe\xff"s, u""},
      {"UTF-8 mark only", "\xef\xbb\xbf"s, u""},
      {"UTF-16LE", "\xff\xfe\x41\x00\x2d\x4e"s, u"A\u4e2d"},
      {"UTF-16LE odd last byte dropped", "\xff\xfe\x41\x00\x42"s, u"A"},
      {"UTF-16BE swapped", "\xfe\xff\x00\x41\x00\x42"s, u"AB"},
      // A zero hides nothing after it: it shows as U+FFFD; zeros at the end are dropped.
      {"UTF-16LE zero unit shown", "\xff\xfe\x41\x00\x00\x00\x42\x00\x00\x00"s, u"A\ufffdB"},
      {"UTF-8 with mark",
       "\xef\xbb\xbf"
       "caf\xc3\xa9 \xe4\xb8\xad"s,
       u"caf\u00e9 \u4e2d"},
      {"UTF-8 with mark, a zero shown",
       "\xef\xbb\xbf"
       "ab\0cd\0\0"s,
       u"ab\ufffdcd"},
      // EF BB without BF is no mark: every byte is kept (here valid UTF-8: U+FECF then A).
      {"EF BB without BF", "\xef\xbb\x8f\x41"s, u"\ufecfA"},
      {"UTF-8 without mark", "\xe4\xb8\xad\xe6\x96\x87"s, u"\u4e2d\u6587"},
      // UTF-16 without a mark is told by its zero bytes, not cut at the first of them.
      {"UTF-16LE without mark", "A\0B\0C\0"s, u"ABC"},
      {"UTF-16BE without mark", "\0A\0B\0C"s, u"ABC"},
      {"a zero byte in a legacy text shown", "ab\0cd"s, u"ab\ufffdcd"},
      {"C0 controls shown, tab and form feed kept", "a\x01\x1a\x0b\tb\f"s, u"a\ufffd\ufffd\ufffd\tb\f"},
      {"line breaks, tabs and odd spaces kept", "a\r\n\tb\n\rc\r\r\f\xe3\x80\x80"s, u"a\r\n\tb\n\rc\r\r\f\u3000"},
  };
  for (const auto& c : cases) {
    TextDocument doc;
    ASSERT_TRUE(Load(doc, Write("case.txt", c.bytes))) << c.what;
    // An empty file or a lone mark still has text, of length zero; only a failed load has none.
    // This must hold before the text is dereferenced below.
    ASSERT_TRUE(doc.HasText()) << c.what;
    EXPECT_EQ(*doc.text, c.text) << c.what;
    // Every U+FFFD of these cases stands for a control character: each is counted.
    EXPECT_EQ(doc.controlsReplaced, static_cast<size_t>(std::count(c.text.begin(), c.text.end(), u'\ufffd'))) << c.what;
  }
}

TEST_F(TextDocumentTest, LegacyEncodedChineseDecodesThroughDetection) {
  const std::u16string text =
      u"\u7b2c\u4e00\u7ae0\u3000\u591c\u96e8\r\n\u90a3\u5929\u665a\u4e0a\uff0c\u96e8\u4e0b\u5f97\u5f88\u5927\uff0c"
      u"\u6211\u4eec\u5750\u5728\u7a97\u524d\u8bf4\u8bdd\uff0c\u8c01\u4e5f\u4e0d\u60f3\u53bb\u7761\u89c9\u3002"
      u"\u4ed6\u8bf4\uff1a\u201c\u660e\u5929\u6211\u4eec\u8fd8\u8981\u8d76\u8def\uff0c\u65e9\u70b9\u4f11\u606f"
      u"\u5427\u3002\u201d\u6211\u70b9\u4e86\u70b9\u5934\uff0c\u5374\u6ca1\u6709\u52a8\u3002";
  const std::string gbk = EncodeCodePage(text, 936);
  // Makes sure the sample cannot pass as UTF-8, so the right text can only come from recognising
  // the legacy encoding.
  ASSERT_FALSE(IsValidUtf8(gbk));
  TextDocument doc;
  ASSERT_TRUE(Load(doc, Write("gbk.txt", gbk)));
  EXPECT_EQ(*doc.text, text);
}

TEST_F(TextDocumentTest, ChosenEncodingDecodesAndNamesIt) {
  using namespace std::string_literals;
  const std::u16string hello = u"\u4f60\u597d\uff0c\u4e16\u754c\u3002";
  const std::string gbk = EncodeCodePage(hello, 936);
  const struct {
    const char* what;
    std::string bytes;
    const char* encoding;  // "": detected
    std::u16string text;
    // The name the document reports, which need not be spelled as the one asked for: "gbk" comes
    // back as "GB18030", "utf-16le" as "UTF-16LE".
    const char* used;
    // False also when a name was given but not known, because detection then picked the encoding.
    bool chosen;
  } cases[] = {
      {"detected GB18030", gbk, "", hello, "GB18030", false},
      {"chosen by another name", gbk, "gbk", hello, "GB18030", true},
      {"chosen wrong", gbk, "Big5", DecodeCharset(gbk, "BIG5").value(), "Big5", true},
      {"UTF-8 mark dropped when UTF-8 is chosen", "\xef\xbb\xbfok"s, "UTF-8", u"ok", "UTF-8", true},
      {"UTF-16LE mark dropped when UTF-16LE is chosen", "\xff\xfeo\0k\0"s, "utf-16le", u"ok", "UTF-16LE", true},
      {"a charset outside the menu", "\xa1"s, "ISO-8859-11", u"\u0e01", "ISO-8859-11", true},
      {"an unknown name is detected instead", "plain"s, "no such encoding", u"plain", "UTF-8", false},
  };
  for (const auto& c : cases) {
    TextDocument doc;
    ASSERT_TRUE(Load(doc, Write("chosen.txt", c.bytes), c.encoding)) << c.what;
    EXPECT_EQ(*doc.text, c.text) << c.what;
    EXPECT_EQ(doc.encoding, c.used) << c.what;
    EXPECT_EQ(doc.encodingChosen, c.chosen) << c.what;
  }
}

TEST_F(TextDocumentTest, ReloadInAnotherEncodingKeepsTheSameByte) {
  // Line breaks do not count in a reading position; each line here is six characters.
  const std::u16string text =
      u"\u7b2c\u4e00\u7ae0\u3000\u591c\u96e8\r\n"
      u"\u4ed6\u8bf4\uff1a\u597d\u3002\u554a\r\n"
      u"\u6211\u4eec\u5750\u5728\u7a97\u524d";
  TextDocument doc;
  ASSERT_TRUE(Load(doc, Write("reload.txt", EncodeCodePage(text, 936)), "GB18030"));
  ASSERT_EQ(*doc.text, text);
  // Read as Latin-1 every byte is a character: the start of the third line is 2 x 12 bytes of text and 4 of
  // breaks into the file, and 24 characters into the text.
  const std::optional<int32_t> asLatin1 = Reload(doc, "ISO-8859-1", 12);
  // An empty result means the reload failed; stop here, as the position is dereferenced below.
  ASSERT_TRUE(asLatin1);
  EXPECT_EQ(doc.encoding, "ISO-8859-1");
  EXPECT_TRUE(doc.encodingChosen);
  EXPECT_EQ(*asLatin1, 24);
  // And back: the same place as at first.
  EXPECT_EQ(Reload(doc, "GB18030", *asLatin1), 12);
  EXPECT_EQ(*doc.text, text);
  // Automatic detection again.
  EXPECT_EQ(Reload(doc, "", 7), 7);
  // Position 7 stayed 7 because detection lands on the encoding already in use, so characters and
  // bytes line up as before.
  EXPECT_EQ(doc.encoding, "GB18030");
  EXPECT_FALSE(doc.encodingChosen);

  // Reload reads the file again rather than bytes kept in memory: with the file gone it returns no
  // position, and the text held until then is dropped.
  std::filesystem::remove(m_dir / "reload.txt");
  EXPECT_FALSE(Reload(doc, "UTF-8", 3));
  EXPECT_FALSE(doc.HasText());
}

TEST_F(TextDocumentTest, ReloadReplacesAndFailureKeepsThePath) {
  TextDocument doc;
  ASSERT_TRUE(Load(doc, Write("one.txt", "first file")));
  // Kept to show that a new load gives a new id, by which the two texts can be told apart.
  const uint64_t firstId = doc.textId;
  const std::u16string second = Write("two.txt", "2nd");
  ASSERT_TRUE(Load(doc, second));
  EXPECT_EQ(*doc.text, u"2nd");
  EXPECT_EQ(doc.path, second);
  EXPECT_NE(doc.textId, firstId);

  // A path that does not exist and one that is a folder. The first failure starts from a loaded
  // document, the second from one already without text; the id must change both times, and the
  // path becomes the one that failed.
  for (const std::u16string& bad : {Utf8ToUtf16((m_dir / "missing.txt").string()), Utf8ToUtf16(m_dir.string())}) {
    const uint64_t before = doc.textId;
    EXPECT_FALSE(Load(doc, bad));
    EXPECT_FALSE(doc.HasText());
    EXPECT_EQ(doc.path, bad);
    EXPECT_NE(doc.textId, before);
  }
}

TEST_F(TextDocumentTest, FilesOfTwoGibibytesAreRefused) {
  const fs::path path = m_dir / "huge.txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::error_code error;
  // Grown to exactly the limit, so the limit itself is already too large.
  fs::resize_file(path, kMaxTextFileBytes, error);  // sparse: no disk space used
  if (error) GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
  TextDocument doc;
  EXPECT_FALSE(Load(doc, Utf8ToUtf16(path.string())));
  EXPECT_FALSE(doc.HasText());
}

}  // namespace
}  // namespace folivra
