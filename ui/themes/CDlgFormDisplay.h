#pragma once
// The "Display" page of the theme editor: a solid background colour or a texture image, ruled lines under the
// text lines (colour and width in fixed point), and where the page number goes. Changing the background or the
// ruled-line choice stores the page into the theme and loads it again, so the controls follow at once.

#include <QString>

#include "ui/themes/CDlgForm.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace folivra {

class CEditBrowser;
class ColorButton;

class CDlgFormDisplay : public CDlgForm {
  Q_OBJECT

 public:
  CDlgFormDisplay(Theme& theme, QWidget* parent = nullptr);

  void Load() override;
  // Refuses only a texture path longer than a theme keeps (after a message).
  bool Store() override;

  // The texture used when "texture:" is chosen with an empty path box.
  static QString DefaultTexturePath();

  // What the radio buttons and the check box run when clicked.
  void OnBackgroundChoice();
  void OnLinesClicked();

 private:
  QRadioButton* m_solid;
  ColorButton* m_backColor;
  QRadioButton* m_texture;
  CEditBrowser* m_texturePath;
  QCheckBox* m_lines;
  ColorButton* m_lineColor;
  QLineEdit* m_lineWidth;
  QComboBox* m_pageNumber;
};

}  // namespace folivra
