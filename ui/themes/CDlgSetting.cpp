/*
 * Keeps a vector of themes and a list widget in step: row i shows the name of theme i, so adding
 * or deleting must change both. m_selection follows the widget through OnSelectionChanged, which
 * also enables the buttons. OnNew and OnEdit hand a separate theme to the editor and take it back
 * only when the editor ends with Accepted. TakeThemes moves the result out and leaves the dialog
 * empty.
 */
#include "ui/themes/CDlgSetting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/themes/CDlgTheme.h"
#include "ui/themes/FormValues.h"
#include "ui/common/Utf16.h"

namespace folivra {

namespace {

constexpr int kGrowth = 4;

}  // namespace

CDlgSetting::CDlgSetting(std::vector<std::unique_ptr<Theme>> themes, int selected, int capacity,
                         FontCatalogue& catalogue, QWidget* parent)
    : QDialog(parent), m_themes(std::move(themes)), m_catalogue(catalogue) {
  setObjectName(QStringLiteral("310"));
  setWindowTitle(tr("Setting"));
  // Count reads m_themes, which already owns the themes; the `themes` parameter has been moved
  // from. A capacity of 3 given with 5 themes becomes 5.
  m_capacity = std::max(capacity, Count());
  m_selection = selected >= 0 && selected < Count() ? selected : -1;

  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("1001"));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 24, m_list->fontMetrics().lineSpacing() * 14);
  for (const auto& theme : m_themes) m_list->addItem(FromU16(theme->m_name));

  const auto makeButton = [this](const char* id, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(id));
    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // then take the Enter key from "select".
    button->setAutoDefault(false);
    return button;
  };
  m_new = makeButton("1002", "new");
  m_edit = makeButton("1003", "edit");
  m_delete = makeButton("1004", "delete");
  m_select = makeButton("1", "select");
  m_select->setDefault(true);
  QPushButton* cancel = makeButton("2", "cancel");

  auto* side = new QVBoxLayout;
  side->addWidget(m_new);
  side->addWidget(m_edit);
  side->addWidget(m_delete);
  side->addStretch(1);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("themes:"), this), 0, 0);
  grid->addWidget(m_list, 1, 0);
  grid->addLayout(side, 1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(m_select);
  bottom->addWidget(cancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(grid, 1);
  column->addLayout(bottom);

  if (m_selection >= 0) m_list->setCurrentRow(m_selection);
  connect(m_list, &QListWidget::itemSelectionChanged, this, &CDlgSetting::OnSelectionChanged);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
  connect(m_new, &QPushButton::clicked, this, &CDlgSetting::OnNew);
  connect(m_edit, &QPushButton::clicked, this, &CDlgSetting::OnEdit);
  connect(m_delete, &QPushButton::clicked, this, &CDlgSetting::OnDelete);
  connect(m_select, &QPushButton::clicked, this, [this] {
    if (m_selection >= 0) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The buttons follow the selection from the start, so none acts on a theme that is not there.
  OnSelectionChanged();
  m_list->setFocus();
}

CDlgSetting::~CDlgSetting() = default;

const Theme* CDlgSetting::ThemeAt(int index) const {
  // The pointer stays the dialog's and is good only until that theme is edited, deleted or taken.
  return index >= 0 && index < Count() ? m_themes[static_cast<size_t>(index)].get() : nullptr;
}

ThemeList CDlgSetting::TakeThemes() {
  ThemeList list;
  list.themes = std::move(m_themes);
  // Reserving after the move keeps the spare slots with the list: 5 themes with a capacity of 8
  // leave room for 3 more.
  list.themes.reserve(static_cast<size_t>(m_capacity));
  list.selected = m_selection >= 0 ? m_selection : 0;
  m_themes.clear();
  m_selection = -1;
  m_list->clear();
  return list;
}

void CDlgSetting::OnSelectionChanged() {
  // The selected items are asked, not the current row, because a list can have a current row with
  // nothing selected.
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  m_selection = selected.isEmpty() ? -1 : m_list->row(selected.first());
  const bool any = m_selection >= 0;
  m_edit->setEnabled(any);
  m_delete->setEnabled(any);
  m_select->setEnabled(any);
}

int CDlgSetting::RunEditor(CDlgTheme& editor) { return m_runEditor ? m_runEditor(editor) : editor.exec(); }

void CDlgSetting::OnNew() {
  auto theme = std::make_unique<Theme>();
  InitTheme(*theme);
  // A new theme starts at size 20 with no style flags, and without a face name being given.
  SetThemeFont(m_catalogue, *theme, std::nullopt, 20, 0);
  CDlgTheme editor(std::move(theme), true, QString(), m_catalogue, this);
  if (RunEditor(editor) != QDialog::Accepted) return;
  // A full list of 8 slots goes to 12 before the theme is added. Growing moves only the pointers;
  // the themes stay where they are.
  if (Count() >= m_capacity) m_capacity += kGrowth;
  m_themes.reserve(static_cast<size_t>(m_capacity));
  m_themes.push_back(editor.TakeTheme());
  m_list->addItem(FromU16(m_themes.back()->m_name));
  m_list->setCurrentRow(Count() - 1);
  OnSelectionChanged();
}

void CDlgSetting::OnEdit() {
  if (m_selection < 0) return;
  const Theme& current = *m_themes[static_cast<size_t>(m_selection)];
  CDlgTheme editor(CopyTheme(current), false, FromU16(current.m_name), m_catalogue, this);
  if (RunEditor(editor) != QDialog::Accepted) return;
  // This destroys the theme that `current` refers to, so `current` must not be used afterwards.
  // The row keeps its text because the name box is read-only for an existing theme.
  m_themes[static_cast<size_t>(m_selection)] = editor.TakeTheme();
}

void CDlgSetting::OnDelete() {
  if (m_selection < 0) return;
  const int index = m_selection;
  m_themes.erase(m_themes.begin() + index);
  {
    // Removing a row can make the widget select a neighbour. The signals are held back so that
    // OnSelectionChanged runs once, below, when nothing is selected.
    const QSignalBlocker block(m_list);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(index);
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
  }
  OnSelectionChanged();
}

}  // namespace folivra
