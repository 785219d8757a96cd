#pragma once
// The pictures of the bookmark tree's items, drawn with QPainter so they stay sharp at any pixel ratio:
// index 0 (kFolderImage) an open folder, 1 (kBookImage) a page with lines of text. 16 x 16 logical pixels.

#include <QIcon>

namespace folivra {

QIcon BookmarkIcon(int image);

}  // namespace folivra
