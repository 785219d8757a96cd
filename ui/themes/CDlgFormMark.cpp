/*
 * Moves a watermark path and position between the theme and the controls: Load fills the boxes,
 * Store writes them back, and the constructor ends with a Load. The theme has no field for
 * "centred"; two negative coordinates mean it. m_markX and m_markY hold the last good numbers
 * apart from the theme, so a bad entry in a box does not lose them.
 */
#include "ui/themes/CDlgFormMark.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/MessageBox.h"
#include "ui/widgets/CEditBrowser.h"
#include "ui/themes/FormValues.h"
#include "themes/Theme.h"
#include "ui/common/Utf16.h"
#include "ui/common/Translate.h"

namespace folivra {

namespace {

const char* const kImageFilter = QT_TRANSLATE_NOOP("Command", "image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||");
// These are row numbers in the position list, so they must match the order in which the
// constructor adds "center" and "user".
constexpr int kCenter = 0;
constexpr int kUser = 1;

// Reads an integer box into `value`; a box that holds no integer is reported and takes the focus.
bool ExchangeInteger(QWidget* page, QLineEdit* box, int32_t& value) {
  const std::optional<int32_t> read = ParseIntegerStrict(box->text());
  if (!read) {
    ShowMessage(page, CDlgFormMark::tr("Enter an integer."));
    box->setFocus();
    box->selectAll();
    return false;
  }
  value = *read;
  return true;
}

}  // namespace

CDlgFormMark::CDlgFormMark(Theme& theme, QWidget* parent) : CDlgForm(theme, parent) {
  setObjectName(QStringLiteral("319"));

  m_markPath = new CEditBrowser(this);
  m_markPath->setObjectName(QStringLiteral("1040"));
  m_markPath->EnableFileBrowseButton(QString(), CommandText(kImageFilter));
  m_markPath->setMinimumWidth(m_markPath->fontMetrics().averageCharWidth() * 44);
  m_position = new QComboBox(this);
  m_position->setObjectName(QStringLiteral("1030"));
  m_position->addItems({tr("center"), tr("user")});
  m_x = MakeDigitsBox("1042");
  m_y = MakeDigitsBox("1043");
  m_clear = new QPushButton(tr("Clear"), this);
  m_clear->setObjectName(QStringLiteral("1010"));
  auto* remark = new QLabel(tr("Remarks: The image with alpha channel is the best image for warter mark."), this);

  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(tr("Water Mark:")), 0, 0);
  grid->addWidget(m_markPath, 0, 1, 1, 4);
  grid->addWidget(MakeLabel(tr("Position:")), 1, 0);
  grid->addWidget(m_position, 1, 1, 1, 2, Qt::AlignLeft);
  grid->addWidget(MakeLabel(tr("X:")), 2, 1, Qt::AlignRight);
  grid->addWidget(m_x, 2, 2);
  grid->addWidget(MakeLabel(tr("(px)")), 2, 3);
  grid->addWidget(MakeLabel(tr("Y:")), 3, 1, Qt::AlignRight);
  grid->addWidget(m_y, 3, 2);
  grid->addWidget(MakeLabel(tr("(px)")), 3, 3);
  grid->setColumnStretch(4, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(grid);
  column->addSpacing(8);
  column->addWidget(remark);
  column->addWidget(m_clear, 0, Qt::AlignLeft);
  column->addStretch(1);

  connect(m_position, &QComboBox::currentIndexChanged, this, &CDlgFormMark::ApplyPositionRule);
  connect(m_clear, &QPushButton::clicked, this, &CDlgFormMark::OnClear);
  Load();
}

void CDlgFormMark::Load() {
  m_markPath->setText(FromU16(m_theme.m_markPath));
  m_markX = m_theme.m_markX;
  m_markY = m_theme.m_markY;
  m_x->setText(QString::number(m_markX));
  m_y->setText(QString::number(m_markY));
  // Both coordinates must be negative to count as centred: -1, -1 selects "center", while -1, 40
  // selects "user".
  m_position->setCurrentIndex(m_markX < 0 && m_markY < 0 ? kCenter : kUser);
  // The list sends no change signal when its index stays the same, as when a centred theme is
  // loaded into a new page, so the boxes are set by a direct call.
  ApplyPositionRule();
}

bool CDlgFormMark::Store() {
  // Y is read only when X was; either failure leaves the values not read as they were.
  if (ExchangeInteger(this, m_x, m_markX)) ExchangeInteger(this, m_y, m_markY);
  const QString path = m_markPath->text();
  // The length is checked before the theme is written, so a refusal leaves its path and position
  // alone, although m_markX and m_markY may already hold new numbers.
  if (!FitsThemePath(path)) {
    ShowMessage(this, tr("The water mark path is too long: a theme keeps at most %1 characters.").arg(kThemePathMax));
    m_markPath->setFocus();
    return false;
  }
  m_theme.m_markPath = ToU16(path);
  if (m_position->currentIndex() == kCenter) {
    // The typed numbers stay in the boxes and members. With 30 and 40 typed, "center" stores -1,
    // -1, and going back to "user" stores 30, 40 again.
    m_theme.m_markX = -1;
    m_theme.m_markY = -1;
  } else {
    m_theme.m_markX = m_markX;
    m_theme.m_markY = m_markY;
  }
  return true;
}

void CDlgFormMark::ApplyPositionRule() {
  const bool user = m_position->currentIndex() == kUser;
  m_x->setEnabled(user);
  m_y->setEnabled(user);
}

void CDlgFormMark::OnClear() {
  // Only the controls change here; X and Y keep their text, greyed out, because the centre
  // position makes the next store ignore them.
  m_markPath->setText(QString());
  m_position->setCurrentIndex(kCenter);
  ApplyPositionRule();
}

}  // namespace folivra
