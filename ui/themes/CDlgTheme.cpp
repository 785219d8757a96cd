/*
 * Edits one working Theme through a name box and four pages that all hold a reference to that same
 * object, so a stored value is at once visible to the other pages. Choosing a tree item stores all
 * four pages, hidden ones too, and switches the stack only when each of them accepts. OK takes the
 * name first, then stores the pages, then checks the theme as a whole, and closes the dialog only
 * after all three pass. While the code itself moves the tree selection, m_reverting keeps that
 * move from starting another store.
 */
#include "ui/themes/CDlgTheme.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/MessageBox.h"
#include "ui/themes/CDlgFormDisplay.h"
#include "ui/themes/CDlgFormMark.h"
#include "ui/themes/CDlgFormPage.h"
#include "ui/themes/CDlgFormText.h"
#include "ui/themes/FormValues.h"
#include "ui/themes/ThemeFaultMessage.h"
#include "ui/common/Utf16.h"

namespace folivra {

namespace {

// Rows a third taller than the style's own (rounded down), for an easier target.
class TallRows final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Multiplying before dividing matters in whole numbers: a height of 17 gives 68 / 3 = 22, while
  // 4 / 3 taken first would be 1 and leave the row as it was.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return QSize(size.width(), size.height() * 4 / 3);
  }
};

}  // namespace

QString ThemeNameFromBox(const QString& text) {
  QString name = text.left(static_cast<qsizetype>(kThemeNameMax));
  // The cut can fall inside a pair: 62 letters and one emoji are 64 units, the first 63 end in a
  // lone high surrogate, and dropping it leaves the 62 letters.
  if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  return name;
}

CDlgTheme::CDlgTheme(std::unique_ptr<Theme> theme, bool isNew, const QString& name, FontCatalogue& catalogue,
                     QWidget* parent)
    : QDialog(parent), m_theme(std::move(theme)), m_isNew(isNew) {
  setObjectName(QStringLiteral("311"));
  setWindowTitle(tr("Theme"));

  m_nameBox = new QLineEdit(name, this);
  m_nameBox->setObjectName(QStringLiteral("1019"));
  m_nameBox->setReadOnly(!m_isNew);
  m_nameBox->setMaxLength(static_cast<int>(kThemeNameMax));
  if (!m_isNew) {
    // Looks read-only as well as being so.
    QPalette palette = m_nameBox->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_nameBox->setPalette(palette);
  }
  m_nameBox->setMinimumWidth(m_nameBox->fontMetrics().averageCharWidth() * 24);

  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("1038"));
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(false);
  m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_tree->setMouseTracking(true);
  m_tree->setFixedWidth(m_tree->fontMetrics().horizontalAdvance(QStringLiteral("Water Mark")) + 48);

  // The pages are made in this order, each filling its controls from the working theme.
  m_frame = new QStackedWidget(this);
  m_frame->setObjectName(QStringLiteral("1039"));
  m_display = new CDlgFormDisplay(*m_theme);
  m_page = new CDlgFormPage(*m_theme);
  m_text = new CDlgFormText(*m_theme, catalogue);
  m_mark = new CDlgFormMark(*m_theme);
  // Inserted in ascending page number, so that a page's index in the stack equals its PageNumber;
  // CurrentPage and the tree handler rely on this. The stack also becomes the parent of the pages,
  // which were made without one.
  m_frame->insertWidget(kPagePage, m_page);
  m_frame->insertWidget(kPageDisplay, m_display);
  m_frame->insertWidget(kPageText, m_text);
  m_frame->insertWidget(kPageMark, m_mark);

  // Listed in PageNumber order, since the row of an item, the number it carries and the stack
  // index must agree.
  const char* const titles[] = {QT_TR_NOOP("Page"), QT_TR_NOOP("Display"), QT_TR_NOOP("Text"),
                                QT_TR_NOOP("Water Mark")};
  for (int i = 0; i < 4; ++i) {
    auto* item = new QTreeWidgetItem(m_tree, QStringList{tr(titles[i])});
    item->setData(0, Qt::UserRole, i);
  }
  m_tree->setItemDelegate(new TallRows(m_tree));
  // Opening shows the Page page without checking anything: a new theme's zero sizes are not refused yet.
  m_tree->setCurrentItem(m_tree->topLevelItem(kPagePage));
  m_frame->setCurrentWidget(m_page);
  // Connected only after the first selection; earlier, that selection would have run StorePages.
  connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDlgTheme::OnCurrentItemChanged);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("1"));
  ok->setText(tr("OK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setText(tr("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgTheme::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgTheme::reject);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(tr("theme name:"), this));
  nameRow->addWidget(m_nameBox);
  nameRow->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(m_tree);
  body->addWidget(m_frame, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(nameRow);
  column->addLayout(body, 1);
  column->addWidget(buttons);

  if (m_isNew) {
    m_nameBox->setFocus();
  } else {
    m_tree->setFocus();
  }
}

