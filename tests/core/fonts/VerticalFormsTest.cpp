#include <gtest/gtest.h>

#include "FontFixtures.h"
#include "fonts/FontTables.h"
#include "fonts/VerticalForms.h"
#include "platform/Files.h"

namespace folivra {
namespace {

using namespace folivra::testing;

Bytes Coverage1(const std::vector<uint16_t>& glyphs) {
  Bytes b;
  PutU16(b, 1);
  PutU16(b, uint32_t(glyphs.size()));
  for (uint16_t g : glyphs) PutU16(b, g);
  return b;
}

struct Range {
  uint16_t start, end, startIndex;
};
Bytes Coverage2(const std::vector<Range>& ranges) {
  Bytes b;
  PutU16(b, 2);
  PutU16(b, uint32_t(ranges.size()));
  for (const Range& r : ranges) {
    PutU16(b, r.start);
    PutU16(b, r.end);
    PutU16(b, r.startIndex);
  }
  return b;
}

Bytes Single1(const Bytes& coverage, int16_t delta) {
  Bytes b;
  PutU16(b, 1);
  PutU16(b, 6);
  PutU16(b, uint16_t(delta));
  Append(b, coverage);
  return b;
}

Bytes Single2(const Bytes& coverage, const std::vector<uint16_t>& substitutes) {
  Bytes b;
  PutU16(b, 2);
  PutU16(b, uint32_t(6 + 2 * substitutes.size()));
  PutU16(b, uint32_t(substitutes.size()));
  for (uint16_t g : substitutes) PutU16(b, g);
  Append(b, coverage);
  return b;
}

struct Feature {
  const char* tag;
  std::vector<uint16_t> lookups;
};
struct Lookup {
  uint16_t type;
  std::vector<Bytes> subtables;
};

Bytes Gsub(const std::vector<Feature>& features, const std::vector<Lookup>& lookups) {
  Bytes features_;
  PutU16(features_, uint32_t(features.size()));
  Bytes tables;
  const size_t recordsEnd = 2 + 6 * features.size();
  for (const Feature& f : features) {
    PutU32(features_, FontTag(f.tag[0], f.tag[1], f.tag[2], f.tag[3]));
    PutU16(features_, uint32_t(recordsEnd + tables.size()));
    PutU16(tables, 0);
    PutU16(tables, uint32_t(f.lookups.size()));
    for (uint16_t l : f.lookups) PutU16(tables, l);
  }
  Append(features_, tables);

  Bytes lookups_;
  PutU16(lookups_, uint32_t(lookups.size()));
  Bytes bodies;
  const size_t offsetsEnd = 2 + 2 * lookups.size();
  for (const Lookup& l : lookups) {
    PutU16(lookups_, uint32_t(offsetsEnd + bodies.size()));
    Bytes body;
    PutU16(body, l.type);
    PutU16(body, 0);
    PutU16(body, uint32_t(l.subtables.size()));
    size_t at = 6 + 2 * l.subtables.size();
    for (const Bytes& s : l.subtables) {
      PutU16(body, uint32_t(at));
      at += s.size();
    }
    for (const Bytes& s : l.subtables) Append(body, s);
    Append(bodies, body);
  }
  Append(lookups_, bodies);

  Bytes gsub;
  PutU32(gsub, 0x00010000);
  PutU16(gsub, 0);
  PutU16(gsub, 10);
  PutU16(gsub, uint32_t(10 + features_.size()));
  Append(gsub, features_);
  Append(gsub, lookups_);
  return gsub;
}

// One table with every shape the reader knows, and the substitutes it must give.
Bytes SampleGsub() {
  return Gsub({{"liga", {0}}, {"vert", {1, 2, 3, 9}}, {"vert", {0}}},
              {
                  {1, {Single1(Coverage1({5}), 94)}},  // only listed by other features
                  {2, {Single1(Coverage1({7}), 1)}},   // not a single substitution
                  {1,
                   {Single1(Coverage1({10, 12}), 100),
                    // The start coverage indices stored in the ranges are wrong on purpose: indices are counted.
                    Single2(Coverage2({{20, 22, 50}, {30, 31, 0}}), {200, 201, 202, 300, 301})}},
                  {1, {Single1(Coverage1({10, 40}), -41), Single2(Coverage1({50, 51}), {500})}},
              });
}

const struct {
  uint16_t glyph;
  uint16_t substitute;
} kSampleCases[] = {
    {10, 110},    // coverage 1, format 1: the first lookup that covers it wins
    {12, 112},    //
    {11, 0},      // between covered glyphs
    {20, 200},    // coverage 2, format 2
    {22, 202},    //
    {30, 300},    // second range: index counted over the earlier ranges
    {31, 301},    //
    {23, 0},      // between the ranges
    {40, 65535},  // delta wraps modulo 65536
    {50, 500},    //
    {51, 0},      // coverage index beyond the substitutes
    {5, 0},       // covered only by a feature other than the first `vert`
    {7, 0},       // covered only by another lookup type
    {0, 0},
};

TEST(VerticalForms, SubstitutesOfTheFirstVertFeature) {
  VerticalForms forms;
  ASSERT_TRUE(forms.Parse(SampleGsub()));
  for (const auto& c : kSampleCases) EXPECT_EQ(forms.Substitute(c.glyph), c.substitute) << c.glyph;
}

TEST(VerticalForms, TableWithoutVertHasNoSubstitutes) {
  VerticalForms forms;
  EXPECT_TRUE(forms.Parse(Gsub({{"liga", {0}}}, {{1, {Single1(Coverage1({5}), 1)}}})));
  EXPECT_EQ(forms.Substitute(5), 0);
  EXPECT_FALSE(forms.Parse(Bytes(9, 0)));
}

TEST(VerticalForms, TruncatedTablesNeverGiveWrongSubstitutes) {
  // Every prefix of the table: each glyph gets its true substitute or none, never something read past the end.
  const Bytes gsub = SampleGsub();
  for (size_t length = 0; length <= gsub.size(); ++length) {
    VerticalForms forms;
    forms.Parse(std::span<const uint8_t>(gsub.data(), length));
    for (const auto& c : kSampleCases) {
      const uint16_t got = forms.Substitute(c.glyph);
      EXPECT_TRUE(got == 0 || got == c.substitute) << "length " << length << " glyph " << c.glyph;
    }
  }
}

TEST(VerticalForms, LyingCountsAndOffsetsGiveNoSubstitutes) {
  const Bytes good = Gsub({{"vert", {0}}}, {{1, {Single2(Coverage1({10}), {110})}}});
  // Offsets in `good`: feature list at 10 (count, record tag, offset); feature table at 18; lookup list at 24.
  const size_t lookupList = 10 + 2 + 6 + 6;
  const size_t lookup = lookupList + 4;
  const size_t subtable = lookup + 8;
  const struct {
    const char* what;
    size_t at;
    uint16_t value;
  } lies[] = {
      {"feature offset", 10 + 6, 0xFFF0},        {"lookup index count", 10 + 8 + 2, 0xFFFF},
      {"lookup index", 10 + 8 + 4, 7},           {"lookup count", lookupList, 0xFFFF},
      {"lookup offset", lookupList + 2, 0xFFF0}, {"subtable count", lookup + 4, 0xFFFF},
      {"subtable offset", lookup + 6, 0xFFF0},   {"substitute count", subtable + 4, 0xFFFF},
      {"coverage offset", subtable + 2, 0xFFF0}, {"coverage count", subtable + 8 + 2, 0xFFFF},
      {"coverage format", subtable + 8, 3},      {"subtable format", subtable, 3},
  };
  VerticalForms forms;
  ASSERT_TRUE(forms.Parse(good));
  ASSERT_EQ(forms.Substitute(10), 110);
  for (const auto& lie : lies) {
    Bytes bad = good;
    SetU16(bad, lie.at, lie.value);
    VerticalForms badForms;
    badForms.Parse(bad);
    EXPECT_EQ(badForms.Substitute(10), 0) << lie.what;
  }
}

TEST(VerticalForms, LoadsTheGsubOfTheRightFaceOfAFile) {
  ScratchFolder folder;
  const Bytes gsub = Gsub({{"vert", {0}}}, {{1, {Single1(Coverage1({10}), 5)}}});
  const Bytes collection = Collection({{{kTagName, Bytes(6, 0)}}, {{kTagGsub, gsub}}});
  const Bytes single = FontFile({{kTagGsub, gsub}});
  // The table runs past the end of the file: cut inside its header, and after the header.
  const Bytes cut(single.begin(), single.begin() + 34);
  const Bytes cutLater(single.begin(), single.begin() + 44);
  ASSERT_TRUE(WriteWholeFile(folder.File("c.ttc"), collection.data(), collection.size()));
  ASSERT_TRUE(WriteWholeFile(folder.File("s.ttf"), single.data(), single.size()));
  ASSERT_TRUE(WriteWholeFile(folder.File("cut.ttf"), cut.data(), cut.size()));
  ASSERT_TRUE(WriteWholeFile(folder.File("later.ttf"), cutLater.data(), cutLater.size()));

  EXPECT_EQ(VerticalForms::Load(folder.File("c.ttc"), 0), nullptr);  // no GSUB in face 0
  const auto second = VerticalForms::Load(folder.File("c.ttc"), 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Substitute(10), 15);
  EXPECT_EQ(VerticalForms::Load(folder.File("c.ttc"), 2), nullptr);
  const auto only = VerticalForms::Load(folder.File("s.ttf"), 0);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->Substitute(10), 15);
  EXPECT_EQ(VerticalForms::Load(folder.File("cut.ttf"), 0), nullptr);
  const auto later = VerticalForms::Load(folder.File("later.ttf"), 0);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Substitute(10), 0);
  EXPECT_EQ(VerticalForms::Load(folder.File("missing.ttf"), 0), nullptr);
}

}  // namespace
}  // namespace folivra
