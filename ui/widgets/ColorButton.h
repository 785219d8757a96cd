#pragma once
// A button that shows a colour and drops down a palette: "Default" (the button's automatic colour) at the top,
// forty colours in a grid, and "Others" at the bottom, which opens the colour dialog. Choosing anything emits
// colorChanged. The colour has no alpha: it is what the user sees.

#include <QColor>
#include <QString>
#include <QToolButton>

#include <functional>
#include <vector>

class QMenu;

namespace folivra {

class ColorButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ColorButton(QWidget* parent = nullptr);

  QColor Color() const { return m_color; }
  // Shows a colour without emitting colorChanged.
  void SetColor(const QColor& color);
  // What "Default" chooses.
  void SetAutomaticColor(const QColor& color);
  QColor AutomaticColor() const { return m_automatic; }

  // The choices the drop-down offers, also for tests.
  void ChooseAutomatic();
  void ChoosePaletteColor(int index);
  // Opens the colour dialog on the current colour; a cancelled dialog changes nothing.
  void ChooseOther();

  // The palette's colours, row by row.
  static const std::vector<QColor>& PaletteColors();

  // With a hook set, "Others" asks it instead of opening the dialog; an invalid colour means cancelled.
  using ColorDialogHook = std::function<QColor(const QColor& initial)>;
  static void SetColorDialogHook(ColorDialogHook hook);

  QMenu* PaletteMenu() const { return m_menu; }

 signals:
  void colorChanged(const QColor& color);

 private:
  void Choose(const QColor& color);
  void UpdateFace();
  void BuildPalette();

  QColor m_color{Qt::black};
  QColor m_automatic{Qt::black};
  QMenu* m_menu = nullptr;
  QToolButton* m_defaultButton = nullptr;
};

}  // namespace folivra
