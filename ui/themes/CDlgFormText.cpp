/*
 * Edits how a theme's text looks, with two ways into the theme. Scale, spacing, tab width, colour
 * and indent wait in their controls until Store, while OnSelectFont writes the font straight into
 * the theme. The description box is a view made from the theme by FontDescription and is never
 * read back. Store checks both ranges before its first write.
 */
#include "ui/themes/CDlgFormText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "ui/common/MessageBox.h"
#include "ui/widgets/CDlgFont.h"
#include "ui/widgets/ColorButton.h"
#include "ui/themes/FormValues.h"
#include "themes/Theme.h"
#include "ui/common/Utf16.h"

namespace folivra {

CDlgFormText::CDlgFormText(Theme& theme, FontCatalogue& catalogue, QWidget* parent)
    : CDlgForm(theme, parent), m_catalogue(catalogue) {
  setObjectName(QStringLiteral("317"));

  m_description = new QPlainTextEdit(this);
  m_description->setObjectName(QStringLiteral("1011"));
  m_description->setReadOnly(true);
  m_description->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_description->setTabChangesFocus(true);
  const QFontMetrics metrics = m_description->fontMetrics();
  // Room for the four lines FontDescription gives, the frame above and below, and 10 pixels to
  // spare: with a line spacing of 16 and a frame of 1 that is 64 + 2 + 10 = 76.
  m_description->setFixedHeight(metrics.lineSpacing() * 4 + 2 * m_description->frameWidth() + 10);
  m_description->setMinimumWidth(metrics.averageCharWidth() * 36);

  m_select = new QPushButton(tr("select"), this);
  m_select->setObjectName(QStringLiteral("1020"));
  m_horzScale = MakeNumberBox("1014");
  m_lineSpacing = MakeNumberBox("1015");
  m_tabWidth = MakeDigitsBox("1023");
  m_textColor = new ColorButton(this);
  m_textColor->setObjectName(QStringLiteral("1002"));
  m_textColor->SetAutomaticColor(QColor(64, 0, 0));
  m_paragraphBlanks = new QCheckBox(tr("Insert blanks before paragraph."), this);
  m_paragraphBlanks->setObjectName(QStringLiteral("1022"));

  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(tr("font:")), 0, 0, Qt::AlignTop);
  grid->addWidget(m_description, 0, 1, 1, 2);
  grid->addWidget(m_select, 0, 3, Qt::AlignTop);
  grid->addWidget(MakeLabel(tr("text horz scale:")), 1, 0);
  grid->addWidget(m_horzScale, 1, 1);
  grid->addWidget(MakeLabel(tr("line spacing:")), 2, 0);
  grid->addWidget(m_lineSpacing, 2, 1);
  grid->addWidget(MakeLabel(tr("Tab width:")), 3, 0);
  grid->addWidget(m_tabWidth, 3, 1);
  grid->addWidget(MakeLabel(tr("(blanks)")), 3, 2);
  grid->addWidget(MakeLabel(tr("text color:")), 4, 0);
  grid->addWidget(m_textColor, 4, 1);
  grid->addWidget(m_paragraphBlanks, 5, 0, 1, 4);
  grid->setColumnStretch(2, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(grid);
  column->addStretch(1);

  connect(m_select, &QPushButton::clicked, this, &CDlgFormText::OnSelectFont);
  Load();
}

QString CDlgFormText::FontDescription(const Theme& theme) {
  const auto yesNo = [](bool on) { return on ? tr("Yes") : tr("No"); };
  // Each arg call fills the lowest marker still open, so the calls must follow the order of %1 to
  // %4; the last one fills %3 and %4 together. A style with just kStyleBold set gives "Bold: Yes"
  // and "Italic: No".
  return tr("Font name: %1\nFont size: %2px\nBold: %3\nItalic: %4")
      .arg(FromU16(theme.m_faceName))
      .arg(theme.m_fontSize)
      .arg(yesNo((theme.m_fontStyle & kStyleBold) != 0), yesNo((theme.m_fontStyle & kStyleItalic) != 0));
}

void CDlgFormText::Load() {
  m_textColor->SetColor(ButtonColorFromTheme(m_theme.m_textColor));
  m_description->setPlainText(FontDescription(m_theme));
  m_horzScale->setText(FixedText(m_theme.m_horzScale));
  m_lineSpacing->setText(FixedText(m_theme.m_lineSpacing));
  m_tabWidth->setText(QString::number(m_theme.m_tabWidth));
  // The box knows two states: an indent other than TwoEm loads as unchecked, and Store then writes
  // None.
  m_paragraphBlanks->setChecked(m_theme.m_paragraphBlanks == ParagraphIndent::TwoEm);
}

bool CDlgFormText::Store() {
  // A scale of 0 put a whole paragraph on one line, a spacing of 0 a whole book on one page.
  const int64_t scale = ReadFixedText(m_horzScale->text());
  const int64_t spacing = ReadFixedText(m_lineSpacing->text());
  // Both boxes share one range, so one helper reports for either. It returns false so that the
  // checks below can report and leave Store in a single statement.
  const auto refuse = [this](const QString& what, QLineEdit* box) {
    ShowMessage(this,
                tr("The %1 must be from %2 to %3.").arg(what, FixedText(kMinThemeScale), FixedText(kMaxThemeScale)));
    box->setFocus();
    return false;
  };
  // The limits themselves are allowed. Values and limits are compared as raw fixed-point integers;
  // FixedText serves just for showing them.
  if (scale < kMinThemeScale || scale > kMaxThemeScale) return refuse(tr("horizontal scale"), m_horzScale);
  if (spacing < kMinThemeScale || spacing > kMaxThemeScale) return refuse(tr("line spacing"), m_lineSpacing);
  m_theme.m_textColor = ThemeColorFromButton(m_textColor->Color());
  m_theme.m_horzScale = scale;
  m_theme.m_lineSpacing = spacing;
  m_theme.m_tabWidth = ReadIntegerText(m_tabWidth->text());
  m_theme.m_paragraphBlanks = m_paragraphBlanks->isChecked() ? ParagraphIndent::TwoEm : ParagraphIndent::None;
  return true;
}

void CDlgFormText::OnSelectFont() {
  FontChoice initial;
  initial.faceName = FromU16(m_theme.m_faceName);
  initial.height = m_theme.m_fontSize;
  // The picker works with a weight where the theme has a flag. 700 stands for bold and 400 for
  // normal, so an unchanged choice turns back into the same flag below.
  initial.weight = (m_theme.m_fontStyle & kStyleBold) != 0 ? 700 : 400;
  initial.italic = (m_theme.m_fontStyle & kStyleItalic) != 0;
  // The sample shows the colours and spacing the page holds now, stored or not.
  Theme look = m_theme;
  // These go into the copy alone. After OK the theme gets the new font, while colour, scale and
  // spacing still wait for Store.
  look.m_textColor = ThemeColorFromButton(m_textColor->Color());
  look.m_horzScale = ReadFixedText(m_horzScale->text());
  look.m_lineSpacing = ReadFixedText(m_lineSpacing->text());
  const std::optional<FontChoice> chosen = ChooseFont(this, m_catalogue, initial, look);
  if (!chosen) return;
  // A weight below 700 loses the bold flag, so a choice of 600 is kept as not bold.
  const uint32_t flags = (chosen->weight >= 700 ? kStyleBold : 0) | (chosen->italic ? kStyleItalic : 0);
  // The size is passed on without its sign: a height of -20 becomes 20.
  SetThemeFont(m_catalogue, m_theme, ToU16(chosen->faceName), std::abs(chosen->height), flags);
  // Just the description is refreshed, from what the theme now holds. A full Load would overwrite
  // edits in the other controls that are not stored yet.
  m_description->setPlainText(FontDescription(m_theme));
}

}  // namespace folivra
