#pragma once
// A GSUB table as the parts the vertical-forms reader looks at: features (tag and lookup indices) and lookups
// (type, and for single substitutions their subtables with coverage). The gsub harness mutates tables through
// it, so that a mutation changes a glyph, a range, a format, a count or an offset rather than a random byte of
// a 100 KB table, and make_seeds writes compact tables with it. Harness code only: reads are checked, but the
// model is capped rather than complete.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace folivra::fuzz {

struct GsubCoverage {
  uint16_t format = 1;                          // 1: glyph list, 2: ranges
  std::vector<uint16_t> glyphs;                 // format 1
  std::vector<std::array<uint16_t, 3>> ranges;  // format 2: start, end, start coverage index
};

struct GsubSingle {
  uint16_t format = 1;  // 1: delta, 2: substitute list
  int16_t delta = 0;
  std::vector<uint16_t> substitutes;
  GsubCoverage coverage;
};

struct GsubLookup {
  uint16_t type = 1;
  uint16_t flag = 0;
  std::vector<GsubSingle> subtables;  // type 1 only; other types are written without subtables
};

struct GsubFeature {
  uint32_t tag = 0;
  std::vector<uint16_t> lookups;
};

struct GsubModel {
  std::vector<GsubFeature> features;
  std::vector<GsubLookup> lookups;
};

inline constexpr uint32_t kGsubTagVert = 0x76657274;  // 'vert'
inline constexpr uint32_t kGsubTagVrt2 = 0x76727432;  // 'vrt2'
inline constexpr uint32_t kGsubTagLiga = 0x6C696761;  // 'liga'

// Caps that keep every offset of a written table within 16 bits.
inline constexpr size_t kGsubMaxFeatures = 48;
inline constexpr size_t kGsubMaxLookups = 48;
inline constexpr size_t kGsubMaxSubtables = 6;
inline constexpr size_t kGsubMaxEntries = 256;

namespace gsub_detail {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  std::optional<uint16_t> U16(size_t at) const {
    if (at > m_bytes.size() || m_bytes.size() - at < 2) return std::nullopt;
    return static_cast<uint16_t>(m_bytes[at] << 8 | m_bytes[at + 1]);
  }
  std::optional<uint32_t> U32(size_t at) const {
    const auto hi = U16(at), lo = U16(at + 2);
    if (!hi || !lo) return std::nullopt;
    return uint32_t{*hi} << 16 | *lo;
  }

 private:
  std::span<const uint8_t> m_bytes;
};

class Writer {
 public:
  size_t Size() const { return m_bytes.size(); }
  void U16(uint32_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    m_bytes.push_back(static_cast<uint8_t>(v));
  }
  void U32(uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  // A 16-bit count or offset that a mutation may later make lie.
  size_t Field(uint32_t v) {
    m_fields.push_back(m_bytes.size());
    U16(v);
    return m_bytes.size() - 2;
  }
  void Patch(size_t at, size_t v) {
    m_bytes[at] = static_cast<uint8_t>(v >> 8);
    m_bytes[at + 1] = static_cast<uint8_t>(v);
  }
  std::vector<uint8_t>& Bytes() { return m_bytes; }
  std::vector<size_t>& Fields() { return m_fields; }

 private:
  std::vector<uint8_t> m_bytes;
  std::vector<size_t> m_fields;
};

inline GsubCoverage ReadCoverage(const Reader& r, size_t at) {
  GsubCoverage c;
  c.format = r.U16(at).value_or(1);
  const size_t count = std::min<size_t>(r.U16(at + 2).value_or(0), kGsubMaxEntries);
  for (size_t k = 0; k < count; ++k) {
    if (c.format == 2) {
      const auto s = r.U16(at + 4 + k * 6), e = r.U16(at + 6 + k * 6), i = r.U16(at + 8 + k * 6);
      if (!s || !e || !i) break;
      c.ranges.push_back({*s, *e, *i});
    } else {
      const auto g = r.U16(at + 4 + k * 2);
      if (!g) break;
      c.glyphs.push_back(*g);
    }
  }
  return c;
}

inline void WriteCoverage(Writer& w, const GsubCoverage& c) {
  w.U16(c.format);
  if (c.format == 2) {
    w.Field(static_cast<uint32_t>(c.ranges.size()));
    for (const auto& [s, e, i] : c.ranges) {
      w.U16(s);
      w.U16(e);
      w.U16(i);
    }
  } else {
    w.Field(static_cast<uint32_t>(c.glyphs.size()));
    for (uint16_t g : c.glyphs) w.U16(g);
  }
}

}  // namespace gsub_detail

