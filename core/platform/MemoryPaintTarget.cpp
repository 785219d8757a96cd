#include "platform/MemoryPaintTarget.h"

#include <algorithm>

namespace folivra {

MemoryPaintTarget::MemoryPaintTarget(int width, int height, uint32_t fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, fill & 0xFFFFFF) {}

int MemoryPaintTarget::DrawPixels(int x, int y, const PixelBlock& b) {
  if (!b.data || b.width <= 0 || b.height <= 0) return 0;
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
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, m_width), bottom = std::min(bottom, m_height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) m_pixels[static_cast<size_t>(y) * m_width + x] = rgb & 0xFFFFFF;
}

void MemoryPaintTarget::InvertRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, m_width), bottom = std::min(bottom, m_height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) m_pixels[static_cast<size_t>(y) * m_width + x] ^= 0xFFFFFF;
}

}  // namespace folivra
