// A theme from the settings or --theme-file and a decoded book through layout and rendering: whatever the
// pair, the layout ends, every line lies on its page and its first or last page (by the input's length) draws.
// Input: two bytes of blob length (little-endian; the top bit asks for typographic breaking, which joins the
// lines of hard-wrapped text), the theme blob, then the file's bytes.
// Seeds and mutations carry text of many scripts with marks, characters above U+FFFF and format characters
// (MixedText.h); the blob and the text are mutated apart, so that a change to the text keeps the theme.
// The metrics and renderer of the last themes are kept from run to run, as the reader keeps them while it
// lays out and draws: a run pays for a theme only when the theme is new.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "MixedText.h"
#include "engine/HardWrap.h"
#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "text/CodeUnits.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Pages larger than this are laid out but not drawn: drawing them is the renderer's time, not the input's.
constexpr int64_t kDrawnPixels = 1'000'000;

struct Input {
  bool typographic = false;
  std::string_view blob;
  std::string_view file;
};

Input Split(const uint8_t* data, size_t size) {
  Input in;
  if (size < 2) return in;
  in.typographic = (data[1] & 0x80) != 0;
  const size_t blobSize = std::min<size_t>(data[0] | size_t{data[1] & 0x7Fu} << 8, size - 2);
  in.blob = std::string_view(reinterpret_cast<const char*>(data + 2), blobSize);
  in.file = std::string_view(reinterpret_cast<const char*>(data + 2 + blobSize), size - 2 - blobSize);
  return in;
}

struct Prepared {
  std::vector<uint8_t> key;
  bool typographic = false;
  std::shared_ptr<const folivra::TextMetrics> metrics;
  std::shared_ptr<const folivra::PageRenderer> renderer;
};

// The metrics of a theme, and its renderer when its pages are drawn, from the last themes when it is one of them.
// Themes are told apart by what they store but their name, which neither lays out nor draws anything: a blob
// mutation that changes only the name, or bytes the reader ignores, finds its theme made. A renderer holds its
// texture tiled to the page: only those of pages small enough to draw are made.
const Prepared& PrepareTheme(const Input& in, const folivra::Theme& theme, bool drawable) {
  static std::list<Prepared> recent;
  folivra::Theme unnamed = theme;
  unnamed.m_name.clear();
  const std::vector<uint8_t> key = folivra::WriteThemeBlob(unnamed);
  for (auto it = recent.begin(); it != recent.end(); ++it) {
    if (it->typographic == in.typographic && it->key == key) {
      recent.splice(recent.begin(), recent, it);
      return recent.front();
    }
  }
  if (recent.size() >= 64) recent.pop_back();
  auto metrics = folivra::TextMetrics::Make(theme, in.typographic);
  auto renderer = drawable ? folivra::PageRenderer::Make(metrics) : nullptr;
  recent.push_front({key, in.typographic, std::move(metrics), std::move(renderer)});
  return recent.front();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<folivra::FontCatalogue> catalogue = folivra::BuildInstalledFontCatalogue();
  folivra::fuzz::KeepCharsetsLoaded();
  if (size < 2) return 0;
  const Input in = Split(data, size);
  folivra::Theme theme;
  folivra::InitTheme(theme);
  if (!folivra::ReadThemeBlob(reinterpret_cast<const uint8_t*>(in.blob.data()), in.blob.size(), theme, *catalogue)) {
    return 0;
  }
  // Pages the converter refuses are not laid out.
  if (theme.m_fontSize <= 0 || theme.m_pageWidth <= 0 || theme.m_pageHeight <= 0) return 0;
  const bool drawable = int64_t{theme.m_pageWidth} * theme.m_pageHeight <= kDrawnPixels;

  folivra::TextDocument document;
  document.text = folivra::DecodeTextFile(in.file);
  document.textId = 1;
  const Prepared& prepared = PrepareTheme(in, theme, drawable);
  const auto layout = folivra::Layout(document, prepared.metrics);

  // The lines hold every character of the text but its line breaks, joined or not; joined breaks stand inside
  // the text in order.
  const auto breaks =
      std::count_if(document.text->begin(), document.text->end(), [](char16_t c) { return c == u'\r' || c == u'\n'; });
  if (layout->Text().size() != document.text->size() - static_cast<size_t>(breaks)) __builtin_trap();
  uint32_t lastJoin = 0;
  for (const uint32_t join : layout->JoinedBreaks()) {
    const uint32_t at = folivra::JoinedOffset(join);
    if (at <= lastJoin || at >= layout->Text().size()) __builtin_trap();
    lastJoin = at;
  }

  const auto& pages = layout->Pages();
  const auto& lines = layout->Lines();
  const std::u16string_view text = layout->Text();
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line.page < 0 || static_cast<size_t>(line.page) >= pages.size()) __builtin_trap();
    // A line inside a paragraph never starts inside a surrogate pair.
    const size_t start = line.textStart;
    if (start > 0 && start < text.size() && folivra::IsLowSurrogate(text[start]) &&
        folivra::IsHighSurrogate(text[start - 1]) && !layout->LineEndsParagraph(static_cast<int32_t>(i) - 1) &&
        !layout->BreakJoinedAt(start)) {
      __builtin_trap();
    }
    const auto& page = pages[static_cast<size_t>(line.page)];
    if (static_cast<int32_t>(i) < page.firstLine || static_cast<int32_t>(i) >= page.firstLine + page.lineCount)
      __builtin_trap();
  }
  if (!drawable || pages.empty()) return 0;
  static folivra::CRvBmp32 bitmap;
  if (bitmap.m_width != theme.m_pageWidth || bitmap.m_height != theme.m_pageHeight) {
    bitmap = folivra::CRvBmp32(theme.m_pageWidth, theme.m_pageHeight);
  }
  if (bitmap.IsEmpty()) return 0;
  static folivra::RvRaster raster;
  // One page a run, the first or the last by the input's length: drawing is most of a run's time.
  const size_t index = size % 2 == 0 ? 0 : pages.size() - 1;
  prepared.renderer->ClearPage(bitmap);
  prepared.renderer->RenderPage(*layout, static_cast<int32_t>(index), raster, bitmap);
  return 0;
}