// The model of a table; none when even the header does not fit. Lookups no feature uses are dropped and those
// used are renumbered in order of first use, so that a capped model keeps the lookups of its first features.
inline std::optional<GsubModel> ParseGsub(std::span<const uint8_t> bytes) {
  const gsub_detail::Reader r(bytes);
  const auto featureList = r.U16(6), lookupList = r.U16(8);
  if (!r.U32(0) || !featureList || !lookupList) return std::nullopt;
  GsubModel model;
  std::vector<size_t> used;  // old lookup index of each model lookup
  const size_t featureCount = std::min<size_t>(r.U16(*featureList).value_or(0), kGsubMaxFeatures);
  const size_t lookupCount = r.U16(*lookupList).value_or(0);
  for (size_t i = 0; i < featureCount; ++i) {
    const size_t record = *featureList + 2 + i * 6;
    const auto tag = r.U32(record);
    const auto offset = r.U16(record + 4);
    if (!tag || !offset) break;
    GsubFeature feature{*tag, {}};
    const size_t at = *featureList + *offset;
    const size_t count = std::min<size_t>(r.U16(at + 2).value_or(0), kGsubMaxEntries);
    for (size_t k = 0; k < count; ++k) {
      const auto index = r.U16(at + 4 + k * 2);
      if (!index) break;
      if (*index >= lookupCount) {
        feature.lookups.push_back(*index);  // an index past the list stays one
        continue;
      }
      auto it = std::find(used.begin(), used.end(), *index);
      if (it == used.end()) {
        if (used.size() >= kGsubMaxLookups) continue;
        used.push_back(*index);
        it = used.end() - 1;
      }
      feature.lookups.push_back(static_cast<uint16_t>(it - used.begin()));
    }
    model.features.push_back(std::move(feature));
  }
  for (const size_t index : used) {
    GsubLookup lookup;
    const size_t at = *lookupList + r.U16(*lookupList + 2 + index * 2).value_or(0);
    lookup.type = r.U16(at).value_or(0);
    lookup.flag = r.U16(at + 2).value_or(0);
    const size_t count = std::min<size_t>(r.U16(at + 4).value_or(0), kGsubMaxSubtables);
    for (size_t s = 0; lookup.type == 1 && s < count; ++s) {
      const auto offset = r.U16(at + 6 + s * 2);
      if (!offset) break;
      const size_t sub = at + *offset;
      GsubSingle single;
      single.format = r.U16(sub).value_or(1);
      single.coverage = gsub_detail::ReadCoverage(r, sub + r.U16(sub + 2).value_or(0));
      if (single.format == 2) {
        const size_t n = std::min<size_t>(r.U16(sub + 4).value_or(0), kGsubMaxEntries);
        for (size_t k = 0; k < n; ++k) {
          const auto g = r.U16(sub + 6 + k * 2);
          if (!g) break;
          single.substitutes.push_back(*g);
        }
      } else {
        single.delta = static_cast<int16_t>(r.U16(sub + 4).value_or(0));
      }
      lookup.subtables.push_back(std::move(single));
    }
    model.lookups.push_back(std::move(lookup));
  }
  return model;
}

