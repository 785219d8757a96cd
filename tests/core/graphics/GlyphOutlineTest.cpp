/*
 * Checks how font outlines become path records, and how the filled result compares with FreeType.
 * Hand-made outlines go through AppendGlyphOutline and are compared record by record; outlines
 * placed once with PlaceOutlineOnce must append the same records through AppendPlacedOutline or be
 * refused. Real DejaVu Sans glyphs are then decomposed by FreeType into a second path for
 * comparison. Last, a few glyphs are filled by our raster and by FreeType's smooth rasterizer, and
 * the coverage of the two is compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/graphics/RasterTestSupport.h"
#include "fonts/FontFace.h"
#include "fonts/InstalledFonts.h"
#include "graphics/GlyphOutline.h"
#include "graphics/RvBmp.h"
#include "graphics/RvPath.h"
#include "graphics/RvRaster.h"

namespace folivra {
namespace {

using testing::FillLikeThePage;

// A path command reduced to what the tests compare; the defaulted equality lets whole vectors be
// checked in one expectation.
struct Rec {
  uint32_t kind;
  int64_t x;
  int64_t y;
  bool operator==(const Rec&) const = default;
};

// GoogleTest finds this by argument lookup and prints a mismatch as readable records instead of
// raw bytes.
void PrintTo(const Rec& r, std::ostream* os) { *os << "{" << r.kind << ", " << r.x << ", " << r.y << "}"; }

std::vector<Rec> Records(const RvPath& path) {
  std::vector<Rec> out;
  for (int i = 0; i < path.count; ++i) out.push_back({path.commands[i].kind, path.commands[i].x, path.commands[i].y});
  return out;
}

constexpr uint8_t On = kOutlineTagOn;
constexpr uint8_t Co = kOutlineTagConic;
constexpr uint8_t Cu = kOutlineTagCubic;

struct Pt {
  int32_t x, y;
  uint8_t tag;
};

// The contour ends are indices of last points, counted from 0 over the whole outline. They are
// copied unchecked, because some cases need ends that lie beyond the points or run backwards.
FontOutline MakeOutline(const std::vector<Pt>& points, const std::vector<int16_t>& contourEnds) {
  FontOutline o;
  for (const Pt& p : points) {
    o.points.push_back({p.x, p.y});
    o.tags.push_back(p.tag);
  }
  o.contours = contourEnds;
  o.n_points = static_cast<int>(points.size());
  o.n_contours = static_cast<int>(contourEnds.size());
  return o;
}

// One font unit becomes one path unit.
GlyphPlacement UnitPlacement(int unitsPerEm) {
  GlyphPlacement placement;
  // With the scale equal to the units per em, the factor is 1000 * 256 / 1000 = 256, and the later
  // shift by 8 takes it out again, so coordinates arrive unchanged.
  placement.xScale = unitsPerEm;
  placement.yScale = unitsPerEm;
  return placement;
}

// Q and C mark control points only. The end of a curve is the L record that follows them, so an L
// is a straight line only when no control comes before it. Close records carry 0, 0.
constexpr uint32_t M = kPathMove, L = kPathLine, Q = kPathQuad, C = kPathCubic, Z = kPathClose;

TEST(GlyphOutlineTest, ContoursBecomePathRecords) {
  struct Case {
    const char* name;
    std::vector<Pt> points;
    std::vector<int16_t> ends;
    std::vector<Rec> records;
  };
  const std::vector<Case> cases = {
      {"four on-curve points: a move, three lines, a close",
       {{0, 0, On}, {10, 0, On}, {10, 10, On}, {0, 10, On}},
       {3},
       {{M, 0, 0}, {L, 10, 0}, {L, 10, 10}, {L, 0, 10}, {Z, 0, 0}}},
      {"all conic: starts halfway between last and first, quadratics only, back to the start",
       {{0, 0, Co}, {10, 0, Co}, {10, 10, Co}, {0, 10, Co}},
       {3},
       {{M, 0, 5},
        {Q, 0, 0},
        {L, 5, 0},
        {Q, 10, 0},
        {L, 10, 5},
        {Q, 10, 10},
        {L, 5, 10},
        {Q, 0, 10},
        {L, 0, 5},
        {Z, 0, 0}}},
      {"conic first, on-curve last: starts at the last point, which is not visited again",
       {{0, 0, Co}, {10, 0, On}, {10, 10, On}, {0, 10, On}},
       {3},
       {{M, 0, 10}, {Q, 0, 0}, {L, 10, 0}, {L, 10, 10}, {Z, 0, 0}}},
      {"halfway points round toward minus infinity, in font units",
       {{-10, 0, On}, {-3, 5, Co}, {0, 5, Co}, {10, 0, On}},
       {3},
       {{M, -10, 0}, {Q, -3, 5}, {L, -2, 5}, {Q, 0, 5}, {L, 10, 0}, {Z, 0, 0}}},
      {"the halfway start of an all-conic contour rounds the same way",
       {{-3, -1, Co}, {5, 9, Co}, {0, 0, Co}},
       {2},
       {{M, -2, -1}, {Q, -3, -1}, {L, 1, 4}, {Q, 5, 9}, {L, 2, 4}, {Q, 0, 0}, {L, -2, -1}, {Z, 0, 0}}},
      {"cubic curves, the last one ending at the start",
       {{0, 0, On}, {3, 9, Cu}, {7, 9, Cu}, {10, 0, On}, {8, -5, Cu}, {2, -5, Cu}},
       {5},
       {{M, 0, 0}, {C, 3, 9}, {C, 7, 9}, {L, 10, 0}, {C, 8, -5}, {C, 2, -5}, {L, 0, 0}, {Z, 0, 0}}},
      {"a cubic tag on the first point counts as on-curve",
       {{0, 0, Cu}, {10, 0, On}, {10, 10, On}},
       {2},
       {{M, 0, 0}, {L, 10, 0}, {L, 10, 10}, {Z, 0, 0}}},
      {"a cubic tag after a conic control counts as conic",
       {{0, 0, On}, {4, 4, Co}, {8, 4, Cu}, {12, 0, On}},
       {3},
       {{M, 0, 0}, {Q, 4, 4}, {L, 6, 4}, {Q, 8, 4}, {L, 12, 0}, {Z, 0, 0}}},
      {"the second control of a cubic is taken whatever its tag",
       {{0, 0, On}, {3, 9, Cu}, {7, 9, On}, {10, 0, On}},
       {3},
       {{M, 0, 0}, {C, 3, 9}, {C, 7, 9}, {L, 10, 0}, {Z, 0, 0}}},
      {"a cubic control without its partner closes with a quadratic",
       {{0, 0, On}, {10, 0, On}, {5, 5, Cu}},
       {2},
       {{M, 0, 0}, {L, 10, 0}, {Q, 5, 5}, {L, 0, 0}, {Z, 0, 0}}},
      {"a repeated point adds no line",
       {{0, 0, On}, {10, 0, On}, {10, 0, On}, {10, 10, On}},
       {3},
       {{M, 0, 0}, {L, 10, 0}, {L, 10, 10}, {Z, 0, 0}}},
      {"two contours, the second starting after the first one's end",
       {{0, 0, On}, {4, 0, On}, {4, 4, On}, {1, 1, On}, {3, 1, On}, {2, 3, Co}},
       {2, 5},
       {{M, 0, 0}, {L, 4, 0}, {L, 4, 4}, {Z, 0, 0}, {M, 1, 1}, {L, 3, 1}, {Q, 2, 3}, {L, 1, 1}, {Z, 0, 0}}},
      {"a contour end beyond the points ends the walk",
       {{0, 0, On}, {4, 0, On}, {4, 4, On}, {1, 1, On}},
       {2, 9},
       {{M, 0, 0}, {L, 4, 0}, {L, 4, 4}, {Z, 0, 0}}},
      {"contour ends going backwards end the walk",
       {{0, 0, On}, {4, 0, On}, {4, 4, On}, {1, 1, On}},
       {2, 1},
       {{M, 0, 0}, {L, 4, 0}, {L, 4, 4}, {Z, 0, 0}}},
  };
  // A fresh placement for each case starts with an empty path, so the records are those of this
  // outline alone. In the three-point conic case the start is halfway between (0, 0) and (-3, -1):
  // -1.5 and -0.5 round down to (-2, -1), and the contour has to return to exactly that point.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FontOutline outline = MakeOutline(c.points, c.ends);
    GlyphPlacement placement = UnitPlacement(1000);
    AppendGlyphOutline(&outline, placement, 1000);
    EXPECT_EQ(Records(placement.path), c.records);
  }
}

// The factor is scale * 256 / unitsPerEm, truncated; a coordinate is fontUnits * factor >> 8, plus
// the origin. For 16 px and 2048 units the factor is 2^21, and 1024 * 2^21 >> 8 is 2^23, or 8 px.
// Changing the order of these steps would move points by a unit and break the exact values below.
TEST(GlyphOutlineTest, ScalesTruncateThenShiftArithmetically) {
  struct Case {
    int64_t scale;
    int unitsPerEm;
    int64_t origin;
    int32_t fontUnits;
    int64_t pathUnits;
  };
  const std::vector<Case> cases = {
      {16 * kOne, 2048, 0, 1024, 8 * kOne},
      {16 * kOne, 2048, 0, -512, -4 * kOne},
      {24 * kOne, 2048, 0, 1, 12288},
      {24 * kOne, 1000, 0, 1, 25165},    // k = 6442450 (truncated), 6442450 >> 8
      {24 * kOne, 1000, 0, -1, -25166},  // the shift rounds toward minus infinity
      {24 * kOne, 1000, 3 * kOne + 7, 1, 3 * kOne + 7 + 25165},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " / " << c.unitsPerEm << " at " << c.fontUnits);
    // A contour of a single point still begins with a move, and that first record is all this test
    // reads.
    const FontOutline outline = MakeOutline({{c.fontUnits, c.fontUnits, On}}, {0});
    GlyphPlacement placement;
    placement.xScale = c.scale;
    placement.yScale = c.scale;
    placement.originX = c.origin;
    placement.originY = c.origin;
    AppendGlyphOutline(&outline, placement, c.unitsPerEm);
    ASSERT_GE(placement.path.count, 1);
    EXPECT_EQ(placement.path.commands[0].x, c.pathUnits);
    EXPECT_EQ(placement.path.commands[0].y, c.pathUnits);
  }
}

// The two scales are independent: 128 of 256 units is half an em, so 18 px across gives 9 and 12
// px up gives 6.
TEST(GlyphOutlineTest, HorizontalScaleOnlyWidens) {
  const FontOutline outline = MakeOutline({{128, 128, On}}, {0});
  GlyphPlacement placement;
  placement.xScale = 12 * kOne * 3 / 2;  // 150 % of 12 px
  placement.yScale = 12 * kOne;
  AppendGlyphOutline(&outline, placement, 256);
  EXPECT_EQ(placement.path.commands[0].x, 9 * kOne);
  EXPECT_EQ(placement.path.commands[0].y, 6 * kOne);
}

// Three inputs must append nothing: no outline, an outline without contours, and zero units per
// em, which cannot be divided by. The path already holds a line, so a stray record or a changed
// bounding box would show.
TEST(GlyphOutlineTest, NothingToAppendLeavesThePathAlone) {
  GlyphPlacement placement = UnitPlacement(1000);
  PathMoveTo(placement.path, 5, 5);
  PathLineTo(placement.path, 6, 7);
  const std::vector<Rec> before = Records(placement.path);

  AppendGlyphOutline(nullptr, placement, 1000);
  const FontOutline space;  // a glyph without contours
  AppendGlyphOutline(&space, placement, 1000);
  const FontOutline square = MakeOutline({{0, 0, On}, {9, 0, On}, {9, 9, On}}, {2});
  AppendGlyphOutline(&square, placement, 0);

  EXPECT_EQ(Records(placement.path), before);
  EXPECT_EQ(placement.path.minX, 5);
  EXPECT_EQ(placement.path.maxY, 7);
}

// Extreme coordinates, scales and origin together would overflow 64-bit arithmetic, which is
// undefined for signed values. The results have to stay within 2^60 instead; x is checked at its
// upper bound and y at its lower, where the signs of the scales push the first control values.
TEST(GlyphOutlineTest, AbsurdScalesStayDefined) {
  const FontOutline outline = MakeOutline({{INT32_MIN, INT32_MAX, On}, {INT32_MAX, INT32_MIN, Co}}, {1});
  GlyphPlacement placement;
  placement.xScale = INT64_MAX;
  placement.yScale = INT64_MIN;
  placement.originX = INT64_MAX;
  AppendGlyphOutline(&outline, placement, 1);
  ASSERT_GE(placement.path.count, 2);
  for (int i = 0; i < placement.path.count; ++i) {
    EXPECT_LE(placement.path.commands[i].x, int64_t{1} << 60);
    EXPECT_GE(placement.path.commands[i].y, -(int64_t{1} << 60));
  }
}

// An outline placed once and appended at an origin gives exactly the records and box placing it there gives:
// made-up contours (conics rounding toward minus infinity, cubics, repeated points, broken contour ends) at
// text sizes, on an empty path and after a closed subpath, at origins of every sign and sub-pixel phase.
TEST(GlyphOutlineTest, PlacedOutlinesAppendWhatPlacingThereGives) {
  const std::vector<FontOutline> outlines = {
      MakeOutline({{-3, -1, Co}, {5, 9, Co}, {0, 0, Co}}, {2}),
      MakeOutline({{0, 0, On}, {3, 9, Cu}, {7, 9, Cu}, {10, 0, On}, {8, -5, Cu}, {2, -5, Cu}}, {5}),
      MakeOutline({{0, 0, On}, {10, 0, On}, {10, 0, On}, {10, 10, On}}, {3}),
      MakeOutline({{0, 0, On}, {4, 0, On}, {4, 4, On}, {1, 1, On}, {3, 1, On}, {2, 3, Co}}, {2, 5}),
      MakeOutline({{0, 0, On}, {4, 0, On}, {4, 4, On}, {1, 1, On}}, {2, 9}),
      MakeOutline({{5, 5, On}}, {0}),
      FontOutline{},
  };
  // The last origin, -2^59, must still be accepted, while the next test has 2^59 + 1 refused.
  const int64_t origins[] = {0, 1, -1, 12345678, -987654321, (int64_t{1} << 40) + 77, -(int64_t{1} << 59)};
  for (const int64_t xScale : {int64_t{13} * kOne, int64_t{13} * kOne * 3 / 4, int64_t{170} * kOne}) {
    for (size_t o = 0; o < outlines.size(); ++o) {
      PlacedOutline placed;
      // 23 units per em divides none of the scales, so the factors really are truncated and a
      // placement that rounded differently would be caught.
      PlaceOutlineOnce(&outlines[o], xScale, 17 * kOne, 23, placed);
      ASSERT_TRUE(placed.plain);
      for (const int64_t x : origins) {
        for (const bool afterSubpath : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "outline " << o << ", scale " << xScale << ", origin " << x
                                            << (afterSubpath ? " after a subpath" : ""));
          GlyphPlacement want;
          GlyphPlacement got;
          for (GlyphPlacement* p : {&want, &got}) {
            p->xScale = xScale;
            p->yScale = 17 * kOne;
            p->originX = x;
            // Gives y the opposite sign and another sub-pixel phase than x, so mixing up the axes
            // cannot go unnoticed.
            p->originY = -x / 3;
            if (afterSubpath) PathAddRect(p->path, -5, -5, 5, 5);
          }
          AppendGlyphOutline(&outlines[o], want, 23);
          ASSERT_TRUE(AppendPlacedOutline(placed, got));
          EXPECT_EQ(Records(got.path), Records(want.path));
          // The box is stored apart from the records, so equal records alone would not prove that
          // it was updated correctly.
          EXPECT_EQ(std::vector<int64_t>({got.path.minX, got.path.minY, got.path.maxX, got.path.maxY}),
                    std::vector<int64_t>({want.path.minX, want.path.minY, want.path.maxX, want.path.maxY}));
        }
      }
    }
  }
}

// Where the records could differ from placing the outline, they are refused and nothing is appended.
TEST(GlyphOutlineTest, PlacedOutlinesRefuseWhatTheyCannotStandFor) {
  const FontOutline square = MakeOutline({{0, 0, On}, {9, 0, On}, {9, 9, On}}, {2});
  PlacedOutline placed;
  // The placed copy belongs to this one pair of scales and units per em; the first case below then
  // asks for 14 px across.
  PlaceOutlineOnce(&square, 13 * kOne, 13 * kOne, 1000, placed);
  ASSERT_TRUE(placed.plain);
  struct Case {
    const char* name;
    int64_t xScale;
    int64_t originX;
    bool openSubpath;
  } cases[] = {
      {"another horizontal scale", 14 * kOne, 0, false},
      {"an origin beyond the plain arithmetic", 13 * kOne, (int64_t{1} << 59) + 1, false},
      {"a path whose subpath is still open", 13 * kOne, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphPlacement placement;
    placement.xScale = c.xScale;
    placement.yScale = 13 * kOne;
    placement.originX = c.originX;
    if (c.openSubpath) {
      PathMoveTo(placement.path, 0, 0);
      PathLineTo(placement.path, 5, 5);
    }
    const std::vector<Rec> before = Records(placement.path);
    // The caller has to look at the result: after a refusal the path is as it was, and the glyph
    // still has to be appended in the ordinary way.
    EXPECT_FALSE(AppendPlacedOutline(placed, placement));
    EXPECT_EQ(Records(placement.path), before);
  }
  // Scale factors beyond 32 bits are never placed once.
  PlaceOutlineOnce(&square, int64_t{1} << 40, 13 * kOne, 1, placed);
  // The factor would be 2^40 * 256 = 2^48. The same object was plain before, so this also shows
  // that placing again resets the flag.
  EXPECT_FALSE(placed.plain);
}

// ---- Real glyphs ----------------------------------------------------------------------------------------------

std::unique_ptr<FontFace> OpenInstalled(const std::string& fileName, const char* package) {
  for (const std::string& path : InstalledFontFiles()) {
    // The slash makes the whole file name match, not just the tail of a longer one. The first
    // match is opened, at face 0.
    if (path.size() > fileName.size() && path.ends_with("/" + fileName)) return FontFace::Open(path, 0);
  }
  // This failure does not stop the test by itself, so callers must assert that the returned face
  // is not null before using it.
  ADD_FAILURE() << "The font file " << fileName << " is not installed (package " << package
                << "); run scripts/setup.sh.";
  return nullptr;
}

// Owns the library for one scope. Outlines are rendered with it, so it has to outlive those calls.
struct FreeType {
  FT_Library library = nullptr;
  FreeType() { EXPECT_EQ(FT_Init_FreeType(&library), 0); }
  ~FreeType() { FT_Done_FreeType(library); }
};

// FreeType's decomposition written into a path with the same operations, each contour closed.
struct DecomposeSink {
  RvPath path;
  bool open = false;
};

// FreeType announces the start of a contour but not its end. The previous contour is therefore
// closed at the next move, and the caller closes the last one after the decomposition. A nonzero
// return from one of these callbacks would abort the walk.
int FtMove(const FT_Vector* to, void* user) {
  auto* sink = static_cast<DecomposeSink*>(user);
  if (sink->open) PathClose(sink->path);
  PathMoveTo(sink->path, to->x, to->y);
  sink->open = true;
  return 0;
}
int FtLine(const FT_Vector* to, void* user) {
  PathLineTo(static_cast<DecomposeSink*>(user)->path, to->x, to->y);
  return 0;
}
int FtConic(const FT_Vector* c, const FT_Vector* to, void* user) {
  PathQuadTo(static_cast<DecomposeSink*>(user)->path, c->x, c->y, to->x, to->y);
  return 0;
}
int FtCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  PathCubicTo(static_cast<DecomposeSink*>(user)->path, c1->x, c1->y, c2->x, c2->y, to->x, to->y);
  return 0;
}

// FreeType ends a contour with a line back to its start where the path has only its close: drop such lines.
std::vector<Rec> WithoutClosingLines(const std::vector<Rec>& records) {
  std::vector<Rec> out;
  Rec start{};
  for (size_t i = 0; i < records.size(); ++i) {
    const Rec& r = records[i];
    if (r.kind == M) start = r;
    const bool beforeClose = i + 1 < records.size() && records[i + 1].kind == Z;
    // An L after a control is the end of a curve and must stay, even at the start point. So M 0,0,
    // L 9,0, L 9,9, L 0,0, Z loses its last line, while M 0,0, L 9,0, Q 5,5, L 0,0, Z is kept
    // whole.
    const bool afterCurve = i > 0 && (records[i - 1].kind == Q || records[i - 1].kind == C);
    if (r.kind == L && beforeClose && !afterCurve && r.x == start.x && r.y == start.y) continue;
    out.push_back(r);
  }
  return out;
}

TEST(GlyphOutlineTest, RealGlyphsDecomposeAsFreeTypeDoes) {
  auto face = OpenInstalled("DejaVuSans.ttf", "fonts-dejavu-core");
  ASSERT_TRUE(face);
  // Coordinates are moved into positive values so that FreeType's halving (toward zero) and ours (toward minus
  // infinity) agree.
  constexpr int kShift = 20000;
  std::u16string text;
  for (char16_t ch = 0x21; ch < 0x250; ++ch) text += ch;
  for (char16_t ch = 0x391; ch < 0x3CA; ++ch) text += ch;
  for (char16_t ch = 0x410; ch < 0x450; ++ch) text += ch;
  int compared = 0;
  for (char16_t ch : text) {
    const FontOutline* outline = face->GlyphOutline(face->GlyphForChar(ch, {}), {});
    if (!outline || outline->n_contours == 0) continue;
    SCOPED_TRACE(::testing::Message() << "U+" << std::hex << int(ch));

    // In unit scale the origin shifts by whole font units. Halfway between -3 and 0 we get -2,
    // shifted to 19998; FreeType halves 19997 + 20000 to 19998 as well, whereas unshifted it would
    // give -1.
    GlyphPlacement placement = UnitPlacement(face->UnitsPerEm());
    placement.originX = kShift;
    placement.originY = kShift;
    AppendGlyphOutline(outline, placement, face->UnitsPerEm());

    // FT_Outline only borrows its arrays, so these copies must stay alive and unchanged until the
    // decomposition is done.
    std::vector<FT_Vector> points;
    for (const OutlinePoint& p : outline->points) points.push_back({p.x + kShift, p.y + kShift});
    std::vector<char> tags(outline->tags.begin(), outline->tags.end());
    std::vector<short> contours(outline->contours.begin(), outline->contours.end());
    FT_Outline ft{};
    ft.n_contours = static_cast<short>(outline->n_contours);
    ft.n_points = static_cast<short>(outline->n_points);
    ft.points = points.data();
    ft.tags = tags.data();
    ft.contours = contours.data();
    // The two zeros are shift and delta: the callbacks get the coordinates as they are.
    FT_Outline_Funcs funcs{FtMove, FtLine, FtConic, FtCubic, 0, 0};
    DecomposeSink sink;
    ASSERT_EQ(FT_Outline_Decompose(&ft, &funcs, &sink), 0);
    if (sink.open) PathClose(sink.path);

    // Both sides are filtered, because a font's own contour may also end with a point on its
    // start.
    ASSERT_EQ(WithoutClosingLines(Records(placement.path)), WithoutClosingLines(Records(sink.path)));
    EXPECT_EQ(placement.path.minX, sink.path.minX);
    EXPECT_EQ(placement.path.maxY, sink.path.maxY);
    ++compared;
  }
  // Skipped characters are not failures, so without this floor the test would pass even if no
  // glyph had an outline. The three ranges hold 680 characters.
  EXPECT_GT(compared, 500);
}

// FreeType's outline of a path, in 26.6 pixels. With `flatten`, quadratics are cut into the very segments the
// raster uses, so that both rasterizers see the same polygon.
struct FtPathOutline {
  // The outline points into the three vectors of this object. A copy would still refer to the
  // original's buffers, so pass it by reference.
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  FT_Outline outline{};

  FtPathOutline(const RvPath& path, bool flatten) {
    bool open = false;
    auto endContour = [&] {
      // FreeType wants the index of the last point. The flag keeps a move right after a close from
      // recording the same end twice.
      if (open) contours.push_back(static_cast<short>(points.size() - 1));
      open = false;
    };
    auto add = [&](int64_t x, int64_t y, char tag) {
      points.push_back({static_cast<FT_Pos>(x), static_cast<FT_Pos>(y)});
      tags.push_back(tag);
      open = true;
    };
    for (int i = 0; i < path.count; ++i) {
      const RvPathCmd& c = path.commands[i];
      const int64_t x = c.x >> kPathToRasterShift;
      const int64_t y = c.y >> kPathToRasterShift;
      switch (c.kind) {
        case kPathClose:
          endContour();
          break;
        case kPathMove:
          endContour();
          add(x, y, FT_CURVE_TAG_ON);
          break;
        case kPathQuad:
          if (flatten) {
            // The curve runs from the point added last, over this control, to the next record, so
            // a quadratic must have both neighbours in the path.
            const int64_t x0 = points.back().x, y0 = points.back().y;
            const int64_t ex = path.commands[i + 1].x >> kPathToRasterShift;
            const int64_t ey = path.commands[i + 1].y >> kPathToRasterShift;
            // Width plus height of the box around the three points, in whole pixels, chooses the
            // flattening level. It has to be the measure the raster uses, or the two polygons
            // would differ. A box of 5 by 3 pixels gives 8.
            const int64_t size =
                (std::max({x0, x, ex}) - std::min({x0, x, ex}) + std::max({y0, y, ey}) - std::min({y0, y, ey})) >>
                kRasterShift;
            auto lineTo = [&](int64_t px, int64_t py) { add(px, py, FT_CURVE_TAG_ON); };
            SubdivideQuad(x0, y0, x, y, ex, ey, RasterFlatteningLevel(size), lineTo);
            // Steps over the end record, which the subdivision has already used; otherwise the end
            // point would be added a second time.
            ++i;
          } else {
            add(x, y, FT_CURVE_TAG_CONIC);
          }
          break;
        case kPathCubic:
          add(x, y, FT_CURVE_TAG_CUBIC);
          break;
        default:
          // Plain lines come here, and so do the end points of cubics and of unflattened
          // quadratics, since those are line records too.
          add(x, y, FT_CURVE_TAG_ON);
          break;
      }
    }
    endContour();
    // The pointers are taken only now, because growing a vector may move its buffer.
    outline.n_points = static_cast<short>(points.size());
    outline.n_contours = static_cast<short>(contours.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
  }
};

constexpr int kGlyphBox = 40;

// Coverage FreeType's smooth rasterizer gives the outline, rows bottom-up like ours.
std::vector<int> FreeTypeCoverage(FT_Library library, FtPathOutline& source) {
  std::vector<unsigned char> rows(kGlyphBox * kGlyphBox, 0);
  FT_Bitmap target{};
  target.rows = kGlyphBox;
  target.width = kGlyphBox;
  target.pitch = kGlyphBox;
  target.buffer = rows.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Raster_Params params{};
  params.target = &target;
  params.source = &source.outline;
  params.flags = FT_RASTER_FLAG_AA;
  EXPECT_EQ(FT_Outline_Render(library, &source.outline, &params), 0);
  std::vector<int> coverage(kGlyphBox * kGlyphBox);
  // With a positive pitch FreeType stores the top row first, so our y = 0 reads its row 39.
  for (int y = 0; y < kGlyphBox; ++y)
    for (int x = 0; x < kGlyphBox; ++x) coverage[y * kGlyphBox + x] = rows[(kGlyphBox - 1 - y) * kGlyphBox + x];
  return coverage;
}

// The worst pixel finds local errors, the mean finds a general drift, and the totals show whether
// one side lays down more ink even where single pixels differ.
struct Difference {
  int worst = 0;
  double mean = 0;               // over pixels either rasterizer touched
  int64_t ours = 0, theirs = 0;  // total coverage
};

Difference Compare(const CRvBmp32& ours, const std::vector<int>& theirs) {
  Difference d;
  int64_t sum = 0, touched = 0;
  for (int y = 0; y < kGlyphBox; ++y) {
    for (int x = 0; x < kGlyphBox; ++x) {
      const int mine = static_cast<int>(ours.PixelAt(x, y) & 0xFF);
      const int reference = theirs[y * kGlyphBox + x];
      d.worst = std::max(d.worst, std::abs(mine - reference));
      sum += std::abs(mine - reference);
      touched += (mine != 0 || reference != 0);
      d.ours += mine;
      d.theirs += reference;
    }
  }
  // Dividing by the touched pixels keeps the empty part of the 40 x 40 box from hiding errors: a
  // sum of 300 over 100 touched pixels is 3, over the whole box it would be under 0.2. With
  // nothing touched the mean is 0.
  d.mean = touched ? static_cast<double>(sum) / static_cast<double>(touched) : 0;
  return d;
}

// White on black, so that a pixel's blue byte is its coverage. Against FreeType's rendering of the same polygon
// the difference stays within a few levels; against FreeType's own (much finer) curve flattening it is larger on
// tight curves, where a glyph of 24 px gets only 2 to 8 segments per quadratic, but the ink agrees.
TEST(GlyphOutlineTest, FilledGlyphMatchesFreeTypesRendering) {
  auto face = OpenInstalled("DejaVuSans.ttf", "fonts-dejavu-core");
  ASSERT_TRUE(face);
  FreeType ft;
  struct Case {
    char16_t ch;
    int64_t originX, originY;  // path units
    int worstSamePolygon;
  };
  // The fractional origins put edges at different sub-pixel positions, which whole-pixel origins
  // alone would not exercise.
  const std::vector<Case> cases = {
      {u'g', 8 * kOne, 12 * kOne, 12},
      {u'g', 8 * kOne + kOne / 3, 12 * kOne + kOne * 5 / 7, 12},
      {u'@', 5 * kOne + 12345, 10 * kOne + 999, 12},
      {u'S', 9 * kOne, 9 * kOne + kOne / 2, 12},
      // Long diagonals: the x step per row is truncated to whole 1/64 pixels and only the last row ends exactly.
      {u'W', 6 * kOne + 777, 8 * kOne + 4321, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "U+" << std::hex << int(c.ch) << std::dec << " at " << c.originX << ", "
                                      << c.originY);
    GlyphPlacement placement;
    placement.xScale = 24 * kOne;
    placement.yScale = 24 * kOne;
    placement.originX = c.originX;
    placement.originY = c.originY;
    AppendGlyphOutline(face->GlyphOutline(face->GlyphForChar(c.ch, {}), {}), placement, face->UnitsPerEm());
    ASSERT_GT(placement.path.count, 1);

    CRvBmp32 ours(kGlyphBox, kGlyphBox);
    FillLikeThePage(placement.path, ours, 0xFFFFFFFF);

    FtPathOutline polygon(placement.path, true);
    const Difference samePolygon = Compare(ours, FreeTypeCoverage(ft.library, polygon));
    // Two blank images would agree perfectly, so the reference must hold more ink than 40 fully
    // covered pixels.
    EXPECT_GT(samePolygon.theirs, 255 * 40);  // the glyph is really there
    EXPECT_LE(samePolygon.worst, c.worstSamePolygon);
    // The mean limit follows the worst-pixel limit of the case: 12 allows 3, and 64 allows 16.
    EXPECT_LE(samePolygon.mean, c.worstSamePolygon / 4.0);

    FtPathOutline curves(placement.path, false);
    const Difference sameCurves = Compare(ours, FreeTypeCoverage(ft.library, curves));
    EXPECT_LE(sameCurves.worst, 96);
    EXPECT_LE(sameCurves.mean, 12);
    // Flattening may move coverage between neighbouring pixels, hence the loose limits above, but
    // the total ink still has to agree within 2 percent.
    EXPECT_NEAR(static_cast<double>(sameCurves.ours), static_cast<double>(sameCurves.theirs),
                0.02 * static_cast<double>(sameCurves.theirs));
  }
}

}  // namespace
}  // namespace folivra
