#include "ui/view/QtPaintTarget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace folivra {
namespace {

// Bytes blue, green, red, x as 32-bit words with the x byte made opaque: Qt takes RGB32 pixels as opaque
// and some destinations keep the byte.
void CopyOpaque(const uint8_t* from, uint8_t* to, int pixels) {
  const auto* src = reinterpret_cast<const uint32_t*>(from);
  auto* dst = reinterpret_cast<uint32_t*>(to);
  for (int i = 0; i < pixels; ++i) dst[i] = src[i] | 0xFF000000u;
}

}  // namespace

int QtPaintTarget::DrawPixels(int x, int y, const PixelBlock& block) {
  if (!block.data || block.width <= 0 || block.height <= 0 || block.scale <= 0) return 0;
  if (block.scale != kUnitScale && block.bitsPerPixel == 32) return DrawScaled(x, y, block);
  const QRect part = QRect(x, y, block.width, block.height) & m_visible;
  if (part.isEmpty()) return block.height;

  if (block.bitsPerPixel == 32) {
    QImage local;
    QImage& buffer = m_scratch ? *m_scratch : local;
    if (buffer.format() != QImage::Format_RGB32 || buffer.width() < part.width() || buffer.height() < part.height()) {
      buffer = QImage(std::max(buffer.width(), part.width()), std::max(buffer.height(), part.height()),
                      QImage::Format_RGB32);
      if (buffer.isNull()) return 0;
    }
    for (int r = 0; r < part.height(); ++r) {
      const int fromTop = part.top() - y + r;
      const int memoryRow = block.topDown ? fromTop : block.height - 1 - fromTop;
      const uint8_t* src = block.data + static_cast<size_t>(memoryRow) * static_cast<size_t>(block.stride) +
                           static_cast<size_t>(part.left() - x) * 4;
      CopyOpaque(src, buffer.scanLine(r), part.width());
    }
    m_painter.drawImage(part.topLeft(), buffer, QRect(0, 0, part.width(), part.height()));
    return block.height;
  }

  if (block.bitsPerPixel == 8) {
    // Grey coverage pictures are rare here: wrap the block and let the painter flip it.
    QImage image(block.data, block.width, block.height, block.stride, QImage::Format_Indexed8);
    QList<QRgb> colors(256);
    for (int i = 0; i < 256; ++i) colors[i] = block.palette ? (0xFF000000u | block.palette[i]) : qRgb(i, i, i);
    image.setColorTable(colors);
    m_painter.save();
    if (block.topDown) {
      m_painter.translate(x, y);
    } else {
      m_painter.translate(x, y + block.height);
      m_painter.scale(1, -1);
    }
    m_painter.drawImage(0, 0, image);
    m_painter.restore();
    return block.height;
  }
  return 0;
}

// A page drawn larger than the window's pixels (a high-density screen, a zoom): the block's pixels that fall
// in the visible part, mapped onto it so that each reaches one device pixel when the painter's scale is the
// block's. Never smoothed: the block was drawn at this size.
int QtPaintTarget::DrawScaled(int x, int y, const PixelBlock& block) {
  const double scale = static_cast<double>(block.scale) / static_cast<double>(kUnitScale);
  const QRectF whole(x, y, block.width / scale, block.height / scale);
  const QRectF part = whole & QRectF(m_visible);
  if (part.isEmpty()) return block.height;
  // The block's pixels under the part, whole pixels around it.
  const int left = std::clamp(static_cast<int>(std::floor((part.left() - x) * scale)), 0, block.width);
  const int right = std::clamp(static_cast<int>(std::ceil((part.right() - x) * scale)), left, block.width);
  const int top = std::clamp(static_cast<int>(std::floor((part.top() - y) * scale)), 0, block.height);
  const int bottom = std::clamp(static_cast<int>(std::ceil((part.bottom() - y) * scale)), top, block.height);
  const int w = right - left;
  const int h = bottom - top;
  if (w <= 0 || h <= 0) return block.height;
  QImage local;
  QImage& buffer = m_scratch ? *m_scratch : local;
  if (buffer.format() != QImage::Format_RGB32 || buffer.width() < w || buffer.height() < h) {
    buffer = QImage(std::max(buffer.width(), w), std::max(buffer.height(), h), QImage::Format_RGB32);
    if (buffer.isNull()) return 0;
  }
  for (int r = 0; r < h; ++r) {
    const int fromTop = top + r;
    const int memoryRow = block.topDown ? fromTop : block.height - 1 - fromTop;
    const uint8_t* src = block.data + static_cast<size_t>(memoryRow) * static_cast<size_t>(block.stride) +
                         static_cast<size_t>(left) * 4;
    CopyOpaque(src, buffer.scanLine(r), w);
  }
  const bool smooth = m_painter.testRenderHint(QPainter::SmoothPixmapTransform);
  m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_painter.drawImage(QRectF(x + left / scale, y + top / scale, w / scale, h / scale), buffer, QRectF(0, 0, w, h));
  m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  return block.height;
}

void QtPaintTarget::FillRect(int left, int top, int right, int bottom, uint32_t rgb) {
  if (right <= left || bottom <= top) return;
  m_painter.fillRect(QRect(left, top, right - left, bottom - top), QColor::fromRgb(0xFF000000u | rgb));
}

void QtPaintTarget::InvertRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const QPainter::CompositionMode mode = m_painter.compositionMode();
  m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  m_painter.fillRect(QRect(left, top, right - left, bottom - top), Qt::black);
  m_painter.setCompositionMode(mode);
}

}  // namespace folivra
