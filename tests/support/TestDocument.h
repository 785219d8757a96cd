#pragma once
// A text made into a document as loading a file would make it (MixedText.h has a small book of many scripts).

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/TextDocument.h"

namespace folivra::testing {

// A document holding `text`, with an id no other document of the test program has (so that nothing laid out
// for one is taken for another) and the given path.
inline TextDocument MakeDocument(std::u16string text, std::u16string path = u"") {
  static std::atomic<uint64_t> ids{100000};
  TextDocument d;
  d.text = std::move(text);
  d.textId = ++ids;
  d.path = std::move(path);
  return d;
}

}  // namespace folivra::testing
