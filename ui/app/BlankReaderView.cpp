/*
 * Fills the whole widget in white on each paint, because WA_OpaquePaintEvent stops Qt from
 * clearing it first.
 */
#include "ui/app/BlankReaderView.h"

#include <QPainter>

namespace folivra {

BlankReaderView::BlankReaderView(QWidget* parent) : ReaderViewBase(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BlankReaderView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
}

}  // namespace folivra
