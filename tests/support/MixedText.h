#pragma once
// Text whose glyphs come from several places: accented Latin, punctuation the face measures on first use,
// ideographs its fallback face draws, Greek, Cyrillic and Hebrew, and a tab-indented paragraph.

#include <string>

namespace folivra::testing {

// `count` paragraphs, each ending in a line feed, the four kinds in turn.
inline std::u16string MixedParagraphs(int count) {
  const std::u16string paragraphs[] = {
      u"Caf\u00e9 cr\u00e8me \u2014 na\u00efve fa\u00e7ade \u2026 \u00ab quoted \u00bb \u00bfs\u00ed?\n",
      u"\u6e21\u8239\u6bcf\u5929\u65e9\u4e0a\u51fa\u53d1\uff0c\u96fe\u8fd8\u6ca1\u6709\u6563\u3002\n",
      u"\u0391\u03b8\u03ae\u03bd\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430 \u05e9\u05dc\u05d5\u05dd \u2192 \u221e\n",
      u"\tThe ferry left before the fog had made up its mind; passengers brought bread.\n",
  };
  std::u16string text;
  for (int i = 0; i < count; ++i) text += paragraphs[i % 4];
  return text;
}

}  // namespace folivra::testing