// A whole table: header, a script list whose default language system lists every feature, the feature list,
// the lookup list. `fields` (may be null) gets the places of the 16-bit counts and offsets. What would not fit
// in 16-bit offsets is left out.
inline std::vector<uint8_t> WriteGsub(const GsubModel& model, std::vector<size_t>* fields = nullptr) {
  gsub_detail::Writer w;
  const size_t features = std::min(model.features.size(), kGsubMaxFeatures);
  w.U32(0x00010000);
  const size_t scriptListField = w.Field(0);
  const size_t featureListField = w.Field(0);
  const size_t lookupListField = w.Field(0);

  // Script list: DFLT with a default language system.
  const size_t scriptList = w.Size();
  w.Patch(scriptListField, scriptList);
  w.U16(1);
  w.U32(0x44464C54);  // 'DFLT'
  w.Field(8);         // script table right after this record
  w.Field(4);         // default language system right after the script table's header
  w.U16(0);           // no other language systems
  w.U16(0);           // lookup order
  w.U16(0xFFFF);      // no required feature
  w.Field(static_cast<uint32_t>(features));
  for (size_t i = 0; i < features; ++i) w.U16(static_cast<uint32_t>(i));

  const size_t featureList = w.Size();
  w.Patch(featureListField, featureList);
  w.Field(static_cast<uint32_t>(features));
  std::vector<size_t> featureOffsets;
  for (size_t i = 0; i < features; ++i) {
    w.U32(model.features[i].tag);
    featureOffsets.push_back(w.Field(0));
  }
  for (size_t i = 0; i < features; ++i) {
    const GsubFeature& f = model.features[i];
    w.Patch(featureOffsets[i], w.Size() - featureList);
    w.U16(0);  // feature parameters
    const size_t n = std::min(f.lookups.size(), kGsubMaxEntries);
    w.Field(static_cast<uint32_t>(n));
    for (size_t k = 0; k < n; ++k) w.U16(f.lookups[k]);
  }

  const size_t lookupList = w.Size();
  w.Patch(lookupListField, lookupList);
  const size_t lookups = std::min(model.lookups.size(), kGsubMaxLookups);
  const size_t lookupCountField = w.Field(static_cast<uint32_t>(lookups));
  std::vector<size_t> lookupOffsets;
  for (size_t i = 0; i < lookups; ++i) lookupOffsets.push_back(w.Field(0));
  size_t written = 0;
  for (; written < lookups; ++written) {
    const GsubLookup& l = model.lookups[written];
    const size_t lookup = w.Size();
    if (lookup - lookupList > 0xF000) break;
    w.Patch(lookupOffsets[written], lookup - lookupList);
    w.U16(l.type);
    w.U16(l.flag);
    const size_t subtables = l.type == 1 ? std::min(l.subtables.size(), kGsubMaxSubtables) : 0;
    w.Field(static_cast<uint32_t>(subtables));
    std::vector<size_t> subtableOffsets;
    for (size_t s = 0; s < subtables; ++s) subtableOffsets.push_back(w.Field(0));
    for (size_t s = 0; s < subtables; ++s) {
      const GsubSingle& sub = l.subtables[s];
      const size_t at = w.Size();
      w.Patch(subtableOffsets[s], at - lookup);
      w.U16(sub.format);
      const size_t coverageField = w.Field(0);
      if (sub.format == 2) {
        w.Field(static_cast<uint32_t>(std::min(sub.substitutes.size(), kGsubMaxEntries)));
        for (size_t k = 0; k < sub.substitutes.size() && k < kGsubMaxEntries; ++k) w.U16(sub.substitutes[k]);
      } else {
        w.U16(static_cast<uint16_t>(sub.delta));
      }
      w.Patch(coverageField, w.Size() - at);
      gsub_detail::WriteCoverage(w, sub.coverage);
    }
  }
  w.Patch(lookupCountField, written);
  if (fields) *fields = std::move(w.Fields());
  return std::move(w.Bytes());
}

