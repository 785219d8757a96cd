/*
 * Runs a modal font picker with a live sample. ChooseFont asks the hook if one is set, else shows
 * the dialog and reads Choice once it is accepted. Inside the dialog the name box and the name
 * list follow each other, each blocking the other's signals while it writes. A change of name,
 * size or style ends in UpdatePreview, which sets the OK button's state and draws the sample
 * through RenderFontPreview on a one-page document.
 */
#include "ui/widgets/CDlgFont.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "ui/common/Utf16.h"

namespace folivra {

namespace {

// Built on first use and shared by SetFontDialogHook and ChooseFont.
FontDialogHook& Hook() {
  static FontDialogHook hook;
  return hook;
}

const QSize kPreviewSize(440, 120);
const char16_t kSample[] = u"AaBbYyZz 0123456789\nThe quick brown fox jumps over the lazy dog.\n永和九年，岁在癸丑。";

}  // namespace

QImage RenderFontPreview(FontCatalogue& catalogue, const FontChoice& choice, const Theme& look, QSize size,
                         const std::u16string& sample) {
  QImage image(size, QImage::Format_RGB32);
  // A look with a texture is previewed on plain white. The same colour goes into the theme below,
  // so the early returns and a rendered page show the same background.
  const ThemeColor back = look.m_texturePath.empty() ? look.m_backColor : ThemeColor{255, 255, 255, 255};
  image.fill(QColor(back.red, back.green, back.blue));
  if (size.isEmpty()) return image;

  Theme theme;
  InitTheme(theme);
  const QByteArray name = choice.faceName.toUtf8();
  theme.m_face = catalogue.FindFace(std::string_view(name.constData(), static_cast<size_t>(name.size())));
  // A height of 0 has no size to draw at, so it also gives the bare background.
  if (!theme.m_face || choice.height == 0) return image;
  theme.m_faceName = ToU16(choice.faceName);
  // The sign of the height does not matter: -24 and 24 both draw at 24 pixels per em.
  theme.m_fontSize = std::abs(choice.height);
  // The picker chooses weight and slant; the look keeps its vertical forms.
  theme.m_fontStyle = (choice.weight >= 700 ? kStyleBold : 0) | (choice.italic ? kStyleItalic : 0) |
                      (look.m_fontStyle & kStyleVertical);
  // The page is exactly as large as the image. At the dialog's 440 by 120 the margins leave 424 by
  // 108 pixels for the text.
  theme.m_pageWidth = size.width();
  theme.m_pageHeight = size.height();
  theme.m_marginLeft = theme.m_marginRight = 8;
  theme.m_marginTop = theme.m_marginBottom = 6;
  theme.m_paragraphBlanks = ParagraphIndent::None;
  // A scale or spacing of zero or less in the look is replaced by kOne, so the layout gets a
  // positive factor.
  theme.m_horzScale = look.m_horzScale > 0 ? look.m_horzScale : kOne;
  theme.m_lineSpacing = look.m_lineSpacing > 0 ? look.m_lineSpacing : kOne;
  theme.m_textColor = look.m_textColor;
  theme.m_textColor.alpha = 255;
  theme.m_backColor = back;

  TextDocument document;
  document.text = sample;
  document.textId = 1;
  {
    const PageSnapshot snapshot = MakeSnapshot(document, theme);
    CRvBmp32 page(size.width(), size.height());
    RvRaster raster;
    if (!page.IsEmpty()) {
      snapshot.renderer->ClearPage(page);
      snapshot.renderer->RenderPage(*snapshot.layout, 0, raster, page);
      // The rows are turned over before the image is made, because callers expect it top-down.
      page.FlipRows();
      // This QImage constructor only wraps the page's pixels. The copy gives the result its own
      // memory, since the page is destroyed at the end of this block.
      image = QImage(page.m_data, page.m_width, page.m_height, page.m_stride, QImage::Format_RGB32).copy();
    }
  }
  return image;
}

// The catalogue is kept by reference and must outlive the dialog; the look is copied. The widgets
// are created before the signals are connected, because UpdatePreview uses the OK button, the
// preview label and the input boxes.
CDlgFont::CDlgFont(FontCatalogue& catalogue, const FontChoice& initial, const Theme& look, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_look(look) {
  setWindowTitle(tr("Font"));
  setObjectName(QStringLiteral("FontPicker"));

  m_nameBox = new QLineEdit(initial.faceName, this);
  m_nameBox->setObjectName(QStringLiteral("name"));
  m_nameList = new QListWidget(this);
  m_nameList->setObjectName(QStringLiteral("names"));
  m_nameList->setMinimumHeight(160);
  m_nameList->setMinimumWidth(m_nameList->fontMetrics().averageCharWidth() * 32);
  for (const FontCatalogueName& entry : catalogue.Names()) {
    // Names of vertical forms are not offered: the theme's vertical flag is set elsewhere. Nor are the names
    // made for machines (unique identifiers such as "2.001;GOOG;...", PostScript names); typed, they still work.
    if (!entry.name.empty() && entry.name[0] == '@') continue;
    if (!IsFullFontName(entry.nameId)) continue;
    m_nameList->addItem(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
  }

  m_sizeBox = new QSpinBox(this);
  m_sizeBox->setObjectName(QStringLiteral("size"));
  m_sizeBox->setRange(1, kMaxSize);
  m_sizeBox->setSuffix(QStringLiteral(" px"));
  // The size is taken without its sign and clamped: -16 shows 16, 0 shows 20 and 1500 shows 999.
  m_sizeBox->setValue(qBound(1, std::abs(initial.height) > 0 ? std::abs(initial.height) : 20, kMaxSize));
  m_boldBox = new QCheckBox(tr("Bold"), this);
  m_boldBox->setObjectName(QStringLiteral("bold"));
  // The box holds only two weights: an initial 600 shows as not bold and comes back from Choice as
  // 400.
  m_boldBox->setChecked(initial.weight >= 700);
  m_italicBox = new QCheckBox(tr("Italic"), this);
  m_italicBox->setObjectName(QStringLiteral("italic"));
  m_italicBox->setChecked(initial.italic);

  m_preview = new QLabel(this);
  m_preview->setObjectName(QStringLiteral("preview"));
  m_preview->setFixedSize(kPreviewSize);
  m_preview->setFrameShape(QFrame::NoFrame);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("1"));
  ok->setText(tr("OK"));
  ok->setDefault(true);
  m_okButton = ok;
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setText(tr("Cancel"));
  // A name that does not resolve leaves the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (NameResolves()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Font:"), this), 0, 0);
  grid->addWidget(m_nameBox, 1, 0);
  grid->addWidget(m_nameList, 2, 0, 3, 1);
  grid->addWidget(new QLabel(tr("Size:"), this), 0, 1);
  grid->addWidget(m_sizeBox, 1, 1);
  grid->addWidget(m_boldBox, 2, 1);
  grid->addWidget(m_italicBox, 3, 1);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(0, 1);

  auto* sampleGroup = new QGroupBox(tr("Sample"), this);
  auto* sampleLayout = new QVBoxLayout(sampleGroup);
  sampleLayout->addWidget(m_preview, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(this);
  column->addLayout(grid, 1);
  column->addWidget(sampleGroup);
  column->addWidget(buttons);

  // textEdited comes only from the user's typing, while textChanged also comes from setText. So
  // text set by code refreshes the sample but does not move the list.
  connect(m_nameBox, &QLineEdit::textEdited, this, &CDlgFont::OnNameEdited);
  connect(m_nameBox, &QLineEdit::textChanged, this, &CDlgFont::UpdatePreview);
  connect(m_nameList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // Empty text means there is no current item; the box then keeps what it holds.
    if (text.isEmpty()) return;
    // With the box's signals blocked, setText cannot trigger a preview of its own, so the call
    // below draws the sample once.
    const QSignalBlocker block(m_nameBox);
    m_nameBox->setText(text);
    UpdatePreview();
  });
  connect(m_nameList, &QListWidget::itemDoubleClicked, this, [this] {
    if (NameResolves()) accept();
  });
  connect(m_sizeBox, &QSpinBox::valueChanged, this, &CDlgFont::UpdatePreview);
  connect(m_boldBox, &QCheckBox::toggled, this, &CDlgFont::UpdatePreview);
  connect(m_italicBox, &QCheckBox::toggled, this, &CDlgFont::UpdatePreview);

  // Setting the box by code emits no textEdited, so the list is placed on the initial name by
  // hand.
  OnNameEdited(initial.faceName);
  m_nameBox->setText(initial.faceName);
  // The controls got their initial values before their signals were connected, so the first sample
  // and the OK button's state come from this call.
  UpdatePreview();
}

void CDlgFont::OnNameEdited(const QString& text) {
  // The list follows the box: the exact name, else the first name that starts with the text.
  QListWidgetItem* match = nullptr;
  // MatchFixedString ignores case: "arial" finds "Arial". The prefix search below ignores case
  // too, so "ari" can land on the same entry.
  const QList<QListWidgetItem*> exact = m_nameList->findItems(text, Qt::MatchFixedString);
  if (!exact.isEmpty()) {
    match = exact.first();
  } else if (!text.isEmpty()) {
    const QList<QListWidgetItem*> starts = m_nameList->findItems(text, Qt::MatchStartsWith);
    if (!starts.isEmpty()) match = starts.first();
  }
  // Without the blocker, selecting the match would write its full name into the box and replace
  // half-typed text: "Ari" would turn into "Arial" under the user's cursor.
  const QSignalBlocker block(m_nameList);
  if (match) {
    m_nameList->setCurrentItem(match);
    m_nameList->scrollToItem(match, QAbstractItemView::PositionAtTop);
  } else {
    m_nameList->setCurrentItem(nullptr);
  }
}

// Asks the catalogue and not the list, so a name the list leaves out can still be accepted. An
// empty box never resolves.
bool CDlgFont::NameResolves() const {
  const QByteArray name = m_nameBox->text().toUtf8();
  return !name.isEmpty() && m_catalogue.HasName(std::string_view(name.constData(), static_cast<size_t>(name.size())));
}

FontChoice CDlgFont::Choice() const {
  FontChoice choice;
  choice.faceName = m_nameBox->text();
  // The catalogue's own spelling of a name typed in another case.
  const QList<QListWidgetItem*> exact = m_nameList->findItems(choice.faceName, Qt::MatchFixedString);
  // A name that is not in the list stays as it was typed.
  if (!exact.isEmpty()) choice.faceName = exact.first()->text();
  choice.height = m_sizeBox->value();
  choice.weight = m_boldBox->isChecked() ? 700 : 400;
  choice.italic = m_italicBox->isChecked();
  return choice;
}

// The rendered image is kept as well as shown, so PreviewImage returns what the label displays.
// Choice is used even for a name that does not resolve; the sample is then blank if no face is
// found.
void CDlgFont::UpdatePreview() {
  m_okButton->setEnabled(NameResolves());
  m_previewImage = RenderFontPreview(m_catalogue, Choice(), m_look, m_preview->size(), kSample);
  m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

// An empty function brings the real dialog back.
void SetFontDialogHook(FontDialogHook hook) { Hook() = std::move(hook); }

std::optional<FontChoice> ChooseFont(QWidget* parent, FontCatalogue& catalogue, const FontChoice& initial,
                                     const Theme& look) {
  // The hook's answer is returned as it is, without a check against the catalogue.
  if (Hook()) return Hook()(initial);
  CDlgFont dialog(catalogue, initial, look, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace folivra
