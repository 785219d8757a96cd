#include "view/HandCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace folivra {
namespace {

constexpr int kSize = 32;
constexpr QPoint kHotSpot(16, 17);

// A finger: a rounded stroke from its tip down into the palm.
QPainterPath Finger(qreal left, qreal top, qreal width, qreal bottom) {
  QPainterPath p;
  p.addRoundedRect(QRectF(left, top, width, bottom - top), width / 2, width / 2);
  return p;
}

QPainterPath HandOutline() {
  QPainterPath hand;
  hand.addRoundedRect(QRectF(9.5, 13.5, 15, 14), 4.5, 4.5);
  hand = hand.united(Finger(9.5, 6.5, 3.75, 17));    // index
  hand = hand.united(Finger(13.25, 4.5, 3.75, 17));  // middle
  hand = hand.united(Finger(17, 5.5, 3.75, 17));     // ring
  hand = hand.united(Finger(20.75, 8.5, 3.75, 17));  // little
  // The thumb, spread out to the left.
  QPainterPath thumb = Finger(-1.875, -9, 3.75, 0);
  QTransform t;
  t.translate(12.5, 23);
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
  // Where the fingers part, down to the palm.
  p.setPen(QPen(Qt::black, 0.9, Qt::SolidLine, Qt::RoundCap));
  for (const qreal x : {13.25, 17.0, 20.75}) p.drawLine(QPointF(x, 11.5), QPointF(x, 16));
  return pixmap;
}

QCursor MakeHandCursor(qreal devicePixelRatio) {
  return QCursor(HandCursorPixmap(devicePixelRatio), kHotSpot.x(), kHotSpot.y());
}

}  // namespace folivra
