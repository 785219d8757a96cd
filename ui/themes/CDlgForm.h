#pragma once
// What the theme editor's four pages share: each edits some fields of the editor's working theme, fills its
// controls from the theme when it is made (Load), and writes them back when the editor asks (Store), answering
// whether the values are accepted. A page that refuses has already told the user why. Controls carry the ids
// of the original dialogs as object names.

#include <QWidget>

class QLineEdit;

namespace folivra {

struct Theme;

class CDlgForm : public QWidget {
  Q_OBJECT

 public:
  // The theme must outlive the page.
  CDlgForm(Theme& theme, QWidget* parent);

  virtual void Load() = 0;
  virtual bool Store() = 0;

  Theme& WorkingTheme() const { return m_theme; }

 protected:
  // A box for whole numbers that takes digits only, typed or pasted, `chars` digits wide.
  QLineEdit* MakeDigitsBox(const char* objectName, int chars = 6);
  // A box for decimal numbers.
  QLineEdit* MakeNumberBox(const char* objectName, int chars = 6);
  // A caption for the layouts.
  QWidget* MakeLabel(const QString& text);

  Theme& m_theme;
};

// Image paths a theme can keep (the theme's path fields hold this many UTF-16 units).
bool FitsThemePath(const QString& path);

}  // namespace folivra
