#include <gtest/gtest.h>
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
    m_dir = fs::temp_directory_path() / ("folivra-text-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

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
    std::string bytes;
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
      {"UTF-16LE stops at a zero unit", "\xff\xfe\x41\x00\x00\x00\x42\x00"s, u"A"},
      {"UTF-8 with mark",
       "\xef\xbb\xbf"
       "caf\xc3\xa9 \xe4\xb8\xad"s,
       u"caf\u00e9 \u4e2d"},
      {"UTF-8 with mark stops at zero",
       "\xef\xbb\xbf"
       "ab\0cd"s,
       u"ab"},
      // EF BB without BF is no mark: every byte is kept (here valid UTF-8: U+FECF then A).
      {"EF BB without BF", "\xef\xbb\x8f\x41"s, u"\ufecfA"},
      {"UTF-8 without mark", "\xe4\xb8\xad\xe6\x96\x87"s, u"\u4e2d\u6587"},
      {"UTF-16LE without mark stops at first zero", "A\0B\0C\0"s, u"A"},
      {"line breaks, tabs and odd spaces kept", "a\r\n\tb\n\rc\r\r\f\xe3\x80\x80"s, u"a\r\n\tb\n\rc\r\r\f\u3000"},
  };
  for (const auto& c : cases) {
    TextDocument doc;
    ASSERT_TRUE(Load(doc, Write("case.txt", c.bytes))) << c.what;
    ASSERT_TRUE(doc.HasText()) << c.what;
    EXPECT_EQ(*doc.text, c.text) << c.what;
  }
}

TEST_F(TextDocumentTest, LegacyEncodedChineseDecodesThroughDetection) {
  const std::u16string text =
      u"\u7b2c\u4e00\u7ae0\u3000\u591c\u96e8\r\n\u90a3\u5929\u665a\u4e0a\uff0c\u96e8\u4e0b\u5f97\u5f88\u5927\uff0c"
      u"\u6211\u4eec\u5750\u5728\u7a97\u524d\u8bf4\u8bdd\uff0c\u8c01\u4e5f\u4e0d\u60f3\u53bb\u7761\u89c9\u3002"
      u"\u4ed6\u8bf4\uff1a\u201c\u660e\u5929\u6211\u4eec\u8fd8\u8981\u8d76\u8def\uff0c\u65e9\u70b9\u4f11\u606f"
      u"\u5427\u3002\u201d\u6211\u70b9\u4e86\u70b9\u5934\uff0c\u5374\u6ca1\u6709\u52a8\u3002";
  const std::string gbk = EncodeCodePage(text, 936);
  ASSERT_FALSE(IsValidUtf8(gbk));
  TextDocument doc;
  ASSERT_TRUE(Load(doc, Write("gbk.txt", gbk)));
  EXPECT_EQ(*doc.text, text);
}

TEST_F(TextDocumentTest, ReloadReplacesAndFailureKeepsThePath) {
  TextDocument doc;
  ASSERT_TRUE(Load(doc, Write("one.txt", "first file")));
  const uint64_t firstId = doc.textId;
  const std::u16string second = Write("two.txt", "2nd");
  ASSERT_TRUE(Load(doc, second));
  EXPECT_EQ(*doc.text, u"2nd");
  EXPECT_EQ(doc.path, second);
  EXPECT_NE(doc.textId, firstId);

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
  fs::resize_file(path, kMaxTextFileBytes, error);  // sparse: no disk space used
  if (error) GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
  TextDocument doc;
  EXPECT_FALSE(Load(doc, Utf8ToUtf16(path.string())));
  EXPECT_FALSE(doc.HasText());
}

}  // namespace
}  // namespace folivra
