#include "ui/view/QtPaintTarget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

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
  if (!block.data || block.width <= 0 || block.height <= 0) return 0;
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
