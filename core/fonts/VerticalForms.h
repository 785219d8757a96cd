#pragma once
// The vertical forms of a face: the single substitutions of the first `vert` feature of its GSUB table.
// Glyph indices are 16-bit. Every read of the table is bounds-checked: parts of a truncated or lying table
// that do not fit are skipped and give no substitutes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace folivra {

class VerticalForms {
 public:
  // Reads a GSUB table. False when even its header does not fit; then there are no vertical forms.
  bool Parse(std::span<const uint8_t> gsub);
  // The vertical substitute of a glyph; 0 when no `vert` lookup covers it.
  uint16_t Substitute(uint16_t glyph) const;

  // The vertical forms of face `faceIndex` of a font file; null when the file cannot be opened, the face is
  // not in it, or it has no readable GSUB table.
  static std::unique_ptr<VerticalForms> Load(const std::string& path, int faceIndex);

 private:
  struct Range {
    uint16_t start = 0;
    uint16_t end = 0;
  };
  struct Subtable {
    uint16_t format = 0;                // 1: delta, 2: substitute array
    int16_t delta = 0;                  // format 1
    std::vector<uint16_t> substitutes;  // format 2
    uint16_t coverageFormat = 0;        // 1: glyph array, 2: ranges
    std::vector<uint16_t> coverageGlyphs;
    std::vector<Range> coverageRanges;
  };
  static int CoverageIndex(const Subtable& subtable, uint16_t glyph);

  // The type-1 subtables of the lookups the first `vert` feature lists, in order.
  std::vector<Subtable> m_subtables;
};

}  // namespace folivra
