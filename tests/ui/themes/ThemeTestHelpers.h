#pragma once
// What the theme dialog tests share: the installed font catalogue, a theme like the ones the reader keeps, and
// the texts of captured messages.

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "ui/common/MessageBox.h"
#include "fonts/FontCatalogue.h"
#include "themes/Theme.h"

namespace folivra::testing_ui {

inline FontCatalogue& Fonts() {
  BuildFontCatalogue();
  return TheFontCatalogue();
}

// The face every test font choice uses; the test fails clearly when it is not installed.
inline const char16_t* const kTestFace = u"DejaVu Sans";

inline Theme SampleTheme() {
  Theme theme;
  InitTheme(theme);
  SetThemeFont(Fonts(), theme, kTestFace, 20, 0);
  theme.m_name = u"sample";
  theme.m_pageWidth = 600;
  theme.m_pageHeight = 800;
  theme.m_marginLeft = 11;
  theme.m_marginTop = 12;
  theme.m_marginRight = 13;
  theme.m_marginBottom = 14;
  return theme;
}

inline QStringList Texts(const std::vector<ShownMessage>& messages) {
  QStringList out;
  for (const ShownMessage& m : messages) out << m.text;
  return out;
}

}  // namespace folivra::testing_ui