CDlgTheme::~CDlgTheme() = default;

CDlgForm* CDlgTheme::Form(int page) const {
  switch (page) {
    case kPagePage:
      return m_page;
    case kPageDisplay:
      return m_display;
    case kPageText:
      return m_text;
    case kPageMark:
      return m_mark;
    default:
      return nullptr;
  }
}

int CDlgTheme::CurrentPage() const { return m_frame->currentIndex(); }

// Stops at the first refusal, with the pages before it already stored: when Text refuses, Display
// and Page are in the theme and Water Mark has not been asked.
bool CDlgTheme::StorePages() {
  for (CDlgForm* form : {static_cast<CDlgForm*>(m_display), static_cast<CDlgForm*>(m_page),
                         static_cast<CDlgForm*>(m_text), static_cast<CDlgForm*>(m_mark)}) {
    if (!form->Store()) {
      // Show the page that refused (the one shown, unless its value came from elsewhere).
      const int refused = m_frame->indexOf(form);
      if (refused != m_frame->currentIndex()) {
        m_reverting = true;
        m_tree->setCurrentItem(m_tree->topLevelItem(refused));
        m_reverting = false;
        // The tree handler returned early under m_reverting, so the stack has to be switched here.
        m_frame->setCurrentIndex(refused);
      }
      return false;
    }
  }
  return true;
}

void CDlgTheme::OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  if (m_reverting || !current) return;
  if (!StorePages()) {
    // The selection stays where it was (or moves to the page that refused).
    if (m_tree->currentItem() == current && previous) {
      m_reverting = true;
      m_tree->setCurrentItem(previous);
      m_reverting = false;
    }
    return;
  }
  m_frame->setCurrentIndex(current->data(0, Qt::UserRole).toInt());
}

bool CDlgTheme::ShowPage(int page) {
  QTreeWidgetItem* item = m_tree->topLevelItem(page);
  if (!item) return false;
  // The handler runs inside this call, so the stack already shows the outcome below. An item that
  // is already current sends no signal and stores nothing.
  m_tree->setCurrentItem(item);
  return CurrentPage() == page;
}

void CDlgTheme::accept() {
  // TakeTheme leaves m_theme null, and there is then nothing to store into.
  if (!m_theme) return;
  m_theme->m_name = ToU16(ThemeNameFromBox(m_nameBox->text()));
  if (m_theme->m_name.empty()) {
    ShowMessage(this, tr("The name can't be empty."));
    m_nameBox->setFocus();
    return;
  }
  if (!StorePages()) return;
  // What each page accepts may still not go together: margins that leave no room for a line of the font.
  if (const std::optional<ThemeFault> fault = CheckThemeBounds(*m_theme)) {
    const bool onText = fault->field == ThemeField::FontSize || fault->field == ThemeField::HorzScale ||
                        fault->field == ThemeField::LineSpacing;
    // Faults in font size or the two scales lead to Text, every other fault to Page. The move
    // comes before the message so that the page concerned is behind it.
    ShowPage(onText ? kPageText : kPagePage);
    ShowMessage(this, tr("The theme cannot be kept as it is: %1.").arg(ThemeFaultMessage::Clause(*fault)));
    return;
  }
  QDialog::accept();
}

}  // namespace folivra
