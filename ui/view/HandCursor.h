#pragma once
// The hand tool's cursor: an open hand drawn by the reader itself, 32 x 32 logical pixels with its hot spot
// in the palm, sharp at the given device pixel ratio.

#include <QCursor>
#include <QPixmap>

namespace folivra {

// The hand as a picture (transparent around it), `devicePixelRatio` device pixels per logical pixel.
QPixmap HandCursorPixmap(qreal devicePixelRatio);
QCursor MakeHandCursor(qreal devicePixelRatio);

}  // namespace folivra
