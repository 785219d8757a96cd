#include "graphics/GlyphOutline.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "fonts/FontFace.h"

namespace folivra {

namespace {

// A point in font units, widened so that sums of two cannot overflow.
struct FontPoint {
  int64_t x = 0;
  int64_t y = 0;
};

FontPoint Halfway(FontPoint a, FontPoint b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

// Font units to path units: the offset plus (v * k) >> 8. The product is taken wider than 64 bits and the result
// held within +-2^60 so that an absurd size cannot overflow; ordinary sizes never come near that.
int64_t ScaleCoordinate(int64_t origin, int64_t v, int64_t k) {
  constexpr __int128 kLimit = __int128{1} << 60;
  const __int128 scaled = __int128{origin} + ((__int128{v} * k) >> 8);
  return static_cast<int64_t>(std::clamp(scaled, -kLimit, kLimit));
}

// Path units per font unit, times 256 (a division truncating toward zero).
int64_t ScaleFactor(int64_t scale, int unitsPerEm) {
  constexpr __int128 kLimit = std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::clamp(__int128{scale} * 256 / unitsPerEm, -kLimit, kLimit));
}

constexpr int64_t kNarrowFactor = int64_t{1} << 31;
constexpr int64_t kNarrowOrigin = int64_t{1} << 59;

bool Narrow(int64_t v, int64_t limit) { return v >= -limit && v <= limit; }

class OutlineWriter {
 public:
  OutlineWriter(GlyphPlacement& placement, int64_t kx, int64_t ky)
      : m_placement(placement),
        m_kx(kx),
        m_ky(ky),
        m_narrow(Narrow(kx, kNarrowFactor) && Narrow(ky, kNarrowFactor) && Narrow(placement.originX, kNarrowOrigin) &&
                 Narrow(placement.originY, kNarrowOrigin)) {}

  void MoveTo(FontPoint p) { PathMoveTo(m_placement.path, X(p), Y(p)); }
  void LineTo(FontPoint p) { PathLineTo(m_placement.path, X(p), Y(p)); }
  void QuadTo(FontPoint c, FontPoint p) { PathQuadTo(m_placement.path, X(c), Y(c), X(p), Y(p)); }
  void CubicTo(FontPoint c1, FontPoint c2, FontPoint p) {
    PathCubicTo(m_placement.path, X(c1), Y(c1), X(c2), Y(c2), X(p), Y(p));
  }
  void Close() { PathClose(m_placement.path); }

 private:
  // With factors below 2^31 and origins below 2^59 a 32-bit font unit cannot take the sum past 2^60: plain 64-bit
  // arithmetic gives the same result.
  int64_t X(FontPoint p) const {
    return m_narrow ? m_placement.originX + ((p.x * m_kx) >> 8) : ScaleCoordinate(m_placement.originX, p.x, m_kx);
  }
  int64_t Y(FontPoint p) const {
    return m_narrow ? m_placement.originY + ((p.y * m_ky) >> 8) : ScaleCoordinate(m_placement.originY, p.y, m_ky);
  }

