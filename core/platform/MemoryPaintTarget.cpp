/*
 * Draws in software into a row-major vector of 0x00RRGGBB pixels. Each operation clips to the
 * buffer before it writes, so callers may pass coordinates partly or wholly outside. Stored pixels
 * keep a zero top byte, which the masks here preserve.
 */
#include "platform/MemoryPaintTarget.h"

#include <algorithm>

namespace folivra {

// Negative sizes become 0 and give an empty buffer. The pixel count is computed from m_width and
// m_height, so both must stay declared before m_pixels.
MemoryPaintTarget::MemoryPaintTarget(int width, int height, uint32_t fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, fill & 0xFFFFFF) {}

int MemoryPaintTarget::DrawPixels(int x, int y, const PixelBlock& b) {
  if (!b.data || b.width <= 0 || b.height <= 0 || b.scale <= 0) return 0;
  constexpr int64_t kUnit = int64_t{1} << 20;
  if (b.scale != kUnit) {
    // Each window pixel shows the block pixel under its top-left corner.
    const int64_t w = (int64_t{b.width} * kUnit + b.scale - 1) / b.scale;
    // Sizes round up so a partly covered last pixel is still drawn. With a scale of 2 units, 5
    // block pixels give 3 window pixels, showing block pixels 0, 2 and 4.
    const int64_t h = (int64_t{b.height} * kUnit + b.scale - 1) / b.scale;
    for (int64_t row = 0; row < h; ++row) {
      const int64_t wy = y + row;
      const int64_t by = std::min<int64_t>(row * b.scale / kUnit, b.height - 1);
      if (wy < 0 || wy >= m_height) continue;
      // In a bottom-up block of height 3, picture row 0 is read from memory row 2.
      const int64_t memRow = b.topDown ? by : b.height - 1 - by;
      const uint8_t* src = b.data + static_cast<size_t>(memRow) * b.stride;
      for (int64_t col = 0; col < w; ++col) {
        const int64_t wx = x + col;
        if (wx < 0 || wx >= m_width) continue;
        const int64_t bx = std::min<int64_t>(col * b.scale / kUnit, b.width - 1);
        const uint8_t* p = src + (b.bitsPerPixel == 8 ? bx : 4 * bx);
        // Without a palette an 8-bit value is a grey level: 0x80 becomes 0x808080.
        const uint32_t rgb = b.bitsPerPixel == 8 ? (b.palette ? b.palette[*p] & 0xFFFFFF : *p * 0x010101u)
                                                 : (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        m_pixels[static_cast<size_t>(wy) * m_width + wx] = rgb;
      }
    }
    // The result counts block rows, not window rows, and clipping does not lower it.
    return b.height;
  }
  for (int row = 0; row < b.height; ++row) {
    const int wy = y + row;
    if (wy < 0 || wy >= m_height) continue;
    const int memRow = b.topDown ? row : b.height - 1 - row;
    const uint8_t* src = b.data + static_cast<size_t>(memRow) * b.stride;
    for (int col = 0; col < b.width; ++col) {
      const int wx = x + col;
      if (wx < 0 || wx >= m_width) continue;
      uint32_t rgb;
      if (b.bitsPerPixel == 8) {
        rgb = b.palette ? b.palette[src[col]] & 0xFFFFFF : src[col] * 0x010101u;
      } else {
        const uint8_t* p = src + 4 * col;
        rgb = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      }
      m_pixels[static_cast<size_t>(wy) * m_width + wx] = rgb;
    }
  }
  return b.height;
}

void MemoryPaintTarget::FillRect(int left, int top, int right, int bottom, uint32_t rgb) {
  // After clamping, an empty or reversed rectangle leaves the loops nothing to do.
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, m_width), bottom = std::min(bottom, m_height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) m_pixels[static_cast<size_t>(y) * m_width + x] = rgb & 0xFFFFFF;
}

// XOR flips the 24 colour bits, so 0x102030 becomes 0xEFDFCF and a second call over the same
// rectangle restores it.
void MemoryPaintTarget::InvertRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, m_width), bottom = std::min(bottom, m_height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) m_pixels[static_cast<size_t>(y) * m_width + x] ^= 0xFFFFFF;
}

}  // namespace folivra
