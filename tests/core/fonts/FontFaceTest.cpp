#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "FontFixtures.h"
#include "InstalledFontFiles.h"
#include "fonts/FontFace.h"
#include "fonts/FontTables.h"
#include "platform/Files.h"

namespace folivra {
namespace {

using namespace folivra::testing;

struct Box {
  int32_t xMin = INT32_MAX, xMax = INT32_MIN, yMin = INT32_MAX, yMax = INT32_MIN;
};
Box BoundsOf(const FontOutline& outline) {
  Box box;
  for (const OutlinePoint& p : outline.points) {
    box.xMin = std::min(box.xMin, p.x);
    box.xMax = std::max(box.xMax, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.yMax = std::max(box.yMax, p.y);
  }
  return box;
}

// A copy of DejaVu Sans whose GSUB table is replaced (or dropped when `gsub` is empty).
std::string DejaVuWithGsub(const ScratchFolder& folder, const Bytes& gsub) {
  const auto original = ReadWholeFile(DejaVuSansPath());
  if (!original) return "";
  std::vector<Table> tables;
  for (Table& table : TablesOfFont(*original)) {
    if (table.first != kTagGsub) {
      tables.push_back(std::move(table));
    } else if (!gsub.empty()) {
      tables.emplace_back(kTagGsub, gsub);
    }
  }
  const Bytes file = FontFile(tables);
  const std::string path = folder.File(gsub.empty() ? "nogsub.ttf" : "gsub.ttf");
  EXPECT_TRUE(WriteWholeFile(path, file.data(), file.size()));
  return path;
}

// A GSUB whose only `vert` lookup maps glyph `from` to glyph `to`.
Bytes VertGsub(uint16_t from, uint16_t to) {
  Bytes b;
  PutU32(b, 0x00010000);
  PutU16(b, 0);
  PutU16(b, 10);  // feature list
  PutU16(b, 24);  // lookup list
  PutU16(b, 1);   // feature list: one record
  PutU32(b, FontTag('v', 'e', 'r', 't'));
  PutU16(b, 8);
  PutU16(b, 0);  // feature table: no parameters, one lookup, index 0
  PutU16(b, 1);
  PutU16(b, 0);
  PutU16(b, 1);  // lookup list: one lookup at 4
  PutU16(b, 4);
  PutU16(b, 1);  // lookup: type 1, flag 0, one subtable at 8
  PutU16(b, 0);
  PutU16(b, 1);
  PutU16(b, 8);
  PutU16(b, 2);  // single substitution format 2, coverage at 8, one substitute
  PutU16(b, 8);
  PutU16(b, 1);
  PutU16(b, to);
  PutU16(b, 1);  // coverage format 1 of one glyph
  PutU16(b, 1);
  PutU16(b, from);
  return b;
}

TEST(FontFace, AFaceFreeTypeCannotOpenHasNoGlyphsAndSafeMetrics) {
  ScratchFolder folder;
  const std::string garbage = folder.File("garbage.ttf");
  ASSERT_TRUE(WriteWholeFile(garbage, "not a font at all", 17));
  const struct {
    const char* what;
    std::string path;
    int faceIndex;
  } cases[] = {
      {"missing file", folder.File("missing.ttf"), 0},
      {"not a font", garbage, 0},
      {"face index beyond the file", DejaVuSansPath(), 3},
      {"negative face index", DejaVuSansPath(), -1},
  };
  for (const auto& c : cases) {
    const auto face = FontFace::Open(c.path, c.faceIndex);
    ASSERT_TRUE(face) << c.what;
    EXPECT_FALSE(face->HasFace()) << c.what;
    EXPECT_EQ(face->Path(), c.path);
    EXPECT_EQ(face->GlyphForChar(u'A', {}), 0) << c.what;
    EXPECT_EQ(face->GlyphOutline(1, {}), nullptr) << c.what;
    EXPECT_EQ(face->GlyphAdvance(1), 0) << c.what;
    EXPECT_EQ(face->UnitsPerEm(), kFallbackUnitsPerEm) << c.what;
    EXPECT_GT(face->Ascender(), face->Descender()) << c.what;
    EXPECT_TRUE(face->FamilyName().empty()) << c.what;
    EXPECT_EQ(face->GlyphOutline(1, {true, true, true}), nullptr) << c.what;
    EXPECT_FALSE(face->HasVerticalForms()) << c.what;
  }
}

TEST(FontFace, MapsCharactersAndLoadsOutlinesAndAdvances) {
  const auto face = FontFace::Open(DejaVuSansPath(), 0);
  ASSERT_TRUE(face->HasFace());
  EXPECT_TRUE(face->HasUnicodeMap());
  EXPECT_EQ(face->FamilyName(), "DejaVu Sans");
  EXPECT_EQ(face->UnitsPerEm(), 2048);
  EXPECT_GT(face->Ascender(), 0);
  EXPECT_LT(face->Descender(), 0);

  const uint16_t a = face->GlyphForChar(u'A', {});
  EXPECT_NE(a, 0);
  EXPECT_EQ(face->GlyphForChar(u'\u4e2d', {}), 0);  // not in the face
  EXPECT_EQ(face->GlyphForChar(u'\xd83d', {}), 0);  // a lone surrogate is looked up by itself
  EXPECT_EQ(face->GlyphOutline(0, {}), nullptr);

  const FontOutline* outline = face->GlyphOutline(a, {});
  ASSERT_NE(outline, nullptr);
  EXPECT_GT(outline->n_contours, 0);
  EXPECT_EQ(outline->points.size(), size_t(outline->n_points));
  EXPECT_EQ(outline->tags.size(), size_t(outline->n_points));
  ASSERT_EQ(outline->contours.size(), size_t(outline->n_contours));
  EXPECT_EQ(outline->contours.back(), outline->n_points - 1);
  for (size_t i = 1; i < outline->contours.size(); ++i) EXPECT_LT(outline->contours[i - 1], outline->contours[i]);
  for (uint8_t tag : outline->tags) EXPECT_NE(OutlineCurveTag(tag), 3);
  const Box box = BoundsOf(*outline);
  EXPECT_GE(box.yMin, 0);     // 'A' sits on the baseline, in font units
  EXPECT_GT(box.yMax, 1000);  // and is about 1500 units tall

  const FontOutline* space = face->GlyphOutline(face->GlyphForChar(u' ', {}), {});
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->n_contours, 0);
  EXPECT_EQ(space->n_points, 0);

  const int32_t advance = face->GlyphAdvance(a);
  EXPECT_GT(advance, box.xMax - box.xMin);
  ASSERT_NE(face->GlyphOutline(a, {true, true, false}), nullptr);  // leaves the face sheared for the next load
  EXPECT_EQ(face->GlyphAdvance(a), advance);                       // advances are never emboldened or sheared
}

TEST(FontFace, EmboldeningStrengthFollowsTheEmSize) {
  const struct {
    int unitsPerEm;
    int32_t strength;
  } cases[] = {{2048, 50}, {1000, 24}, {256, 6}, {1024, 25}, {16, 0}};
  for (const auto& c : cases) EXPECT_EQ(EmboldenStrength(c.unitsPerEm), c.strength) << c.unitsPerEm;
}

TEST(FontFace, CacheKeepsOneOutlinePerGlyphAndStyle) {
  const auto face = FontFace::Open(DejaVuSansPath(), 0);
  const uint16_t l = face->GlyphForChar(u'l', {});
  ASSERT_NE(l, 0);

  const FontOutline* regular = face->GlyphOutline(l, {});
  ASSERT_NE(regular, nullptr);
  const FontOutline copy = *regular;
  EXPECT_EQ(face->CachedOutlineCount(), 1u);

  const FontOutline* bold = face->GlyphOutline(l, {true, false, false});
  EXPECT_NE(bold, regular);
  EXPECT_EQ(face->CachedOutlineCount(), 2u);
  // Emboldening by 50 units widens the stem by that much.
  const Box r = BoundsOf(*regular), b = BoundsOf(*bold);
  EXPECT_NEAR((b.xMax - b.xMin) - (r.xMax - r.xMin), EmboldenStrength(2048), 2);

  EXPECT_EQ(face->GlyphOutline(l, {}), regular);
  EXPECT_EQ(regular->points.size(), copy.points.size());
  for (size_t i = 0; i < copy.points.size(); ++i) {
    EXPECT_EQ(regular->points[i].x, copy.points[i].x);
    EXPECT_EQ(regular->points[i].y, copy.points[i].y);
  }
  EXPECT_EQ(regular->tags, copy.tags);
  EXPECT_EQ(regular->contours, copy.contours);

  // Vertical forms alone change no outline; italic and bold italic are styles of their own.
  EXPECT_EQ(face->GlyphOutline(l, {false, false, true}), regular);
  face->GlyphOutline(l, {false, true, false});
  face->GlyphOutline(l, {true, true, false});
  face->GlyphOutline(l, {true, true, false});
  EXPECT_EQ(face->CachedOutlineCount(), 4u);
}

TEST(FontFace, ItalicShearsRightAndVerticalItalicShearsDown) {
  const struct {
    bool italic, vertical;
    ShearMatrix m;
  } matrices[] = {
      {false, false, {0x10000, 0, 0, 0x10000}},
      {false, true, {0x10000, 0, 0, 0x10000}},
      {true, false, {0x10000, 0x3000, 0, 0x10000}},
      {true, true, {0x10000, 0, -0x3000, 0x10000}},
  };
  for (const auto& c : matrices) {
    const ShearMatrix m = ShearForStyle(c.italic, c.vertical);
    EXPECT_EQ(m.xx, c.m.xx);
    EXPECT_EQ(m.xy, c.m.xy);
    EXPECT_EQ(m.yx, c.m.yx);
    EXPECT_EQ(m.yy, c.m.yy);
  }

  // Without GSUB the face gets no vertical forms, yet the shear still follows the request; asking without
  // vertical again must bring the ordinary italic back.
  ScratchFolder folder;
  const auto face = FontFace::Open(DejaVuWithGsub(folder, {}), 0);
  ASSERT_TRUE(face->HasFace());
  const uint16_t h = face->GlyphForChar(u'H', {});
  const FontOutline regular = *face->GlyphOutline(h, {});

  const struct {
    const char* what;
    bool vertical;
  } steps[] = {{"italic", false}, {"vertical italic", true}, {"italic again", false}};
  for (const auto& step : steps) {
    const FontStyle style{false, true, step.vertical};
    EXPECT_EQ(face->GlyphForChar(u'H', style), h);
    EXPECT_FALSE(face->HasVerticalForms());
    const FontOutline* sheared = face->GlyphOutline(h, style);
    ASSERT_NE(sheared, nullptr);
    ASSERT_EQ(sheared->n_points, regular.n_points);
    for (int i = 0; i < regular.n_points; ++i) {
      const OutlinePoint p = regular.points[size_t(i)], q = sheared->points[size_t(i)];
      if (step.vertical) {
        EXPECT_EQ(q.x, p.x) << step.what;
        EXPECT_NEAR(q.y, p.y - 0.1875 * p.x, 1) << step.what;
      } else {
        EXPECT_NEAR(q.x, p.x + 0.1875 * p.y, 1) << step.what;
        EXPECT_EQ(q.y, p.y) << step.what;
      }
    }
  }
}

TEST(FontFace, VerticalFormsSubstituteGlyphs) {
  ScratchFolder folder;
  const auto plain = FontFace::Open(DejaVuSansPath(), 0);
  const uint16_t a = plain->GlyphForChar(u'A', {}), b = plain->GlyphForChar(u'B', {});
  ASSERT_NE(a, 0);
  const FontStyle vertical{false, false, true};

  const auto face = FontFace::Open(DejaVuWithGsub(folder, VertGsub(a, b)), 0);
  ASSERT_TRUE(face->HasFace());
  EXPECT_EQ(face->GlyphForChar(u'A', {}), a);
  EXPECT_EQ(face->GlyphForChar(u'A', vertical), b);
  EXPECT_TRUE(face->HasVerticalForms());
  EXPECT_EQ(face->GlyphForChar(u'C', vertical), plain->GlyphForChar(u'C', {}));  // not covered: keeps its glyph
  EXPECT_EQ(face->GlyphForChar(u'A', {}), a);  // one request in a vertical style changes no other

  // A face whose GSUB has no `vert` feature keeps its glyphs.
  const auto dejaVu = FontFace::Open(DejaVuSansPath(), 0);
  EXPECT_EQ(dejaVu->GlyphForChar(u'A', vertical), a);
}

TEST(FontFace, FacesOfACollection) {
  const std::string path = ZenHeiPath();
  const char* families[] = {"WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei Sharp"};
  for (int i = 0; i < 3; ++i) {
    const auto face = FontFace::Open(path, i);
    ASSERT_TRUE(face->HasFace()) << i;
    EXPECT_EQ(face->FamilyName(), families[i]);
    EXPECT_NE(face->GlyphForChar(u'\u4e2d', {}), 0);
    // Its GSUB has no `vert` feature: vertical forms load, yet no glyph changes.
    const uint16_t comma = face->GlyphForChar(u'\u3001', {});
    EXPECT_EQ(face->GlyphForChar(u'\u3001', {false, false, true}), comma);
    EXPECT_TRUE(face->HasVerticalForms());
  }
}

TEST(FontFace, ThreadsAskingInDifferentStylesEachGetTheirOwn) {
  const auto face = FontFace::Open(DejaVuSansPath(), 0);
  constexpr uint16_t kGlyphs = 400;
  const FontStyle styles[3] = {{true, false, false}, {true, false, false}, {false, true, false}};
  std::vector<const FontOutline*> seen[3];
  auto work = [&](int which) {
    for (uint16_t g = 1; g <= kGlyphs; ++g) {
      seen[which].push_back(face->GlyphOutline(g, styles[which]));
      face->GlyphAdvance(g);
    }
  };
  std::thread second(work, 1);
  std::thread third(work, 2);
  work(0);
  second.join();
  third.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(face->CachedOutlineCount(), size_t(2 * kGlyphs));
  // What the italic thread got is what a face used by nobody else loads in that style.
  const auto alone = FontFace::Open(DejaVuSansPath(), 0);
  const uint16_t h = face->GlyphForChar(u'H', {});
  const FontOutline* italic = seen[2][h - 1];
  const FontOutline* expected = alone->GlyphOutline(h, styles[2]);
  ASSERT_NE(italic, nullptr);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(italic->n_points, expected->n_points);
  for (size_t i = 0; i < expected->points.size(); ++i) {
    EXPECT_EQ(italic->points[i].x, expected->points[i].x);
    EXPECT_EQ(italic->points[i].y, expected->points[i].y);
  }
}

}  // namespace
}  // namespace folivra