namespace gsub_detail {

inline uint16_t Glyph(std::mt19937& rng, uint16_t near) {
  switch (rng() % 5) {
    case 0:
      return static_cast<uint16_t>(rng() % 64);
    case 1:
      return static_cast<uint16_t>(near + rng() % 9 - 4);
    case 2:
      return static_cast<uint16_t>(0xFFFF - rng() % 4);
    case 3:
      return static_cast<uint16_t>(0x8000 + rng() % 4 - 2);
    default:
      return static_cast<uint16_t>(rng());
  }
}

inline GsubSingle FreshSingle(std::mt19937& rng) {
  GsubSingle s;
  s.format = rng() % 2 ? 1 : 2;
  s.delta = static_cast<int16_t>(rng() % 3 ? rng() % 200 - 100 : rng());
  s.coverage.format = rng() % 2 ? 1 : 2;
  const uint16_t base = Glyph(rng, 100);
  const size_t n = 1 + rng() % 12;
  for (size_t k = 0; k < n; ++k) {
    if (s.coverage.format == 1) {
      s.coverage.glyphs.push_back(static_cast<uint16_t>(base + k * (1 + rng() % 3)));
    } else {
      const uint16_t start = static_cast<uint16_t>(base + k * 20);
      s.coverage.ranges.push_back({start, static_cast<uint16_t>(start + rng() % 16), static_cast<uint16_t>(k * 16)});
    }
    s.substitutes.push_back(Glyph(rng, base));
  }
  return s;
}

inline void MutateCoverage(GsubCoverage& c, std::mt19937& rng) {
  switch (rng() % 6) {
    case 0:  // the other format, covering the same glyphs where it can
      if (c.format == 1) {
        c.ranges.clear();
        for (uint16_t g : c.glyphs) c.ranges.push_back({g, g, static_cast<uint16_t>(c.ranges.size())});
        c.format = 2;
      } else {
        c.glyphs.clear();
        for (const auto& r : c.ranges) {
          for (uint32_t g = r[0]; g <= r[1] && c.glyphs.size() < kGsubMaxEntries; ++g) {
            c.glyphs.push_back(static_cast<uint16_t>(g));
          }
        }
        c.format = 1;
      }
      return;
    case 1:
      c.format = static_cast<uint16_t>(rng() % 4);
      return;
    case 2:  // one more entry
      if (c.format == 2) {
        const uint16_t s = Glyph(rng, c.ranges.empty() ? 0 : c.ranges.back()[1]);
        c.ranges.push_back({s, static_cast<uint16_t>(s + rng() % 8), Glyph(rng, 0)});
      } else {
        c.glyphs.push_back(Glyph(rng, c.glyphs.empty() ? 0 : c.glyphs.back()));
      }
      return;
    case 3:  // one entry less
      if (c.format == 2 && !c.ranges.empty()) c.ranges.erase(c.ranges.begin() + rng() % c.ranges.size());
      if (c.format != 2 && !c.glyphs.empty()) c.glyphs.erase(c.glyphs.begin() + rng() % c.glyphs.size());
      return;
    default:  // one entry changed: a glyph, or a range's start, end (also below its start) or index
      if (c.format == 2 && !c.ranges.empty()) {
        auto& r = c.ranges[rng() % c.ranges.size()];
        uint16_t& v = r[rng() % 3];
        v = Glyph(rng, v);
      } else if (!c.glyphs.empty()) {
        uint16_t& g = c.glyphs[rng() % c.glyphs.size()];
        g = Glyph(rng, g);
      }
      return;
  }
}

inline void MutateSingle(GsubSingle& s, std::mt19937& rng) {
  switch (rng() % 5) {
    case 0:
      s.format = s.format == 1 ? 2 : rng() % 4 ? 1 : static_cast<uint16_t>(rng() % 5);
      return;
    case 1:
      s.delta = static_cast<int16_t>(rng() % 2 ? s.delta + rng() % 9 - 4 : rng());
      return;
    case 2:
      if (!s.substitutes.empty() && rng() % 2) {
        uint16_t& g = s.substitutes[rng() % s.substitutes.size()];
        g = Glyph(rng, g);
      } else if (rng() % 2 && !s.substitutes.empty()) {
        s.substitutes.pop_back();
      } else {
        s.substitutes.push_back(Glyph(rng, 0));
      }
      return;
    default:
      MutateCoverage(s.coverage, rng);
      return;
  }
}

}  // namespace gsub_detail

// Lookups renumbered in the order features first use them, those no feature uses dropped, subtables only in
// single-substitution lookups: the form ParseGsub gives, so that a normalised model written and parsed again
// comes back the same.
inline void NormalizeGsub(GsubModel& m) {
  std::vector<int> to(m.lookups.size(), -1);
  std::vector<GsubLookup> kept;
  for (auto& f : m.features) {
    if (f.lookups.size() > kGsubMaxEntries) f.lookups.resize(kGsubMaxEntries);
    for (uint16_t& index : f.lookups) {
      if (index >= m.lookups.size()) continue;  // past the list it stays past the new one
      if (to[index] < 0) {
        to[index] = static_cast<int>(kept.size());
        kept.push_back(m.lookups[index]);
      }
      index = static_cast<uint16_t>(to[index]);
    }
  }
  for (auto& l : kept) {
    if (l.type != 1) l.subtables.clear();
    if (l.subtables.size() > kGsubMaxSubtables) l.subtables.resize(kGsubMaxSubtables);
    for (auto& s : l.subtables) {
      if (s.substitutes.size() > kGsubMaxEntries) s.substitutes.resize(kGsubMaxEntries);
      if (s.format == 2) s.delta = 0;
      if (s.format != 2) s.substitutes.clear();
      if (s.coverage.glyphs.size() > kGsubMaxEntries) s.coverage.glyphs.resize(kGsubMaxEntries);
      if (s.coverage.ranges.size() > kGsubMaxEntries) s.coverage.ranges.resize(kGsubMaxEntries);
      if (s.coverage.format == 2) s.coverage.glyphs.clear();
      if (s.coverage.format != 2) s.coverage.ranges.clear();
    }
  }
  if (kept.size() > kGsubMaxLookups) kept.resize(kGsubMaxLookups);
  if (m.features.size() > kGsubMaxFeatures) m.features.resize(kGsubMaxFeatures);
  m.lookups = std::move(kept);
}

