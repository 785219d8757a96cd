// Text that needs no shaping keeps the way pages have always been drawn: English, Chinese, Japanese kana,
// Korean syllables and accented Latin, Greek and Cyrillic are never shaped, so their pages keep the theme's
// own advances to the bit. Words of every script stay whole when a line breaks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/PageSnapshot.h"
#include "platform/CodePage.h"

namespace folivra::testing {
namespace {

constexpr char16_t kPlainText[] =
    u"\tThe ferry left before the fog had made up its mind; passengers brought bread, 42 apples & "
    u"\u201cquoted\u201d words \u2014 caf\u00e9, na\u00efve, \u00bfs\u00ed? \u2026 [x] {y} (z) 3.14%\r\n"
    u"\u6e21\u8239\u6bcf\u5929\u65e9\u4e0a\u51fa\u53d1\uff0c\u96fe\u8fd8\u6ca1\u6709\u6563\u3002\u300c\u4ed6\u8bf4"
    u"\uff1a\u597d\uff01\u300d\uff08\uff11\uff12\uff09\u3000\u3001\u2026\u2026\r\n"
    u"\u3072\u3089\u304c\u306a\u3068\u30ab\u30bf\u30ab\u30ca\u30fc\u3002\ud55c\uad6d\uc5b4 "
    u"\ubb38\uc7a5\uc785\ub2c8\ub2e4.\n"
    u"\u0391\u03b8\u03ae\u03bd\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430\u00a0\u0451\u0436 \u2192 \u221e\n";

TEST(ClassicPath, LatinAndCjkTextIsNeverShaped) {
  for (const char16_t* face : {u"DejaVu Sans", u"DejaVu Sans Mono", u"WenQuanYi Zen Hei"}) {
    for (const bool typographic : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (typographic ? "typographic, " : "classic, ") << Utf16ToUtf8(face));
      Theme theme = PlainTheme(180, 400, face, 16);
      theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
      const PageSnapshot snapshot = MakeSnapshot(MakeDocument(kPlainText), theme, typographic);
      const PageLayout& layout = *snapshot.layout;
      ASSERT_GE(layout.LineCount(), 10u);
      for (int32_t line = 0; line < static_cast<int32_t>(layout.LineCount()); ++line) {
        EXPECT_FALSE(layout.LineIsShaped(line)) << "line " << line;
        EXPECT_FALSE(layout.LineIsRightToLeft(line)) << "line " << line;
      }
    }
  }
}

// In a page a few words wide, every line of Russian, French or Vietnamese ends between words: at a blank or at
// the paragraph's end, never after an accented letter or inside a Cyrillic word.
TEST(ClassicPath, WordsOfEveryScriptStayWhole) {
  const std::u16string texts[] = {
      u"\u0421\u0442\u0430\u0440\u044b\u0439 \u0437\u0430\u043c\u043e\u043a \u0441\u0442\u043e\u044f\u043b "
      u"\u043d\u0430 \u0445\u043e\u043b\u043c\u0435 \u043d\u0430\u0434 \u0440\u0435\u043a\u043e\u0439, \u0438 "
      u"\u043a\u0430\u0436\u0434\u043e\u0435 \u0443\u0442\u0440\u043e \u0442\u0443\u043c\u0430\u043d "
      u"\u043f\u043e\u0434\u043d\u0438\u043c\u0430\u043b\u0441\u044f \u0438\u0437 \u0434\u043e\u043b\u0438\u043d\u044b "
      u"\u043a \u0437\u0430\u043c\u043a\u0443 \u0438 \u0451\u043b\u043a\u0430\u043c.",
      u"L\u2019\u00e9t\u00e9 dernier, nous \u00e9tions \u00e0 la for\u00eat pr\u00e8s du ch\u00e2teau o\u00f9 la "
      u"na\u00efve H\u00e9l\u00e8ne cueillait des p\u00eaches m\u00fbres et \u00e9coutait les ch\u0153urs "
      u"\u00e9loign\u00e9s de l\u2019\u00e9glise.",
      u"Ti\u1ebfng Vi\u1ec7t l\u00e0 ng\u00f4n ng\u1eef c\u1ee7a ng\u01b0\u1eddi Vi\u1ec7t v\u00e0 l\u00e0 "
      u"ng\u00f4n ng\u1eef ch\u00ednh th\u1ee9c t\u1ea1i Vi\u1ec7t Nam, \u0111\u01b0\u1ee3c n\u00f3i b\u1edfi "
      u"h\u01a1n ch\u00edn m\u01b0\u01a1i tri\u1ec7u ng\u01b0\u1eddi.",
  };
  for (const std::u16string& text : texts) {
    for (const bool typographic : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (typographic ? "typographic: " : "classic: ") << Utf16ToUtf8(text));
      const PageSnapshot snapshot =
          MakeSnapshot(MakeDocument(text), PlainTheme(200, 800, u"DejaVu Sans", 16), typographic);
      const PageLayout& layout = *snapshot.layout;
      ASSERT_GE(layout.LineCount(), 5u);
      for (int32_t line = 0; line + 1 < static_cast<int32_t>(layout.LineCount()); ++line) {
        EXPECT_FALSE(layout.LineIsShaped(line));
        const std::u16string_view here = layout.LineText(line);
        const std::u16string_view next = layout.LineText(line + 1);
        ASSERT_FALSE(here.empty());
        EXPECT_TRUE(here.back() == u' ' || next.front() == u' ')
            << "a word cut between lines " << line << " and " << line + 1 << " (" << here.size() << " units)";
      }
    }
  }
}

}  // namespace
}  // namespace folivra::testing
