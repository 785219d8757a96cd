#pragma once
// The "Text" page of the theme editor: the font (chosen with the font picker, applied to the working theme at
// once), horizontal scale and line spacing (fixed point shown with two decimals), tab width in blanks, text
// colour and the paragraph indent.

#include "ui/themes/CDlgForm.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace folivra {

class ColorButton;
class FontCatalogue;

class CDlgFormText : public CDlgForm {
  Q_OBJECT

 public:
  // The catalogue gives the font picker its names and the theme its face.
  CDlgFormText(Theme& theme, FontCatalogue& catalogue, QWidget* parent = nullptr);

  void Load() override;
  // Refuses, after a message and with the focus on the box, a horizontal scale or then a line spacing outside
  // kMinThemeScale to kMaxThemeScale (text that holds no number reads as 0).
  bool Store() override;

  // The "select" button: the font picker, then SetThemeFont on the working theme when it ends with OK.
  void OnSelectFont();

  // "Font name: ...", "Font size: ...px", "Bold: Yes|No", "Italic: Yes|No", one a line.
  static QString FontDescription(const Theme& theme);

 private:
  FontCatalogue& m_catalogue;
  QPlainTextEdit* m_description;
  QPushButton* m_select;
  QLineEdit* m_horzScale;
  QLineEdit* m_lineSpacing;
  QLineEdit* m_tabWidth;
  ColorButton* m_textColor;
  QCheckBox* m_paragraphBlanks;
};

}  // namespace folivra
