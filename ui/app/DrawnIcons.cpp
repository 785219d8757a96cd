/*
 * Draws the program's icons with vector shapes at the size asked for, so no image files are needed
 * and they stay sharp on dense screens. CommandIcon() and AppIcon() choose a drawing function and
 * wrap it in a DrawnIconEngine, which QIcon calls whenever it needs pixels. The engine's Render()
 * sets up a transparent image and a painter scaled to a grid of 16 by 16 units, then lets the
 * function draw; the disabled look is worked out from the finished pixels. Drawing functions
 * therefore use grid units, with y growing downwards, and keep no state between calls.
 */
#include "ui/app/DrawnIcons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/common/CommandIds.h"

namespace folivra {

namespace {

using DrawFn = void (*)(QPainter&);

// Colours shared by several pictures, so that the set looks alike; a colour that belongs to one
// picture is written where it is used.
const QColor kOutline(0x3b, 0x46, 0x57);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kInk(0x7d, 0x8c, 0xa3);
const QColor kBlue(0x2f, 0x6f, 0xc9);

// The width is in grid units and grows with the icon: 1.0 is one pixel at 16 pixels and two at 32.
QPen Pen(const QColor& c, qreal w = 1.0) {
  QPen pen(c, w);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// Callers pass edges on half units, so that the outline fills whole pixels at 16 pixels: an edge
// at 1.5 covers 1.0 to 2.0. Pen and brush stay changed afterwards, as with the other helpers, so a
// caller sets its own before drawing on.
void Page(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kOutline));
  p.setBrush(kPaper);
  p.drawRect(r);
}

void TextLines(QPainter& p, qreal x0, qreal x1, qreal y0, int count, qreal step = 2.0) {
  p.setPen(Pen(kInk));
  for (int i = 0; i < count; ++i) {
    const qreal y = y0 + i * step;
    // The last line stops at 60% of the width, like the end of a paragraph: from 3.5 to 7.5 it
    // ends at 5.9. With a count of 1 the only line is the short one.
    p.drawLine(QPointF(x0, y), QPointF(i == count - 1 ? x0 + (x1 - x0) * 0.6 : x1, y));
  }
}

// The back with its tab comes first and the front flap covers its lower part. Both share the
// bottom corners, while the flap's top edge is shifted to the right, which makes the folder look
// open.
void DrawOpen(QPainter& p) {
  QPainterPath back;
  back.moveTo(1.5, 13.5);
  back.lineTo(1.5, 3.5);
  back.lineTo(5.5, 3.5);
  back.lineTo(7.0, 5.0);
  back.lineTo(13.5, 5.0);
  back.lineTo(13.5, 13.5);
  back.closeSubpath();
  p.setPen(Pen(QColor(0x8a, 0x62, 0x12)));
  p.setBrush(QColor(0xe3, 0xaf, 0x3f));
  p.drawPath(back);
  QPolygonF front({{1.5, 13.5}, {3.5, 7.5}, {15.0, 7.5}, {13.5, 13.5}});
  p.setBrush(QColor(0xf8, 0xd8, 0x7c));
  p.drawPolygon(front);
}

// The second page must come last, as it hides the corner of the first.
void DrawCopy(QPainter& p) {
  Page(p, QRectF(1.5, 1.5, 8, 10));
  TextLines(p, 3.5, 7.5, 4.0, 2);
  Page(p, QRectF(6.5, 4.5, 8, 10));
  TextLines(p, 8.5, 12.5, 7.0, 3);
}

// The blades cross, so each one ends at the ring on the side opposite its tip.
void DrawCut(QPainter& p) {
  p.setPen(Pen(kOutline, 1.2));
  p.drawLine(QPointF(5.8, 10.2), QPointF(11.0, 1.5));
  p.drawLine(QPointF(10.2, 10.2), QPointF(5.0, 1.5));
  p.setPen(Pen(QColor(0xc0, 0x2f, 0x2f), 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 12.2), 2.2, 2.2);
  p.drawEllipse(QPointF(11.5, 12.2), 2.2, 2.2);
}

// Painted from back to front: board, clip, then the sheet that covers the board's lower right.
void DrawPaste(QPainter& p) {
  p.setPen(Pen(QColor(0x6e, 0x48, 0x1e)));
  p.setBrush(QColor(0xc2, 0x8a, 0x4b));
  p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
  p.setPen(Pen(kOutline));
  p.setBrush(QColor(0xc8, 0xcd, 0xd6));
  p.drawRect(QRectF(4.5, 1.5, 4, 2.5));
  Page(p, QRectF(6.5, 5.5, 8, 9));
  TextLines(p, 8.5, 12.5, 8.0, 3);
}

void DrawHand(QPainter& p) {
  QPainterPath hand;
  hand.addRoundedRect(QRectF(4.0, 3.0, 2.4, 8.0), 1.2, 1.2);   // index
  hand.addRoundedRect(QRectF(6.4, 1.8, 2.4, 9.0), 1.2, 1.2);   // middle
  hand.addRoundedRect(QRectF(8.8, 2.6, 2.4, 8.5), 1.2, 1.2);   // ring
  hand.addRoundedRect(QRectF(11.2, 4.6, 2.2, 6.5), 1.1, 1.1);  // little
  hand.addRoundedRect(QRectF(4.0, 8.0, 9.4, 6.5), 2.6, 2.6);   // palm
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(-1.2, -1.2, 2.4, 6.0), 1.2, 1.2);
  // Qt applies the last call first: the thumb is turned about the origin, where its rounded end is
  // centred, and then moved to (3, 8). In the other order it would swing around the corner of the
  // grid.
  QTransform t;
  t.translate(3.0, 8.0);
  t.rotate(-40);
  hand = hand.united(t.map(thumb)).simplified();
  p.setPen(Pen(QColor(0x7a, 0x50, 0x2c)));
  p.setBrush(QColor(0xf7, 0xd9, 0xb4));
  p.drawPath(hand);
  p.setPen(Pen(QColor(0xb7, 0x86, 0x58), 0.8));
  // The lines lie where neighbouring fingers meet: the index finger starts at 4.0 and is 2.4 wide,
  // hence 6.4.
  for (qreal x : {6.4, 8.8, 11.2}) p.drawLine(QPointF(x, 6.0), QPointF(x, 10.0));
}

