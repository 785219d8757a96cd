#pragma once
// Large books made by the benchmarks themselves, the same from run to run.

#include <random>
#include <string>

// Common ideographs, the punctuation of Chinese prose, paragraphs indented with two ideographic spaces.
inline std::u16string ChineseProse(size_t units) {
  const std::u16string ideographs =
      u"\u7684\u4e00\u662f\u4e0d\u4e86\u4eba\u6211\u5728\u6709\u4ed6\u8fd9\u4e2d\u5927\u6765\u4e0a\u56fd\u4e2a"
      u"\u5230\u8bf4\u4eec\u4e3a\u5b50\u548c\u4f60\u5730\u51fa\u9053\u4e5f\u65f6\u5e74\u5f97\u5c31\u90a3\u8981"
      u"\u4e0b\u4ee5\u751f\u4f1a\u81ea\u7740\u53bb\u4e4b\u8fc7\u5bb6\u5b66\u5bf9\u53ef\u5979\u91cc\u540e\u5c0f"
      u"\u4e48\u5fc3\u591a\u5929\u800c\u80fd\u597d\u90fd\u7136\u6ca1\u65e5\u4e8e\u8d77\u8fd8\u53d1\u6210\u4e8b";
  const std::u16string punctuation = u"\uff0c\uff0c\uff0c\u3002\u3002\uff01\u201c\u201d";
  std::mt19937 random(1);
  std::u16string text;
  text.reserve(units + 1000);
  while (text.size() < units) {
    text += u"\u3000\u3000";
    const int sentences = 1 + static_cast<int>(random() % 6);
    for (int s = 0; s < sentences; ++s) {
      const int length = 4 + static_cast<int>(random() % 20);
      for (int k = 0; k < length; ++k) text += ideographs[random() % ideographs.size()];
      text += punctuation[random() % punctuation.size()];
    }
    text += u"\r\n";
  }
  return text;
}
