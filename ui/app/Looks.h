#pragma once
// The looks of the reader, ids 210 to 218 and the desktop's own, kCmdLookSystem (the "&Application Look"
// submenu). Each of the nine is a Qt style with a palette of its own; the System look keeps the style and the
// palette the desktop gave the program, so a dark desktop gives a dark window. The id is what the settings keep.

#include <QPalette>
#include <QString>

namespace folivra {

struct LookInfo {
  int id;
  const char* menuText;   // the item's text in the submenu
  const char* styleName;  // a style QStyleFactory knows
  bool smartDocking;      // docks open a place for a dragged pane (looks 213 and up)
};

// The look with that id; null for an id that is no look.
const LookInfo* FindLook(int id);
// All ten, in menu order.
const LookInfo* Looks(int* count);

// The palette of a look. An id outside the table gives the palette of the last of the 215..218 family
// applied (blue until then), as the family's current colour stays in force.
QPalette LookPalette(int id);

// The name of the Qt style under the current look ("windows", "fusion").
QString LookStyleName();

// Sets the application's style and palette for the look; returns the look actually applied
// (the family look for an id outside the table).
const LookInfo& ApplyLook(int id);

}  // namespace folivra