// The highlight is filled without an outline and goes down before the two dark lines on it; the
// text cursor stands to the right.
void DrawSelection(QPainter& p) {
  TextLines(p, 1.5, 9.5, 2.5, 1);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8c, 0xb9, 0xef));
  p.drawRect(QRectF(1.0, 5.0, 9.0, 6.0));
  p.setPen(Pen(QColor(0x1f, 0x3f, 0x77)));
  p.drawLine(QPointF(2.5, 6.5), QPointF(8.5, 6.5));
  p.drawLine(QPointF(2.5, 9.0), QPointF(7.0, 9.0));
  TextLines(p, 1.5, 9.5, 13.5, 1);
  p.setPen(Pen(Qt::black, 1.2));
  p.drawLine(QPointF(12.5, 2.0), QPointF(12.5, 14.0));
  p.drawLine(QPointF(10.8, 1.5), QPointF(14.2, 1.5));
  p.drawLine(QPointF(10.8, 14.5), QPointF(14.2, 14.5));
}

void Chevrons(QPainter& p, bool up) {
  p.setPen(Pen(kBlue, 1.6));
  p.setBrush(Qt::NoBrush);
  // The sign turns the tip, because y grows downwards. Up at y 6.0 puts the ends at 7.25 and the
  // tip at 4.75; down is first raised to 5.0 and has its ends at 3.75 and its tip at 6.25.
  const qreal d = up ? -2.5 : 2.5;
  for (qreal y : {6.0, 10.0}) {
    const qreal yy = up ? y : y - 1.0;
    p.drawPolyline(QPolygonF({{5.0, yy - d / 2}, {8.0, yy + d / 2}, {11.0, yy - d / 2}}));
  }
}

void DrawPageUp(QPainter& p) {
  Page(p, QRectF(2.5, 1.5, 11, 13));
  Chevrons(p, true);
}

void DrawPageDown(QPainter& p) {
  Page(p, QRectF(2.5, 1.5, 11, 13));
  Chevrons(p, false);
}

void DrawAutoScroll(QPainter& p) {
  p.setPen(Pen(QColor(0x2c, 0x6b, 0x1c)));
  p.setBrush(QColor(0x4f, 0xa6, 0x32));
  p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({{4.8, 6.0}, {11.2, 6.0}, {8.0, 11.2}}));
}

// Hills and sun are placed by fractions of the rectangle, so one helper serves several sizes; only
// the sun's radius is fixed. The inset of 0.5 keeps the hills off the inner half of the outline.
void Picture(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kOutline));
  p.setBrush(QColor(0xd6, 0xea, 0xfb));
  p.drawRect(r);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5b, 0xa8, 0x3c));
  p.drawPolygon(QPolygonF({{r.left() + 0.5, r.bottom() - 0.5},
                           {r.left() + r.width() * 0.4, r.top() + r.height() * 0.45},
                           {r.left() + r.width() * 0.65, r.top() + r.height() * 0.7},
                           {r.left() + r.width() * 0.8, r.top() + r.height() * 0.55},
                           {r.right() - 0.5, r.bottom() - 0.5}}));
  p.setBrush(QColor(0xf3, 0xb6, 0x2a));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.27), 1.1, 1.1);
}