  GlyphPlacement& m_placement;
  int64_t m_kx;
  int64_t m_ky;
  bool m_narrow;
};

// One contour, points first..last, decomposed with FreeType's rules.
void WalkContour(const FontOutline& outline, int first, int last, OutlineWriter& out) {
  auto point = [&](int i) { return FontPoint{outline.points[i].x, outline.points[i].y}; };
  auto tag = [&](int i) { return OutlineCurveTag(outline.tags[i]); };

  FontPoint start = point(first);
  int limit = last;  // last point the walk visits
  int at = first;    // the walk takes the points after `at`
  if (tag(first) == kOutlineTagConic) {
    if (tag(last) == kOutlineTagOn) {
      start = point(last);  // the contour begins at its last point, which is not visited again
      --limit;
    } else {
      start = Halfway(point(first), point(last));
    }
    --at;  // the first point is the walk's first control
  }
  out.MoveTo(start);

  while (at < limit) {
    ++at;
    const FontPoint p = point(at);
    switch (tag(at)) {
      case kOutlineTagOn:
        out.LineTo(p);
        break;
      case kOutlineTagConic: {
        FontPoint control = p;
        for (;;) {
          if (at >= limit) {
            out.QuadTo(control, start);
            out.Close();
            return;
          }
          ++at;
          const FontPoint q = point(at);
          if (tag(at) == kOutlineTagOn) {
            out.QuadTo(control, q);
            break;
          }
          out.QuadTo(control, Halfway(control, q));
          control = q;
        }
        break;
      }
      default: {  // cubic: this point and the next are the controls
        if (at >= limit) {
          // A cubic control without its partner: FreeType refuses such a contour; close it with a quadratic.
          out.QuadTo(p, start);
          out.Close();
          return;
        }
        const FontPoint c2 = point(at + 1);
        at += 2;
        if (at > limit) {
          out.CubicTo(p, c2, start);
          out.Close();
          return;
        }
        out.CubicTo(p, c2, point(at));
        break;
      }
    }
  }
  out.Close();
}

}  // namespace

void AppendGlyphOutline(const FontOutline* outline, GlyphPlacement& placement, int unitsPerEm) {
  if (!outline || outline->n_contours <= 0 || unitsPerEm < 1) return;
  const int64_t kx = ScaleFactor(placement.xScale, unitsPerEm);
  const int64_t ky = ScaleFactor(placement.yScale, unitsPerEm);
  OutlineWriter out(placement, kx, ky);

  const int pointCount = static_cast<int>(std::min<size_t>(
      {static_cast<size_t>(std::max(outline->n_points, 0)), outline->points.size(), outline->tags.size()}));
  const int contourCount =
      static_cast<int>(std::min<size_t>(static_cast<size_t>(outline->n_contours), outline->contours.size()));
  int first = 0;
  for (int c = 0; c < contourCount; ++c) {
    const int last = outline->contours[c];
    if (last < first || last >= pointCount) return;
    WalkContour(*outline, first, last, out);
    first = last + 1;
  }
}

void PlaceOutlineOnce(const FontOutline* outline, int64_t xScale, int64_t yScale, int unitsPerEm,
                      PlacedOutline& placed) {
  placed.xScale = xScale;
  placed.yScale = yScale;
  placed.records.clear();
  placed.plain = unitsPerEm >= 1 && Narrow(ScaleFactor(xScale, unitsPerEm), kNarrowFactor) &&
                 Narrow(ScaleFactor(yScale, unitsPerEm), kNarrowFactor);
  if (!placed.plain) return;
  GlyphPlacement origin;
  origin.xScale = xScale;
  origin.yScale = yScale;
  AppendGlyphOutline(outline, origin, unitsPerEm);
  const RvPath& p = origin.path;
  placed.minX = p.minX;
  placed.minY = p.minY;
  placed.maxX = p.maxX;
  placed.maxY = p.maxY;
  if (p.count == 0) return;
  // Moving the box by the origin is exact only where points set every side of it, not the empty box's values.
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  placed.plain = Narrow(p.minX, kLimit) && Narrow(p.minY, kLimit) && Narrow(p.maxX, kLimit) && Narrow(p.maxY, kLimit);
  if (!placed.plain) return;
  placed.records.reserve(static_cast<size_t>(p.count));
  for (int32_t i = 0; i < p.count; ++i) {
    const RvPathCmd& c = p.commands[i];
    // Every point lies within the box, so its offsets fit.
    placed.records.push_back({c.kind, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)});
  }
}

bool AppendPlacedOutline(const PlacedOutline& placed, GlyphPlacement& placement) {
  RvPath& path = placement.path;
  if (!placed.plain || placed.xScale != placement.xScale || placed.yScale != placement.yScale ||
      !Narrow(placement.originX, kNarrowOrigin) || !Narrow(placement.originY, kNarrowOrigin) ||
      (path.count > 0 && path.commands[path.count - 1].kind != kPathClose)) {
    return false;
  }
  if (placed.records.empty()) return true;  // no contours: nothing appended, not even to the box
  const int64_t x = placement.originX;
  const int64_t y = placement.originY;
  path.minX = std::min(path.minX, placed.minX + x);
  path.minY = std::min(path.minY, placed.minY + y);
  path.maxX = std::max(path.maxX, placed.maxX + x);
  path.maxY = std::max(path.maxY, placed.maxY + y);
  const int32_t count = static_cast<int32_t>(placed.records.size());
  PathReserve(path, count);
  RvPathCmd* to = path.commands.get() + path.count;
  for (const PlacedOutline::Record& r : placed.records) {
    *to++ = r.kind == kPathClose ? RvPathCmd{kPathClose, 0, 0} : RvPathCmd{r.kind, r.x + x, r.y + y};
  }
  path.count += count;
  return true;
}

}  // namespace folivra