// Mutations change either the blob (its length kept right) or the text: whole characters of many scripts and
// format characters put in, replaced or taken out, so that UTF-8 text stays UTF-8; now and then bytes of
// either, or the typographic bit.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937 rng(seed);
  if (size < 2 || maxSize < 2) return LLVMFuzzerMutate(data, size, maxSize);
  const Input in = Split(data, size);
  std::string blob(in.blob);
  std::string file(in.file);
  bool typographic = in.typographic;
  const unsigned op = rng() % 16;
  if (op < 11) {
    folivra::fuzz::MutateMixedText(file, maxSize > 2 + blob.size() ? maxSize - 2 - blob.size() : 0, rng);
  } else if (op < 14) {
    const size_t n = file.size();
    file.resize(std::max<size_t>(n, 1) * 2);
    file.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(file.data()), n, file.size()));
  } else if (op < 15) {
    // A new theme costs its metrics and renderer, more than the rest of a run: one mutation in sixteen.
    const size_t n = blob.size();
    blob.resize(n + 16);
    blob.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(blob.data()), n, std::min<size_t>(blob.size(), 0x7FFF)));
  } else {
    typographic = !typographic;
  }
  if (2 + blob.size() + file.size() > maxSize) file.resize(maxSize - 2 - std::min(blob.size(), maxSize - 2));
  data[0] = static_cast<uint8_t>(blob.size() & 0xFF);
  data[1] = static_cast<uint8_t>((blob.size() >> 8 & 0x7F) | (typographic ? 0x80 : 0));
  std::memcpy(data + 2, blob.data(), std::min(blob.size(), maxSize - 2));
  const size_t head = 2 + std::min(blob.size(), maxSize - 2);
  std::memcpy(data + head, file.data(), std::min(file.size(), maxSize - head));
  return head + std::min(file.size(), maxSize - head);
}
