/*
 * Picks a translatable sentence by the fault's field and fills in its numbers, pixel counts as
 * plain integers and scales as two-decimal text through FixedText.
 */
#include "ui/themes/ThemeFaultMessage.h"

#include "ui/themes/FormValues.h"

namespace folivra {

QString ThemeFaultMessage::Clause(const ThemeFault& f) {
  const QString value = QString::number(f.value);
  const QString least = QString::number(f.least);
  const QString most = QString::number(f.most);
  switch (f.field) {
    case ThemeField::FontSize:
      // The placeholders are numbered, so a translation may reorder them; the argument order here
      // must stay value, least, most.
      return tr("its font size is %1 pixels, outside %2 to %3").arg(value, least, most);
    case ThemeField::HorzScale:
      // These fields are 20-bit fixed point, so the plain integer strings above would mislead:
      // 1572864 has to read as 1.50.
      return tr("its horizontal scale is %1, outside %2 to %3")
          .arg(FixedText(f.value), FixedText(f.least), FixedText(f.most));
    case ThemeField::LineSpacing:
      return tr("its line spacing is %1, outside %2 to %3")
          .arg(FixedText(f.value), FixedText(f.least), FixedText(f.most));
    case ThemeField::PageWidth:
      return tr("its page width is %1 pixels, outside %2 to %3").arg(value, least, most);
    case ThemeField::PageHeight:
      return tr("its page height is %1 pixels, outside %2 to %3").arg(value, least, most);
    case ThemeField::PageArea:
      return tr("its page has %1 pixels, more than %2").arg(value, most);
    case ThemeField::MarginLeft:
      // The limit 0 is part of the margin wording and f.least is not consulted, so another lower
      // bound would need new text.
      return tr("its left margin is %1 pixels, below 0").arg(value);
    case ThemeField::MarginTop:
      return tr("its top margin is %1 pixels, below 0").arg(value);
    case ThemeField::MarginRight:
      return tr("its right margin is %1 pixels, below 0").arg(value);
    case ThemeField::MarginBottom:
      return tr("its bottom margin is %1 pixels, below 0").arg(value);
    case ThemeField::PageGap:
      return tr("its page gap is %1 pixels, outside %2 to %3").arg(value, least, most);
    case ThemeField::TextWidth:
      // Here least carries the font's em, not a fixed limit.
      return tr("its margins leave %1 pixels across the page for the text, less than an em of its font (%2)")
          .arg(value, least);
    case ThemeField::TextHeight:
      return tr("its margins leave %1 pixels down the page for the text, less than a line of its font (%2)")
          .arg(value, least);
  }
  // Reached only when the field matches no case; the clause is then a null string.
  return QString();
}

}  // namespace folivra
