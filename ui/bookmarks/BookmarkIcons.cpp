/*
 * Paints the bookmark icons from vector shapes through an icon engine, so that each requested size
 * is drawn afresh and no stored picture is stretched. BookmarkIcon wraps an engine holding the
 * picture's index. Qt then calls paint or pixmap, and both end in the same drawing code.
 */
#include "ui/bookmarks/BookmarkIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "bookmarks/BookmarkTree.h"

namespace folivra {
namespace {

// Drawn on a 16 x 16 grid; lines sit on half-pixel positions so that they cover whole pixels at 1x.
void DrawFolder(QPainter& p) {
  const QColor edge(0x9A, 0x6A, 0x10);
  p.setPen(QPen(edge, 1));
  p.setBrush(QColor(0xE8, 0xB8, 0x40));
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(5.5, 3.5);
  back.lineTo(6.5, 4.5);
  back.lineTo(12.5, 4.5);
  back.lineTo(12.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.drawPath(back);
  // The open flap in front.
  p.setBrush(QColor(0xF8, 0xD8, 0x70));
  // Drawn after the back so that it covers its lower part; both share the bottom edge from 1.5 to
  // 12.5.
  QPainterPath flap;
  flap.moveTo(3.5, 7.5);
  flap.lineTo(15.5, 7.5);
  flap.lineTo(12.5, 13.5);
  flap.lineTo(1.5, 13.5);
  flap.closeSubpath();
  p.drawPath(flap);
}

void DrawBook(QPainter& p) {
  p.setPen(QPen(QColor(0x50, 0x60, 0x78), 1));
  p.setBrush(Qt::white);
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(10.5, 1.5);
  page.lineTo(13.5, 4.5);
  page.lineTo(13.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.drawPath(page);
  // These two lines close the triangle at the cut corner, which makes it look folded over.
  p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
  p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
  p.setPen(QPen(QColor(0x48, 0x70, 0xB0), 1));
  for (double y : {6.5, 8.5, 10.5, 12.5}) p.drawLine(QPointF(5, y), QPointF(12, y));
}

class BookmarkIconEngine final : public QIconEngine {
 public:
  explicit BookmarkIconEngine(int image) : m_image(image) {}
  // Moves and scales the painter so that the 16-unit grid fills the rectangle: at 32 x 32 each
  // unit is two pixels. The save and restore keep this, the opacity and the pens from leaking into
  // the caller's painting.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->translate(rect.topLeft());
    painter->scale(rect.width() / 16.0, rect.height() / 16.0);
    if (mode == QIcon::Disabled) painter->setOpacity(0.5);
    // An index other than kBookImage gives the folder.
    if (m_image == kBookImage)
      DrawBook(*painter);
    else
      DrawFolder(*painter);
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pm(size);
    // A new pixmap's content is undefined, and the shapes leave part of the grid uncovered.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, QRect(QPoint(0, 0), size), mode, state);
    return pm;
  }
  QIconEngine* clone() const override { return new BookmarkIconEngine(m_image); }

 private:
  int m_image;
};

}  // namespace

QIcon BookmarkIcon(int image) {
  // QIcon takes ownership of its engine.
  return QIcon(new BookmarkIconEngine(image));
}

}  // namespace folivra
