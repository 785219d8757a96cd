/*
 * Shows seven whole numbers of the theme in text boxes and writes them back on request. The
 * constructor builds two groups of rows and then calls Load. Store checks width, height and their
 * product in that order and writes to the theme only after all three pass, so a refused page
 * leaves the theme as it was.
 */
#include "ui/themes/CDlgFormPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/common/MessageBox.h"
#include "graphics/RvBmp.h"
#include "ui/themes/FormValues.h"
#include "themes/Theme.h"

namespace folivra {

namespace {

// One row of a group: caption, box, unit.
void AddRow(QGridLayout* grid, int row, QWidget* label, QLineEdit* box, QWidget* unit) {
  // The grid is the layout of a group box, so adding a widget makes that group its parent, and the
  // widget is destroyed along with the page.
  grid->addWidget(label, row, 0);
  grid->addWidget(box, row, 1);
  grid->addWidget(unit, row, 2);
}

}  // namespace

CDlgFormPage::CDlgFormPage(Theme& theme, QWidget* parent)
    : CDlgForm(theme, parent),
      m_width(MakeDigitsBox("1012")),
      m_height(MakeDigitsBox("1013")),
      m_gap(MakeDigitsBox("1007")),
      m_left(MakeDigitsBox("1003")),
      m_top(MakeDigitsBox("1004")),
      m_right(MakeDigitsBox("1005")),
      m_bottom(MakeDigitsBox("1006")) {
  setObjectName(QStringLiteral("101"));

  auto* page = new QGroupBox(tr("page:"), this);
  auto* pageGrid = new QGridLayout(page);
  AddRow(pageGrid, 0, MakeLabel(tr("page width:")), m_width, MakeLabel(tr("(>100px)")));
  AddRow(pageGrid, 1, MakeLabel(tr("page height:")), m_height, MakeLabel(tr("(>100px)")));
  AddRow(pageGrid, 2, MakeLabel(tr("page gap:")), m_gap, MakeLabel(tr("(px)")));
  // Column 3 holds no widget; it takes the spare width so that caption, box and unit stay together
  // on the left.
  pageGrid->setColumnStretch(3, 1);

  auto* margin = new QGroupBox(tr("page margin:"), this);
  auto* marginGrid = new QGridLayout(margin);
  AddRow(marginGrid, 0, MakeLabel(tr("left:")), m_left, MakeLabel(tr("(px)")));
  AddRow(marginGrid, 1, MakeLabel(tr("top:")), m_top, MakeLabel(tr("(px)")));
  AddRow(marginGrid, 2, MakeLabel(tr("right:")), m_right, MakeLabel(tr("(px)")));
  AddRow(marginGrid, 3, MakeLabel(tr("bottom:")), m_bottom, MakeLabel(tr("(px)")));
  marginGrid->setColumnStretch(3, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(page);
  column->addWidget(margin);
  column->addStretch(1);

  Load();
}

// Values are shown unchecked, so a theme with a size of 100 or less can be displayed and is
// refused only when it is stored.
void CDlgFormPage::Load() {
  m_width->setText(QString::number(m_theme.m_pageWidth));
  m_height->setText(QString::number(m_theme.m_pageHeight));
  m_gap->setText(QString::number(m_theme.m_pageGap));
  m_left->setText(QString::number(m_theme.m_marginLeft));
  m_top->setText(QString::number(m_theme.m_marginTop));
  m_right->setText(QString::number(m_theme.m_marginRight));
  m_bottom->setText(QString::number(m_theme.m_marginBottom));
}

bool CDlgFormPage::Store() {
  const int32_t width = ReadIntegerText(m_width->text());
  // The limit itself is refused: 100 fails and 101 passes, in line with the "(>100px)" beside the
  // box.
  if (width <= 100) {
    ShowMessage(this, tr("Page width value is too small."));
    m_width->setFocus();
    return false;
  }
  const int32_t height = ReadIntegerText(m_height->text());
  if (height <= 100) {
    ShowMessage(this, tr("Page height value is too small."));
    m_height->setFocus();
    return false;
  }
  // A page the bitmap cannot hold would show black in the reader and fail in the converter.
  if (int64_t{width} * height > kMaxBmpPixels) {
    // The product is taken in 64 bits because two valid sizes can overflow 32: 50000 by 50000 is
    // 2,500,000,000, above the 32-bit limit of 2,147,483,647. Either side could be at fault; the
    // focus simply goes to the width.
    ShowMessage(this,
                tr("The page is too large: its width times its height may be at most %1 pixels.").arg(kMaxBmpPixels));
    m_width->setFocus();
    return false;
  }
  m_theme.m_pageWidth = width;
  m_theme.m_pageHeight = height;
  // Gap and margins are kept as given; the boxes take digits only.
  m_theme.m_pageGap = ReadIntegerText(m_gap->text());
  m_theme.m_marginLeft = ReadIntegerText(m_left->text());
  m_theme.m_marginTop = ReadIntegerText(m_top->text());
  m_theme.m_marginRight = ReadIntegerText(m_right->text());
  m_theme.m_marginBottom = ReadIntegerText(m_bottom->text());
  return true;
}

}  // namespace folivra