// cx is where the shaft meets the head, and the arrow reaches 3.5 to either side. For the left
// arrow s is -1 and mirrors each x about cx: with cx 4.5 the tip is at 1.0 and the tail at 8.0.
void Arrow(QPainter& p, bool right, qreal cx) {
  p.setPen(Pen(QColor(0x1d, 0x4e, 0x99)));
  p.setBrush(kBlue);
  const qreal s = right ? 1 : -1;
  p.drawPolygon(QPolygonF(
      {{cx - s * 3.5, 6.5}, {cx, 6.5}, {cx, 4.0}, {cx + s * 3.5, 8.0}, {cx, 12.0}, {cx, 9.5}, {cx - s * 3.5, 9.5}}));
}

void DrawPreviousImage(QPainter& p) {
  Picture(p, QRectF(6.5, 2.5, 8, 11));
  Arrow(p, false, 4.5);
}

void DrawNextImage(QPainter& p) {
  Picture(p, QRectF(1.5, 2.5, 8, 11));
  Arrow(p, true, 11.5);
}

// The plus is drawn last because its left end lies on the ribbon's edge.
void DrawAddBookmark(QPainter& p) {
  p.setPen(Pen(QColor(0x8e, 0x1f, 0x18)));
  p.setBrush(QColor(0xd9, 0x44, 0x3a));
  p.drawPolygon(QPolygonF({{2.5, 1.5}, {9.5, 1.5}, {9.5, 14.0}, {6.0, 10.5}, {2.5, 14.0}}));
  p.setPen(Pen(QColor(0x2c, 0x8a, 0x2c), 2.0));
  p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 14.5));
  p.drawLine(QPointF(9.5, 11.5), QPointF(15.5, 11.5));
}

void DrawConvert(QPainter& p) {
  Page(p, QRectF(0.5, 0.5, 7, 9));
  TextLines(p, 2.0, 6.0, 3.0, 3);
  Picture(p, QRectF(7.5, 6.5, 8, 8));
  p.setPen(Pen(kBlue, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{3.0, 11.5}, {3.0, 13.5}, {6.0, 13.5}}));
  p.drawPolyline(QPolygonF({{5.0, 12.2}, {6.3, 13.5}, {5.0, 14.8}}));
}

void DrawThemes(QPainter& p) {
  QPainterPath palette;
  palette.addEllipse(QRectF(1.0, 2.0, 14.0, 12.0));
  QPainterPath hole;
  hole.addEllipse(QRectF(9.0, 9.0, 3.0, 2.6));
  // Cutting the hole out of the path leaves it transparent, so the background shows through on any
  // toolbar colour.
  palette = palette.subtracted(hole);
  p.setPen(Pen(QColor(0x8a, 0x6a, 0x3a)));
  p.setBrush(QColor(0xf1, 0xdb, 0xae));
  p.drawPath(palette);
  p.setPen(Qt::NoPen);
  const struct {
    qreal x, y;
    QRgb c;
  } dots[] = {{4.5, 6.5, 0xd64035}, {7.5, 4.5, 0xf2b92c}, {11.0, 5.5, 0x3f9a36}, {4.5, 10.5, 0x2f6fc9}};
  for (const auto& d : dots) {
    // The table's colours have no alpha byte; QColor ignores it when built from a QRgb and makes
    // them opaque.
    p.setBrush(QColor(d.c));
    p.drawEllipse(QPointF(d.x, d.y), 1.5, 1.5);
  }
}

void DrawAbout(QPainter& p) {
  p.setPen(Pen(QColor(0x1d, 0x4e, 0x99)));
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // The "i" is a dot and a bar rather than text, so it does not depend on a font.
  p.drawEllipse(QPointF(8.0, 4.8), 1.2, 1.2);
  p.drawRoundedRect(QRectF(7.0, 7.0, 2.0, 5.5), 0.6, 0.6);
}

void DrawApp(QPainter& p) {
  // A page with a leaf on it: a book that grows.
  p.setPen(Pen(QColor(0x5b, 0x4a, 0x32), 0.8));
  p.setBrush(QColor(0xfb, 0xf6, 0xe9));
  p.drawRoundedRect(QRectF(2.0, 0.8, 12.0, 14.4), 1.2, 1.2);
  QPainterPath leaf;
  // Two curves, from the stalk at (4, 12.5) to the tip at (12.5, 3) and back, close the leaf; the
  // pale vein goes over it afterwards.
  leaf.moveTo(4.0, 12.5);
  leaf.cubicTo(3.5, 6.0, 7.5, 3.0, 12.5, 3.0);
  leaf.cubicTo(12.8, 8.5, 9.5, 12.8, 4.0, 12.5);
  p.setPen(Pen(QColor(0x2e, 0x6b, 0x22), 0.8));
  p.setBrush(QColor(0x58, 0xa8, 0x3e));
  p.drawPath(leaf);
  p.setPen(Pen(QColor(0xd9, 0xf0, 0xc8), 0.7));
  p.drawLine(QPointF(4.6, 11.9), QPointF(11.2, 4.4));
}

