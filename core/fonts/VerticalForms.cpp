/*
 * Extracts the `vert` substitutions of a font face and looks glyphs up in them. Load opens the
 * file, finds the face's GSUB table and passes its bytes to Parse, which follows offsets from the
 * feature list through the lookups to their subtables. Parse copies what it needs into
 * m_subtables, so Substitute works after the table bytes are gone.
 */
#include "fonts/VerticalForms.h"

#include "fonts/FontTables.h"
#include "platform/Files.h"

namespace folivra {

namespace {

inline constexpr uint32_t kTagVert = FontTag('v', 'e', 'r', 't');

}  // namespace

// Replaces the result of any earlier call. A table without a usable `vert` feature still returns
// true, with no subtables stored.
bool VerticalForms::Parse(std::span<const uint8_t> gsub) {
  m_subtables.clear();
  const BigEndianSpan table(gsub);
  // Covers the two header offsets read next, which is why they are dereferenced without a test.
  if (!table.Has(0, 10)) return false;
  const size_t featureList = *table.U16(6);
  const size_t lookupList = *table.U16(8);

  // The first `vert` record, whatever script or language system it belongs to.
  // Every counted array must lie inside the table; a count that says otherwise drops what it counts.
  const auto featureCount = table.U16(featureList);
  // Each record takes six bytes, a tag and a 16-bit offset. Once the whole array is known to fit,
  // the loop can read it unchecked; record 2 starts at featureList + 14.
  if (!featureCount || !table.Has(featureList + 2, size_t(*featureCount) * 6)) return true;
  std::optional<size_t> feature;
  for (size_t i = 0; i < *featureCount; ++i) {
    const size_t record = featureList + 2 + i * 6;
    if (*table.U32(record) == kTagVert) {
      // The offset in the record counts from the start of the feature list, not of the table.
      feature = featureList + *table.U16(record + 4);
      break;
    }
  }
  if (!feature) return true;

  const auto lookupIndexCount = table.U16(*feature + 2);
  const auto lookupCount = table.U16(lookupList);
  if (!lookupIndexCount || !table.Has(*feature + 4, size_t(*lookupIndexCount) * 2)) return true;
  if (!lookupCount || !table.Has(lookupList + 2, size_t(*lookupCount) * 2)) return true;
  for (size_t i = 0; i < *lookupIndexCount; ++i) {
    const uint16_t index = *table.U16(*feature + 4 + i * 2);
    if (index >= *lookupCount) continue;
    const size_t lookup = lookupList + *table.U16(lookupList + 2 + size_t(index) * 2);
    const auto type = table.U16(lookup);
    const auto subtableCount = table.U16(lookup + 4);
    // Only type 1, single substitution, is read. A lookup that fails here is skipped and the later
    // ones are still tried.
    if (!type || *type != 1 || !subtableCount || !table.Has(lookup + 6, size_t(*subtableCount) * 2)) continue;
    for (size_t s = 0; s < *subtableCount; ++s) {
      const size_t at = lookup + *table.U16(lookup + 6 + s * 2);
      Subtable sub;
      const auto format = table.U16(at);
      const auto coverageOffset = table.U16(at + 2);
      if (!format || !coverageOffset) continue;
      sub.format = *format;
      if (sub.format == 1) {
        const auto delta = table.U16(at + 4);
        if (!delta) continue;
        // The stored 16 bits are signed: 0xFFFF means a delta of -1.
        sub.delta = int16_t(*delta);
      } else if (sub.format == 2) {
        const auto count = table.U16(at + 4);
        if (!count || !table.Has(at + 6, size_t(*count) * 2)) continue;
        sub.substitutes.resize(*count);
        for (size_t k = 0; k < *count; ++k) sub.substitutes[k] = *table.U16(at + 6 + k * 2);
      } else {
        continue;
      }
      const size_t coverage = at + *coverageOffset;
      const auto coverageFormat = table.U16(coverage);
      const auto coverageCount = table.U16(coverage + 2);
      if (!coverageFormat || !coverageCount) continue;
      sub.coverageFormat = *coverageFormat;
      if (sub.coverageFormat == 1) {
        if (!table.Has(coverage + 4, size_t(*coverageCount) * 2)) continue;
        sub.coverageGlyphs.resize(*coverageCount);
        for (size_t k = 0; k < *coverageCount; ++k) sub.coverageGlyphs[k] = *table.U16(coverage + 4 + k * 2);
      } else if (sub.coverageFormat == 2) {
        if (!table.Has(coverage + 4, size_t(*coverageCount) * 6)) continue;
        sub.coverageRanges.resize(*coverageCount);
        for (size_t k = 0; k < *coverageCount; ++k) {
          // The start coverage index that follows is not used: indices are counted from the ranges.
          sub.coverageRanges[k] = {*table.U16(coverage + 4 + k * 6), *table.U16(coverage + 6 + k * 6)};
        }
      } else {
        continue;
      }
      m_subtables.push_back(std::move(sub));
    }
  }
  return true;
}

// Returns the glyph's position in coverage order, or -1. With ranges 10-12 and 20-25, glyph 21
// gives 3 + 1 = 4, since the first range accounts for three glyphs.
int VerticalForms::CoverageIndex(const Subtable& subtable, uint16_t glyph) {
  if (subtable.coverageFormat == 1) {
    for (size_t i = 0; i < subtable.coverageGlyphs.size(); ++i) {
      if (subtable.coverageGlyphs[i] == glyph) return int(i);
    }
    return -1;
  }
  int before = 0;
  for (const Range& range : subtable.coverageRanges) {
    if (range.start <= glyph && glyph <= range.end) return before + (glyph - range.start);
    before += range.end - range.start + 1;
  }
  return -1;
}

// The first subtable that yields a substitute wins, so the stored order matters.
uint16_t VerticalForms::Substitute(uint16_t glyph) const {
  for (const Subtable& sub : m_subtables) {
    const int index = CoverageIndex(sub, glyph);
    if (index < 0) continue;
    // The cast wraps modulo 65536: glyph 5 with a delta of -10 gives 65531.
    if (sub.format == 1) return uint16_t(glyph + sub.delta);
    // A coverage index beyond the substitute array is a lying table: this subtable gives nothing.
    if (size_t(index) < sub.substitutes.size()) return sub.substitutes[size_t(index)];
  }
  return 0;
}

std::unique_ptr<VerticalForms> VerticalForms::Load(const std::string& path, int faceIndex) {
  ReadOnlyFile file;
  if (!file.Open(path)) return nullptr;
  // The source keeps a reference to `file`, which must therefore outlive it.
  const FileFontSource source(file);
  const std::vector<uint32_t> faces = ReadFaceDirectories(source);
  // A file that is not a collection has one directory entry, so only index 0 passes.
  if (faceIndex < 0 || size_t(faceIndex) >= faces.size()) return nullptr;
  const auto record = FindFontTable(source, faces[size_t(faceIndex)], kTagGsub);
  if (!record) return nullptr;
  const std::vector<uint8_t> bytes = ReadFontTable(source, *record);
  auto forms = std::make_unique<VerticalForms>();
  // An empty result from ReadFontTable, as for an oversized table, fails the header check and ends
  // here as null.
  if (!forms->Parse(bytes)) return nullptr;
  return forms;
}

}  // namespace folivra
