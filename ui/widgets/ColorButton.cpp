/*
 * Shows a colour as a swatch on a tool button and offers others in a drop-down panel. BuildPalette
 * creates the panel once, in the constructor, and wires its buttons to ChooseAutomatic,
 * ChoosePaletteColor and ChooseOther. Those three meet in Choose, which stores the colour through
 * SetColor and then emits colorChanged. SetColor called directly changes the face silently, so
 * code can load a value without setting off its own listeners.
 */
#include "ui/widgets/ColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace folivra {

namespace {

// One hook serves all colour buttons; it is built on first use.
ColorButton::ColorDialogHook& Hook() {
  static ColorButton::ColorDialogHook hook;
  return hook;
}

// A swatch with a thin dark frame (QIcon greys it by itself on a disabled button).
QIcon Swatch(const QColor& color, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(color);
  QPainter p(&pixmap);
  p.setPen(QColor(96, 96, 96));
  // A one-pixel outline reaches one pixel past the rectangle's width and height. Shrinking it by
  // one keeps the right and bottom edges inside the pixmap: a 14-pixel swatch gets its frame on
  // pixels 0 and 13.
  p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid and an index means the
// same colour throughout.
const std::vector<QColor>& ColorButton::PaletteColors() {
  // Greys, full colours and their lighter and darker shades: the usual office palette, eight to a row.
  static const std::vector<QColor> colors = [] {
    const unsigned rgb[] = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333, 0x800000, 0xFF6600,
        0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
        0x33CCCC, 0x3366FF, 0x800080, 0x999999, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
        0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
    };
    std::vector<QColor> out;
    // fromRgb ignores the alpha bits, so these values without alpha come out opaque.
    for (unsigned c : rgb) out.push_back(QColor::fromRgb(c));
    return out;
  }();
  return colors;
}

void ColorButton::SetColorDialogHook(ColorDialogHook hook) { Hook() = std::move(hook); }

ColorButton::ColorButton(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setAutoRaise(false);
  // Must come before UpdateFace, which draws the swatch at the icon size.
  setIconSize(QSize(40, 12));
  setMinimumWidth(70);
  BuildPalette();
  UpdateFace();
}

void ColorButton::BuildPalette() {
  m_menu = new QMenu(this);
  auto* panel = new QWidget(m_menu);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);

  m_defaultButton = new QToolButton(panel);
  m_defaultButton->setObjectName(tr("Default"));
  m_defaultButton->setText(tr("Default"));
  m_defaultButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_defaultButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_defaultButton->setAutoRaise(true);
  connect(m_defaultButton, &QToolButton::clicked, this, [this] {
    // A click on a widget inside a QWidgetAction does not close the menu, so the handlers close it
    // themselves before they act. For "Others" this takes the menu away before the dialog opens.
    m_menu->close();
    ChooseAutomatic();
  });
  column->addWidget(m_defaultButton);

  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  const std::vector<QColor>& colors = PaletteColors();
  for (size_t i = 0; i < colors.size(); ++i) {
    auto* cell = new QToolButton(panel);
    cell->setAutoRaise(true);
    cell->setIconSize(QSize(14, 14));
    cell->setIcon(Swatch(colors[i], QSize(14, 14)));
    cell->setToolTip(colors[i].name(QColor::HexRgb).toUpper());
    const int index = static_cast<int>(i);
    connect(cell, &QToolButton::clicked, this, [this, index] {
      m_menu->close();
      ChoosePaletteColor(index);
    });
    // Eight cells to a row: index 10 lands in row 1, column 2, and the forty colours fill five
    // rows.
    grid->addWidget(cell, index / 8, index % 8);
  }
  column->addLayout(grid);

  auto* others = new QToolButton(panel);
  others->setObjectName(tr("Others"));
  others->setText(tr("Others"));
  others->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  others->setAutoRaise(true);
  connect(others, &QToolButton::clicked, this, [this] {
    m_menu->close();
    ChooseOther();
  });
  column->addWidget(others);

  auto* action = new QWidgetAction(m_menu);
  action->setDefaultWidget(panel);
  m_menu->addAction(action);
  setMenu(m_menu);
}

void ColorButton::SetColor(const QColor& color) {
  // Converts a colour given in another model, such as HSV, to RGB before the alpha is forced to
  // opaque.
  m_color = color.toRgb();
  m_color.setAlpha(255);
  UpdateFace();
}

void ColorButton::SetAutomaticColor(const QColor& color) {
  m_automatic = color.toRgb();
  m_automatic.setAlpha(255);
  m_defaultButton->setIcon(Swatch(m_automatic, QSize(14, 14)));
}

void ColorButton::ChooseAutomatic() { Choose(m_automatic); }

void ColorButton::ChoosePaletteColor(int index) {
  const std::vector<QColor>& colors = PaletteColors();
  // An index outside 0 to 39 changes nothing and emits nothing.
  if (index < 0 || static_cast<size_t>(index) >= colors.size()) return;
  Choose(colors[static_cast<size_t>(index)]);
}

void ColorButton::ChooseOther() {
  const QColor chosen = Hook() ? Hook()(m_color) : QColorDialog::getColor(m_color, window());
  // getColor returns an invalid colour when the user cancels.
  if (chosen.isValid()) Choose(chosen);
}

// The colour is stored before the signal, so a listener that calls Color gets the new one. The
// signal carries the stored, opaque colour and is sent even when the same colour is chosen again.
void ColorButton::Choose(const QColor& color) {
  SetColor(color);
  emit colorChanged(m_color);
}

void ColorButton::UpdateFace() {
  setIcon(Swatch(m_color, iconSize()));
  // The tooltip gives the colour as hex text, such as #FF0000 for pure red.
  setToolTip(m_color.name(QColor::HexRgb).toUpper());
}

}  // namespace folivra
