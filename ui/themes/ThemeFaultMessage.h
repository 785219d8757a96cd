#pragma once
// How the reader words a theme outside its bounds (themes/ThemeBounds.h), for the theme editor and the status bar.

#include <QCoreApplication>
#include <QString>

#include "themes/ThemeBounds.h"

namespace folivra {

class ThemeFaultMessage {
  Q_DECLARE_TR_FUNCTIONS(folivra::ThemeFaultMessage)

 public:
  // What is out of bounds, as a clause: "its font size is 10000 pixels, outside 1 to 4096".
  static QString Clause(const ThemeFault& fault);
};

}  // namespace folivra
