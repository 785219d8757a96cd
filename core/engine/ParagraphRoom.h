#pragma once
// What the line breakers measure a paragraph that needs shaping with. Lengths in 20-fraction-bit fixed point.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ShapedText.h"
#include "engine/TextMetrics.h"

namespace folivra {

// The room of the units of a paragraph that needs shaping, for the breakers: `start` is its first unit, and
// units past `end` (joined lines) take the theme's advances.
struct ParagraphRoom {
  const char16_t* start = nullptr;
  const char16_t* end = nullptr;
  const ShapedText* text = nullptr;

  int64_t At(const TextMetrics& metrics, const char16_t* p) const {
    return p >= start && p < end ? text->UnitAdvances()[static_cast<size_t>(p - start)] : metrics.Advance(*p);
  }
  bool DictionaryBreakBefore(const char16_t* p) const {
    const std::vector<uint8_t>& breaks = text->DictionaryBreaks();
    return !breaks.empty() && p > start && p < end && breaks[static_cast<size_t>(p - start)] != 0;
  }
};

}  // namespace folivra
