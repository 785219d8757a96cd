// Pages of English and Chinese text, classic and typographic, compared with pictures of them drawn before text
// was ever shaped: text that needs no shaping is drawn to the bit as it always was.
// FOLIVRA_UPDATE_GOLDEN=1 writes the pictures anew (only from a build whose pages are known to be right).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineTestSupport.h"
#include "engine/PageSnapshot.h"

namespace folivra::testing {
namespace {

constexpr char16_t kEnglishAndChinese[] =
    u"  The ferry left before the fog had made up its mind; passengers brought bread, 42 apples and "
    u"\u201cquoted\u201d words \u2014 caf\u00e9, na\u00efve \u2026 f(x)[0] = y_1.\r\n"
    u"\u6e21\u8239\u6bcf\u5929\u65e9\u4e0a\u51fa\u53d1\uff0c\u96fe\u8fd8\u6ca1\u6709\u6563\u3002\u300c\u4ed6\u8bf4"
    u"\uff1a\u597d\uff01\u300d\uff08\uff11\uff12\uff09\u5e76\u4e14\u8bf4\u4e86 English words \u548c\u6570\u5b57 "
    u"2024\u3002\u4e66\u91cc\u7684\u4eba\u7269\u5404\u6709\u5404\u7684\u547d\u8fd0\uff0c\u6545\u4e8b\u6162\u6162"
    u"\u5c55\u5f00\u2026\u2026\r\n"
    u"\u3000\u3000\u7b2c\u4e8c\u6bb5\u843d\u4ee5\u5168\u89d2\u7a7a\u683c\u5f00\u5934\u3002";

std::filesystem::path PictureFile(const char* name) {
  return std::filesystem::path(FOLIVRA_TESTS_DIR) / "core/engine/data" / name;
}

TEST(ClassicPages, EnglishAndChinesePagesAreDrawnAsBefore) {
  for (const bool typographic : {false, true}) {
    SCOPED_TRACE(typographic ? "typographic" : "classic");
    Theme theme = PlainTheme(260, 300, u"DejaVu Sans", 15);
    theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
    theme.m_marginLeft = 12;
    theme.m_marginRight = 9;
    theme.m_marginTop = 10;
    theme.m_marginBottom = 10;
    theme.m_lineSpacing = kOne * 3 / 2;
    theme.m_textColor = ThemeColor{40, 30, 20, 255};
    theme.m_backColor = ThemeColor{230, 245, 250, 0};
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(kEnglishAndChinese), theme, typographic);
    CRvBmp32 page = RenderedPage(snapshot, 0);
    page.FlipRows();

    const std::filesystem::path file = PictureFile(typographic ? "classic_cjk_typographic.png" : "classic_cjk.png");
    if (std::getenv("FOLIVRA_UPDATE_GOLDEN")) {
      CRvImagePNG out;
      out.SetBitmap(page.Clone32());
      ASSERT_TRUE(out.Save(file.string()));
    }
    CRvImagePNG golden;
    ASSERT_TRUE(golden.Load(file.string())) << file;
    CRvBmp32& expected = *golden.Bitmap();
    expected.FlipRows();
    ASSERT_EQ(expected.m_width, page.m_width);
    ASSERT_EQ(expected.m_height, page.m_height);
    int differing = 0;
    for (int y = 0; y < page.m_height; ++y)
      for (int x = 0; x < page.m_width; ++x)
        if ((page.PixelAt(x, y) & 0xFFFFFF) != (expected.PixelAt(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels differing from " << file;
  }
}

}  // namespace
}  // namespace folivra::testing
