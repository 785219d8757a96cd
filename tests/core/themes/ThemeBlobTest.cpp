#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fonts/FontFace.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"

namespace folivra {
namespace {

using folivra::testing::TestFonts;

// Every field away from its default, the strings at full capacity where `full` is set.
Theme FullTheme(bool full) {
  Theme t;
  t.m_name = full ? std::u16string(kThemeNameMax, u'N') : u"Night \u591c";
  t.m_texturePath = full ? std::u16string(kThemePathMax, u't') : u"/textures/paper.png";
  t.m_tabWidth = 8;
  t.m_paragraphBlanks = ParagraphIndent::None;
  t.m_pageWidth = 794;
  t.m_pageHeight = 1123;
  t.m_pageNumberPos = PageNumberCorner::RightTop;
  t.m_faceName = full ? std::u16string(kThemeFaceNameMax, u'F') : u"DejaVu Sans Mono";
  t.m_fontStyle = kStyleBold | kStyleItalic;
  t.m_fontSize = 24;
  t.m_horzScale = 1258291;
  t.m_textColor = {1, 2, 3, 4};
  t.m_lineSpacing = 1258291;  // 1.2
  t.m_marginLeft = 11;
  t.m_marginTop = -12;
  t.m_marginRight = 13;
  t.m_marginBottom = 14;
  t.m_pageGap = 15;
  t.m_backColor = {5, 6, 7, 8};
  t.m_lineColor = {9, 10, 11, 12};
  t.m_lineWidth = 314572;  // 0.3
  t.m_markPath = full ? std::u16string(kThemePathMax, u'm') : u"/marks/seal.bmp";
  t.m_markX = 10;
  t.m_markY = 20;
  return t;
}

void ExpectSameStoredFields(const Theme& a, const Theme& b) {
  EXPECT_EQ(a.m_name, b.m_name);
  EXPECT_EQ(a.m_texturePath, b.m_texturePath);
  EXPECT_EQ(a.m_tabWidth, b.m_tabWidth);
  EXPECT_EQ(a.m_paragraphBlanks, b.m_paragraphBlanks);
  EXPECT_EQ(a.m_pageWidth, b.m_pageWidth);
  EXPECT_EQ(a.m_pageHeight, b.m_pageHeight);
  EXPECT_EQ(a.m_pageNumberPos, b.m_pageNumberPos);
  EXPECT_EQ(a.m_faceName, b.m_faceName);
  EXPECT_EQ(a.m_fontStyle, b.m_fontStyle);
  EXPECT_EQ(a.m_fontSize, b.m_fontSize);
  EXPECT_EQ(a.m_horzScale, b.m_horzScale);
  EXPECT_EQ(a.m_textColor, b.m_textColor);
  EXPECT_EQ(a.m_lineSpacing, b.m_lineSpacing);
  EXPECT_EQ(a.m_marginLeft, b.m_marginLeft);
  EXPECT_EQ(a.m_marginTop, b.m_marginTop);
  EXPECT_EQ(a.m_marginRight, b.m_marginRight);
  EXPECT_EQ(a.m_marginBottom, b.m_marginBottom);
  EXPECT_EQ(a.m_pageGap, b.m_pageGap);
  EXPECT_EQ(a.m_backColor, b.m_backColor);
  EXPECT_EQ(a.m_lineColor, b.m_lineColor);
  EXPECT_EQ(a.m_lineWidth, b.m_lineWidth);
  EXPECT_EQ(a.m_markPath, b.m_markPath);
  EXPECT_EQ(a.m_markX, b.m_markX);
  EXPECT_EQ(a.m_markY, b.m_markY);
}

// Reads from a buffer of exactly `length` bytes, so that a sanitizer build catches any read past it.
bool ReadExact(const std::vector<uint8_t>& blob, size_t length, Theme& theme) {
  std::vector<uint8_t> exact(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(length));
  return ReadThemeBlob(exact.data(), exact.size(), theme, TestFonts());
}

TEST(ThemeBlob, RoundTripKeepsEveryStoredField) {
  for (bool full : {false, true}) {
    const Theme written = FullTheme(full);
    const std::vector<uint8_t> blob = WriteThemeBlob(written);
    if (full) {
      EXPECT_EQ(blob.size(), kThemeBlobMax);
    }
    Theme read;
    ASSERT_TRUE(ReadThemeBlob(blob.data(), blob.size(), read, TestFonts()));
    ExpectSameStoredFields(read, written);
    // A name the catalogue lacks gets the general default face.
    EXPECT_EQ(read.m_face, TestFonts().FindFace(full ? "DejaVu Sans" : "DejaVu Sans Mono"));
  }
}

TEST(ThemeBlob, BytesOfTheFixedFields) {
  Theme t;  // empty strings: two bytes each
  t.m_tabWidth = 70000;
  const std::vector<uint8_t> blob = WriteThemeBlob(t);
  ASSERT_EQ(blob.size(), 4 * 2 + 76u);
  const auto at = [&](size_t offset, std::vector<uint8_t> bytes) {
    EXPECT_EQ(std::vector<uint8_t>(blob.begin() + offset, blob.begin() + offset + bytes.size()), bytes)
        << "at offset " << offset;
  };
  at(0, {0, 0, 0, 0});                                       // name and texture path: terminators only
  at(4, {0x70, 0x11});                                       // tab width 70000 keeps its low 16 bits: 4464
  at(6, {1, 0});                                             // paragraph blanks
  at(16, {0, 0});                                            // face name
  at(26, {0x00, 0x00, 0x10, 0x00});                          // horizontal scale 1.0, the fixed-point value itself
  at(30, {0, 0, 64, 255});                                   // text colour blue, green, red, alpha
  at(34, {0x00, 0x00, 0x80, 0x3f});                          // line spacing as the float 1.0
  at(58, {255, 255, 255, 0});                                // background colour
  at(70, {0, 0, 0, 0});                                      // page number position
  at(74, {0, 0});                                            // watermark path
  at(76, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});  // watermark position -1, -1

