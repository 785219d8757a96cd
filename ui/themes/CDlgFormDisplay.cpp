/*
 * Edits the background, the lines and the page number corner of a theme. The constructor builds
 * the controls and fills them through Load; Store carries them back into the same working theme.
 * Load derives the choices from the values themselves: a texture path that is not empty means a
 * texture, a line width above zero means lines. A click on one of these choices therefore runs
 * Store and then Load, so that the theme changes at once and the enabled controls follow it.
 */
#include "ui/themes/CDlgFormDisplay.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/common/MessageBox.h"
#include "platform/Files.h"
#include "ui/widgets/CEditBrowser.h"
#include "ui/widgets/ColorButton.h"
#include "ui/themes/FormValues.h"
#include "themes/Theme.h"
#include "themes/ThemeList.h"
#include "ui/common/Utf16.h"
#include "ui/common/Translate.h"

namespace folivra {

namespace {

const char* const kImageFilter = QT_TRANSLATE_NOOP("Command", "image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||");

}  // namespace

// Store puts this in place of an empty path: an empty path in the theme means a solid color, so a
// texture chosen with nothing typed would otherwise jump back to solid at the next Load.
QString CDlgFormDisplay::DefaultTexturePath() {
  return QString::fromStdString(BuiltInTextureFolder(ExecutableFolder()) + "004.bmp");
}

CDlgFormDisplay::CDlgFormDisplay(Theme& theme, QWidget* parent) : CDlgForm(theme, parent) {
  setObjectName(QStringLiteral("318"));

  m_solid = new QRadioButton(tr("solid color"), this);
  m_solid->setObjectName(QStringLiteral("1008"));
  m_backColor = new ColorButton(this);
  m_backColor->setObjectName(QStringLiteral("1000"));
  m_backColor->SetAutomaticColor(QColor(255, 255, 255));
  m_texture = new QRadioButton(tr("texture:"), this);
  m_texture->setObjectName(QStringLiteral("1009"));
  auto* background = new QButtonGroup(this);
  background->addButton(m_solid);
  background->addButton(m_texture);
  m_texturePath = new CEditBrowser(this);
  m_texturePath->setObjectName(QStringLiteral("1029"));
  m_texturePath->EnableFileBrowseButton(QString(), CommandText(kImageFilter));
  m_texturePath->setMinimumWidth(m_texturePath->fontMetrics().averageCharWidth() * 44);

  m_lines = new QCheckBox(tr("has lines"), this);
  m_lines->setObjectName(QStringLiteral("1017"));
  m_lineColor = new ColorButton(this);
  m_lineColor->setObjectName(QStringLiteral("1001"));
  m_lineColor->SetAutomaticColor(QColor(64, 0, 0));
  m_lineWidth = MakeNumberBox("1018");

  m_pageNumber = new QComboBox(this);
  m_pageNumber->setObjectName(QStringLiteral("1030"));
  m_pageNumber->addItems({tr("none"), tr("right-bottom"), tr("left-bottom"), tr("right-top"), tr("left-top")});

  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(tr("background:")), 0, 0);
  grid->addWidget(m_solid, 0, 1);
  grid->addWidget(m_backColor, 0, 2, Qt::AlignLeft);
  grid->addWidget(m_texture, 1, 1);
  grid->addWidget(m_texturePath, 1, 2, 1, 2);
  grid->addWidget(m_lines, 2, 0);
  grid->addWidget(MakeLabel(tr("line color:")), 3, 1);
  grid->addWidget(m_lineColor, 3, 2, Qt::AlignLeft);
  grid->addWidget(MakeLabel(tr("line width:")), 4, 1);
  grid->addWidget(m_lineWidth, 4, 2, Qt::AlignLeft);
  grid->addWidget(MakeLabel(tr("display page no:")), 5, 0, 1, 2);
  grid->addWidget(m_pageNumber, 5, 2, Qt::AlignLeft);
  grid->setColumnStretch(3, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(grid);
  column->addStretch(1);

  // The clicked signal comes from the user only, not from setChecked, so Load can set these
  // buttons without running the handlers and ending up in Store again.
  connect(m_solid, &QRadioButton::clicked, this, &CDlgFormDisplay::OnBackgroundChoice);
  connect(m_texture, &QRadioButton::clicked, this, &CDlgFormDisplay::OnBackgroundChoice);
  connect(m_lines, &QCheckBox::clicked, this, &CDlgFormDisplay::OnLinesClicked);
  // Must stay last, since Load uses the controls made above.
  Load();
}

void CDlgFormDisplay::Load() {
  const bool texture = !m_theme.m_texturePath.empty();
  m_texture->setChecked(texture);
  m_solid->setChecked(!texture);
  m_backColor->setEnabled(!texture);
  m_texturePath->setEnabled(texture);
  // With a solid color the box keeps its old text, only disabled, so going back to the texture
  // stores the same path again.
  if (texture) m_texturePath->setText(FromU16(m_theme.m_texturePath));

  m_backColor->SetColor(ButtonColorFromTheme(m_theme.m_backColor));
  m_lineColor->SetColor(ButtonColorFromTheme(m_theme.m_lineColor));

  const bool lines = m_theme.m_lineWidth > 0;
  m_lineWidth->setText(lines ? FixedText(m_theme.m_lineWidth) : QStringLiteral("0"));
  m_lineWidth->setEnabled(lines);
  m_lineColor->setEnabled(lines);
  m_lines->setChecked(lines);

  // The list holds the corners in the order of their stored numbers.
  const int corner = static_cast<int>(m_theme.m_pageNumberPos);
  // The five entries have indexes 0 to 4. A stored 7 selects nothing (-1), and Store then leaves
  // the 7 in the theme as it was.
  m_pageNumber->setCurrentIndex(corner < m_pageNumber->count() ? corner : -1);
}

bool CDlgFormDisplay::Store() {
  if (m_texture->isChecked()) {
    QString path = m_texturePath->text();
    if (path.isEmpty()) path = DefaultTexturePath();
    // Checked before anything is written, so a refusal leaves the whole theme unchanged.
    if (!FitsThemePath(path)) {
      ShowMessage(this, tr("The texture path is too long: a theme keeps at most %1 characters.").arg(kThemePathMax));
      m_texturePath->setFocus();
      return false;
    }
    m_theme.m_texturePath = ToU16(path);
  } else {
    // Written for a solid background only; under a texture the theme keeps its earlier color.
    m_theme.m_backColor = ThemeColorFromButton(m_backColor->Color());
    m_theme.m_texturePath.clear();
  }

  // Lines switched off are stored as width 0, whatever the box says, which Load reads back as no
  // lines.
  const int64_t width = m_lines->isChecked() ? ReadFixedText(m_lineWidth->text()) : 0;
  SetThemeLines(m_theme, width, ThemeColorFromButton(m_lineColor->Color()));

  if (m_pageNumber->currentIndex() >= 0) {
    m_theme.m_pageNumberPos = PageNumberCornerFromStored(m_pageNumber->currentIndex());
  }
  return true;
}

void CDlgFormDisplay::OnBackgroundChoice() {
  // After a refusal Load is skipped, as it would put the theme's old values over the input the
  // user has to correct.
  if (Store()) Load();
}

void CDlgFormDisplay::OnLinesClicked() {
  if (m_lines->isChecked()) {
    ThemeColor color = m_theme.m_lineColor;
    color.alpha = 255;
    SetThemeLines(m_theme, kOne, color);
    // Store takes the width from this box, where Load left "0" while the lines were off; without a
    // new text here the lines just switched on would go off again.
    m_lineWidth->setText(QStringLiteral("1.00"));
  }
  if (Store()) Load();
}

}  // namespace folivra
