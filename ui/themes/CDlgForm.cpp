/*
 * Builds the small controls the theme pages share, each a child of the page so that Qt deletes it
 * with the page.
 */
#include "ui/themes/CDlgForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "themes/Theme.h"

namespace folivra {

CDlgForm::CDlgForm(Theme& theme, QWidget* parent) : QWidget(parent), m_theme(theme) {}

QLineEdit* CDlgForm::MakeDigitsBox(const char* objectName, int chars) {
  auto* box = MakeNumberBox(objectName, chars);
  // Validators also guard pasted text; a value set by the program is shown as it is.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  return box;
}

QLineEdit* CDlgForm::MakeNumberBox(const char* objectName, int chars) {
  auto* box = new QLineEdit(this);
  box->setObjectName(QString::fromLatin1(objectName));
  // With digits 8 pixels wide, 6 characters give 6 * 8 + 16 = 64 pixels.
  const int width = box->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 16;
  box->setFixedWidth(width);
  return box;
}

QWidget* CDlgForm::MakeLabel(const QString& text) { return new QLabel(text, this); }

// Counts UTF-16 units, so a character beyond U+FFFF takes two; exactly kThemePathMax units still
// fit.
bool FitsThemePath(const QString& path) { return static_cast<size_t>(path.size()) <= kThemePathMax; }

}  // namespace folivra