// One structural change: a glyph, range, delta or format of a subtable; a subtable, lookup or feature added,
// copied or removed; a lookup's type, a feature's tag or lookup indices changed.
inline void MutateGsub(GsubModel& m, std::mt19937& rng) {
  using namespace gsub_detail;
  auto& lookups = m.lookups;
  auto& features = m.features;
  const auto anyVert = [&] {
    return std::any_of(features.begin(), features.end(), [](const GsubFeature& f) { return f.tag == kGsubTagVert; });
  };
  const unsigned op = rng() % 10;
  if (op < 4) {
    // Most changes go to the subtables the reader reads.
    std::vector<GsubSingle*> singles;
    for (auto& l : lookups) {
      for (auto& s : l.subtables) singles.push_back(&s);
    }
    if (!singles.empty()) {
      MutateSingle(*singles[rng() % singles.size()], rng);
      return;
    }
  }
  switch (op) {
    case 4:  // a subtable added, copied or removed
      if (lookups.empty()) lookups.push_back({1, 0, {}});
      {
        auto& l = lookups[rng() % lookups.size()];
        if (!l.subtables.empty() && rng() % 3 == 0) {
          l.subtables.erase(l.subtables.begin() + rng() % l.subtables.size());
        } else if (!l.subtables.empty() && rng() % 2) {
          l.subtables.push_back(l.subtables[rng() % l.subtables.size()]);
        } else {
          l.subtables.push_back(FreshSingle(rng));
        }
      }
      return;
    case 5:  // a lookup's type
      if (!lookups.empty()) {
        auto& l = lookups[rng() % lookups.size()];
        l.type = l.type == 1 ? static_cast<uint16_t>(rng() % 9) : 1;
        if (l.type == 1 && l.subtables.empty()) l.subtables.push_back(FreshSingle(rng));
      }
      return;
    case 6:  // a lookup added or copied, and used by a feature
      if (lookups.size() < kGsubMaxLookups) {
        if (!lookups.empty() && rng() % 2) {
          lookups.push_back(lookups[rng() % lookups.size()]);
        } else {
          lookups.push_back({1, 0, {FreshSingle(rng)}});
        }
        if (features.empty()) features.push_back({kGsubTagVert, {}});
        features[rng() % features.size()].lookups.push_back(static_cast<uint16_t>(lookups.size() - 1));
      }
      return;
    case 7:  // a feature's lookup indices: one added (also past the list), removed or moved
    {
      if (features.empty()) features.push_back({kGsubTagVert, {}});
      auto& f = features[rng() % features.size()];
      if (!f.lookups.empty() && rng() % 3 == 0) {
        f.lookups.erase(f.lookups.begin() + rng() % f.lookups.size());
      } else if (f.lookups.size() > 1 && rng() % 2) {
        std::swap(f.lookups[rng() % f.lookups.size()], f.lookups[rng() % f.lookups.size()]);
      } else {
        const size_t n = lookups.size();
        f.lookups.push_back(static_cast<uint16_t>(rng() % 4 == 0 ? n + rng() % 3 : n ? rng() % n : 0));
      }
      return;
    }
    case 8:  // a feature's tag: vert made, moved or taken away
    {
      if (features.empty() || (!anyVert() && rng() % 2)) {
        features.insert(features.begin() + (features.empty() ? 0 : rng() % features.size()),
                        {kGsubTagVert, {static_cast<uint16_t>(lookups.empty() ? 0 : rng() % lookups.size())}});
        return;
      }
      auto& f = features[rng() % features.size()];
      const uint32_t tags[] = {kGsubTagVert, kGsubTagVrt2, kGsubTagLiga, kGsubTagVert ^ 0x20,
                               static_cast<uint32_t>(rng())};
      f.tag = tags[rng() % 5];
      if (features.size() > 1 && rng() % 2) std::swap(features.front(), features[rng() % features.size()]);
      return;
    }
    default:  // a feature removed or copied
      if (!features.empty() && rng() % 2) {
        features.erase(features.begin() + rng() % features.size());
      } else if (!features.empty() && features.size() < kGsubMaxFeatures) {
        features.push_back(features[rng() % features.size()]);
      }
      return;
  }
}

}  // namespace folivra::fuzz
