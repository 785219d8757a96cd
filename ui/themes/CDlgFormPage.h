#pragma once
// The "Page" page of the theme editor: page width and height (both must be above 100 pixels), the gap between
// pages and the four margins, all whole pixels.

#include "ui/themes/CDlgForm.h"

namespace folivra {

class CDlgFormPage : public CDlgForm {
  Q_OBJECT

 public:
  CDlgFormPage(Theme& theme, QWidget* parent = nullptr);

  void Load() override;
  // Refuses, after a message and with the focus on the box, a width or then a height of 100 or less.
  bool Store() override;

 private:
  QLineEdit* m_width;
  QLineEdit* m_height;
  QLineEdit* m_gap;
  QLineEdit* m_left;
  QLineEdit* m_top;
  QLineEdit* m_right;
  QLineEdit* m_bottom;
};

}  // namespace folivra
