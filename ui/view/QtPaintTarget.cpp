#include "view/QtPaintTarget.h"

#include <QImage>
#include <QPainter>

namespace folivra {

int QtPaintTarget::DrawPixels(int x, int y, const PixelBlock& block) {
  if (!block.data || block.width <= 0 || block.height <= 0) return 0;
  // The image only wraps the block: no pixel is copied.
  QImage image;
  if (block.bitsPerPixel == 32) {
    // Bytes blue, green, red, x: the layout of RGB32 on a little-endian machine; the x byte is not looked at.
    image = QImage(block.data, block.width, block.height, block.stride, QImage::Format_RGB32);
  } else if (block.bitsPerPixel == 8) {
    image = QImage(block.data, block.width, block.height, block.stride, QImage::Format_Indexed8);
    QList<QRgb> colors(256);
    for (int i = 0; i < 256; ++i) {
      colors[i] = block.palette ? (0xFF000000u | block.palette[i]) : qRgb(i, i, i);
    }
    image.setColorTable(colors);
  } else {
    return 0;
  }
  if (block.topDown) {
    m_painter.drawImage(x, y, image);
  } else {
    // Memory row 0 is the bottom row: draw the block upside down from its bottom edge.
    m_painter.save();
    m_painter.translate(x, y + block.height);
    m_painter.scale(1, -1);
    m_painter.drawImage(0, 0, image);
    m_painter.restore();
  }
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
