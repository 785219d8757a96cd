#include "graphics/ColourBitmaps.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "graphics/FixedPoint.h"
#include "graphics/RvBmp.h"

namespace folivra {

namespace {

// Far beyond any page, yet with room to add a pen position without overflow.
constexpr int64_t kFarAway = int64_t{1} << 61;

int64_t Clamped(__int128 v) { return static_cast<int64_t>(std::clamp<__int128>(v, -kFarAway, kFarAway)); }

// A length of `pixels` strike pixels at an em of `em` path units, in path units.
int64_t AtEm(int64_t pixels, int64_t em, int32_t ppem) { return Clamped(static_cast<__int128>(pixels) * em / ppem); }

// The source pixels each destination pixel of [from, to) takes, with their weights in 1/65536 (adding up to
// 65536 for each pixel), for `source` pixels scaled to `dest`.
struct Taps {
  std::vector<int32_t> index;
  std::vector<int32_t> weight;
  std::vector<size_t> start;  // pixel i of the range has the taps [start[i], start[i + 1])
  int32_t lowest = INT32_MAX;
  int32_t highest = -1;

  void Add(int64_t i, int32_t w) {
    if (w == 0) return;
    index.push_back(static_cast<int32_t>(i));
    weight.push_back(w);
    lowest = std::min(lowest, static_cast<int32_t>(i));
    highest = std::max(highest, static_cast<int32_t>(i));
  }
};

constexpr int64_t kWeightOne = 65536;

Taps TapsFor(int64_t source, int64_t dest, int64_t from, int64_t to) {
  Taps taps;
  taps.start.reserve(static_cast<size_t>(to - from) + 1);
  for (int64_t d = from; d < to; ++d) {
    taps.start.push_back(taps.index.size());
    if (dest == source) {
      taps.Add(d, kWeightOne);
    } else if (dest < source) {
      // Area: in units of 1/dest source pixel, source pixel s spans [s * dest, (s + 1) * dest) and destination
      // pixel d spans [d * source, (d + 1) * source). Weights are rounded on the running sum, so they add up.
      const int64_t lo = d * source;
      const int64_t hi = lo + source;
      int64_t covered = 0;
      int64_t given = 0;
      for (int64_t s = lo / dest; s * dest < hi && s < source; ++s) {
        covered += std::min(hi, (s + 1) * dest) - std::max(lo, s * dest);
        const int64_t upTo = (covered * kWeightOne + source / 2) / source;
        taps.Add(s, static_cast<int32_t>(upTo - given));
        given = upTo;
      }
    } else {
      // Bilinear: the pixel's centre sits at c = (d + 1/2) * source / dest - 1/2 source pixels; 2 * dest * c is
      // an integer. Pixels past the edges repeat the edge.
      const int64_t twice = 2 * dest;
      const int64_t c = (2 * d + 1) * source - dest;
      const int64_t s0 = c >= 0 ? c / twice : -((-c + twice - 1) / twice);
      const int64_t w1 = ((c - s0 * twice) * kWeightOne + dest) / twice;
      const int64_t a = std::clamp<int64_t>(s0, 0, source - 1);
      const int64_t b = std::clamp<int64_t>(s0 + 1, 0, source - 1);
      if (a == b) {
        taps.Add(a, kWeightOne);
      } else {
        taps.Add(a, static_cast<int32_t>(kWeightOne - w1));
        taps.Add(b, static_cast<int32_t>(w1));
      }
    }
  }
  taps.start.push_back(taps.index.size());
  return taps;
}

// The weighted sum of pixels at(index) over a pixel's taps, rounded. Blue and red, green and alpha are summed
// in the two 32-bit halves of one 64-bit word each: a sum stays below 255 * 65536 + 32768.
template <class At>
uint32_t Weighted(const Taps& taps, size_t pixel, At at) {
  constexpr uint64_t kRound = (uint64_t{1} << 47) | (uint64_t{1} << 15);
  uint64_t br = kRound;
  uint64_t ga = kRound;
  for (size_t t = taps.start[pixel]; t < taps.start[pixel + 1]; ++t) {
    const uint32_t p = at(taps.index[t]);
    const uint64_t w = static_cast<uint32_t>(taps.weight[t]);
    br += ((p & 0xFFu) | (uint64_t{p & 0xFF0000u} << 16)) * w;
    ga += (((p >> 8) & 0xFFu) | (uint64_t{(p >> 8) & 0xFF0000u} << 16)) * w;
  }
  auto lane = [](uint64_t sum, int at) { return std::min<uint32_t>(static_cast<uint32_t>(sum >> at) >> 16, 255); };
  return lane(br, 0) | lane(ga, 0) << 8 | lane(br, 32) << 16 | lane(ga, 32) << 24;
}

// No colour above its alpha: rounding in the two passes may leave one a step above.
uint32_t Premultiplied(uint32_t p) {
  const uint32_t a = p >> 24;
  uint32_t out = a << 24;
  for (int k = 0; k < 3; ++k) out |= std::min((p >> (8 * k)) & 255, a) << (8 * k);
  return out;
}

uint32_t SourcePixel(const ColourBitmap& bitmap, int64_t x, int64_t y) {
  uint32_t p;
  std::memcpy(&p, bitmap.pixels.data() + (y * bitmap.width + x) * 4, 4);
  return p;
}

// Pixels [x0, x1) x [y0, y1) (rows top-down) of the image scaled to width x height, rows top-down.
std::vector<uint32_t> ScaleWindow(const ColourBitmap& bitmap, int64_t width, int64_t height, int64_t x0, int64_t x1,
                                  int64_t y0, int64_t y1) {
  const Taps columns = TapsFor(bitmap.width, width, x0, x1);
  const Taps rows = TapsFor(bitmap.height, height, y0, y1);
  const int64_t w = x1 - x0;
  std::vector<uint32_t> out(static_cast<size_t>(w * (y1 - y0)));
  if (out.empty() || rows.highest < 0 || columns.highest < 0) return out;
  // Across first, for the source rows the window's rows take; then down.
  const int64_t first = rows.lowest;
  std::vector<uint32_t> across(static_cast<size_t>((rows.highest - first + 1) * w));
  for (int64_t r = first; r <= rows.highest; ++r) {
    uint32_t* to = across.data() + (r - first) * w;
    for (int64_t j = 0; j < w; ++j) {
      to[j] = Weighted(columns, static_cast<size_t>(j), [&](int32_t s) { return SourcePixel(bitmap, s, r); });
    }
  }
  for (int64_t i = 0; i < y1 - y0; ++i) {
    uint32_t* to = out.data() + i * w;
    for (int64_t j = 0; j < w; ++j) {
      to[j] = Premultiplied(Weighted(rows, static_cast<size_t>(i),
                                     [&](int32_t s) { return across[static_cast<size_t>((s - first) * w + j)]; }));
    }
  }
  return out;
}

// dst = src + dst * (255 - alpha of src) / 255 in each byte, rounded: premultiplied "over".
inline uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  const uint32_t k = 255 - a;
  uint32_t br = (dst & 0x00FF00FFu) * k + 0x00800080u;
  br = ((br + ((br >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ga = ((dst >> 8) & 0x00FF00FFu) * k + 0x00800080u;
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return src + (br | ga);
}

// The part of a box on the page: image columns [x0, x1) and image rows [y0, y1) (top-down).
struct Visible {
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Visible VisiblePart(const ColourBitmapBox& box, const CRvBmp32& page) {
  Visible v;
  v.x0 = std::max<int64_t>(0, -box.left);
  v.x1 = std::min<int64_t>(box.width, int64_t{page.m_width} - box.left);
  // Image row i lies on memory row top - 1 - i.
  v.y0 = std::max<int64_t>(0, box.top - page.m_height);
  v.y1 = std::min<int64_t>(box.height, box.top);
  return v;
}

// Blends image rows [y0, y1) of the box's columns [x0, x1), given as `pixels` with `stride` pixels a row
// starting at the box's (x0, y0).
void BlendPart(const uint32_t* pixels, int64_t stride, const ColourBitmapBox& box, int64_t x0, int64_t x1, int64_t y0,
               int64_t y1, CRvBmp32& page) {
  for (int64_t i = y0; i < y1; ++i) {
    const uint32_t* from = pixels + (i - y0) * stride;
    uint8_t* to = page.Row(static_cast<int>(box.top - 1 - i)) + (box.left + x0) * 4;
    for (int64_t j = 0; j < x1 - x0; ++j, to += 4) {
      const uint32_t s = from[j];
      if ((s >> 24) == 0) continue;
      uint32_t d;
      std::memcpy(&d, to, 4);
      d = Over(s, d);
      std::memcpy(to, &d, 4);
    }
  }
}

}  // namespace

ColourBitmapBox PlaceColourBitmap(const ColourBitmap& bitmap, int64_t originX, int64_t originY, int64_t emX,
                                  int64_t emY) {
  ColourBitmapBox box;
  if (bitmap.ppem <= 0 || emX <= 0 || emY <= 0 || bitmap.width <= 0 || bitmap.height <= 0) return box;
  box.width = RoundPixels(AtEm(bitmap.width, emX, bitmap.ppem));
  box.height = RoundPixels(AtEm(bitmap.height, emY, bitmap.ppem));
  box.left = RoundPixels(Clamped(static_cast<__int128>(originX) + AtEm(bitmap.left, emX, bitmap.ppem)));
  box.top = RoundPixels(Clamped(static_cast<__int128>(originY) + AtEm(bitmap.top, emY, bitmap.ppem)));
  return box;
}

ScaledColourBitmap ScaleColourBitmap(const ColourBitmap& bitmap, int64_t emX, int64_t emY) {
  ScaledColourBitmap scaled;
  const ColourBitmapBox box = PlaceColourBitmap(bitmap, 0, 0, emX, emY);
  if (box.width <= 0 || box.height <= 0 || box.width > kMaxScaledPixels / box.height) return scaled;
  if (bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) {
    return scaled;
  }
  scaled.width = box.width;
  scaled.height = box.height;
  scaled.pixels = ScaleWindow(bitmap, box.width, box.height, 0, box.width, 0, box.height);
  return scaled;
}

size_t ColourBitmapCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.bitmap) * 0x9E3779B97F4A7C15u;
  h ^= static_cast<uint64_t>(k.emX) + 0x632BE59BD9B4E019u + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(k.emY) + 0x8CB92BA72F3D8DD7u + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

const ScaledColourBitmap* ColourBitmapCache::Get(const ColourBitmap& bitmap, int64_t emX, int64_t emY) {
  const Key key{&bitmap, emX, emY};
  {
    std::shared_lock lock(m_mutex);
    if (const auto it = m_images.find(key); it != m_images.end()) return it->second.get();
    if (m_bytes >= m_maxBytes) return nullptr;
  }
  auto scaled = std::make_unique<const ScaledColourBitmap>(ScaleColourBitmap(bitmap, emX, emY));
  if (scaled->pixels.empty()) return nullptr;
  const size_t bytes = scaled->pixels.size() * 4 + sizeof(ScaledColourBitmap);
  std::unique_lock lock(m_mutex);
  if (const auto it = m_images.find(key); it != m_images.end()) return it->second.get();
  if (m_bytes + bytes > m_maxBytes) return nullptr;
  m_bytes += bytes;
  return (m_images[key] = std::move(scaled)).get();
}

size_t ColourBitmapCache::Bytes() const {
  std::shared_lock lock(m_mutex);
  return m_bytes;
}

void BlendColourBitmap(const ColourBitmap& bitmap, int64_t originX, int64_t originY, int64_t emX, int64_t emY,
                       CRvBmp32& page, uint8_t* drawnRows, ColourBitmapCache* cache) {
  if (page.IsEmpty() ||
      bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) {
    return;
  }
  const ColourBitmapBox box = PlaceColourBitmap(bitmap, originX, originY, emX, emY);
  const Visible v = VisiblePart(box, page);
  if (v.Empty()) return;
  if (drawnRows) std::memset(drawnRows + (box.top - v.y1), 1, static_cast<size_t>(v.y1 - v.y0));
  if (const ScaledColourBitmap* scaled = cache ? cache->Get(bitmap, emX, emY) : nullptr) {
    BlendPart(scaled->pixels.data() + v.y0 * scaled->width + v.x0, scaled->width, box, v.x0, v.x1, v.y0, v.y1, page);
    return;
  }
  // Band by band, so that an image far larger than the page costs memory in proportion to the page's width.
  constexpr int64_t kBand = 64;
  for (int64_t y = v.y0; y < v.y1; y += kBand) {
    const int64_t end = std::min(v.y1, y + kBand);
    const std::vector<uint32_t> part = ScaleWindow(bitmap, box.width, box.height, v.x0, v.x1, y, end);
    BlendPart(part.data(), v.x1 - v.x0, box, v.x0, v.x1, y, end, page);
  }
}

}  // namespace folivra
