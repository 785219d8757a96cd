#pragma once
// The reader's icons, drawn with QPainter at whatever size and pixel ratio they are asked for, so they stay
// sharp at 1x and 2x. Each is designed on a 16 x 16 grid (lines on half-pixel positions).

#include <QIcon>

namespace folivra {

// The toolbar and menu icon of a command; a null icon for commands without one.
QIcon CommandIcon(int id);
// The program's own icon (window, about box).
QIcon AppIcon();

}  // namespace folivra
