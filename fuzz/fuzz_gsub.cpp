// The GSUB table's vertical forms. Seeds are the GSUB tables of the installed fonts; mutations work on the
// table's structure (GsubModel.h) most of the time and on its bytes otherwise. For a table that is exactly what
// its model writes, every substitute is checked against the model's own reading of the first `vert` feature.
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <span>

#include "GsubModel.h"
#include "fonts/VerticalForms.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using folivra::fuzz::GsubModel;

int CoverageIndex(const folivra::fuzz::GsubCoverage& c, uint16_t glyph) {
  if (c.format == 1) {
    for (size_t i = 0; i < c.glyphs.size(); ++i) {
      if (c.glyphs[i] == glyph) return static_cast<int>(i);
    }
    return -1;
  }
  // Indices are counted over the ranges; the index each range stores is not read.
  int before = 0;
  for (const auto& [start, end, index] : c.ranges) {
    if (start <= glyph && glyph <= end) return before + (glyph - start);
    before += end - start + 1;
  }
  return -1;
}

// The substitute the model gives: the first covering single substitution of the first `vert` feature's lookups.
uint16_t Expected(const GsubModel& m, uint16_t glyph) {
  for (const auto& f : m.features) {
    if (f.tag != folivra::fuzz::kGsubTagVert) continue;
    for (const uint16_t index : f.lookups) {
      if (index >= m.lookups.size() || m.lookups[index].type != 1) continue;
      for (const auto& s : m.lookups[index].subtables) {
        if ((s.format != 1 && s.format != 2) || (s.coverage.format != 1 && s.coverage.format != 2)) continue;
        const int i = CoverageIndex(s.coverage, glyph);
        if (i < 0) continue;
        if (s.format == 1) return static_cast<uint16_t>(glyph + s.delta);
        if (static_cast<size_t>(i) < s.substitutes.size()) return s.substitutes[static_cast<size_t>(i)];
      }
    }
    return 0;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  folivra::VerticalForms forms;
  if (!forms.Parse(bytes)) return 0;
  // Coverage is searched glyph by glyph, and a lying table's may list 65535 of them: a sample of glyphs, not all.
  for (uint32_t g = 0; g < 0x10000; g += 1021) forms.Substitute(static_cast<uint16_t>(g));

  const auto model = folivra::fuzz::ParseGsub(bytes);
  if (!model || folivra::fuzz::WriteGsub(*model) != std::vector<uint8_t>(bytes.begin(), bytes.end())) return 0;
  // Every glyph a coverage names, its neighbours and the ends of the glyph range.
  std::set<uint16_t> glyphs{0, 1, 0xFFFF};
  for (const auto& l : model->lookups) {
    for (const auto& s : l.subtables) {
      for (const uint16_t g : s.coverage.glyphs) glyphs.insert({uint16_t(g - 1), g, uint16_t(g + 1)});
      for (const auto& r : s.coverage.ranges) {
        glyphs.insert({uint16_t(r[0] - 1), r[0], r[1], uint16_t(r[1] + 1), uint16_t((r[0] + r[1]) / 2)});
      }
    }
  }
  size_t checked = 0;
  for (const uint16_t g : glyphs) {
    if (forms.Substitute(g) != Expected(*model, g)) __builtin_trap();
    if (++checked == 512) break;
  }
  return 0;
}

// A quarter of the mutations change bytes; the rest change the table's structure and write it whole, a third of
// those then making one count or offset lie.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937 rng(seed);
  if (rng() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  GsubModel model = folivra::fuzz::ParseGsub(std::span<const uint8_t>(data, size)).value_or(GsubModel{});
  for (unsigned n = 1 + rng() % 3; n > 0; --n) folivra::fuzz::MutateGsub(model, rng);
  folivra::fuzz::NormalizeGsub(model);
  std::vector<size_t> fields;
  std::vector<uint8_t> out = folivra::fuzz::WriteGsub(model, &fields);
  if (!fields.empty() && rng() % 3 == 0) {
    const size_t at = fields[rng() % fields.size()];
    const uint16_t was = static_cast<uint16_t>(out[at] << 8 | out[at + 1]);
    const uint16_t values[] = {0,
                               1,
                               0xFFFF,
                               static_cast<uint16_t>(was + 1),
                               static_cast<uint16_t>(was - 1),
                               static_cast<uint16_t>(out.size()),
                               static_cast<uint16_t>(out.size() - 1),
                               static_cast<uint16_t>(rng())};
    const uint16_t v = values[rng() % 8];
    out[at] = static_cast<uint8_t>(v >> 8);
    out[at + 1] = static_cast<uint8_t>(v);
  }
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