  Theme read;
  ASSERT_TRUE(ReadThemeBlob(blob.data(), blob.size(), read, TestFonts()));
  EXPECT_EQ(read.m_tabWidth, 4464);
}

// The paragraph indent and the page-number corner are decoded as they are read: a stored number the program
// never writes reads as the nearest meaning and is written back as that meaning's own number.
TEST(ThemeBlob, StoredNumbersOfTheIndentAndTheCornerAreDecoded) {
  const struct {
    uint8_t blanks;
    uint8_t corner;
    ParagraphIndent indent;
    PageNumberCorner decoded;
  } cases[] = {
      {0, 0, ParagraphIndent::None, PageNumberCorner::None},
      {1, 1, ParagraphIndent::TwoEm, PageNumberCorner::RightBottom},
      {1, 2, ParagraphIndent::TwoEm, PageNumberCorner::LeftBottom},
      {0, 3, ParagraphIndent::None, PageNumberCorner::RightTop},
      {1, 4, ParagraphIndent::TwoEm, PageNumberCorner::LeftTop},
      {5, 7, ParagraphIndent::TwoEm, PageNumberCorner::None},
      {0xff, 0xff, ParagraphIndent::TwoEm, PageNumberCorner::None},  // the corner -1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.corner));
    std::vector<uint8_t> blob = WriteThemeBlob(Theme{});  // empty strings: the offsets of the fixed fields
    blob[6] = c.blanks;
    for (size_t k = 70; k < 74; ++k) blob[k] = c.corner == 0xff ? 0xff : (k == 70 ? c.corner : 0);
    Theme read;
    ASSERT_TRUE(ReadThemeBlob(blob.data(), blob.size(), read, TestFonts()));
    EXPECT_EQ(read.m_paragraphBlanks, c.indent);
    EXPECT_EQ(read.m_pageNumberPos, c.decoded);
    const std::vector<uint8_t> again = WriteThemeBlob(read);
    EXPECT_EQ(again[6], static_cast<uint8_t>(c.indent));
    EXPECT_EQ(again[70], static_cast<uint8_t>(c.decoded));
  }
}

TEST(ThemeBlob, ShortFormsAndDamagedBlobs) {
  const Theme written = FullTheme(false);
  const std::vector<uint8_t> blob = WriteThemeBlob(written);
  const size_t markBytes = 2 * (written.m_markPath.size() + 1) + 8;
  const size_t after21 = blob.size() - markBytes;
  const size_t after20 = after21 - 4;

  Theme read;
  ASSERT_TRUE(ReadExact(blob, after20, read));
  EXPECT_EQ(read.m_pageNumberPos, PageNumberCorner::None);
  EXPECT_EQ(read.m_markPath, u"");
  EXPECT_EQ(read.m_markX, -1);
  EXPECT_EQ(read.m_markY, -1);
  EXPECT_EQ(read.m_lineWidth, written.m_lineWidth);

  read = Theme{};
  ASSERT_TRUE(ReadExact(blob, after21, read));
  EXPECT_EQ(read.m_pageNumberPos, PageNumberCorner::RightTop);
  EXPECT_EQ(read.m_markPath, u"");
  EXPECT_EQ(read.m_markX, -1);

  // Every other length ends inside a field or a string and is refused without touching the theme.
  for (size_t length = 0; length < blob.size(); ++length) {
    if (length == after20 || length == after21) continue;
    Theme untouched;
    untouched.m_name = u"keep";
    EXPECT_FALSE(ReadExact(blob, length, untouched)) << length;
    EXPECT_EQ(untouched.m_name, u"keep") << length;
    EXPECT_EQ(untouched.m_face, nullptr) << length;
  }
  Theme none;
  EXPECT_FALSE(ReadThemeBlob(nullptr, 100, none, TestFonts()));
}

TEST(ThemeBlob, RefusesWhatTheWriterNeverProduces) {
  Theme t;
  t.m_name = u"n";
  const std::vector<uint8_t> good = WriteThemeBlob(t);

  // A name one unit longer than its field.
  std::vector<uint8_t> longName;
  for (size_t i = 0; i <= kThemeNameMax; ++i) longName.insert(longName.end(), {'a', 0});
  longName.insert(longName.end(), good.begin() + 4, good.end());  // skip "n\0"
  Theme read;
  EXPECT_FALSE(ReadThemeBlob(longName.data(), longName.size(), read, TestFonts()));

  // A line spacing that is not a number.
  std::vector<uint8_t> nan = good;
  const float notANumber = std::nanf("");
  std::memcpy(&nan[4 + 32], &notANumber, 4);
  EXPECT_FALSE(ReadThemeBlob(nan.data(), nan.size(), read, TestFonts()));

  // Sanity: the unmodified blob reads.
  EXPECT_TRUE(ReadThemeBlob(good.data(), good.size(), read, TestFonts()));
}

TEST(ThemeBlob, FloatsPassThroughSinglePrecision) {
  const struct {
    int64_t fixed;
    int64_t readBack;
  } cases[] = {
      {1258291, 1258291},  // 1.2
      {314572, 314572},    // 0.3
      {kOne, kOne},
      {0, 0},
      {-524288, -524288},
      {(int64_t{1} << 26) + 1, int64_t{1} << 26},  // more bits than a float holds: the last is rounded away
  };
  for (const auto& c : cases) {
    Theme t;
    t.m_lineSpacing = c.fixed;
    t.m_lineWidth = c.fixed;
    const std::vector<uint8_t> blob = WriteThemeBlob(t);
    Theme read;
    ASSERT_TRUE(ReadThemeBlob(blob.data(), blob.size(), read, TestFonts()));
    EXPECT_EQ(read.m_lineSpacing, c.readBack) << c.fixed;
    EXPECT_EQ(read.m_lineWidth, c.readBack) << c.fixed;
  }
}

}  // namespace
}  // namespace folivra
