#pragma once
// A PaintTarget over a QPainter: what the reader view hands the page engine. Coordinates are the painter's
// logical pixels (the view's client coordinates); on a high-density screen the painter's device scales
// them, pixel for pixel at whole ratios. The painter must outlive the target.

#include "platform/PaintTarget.h"

class QPainter;

namespace folivra {

class QtPaintTarget final : public PaintTarget {
 public:
  explicit QtPaintTarget(QPainter& painter) : m_painter(painter) {}

  // Bottom-up blocks are drawn through a flipped transform, so the page's own rows are shown without a copy.
  int DrawPixels(int x, int y, const PixelBlock& block) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t rgb) override;
  // Inverts with the raster operation NOT destination: twice gives the picture back.
  void InvertRect(int left, int top, int right, int bottom) override;

 private:
  QPainter& m_painter;
};

}  // namespace folivra