class DrawnIconEngine final : public QIconEngine {
 public:
  explicit DrawnIconEngine(DrawFn draw) : m_draw(draw) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // The rectangle is in logical units, so the image is rendered at the device's pixel ratio;
    // otherwise it would be stretched and blurred on a dense screen.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawImage(rect, Render(rect.size(), dpr, mode));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // QIcon asks for the size in device pixels and sets the pixel ratio itself afterwards.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override {
    return QPixmap::fromImage(Render(size, 1.0, mode));
  }

  // The copy belongs to the caller. The function pointer is the engine's whole state, so a copy
  // draws the same.
  QIconEngine* clone() const override { return new DrawnIconEngine(m_draw); }
  QString key() const override { return QStringLiteral("folivra-drawn"); }

 private:
  QImage Render(const QSize& size, qreal scale, QIcon::Mode mode) const {
    // At least one pixel each way, since a painter cannot work on an empty image. A size of 24 at
    // scale 1.5 gives 36 pixels, or 2.25 per grid unit.
    const QSize device(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale)));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the pixels are read and changed directly below.
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      // Square, centred, in whole device pixels per grid unit where the size allows it.
      const int side = qMin(device.width(), device.height());
      p.translate((device.width() - side) / 2, (device.height() - side) / 2);
      p.scale(side / 16.0, side / 16.0);
      m_draw(p);
    }
    // Active and selected icons look like normal ones; only the disabled mode is recoloured.
    if (mode == QIcon::Disabled) {
      for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const int a = qAlpha(row[x]);
          if (a == 0) continue;
          // Premultiplied: a grey of the pixel's lightness, faded.
          const int grey = (qRed(row[x]) * 11 + qGreen(row[x]) * 16 + qBlue(row[x]) * 5) / 32;
          const int fa = a * 55 / 100;
          // Lifts the grey a quarter of the way to white, then scales it to the new alpha. Opaque
          // kBlue (47, 111, 201) gives grey 103, lifted to 141, and with fa 140 the result is 77.
          // As grey never exceeds a, g never exceeds fa, which the premultiplied format requires.
          const int g = (grey + (a - grey) / 4) * fa / qMax(1, a);
          row[x] = qRgba(g, g, g, fa);
        }
      }
    }
    // Set only now: a painter on an image that already had the ratio would scale the drawing a
    // second time.
    image.setDevicePixelRatio(scale);
    return image;
  }

  DrawFn m_draw;
};

// The QIcon takes over the engine and deletes it.
QIcon MakeIcon(DrawFn draw) { return QIcon(new DrawnIconEngine(draw)); }

}  // namespace

// A command without a picture gets a null icon. A new picture needs its drawing function and a
// case here; that also matters to CMainFrame::ToolbarCandidates(), which offers menu commands that
// have an icon.
QIcon CommandIcon(int id) {
  switch (id) {
    case kCmdOpen:
      return MakeIcon(DrawOpen);
    case kCmdCopy:
      return MakeIcon(DrawCopy);
    case kCmdCut:
      return MakeIcon(DrawCut);
    case kCmdPaste:
      return MakeIcon(DrawPaste);
    case kCmdHandle:
      return MakeIcon(DrawHand);
    case kCmdSelection:
      return MakeIcon(DrawSelection);
    case kCmdPageUp:
      return MakeIcon(DrawPageUp);
    case kCmdPageDown:
      return MakeIcon(DrawPageDown);
    case kCmdAutoScroll:
      return MakeIcon(DrawAutoScroll);
    case kCmdPreviousImage:
      return MakeIcon(DrawPreviousImage);
    case kCmdNextImage:
      return MakeIcon(DrawNextImage);
    case kCmdAddBookmark:
      return MakeIcon(DrawAddBookmark);
    case kCmdConvert:
      return MakeIcon(DrawConvert);
    case kCmdThemes:
      return MakeIcon(DrawThemes);
    case kCmdAbout:
      return MakeIcon(DrawAbout);
    default:
      return QIcon();
  }
}

QIcon AppIcon() { return MakeIcon(DrawApp); }

}  // namespace folivra
