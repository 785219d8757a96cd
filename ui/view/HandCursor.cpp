#include "ui/view/HandCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace folivra {
namespace {

constexpr int kSize = 32;
constexpr QPoint kHotSpot(17, 17);

// A finger: a rounded stroke from its tip down into the palm.
QPainterPath Finger(qreal left, qreal top, qreal width, qreal bottom) {
  QPainterPath p;
  p.addRoundedRect(QRectF(left, top, width, bottom - top), width / 2, width / 2);
  return p;
}

// Edges lie on half pixels, so that the one-pixel outline is sharp at a ratio of 1.
struct FingerShape {
  qreal left;
  qreal top;
};
constexpr FingerShape kFingers[] = {{9.5, 6.5}, {13.5, 4.5}, {17.5, 5.5}, {21.5, 8.5}};
constexpr qreal kFingerWidth = 4;
constexpr qreal kFingerBottom = 18.5;

QPainterPath HandOutline() {
  QPainterPath hand;
  hand.addRoundedRect(QRectF(9.5, 14.5, 16, 14), 4.5, 4.5);
  for (const FingerShape& f : kFingers) hand = hand.united(Finger(f.left, f.top, kFingerWidth, kFingerBottom));
  // The thumb, spread out to the left.
  QPainterPath thumb = Finger(-2, -9.5, kFingerWidth, 0);
  QTransform t;
  t.translate(12.5, 24);
  t.rotate(-50);
  hand = hand.united(t.map(thumb));
  return hand.simplified();
}

}  // namespace

QPixmap HandCursorPixmap(qreal devicePixelRatio) {
  const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
  QPixmap pixmap(static_cast<int>(std::ceil(kSize * dpr)), static_cast<int>(std::ceil(kSize * dpr)));
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath hand = HandOutline();
  p.fillPath(hand, Qt::white);
  QPen pen(Qt::black, 1.0);
  pen.setJoinStyle(Qt::RoundJoin);
  p.strokePath(hand, pen);
  // Where the fingers part, from the lower tip of two neighbours down to the palm.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 0));
  for (size_t i = 1; i < std::size(kFingers); ++i) {
    const qreal x = kFingers[i].left;
    const qreal top = std::max(kFingers[i - 1].top, kFingers[i].top) + 2;
    p.drawLine(QPointF(x, top), QPointF(x, 15.5));
  }
  return pixmap;
}

QCursor MakeHandCursor(qreal devicePixelRatio) {
  return QCursor(HandCursorPixmap(devicePixelRatio), kHotSpot.x(), kHotSpot.y());
}

}  // namespace folivra
