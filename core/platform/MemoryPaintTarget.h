#pragma once
// A PaintTarget over a top-down 0x00RRGGBB pixel buffer, clipped to its size. Used by tests and by
// headless callers that want to see what the view would show.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PaintTarget.h"

namespace folivra {

class MemoryPaintTarget final : public PaintTarget {
 public:
  MemoryPaintTarget(int width, int height, uint32_t fill = 0);

  int DrawPixels(int x, int y, const PixelBlock& block) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t rgb) override;
  void InvertRect(int left, int top, int right, int bottom) override;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Pixel at (x, y), y down; 0x00RRGGBB.
  uint32_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

 private:
  int m_width;
  int m_height;
  std::vector<uint32_t> m_pixels;
};

}  // namespace folivra
