#pragma once
// The font picker of the theme editor. It lists the names the font catalogue holds (so every choice finds its
// face), a size in pixels per em, bold and italic, and shows a sample drawn by the program's own layout and
// rasterizer, as a page would show it.

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "themes/Theme.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace folivra {

class FontCatalogue;

struct FontChoice {
  QString faceName;
  int32_t height = 0;    // pixels per em; the caller takes the absolute value
  int32_t weight = 400;  // 700 or more is bold
  bool italic = false;
};

// Draws `sample` with the face of `choice` (looked up in `catalogue`) at its size and style on a page of `size`
// pixels in the text and background colours, scale, spacing and vertical forms of `look`. Top-down, opaque.
// A name the catalogue does not hold gives the bare background.
QImage RenderFontPreview(FontCatalogue& catalogue, const FontChoice& choice, const Theme& look, QSize size,
                         const std::u16string& sample);

class CDlgFont : public QDialog {
  Q_OBJECT

 public:
  CDlgFont(FontCatalogue& catalogue, const FontChoice& initial, const Theme& look, QWidget* parent = nullptr);

  // What is chosen now; the name is the catalogue's spelling when the box names one.
  FontChoice Choice() const;
  // True when the name box names a face of the catalogue (OK is enabled exactly then).
  bool NameResolves() const;
  QImage PreviewImage() const { return m_previewImage; }

  QLineEdit* NameBox() const { return m_nameBox; }
  QListWidget* NameList() const { return m_nameList; }
  QSpinBox* SizeBox() const { return m_sizeBox; }
  QCheckBox* BoldBox() const { return m_boldBox; }
  QCheckBox* ItalicBox() const { return m_italicBox; }

  static constexpr int kMaxSize = 999;

 private:
  void OnNameEdited(const QString& text);
  void UpdatePreview();

  FontCatalogue& m_catalogue;
  Theme m_look;
  QLineEdit* m_nameBox = nullptr;
  QListWidget* m_nameList = nullptr;
  QSpinBox* m_sizeBox = nullptr;
  QCheckBox* m_boldBox = nullptr;
  QCheckBox* m_italicBox = nullptr;
  QLabel* m_preview = nullptr;
  QWidget* m_okButton = nullptr;
  QImage m_previewImage;
};

// Runs the picker modally; none when it is cancelled. With a hook set, the hook answers instead.
using FontDialogHook = std::function<std::optional<FontChoice>(const FontChoice& initial)>;
void SetFontDialogHook(FontDialogHook hook);
std::optional<FontChoice> ChooseFont(QWidget* parent, FontCatalogue& catalogue, const FontChoice& initial,
                                     const Theme& look);

}  // namespace folivra
