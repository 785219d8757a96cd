#pragma once
// The "Water Mark" page of the theme editor: the watermark image, and its position, centred or at X, Y pixels
// from the page's top-left corner. "Clear" removes the image (the theme changes at the next store).

#include "ui/themes/CDlgForm.h"

#include <cstdint>

class QComboBox;
class QPushButton;

namespace folivra {

class CEditBrowser;

class CDlgFormMark : public CDlgForm {
  Q_OBJECT

 public:
  CDlgFormMark(Theme& theme, QWidget* parent = nullptr);

  void Load() override;
  // X and Y that are not integers are reported ("Enter an integer.") and keep their last values; refuses only
  // a watermark path longer than a theme keeps (after a message).
  bool Store() override;

  void OnClear();

 private:
  void ApplyPositionRule();

  CEditBrowser* m_markPath;
  QComboBox* m_position;
  QLineEdit* m_x;
  QLineEdit* m_y;
  QPushButton* m_clear;
  // The last values the X and Y boxes gave.
  int32_t m_markX = -1;
  int32_t m_markY = -1;
};

}  // namespace folivra
