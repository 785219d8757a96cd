#pragma once
// A PaintTarget over a QPainter: what the reader view hands its viewport. Coordinates are the painter's
// logical pixels (the view's page pixels, before its zoom); a block drawn at a scale (PixelBlock::scale) is
// mapped onto its logical size, so that with the painter scaled by as much each block pixel is one device
// pixel. Only what falls inside `visible` (logical pixels, usually the part of
// the window being repainted) is drawn. The painter and the scratch image must outlive the target.

#include <QRect>

#include "platform/PaintTarget.h"
#include "ui/view/ViewUnits.h"

class QImage;
class QPainter;

namespace folivra {

class QtPaintTarget final : public PaintTarget {
 public:
  // `scratch`, when given, is kept between paints so that its memory is reused; it is the target's own
  // working space and holds nothing the caller may rely on.
  QtPaintTarget(QPainter& painter, const PageRect& visible, QImage* scratch = nullptr)
      : m_painter(painter),
        m_visible(visible.x.Int32(), visible.y.Int32(), visible.width.Int32(), visible.height.Int32()),
        m_scratch(scratch) {}

  // 32-bit blocks: the visible rows are copied top-down (opaque) into the scratch image and drawn with one
  // blit; a flipped transform would make the painter sample every pixel.
  int DrawPixels(int x, int y, const PixelBlock& block) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t rgb) override;
  // Inverts with the raster operation NOT destination: twice gives the picture back.
  void InvertRect(int left, int top, int right, int bottom) override;

 private:
  static constexpr int64_t kUnitScale = int64_t{1} << 20;
  int DrawScaled(int x, int y, const PixelBlock& block);

  QPainter& m_painter;
  QRect m_visible;  // in the painter's page pixels
  QImage* m_scratch;
};

}  // namespace folivra
