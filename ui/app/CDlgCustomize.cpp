/*
 * Edits a toolbar layout in two lists, the offered commands on the left and the chosen buttons on
 * the right. Each row carries its command id as item data, so the right-hand list is itself the
 * working copy: the editing methods change its rows and Layout() reads the ids back from top to
 * bottom. The frame is asked only for the texts and icons of its actions; its toolbar stays as it
 * is until a caller hands it the result of Layout().
 */
#include "ui/app/CDlgCustomize.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/CMainFrame.h"
#include "ui/app/Commands.h"

namespace folivra {

namespace {

constexpr int kIdRole = Qt::UserRole;

// "&Copy\tCtrl+C" -> "Copy": the text a list shows for a menu item.
QString PlainText(QString text) {
  const qsizetype tab = text.indexOf(u'\t');
  if (tab >= 0) text.truncate(tab);
  text.remove(u'&');
  return text;
}

}  // namespace

// The frame is kept by reference and asked again whenever a row is made, so it must outlive the
// dialog.
CDlgCustomize::CDlgCustomize(const CMainFrame& frame, const std::vector<int>& offered, const std::vector<int>& layout,
                             QWidget* parent)
    : QDialog(parent), m_frame(frame) {
  setObjectName(QStringLiteral("126"));
  setWindowTitle(tr("Customize"));

  m_commands = new QListWidget(this);
  m_commands->setObjectName(QStringLiteral("commands"));
  for (const int id : offered) m_commands->addItem(MakeItem(id));
  m_buttons = new QListWidget(this);
  m_buttons->setObjectName(QStringLiteral("buttons"));
  // The icons at the size the toolbar shows them.
  for (QListWidget* list : {m_commands, m_buttons}) list->setIconSize(QSize(16, 16));
  for (const int id : layout) m_buttons->addItem(MakeItem(id));

  auto* add = new QPushButton(tr("&Add >"), this);
  auto* remove = new QPushButton(tr("< &Remove"), this);
  auto* separator = new QPushButton(tr("Se&parator"), this);
  auto* up = new QPushButton(tr("Move &Up"), this);
  auto* down = new QPushButton(tr("Move &Down"), this);
  auto* reset = new QPushButton(tr("Re&set"), this);
  connect(add, &QPushButton::clicked, this, &CDlgCustomize::AddSelected);
  // The slot takes no item and works on the current row, which the double click has just set.
  connect(m_commands, &QListWidget::itemDoubleClicked, this, &CDlgCustomize::AddSelected);
  connect(remove, &QPushButton::clicked, this, &CDlgCustomize::RemoveSelected);
  connect(m_buttons, &QListWidget::itemDoubleClicked, this, &CDlgCustomize::RemoveSelected);
  connect(separator, &QPushButton::clicked, this, &CDlgCustomize::AddSeparator);
  connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(reset, &QPushButton::clicked, this, &CDlgCustomize::ResetLayout);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {add, remove, separator, up, down, reset}) middle->addWidget(b);
  middle->addStretch();

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  auto* commandsLabel = new QLabel(tr("C&ommands:"), this);
  commandsLabel->setBuddy(m_commands);
  auto* buttonsLabel = new QLabel(tr("&Toolbar buttons:"), this);
  buttonsLabel->setBuddy(m_buttons);
  grid->addWidget(commandsLabel, 0, 0);
  grid->addWidget(buttonsLabel, 0, 2);
  grid->addWidget(m_commands, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(m_buttons, 1, 2);
  grid->addWidget(box, 2, 0, 1, 3);
  resize(560, 400);
}

// The item is made without a list, so the caller must insert it into one, which then owns it. An
// id without an action gives a row with no text that still keeps its id for Layout().
QListWidgetItem* CDlgCustomize::MakeItem(int id) const {
  auto* item = new QListWidgetItem;
  item->setData(kIdRole, id);
  if (id == 0) {
    item->setText(tr("\u2014 Separator \u2014"));
  } else if (const QAction* action = m_frame.CommandAction(id)) {
    item->setText(PlainText(action->text()));
    item->setIcon(action->icon());
  }
  return item;
}

std::vector<int> CDlgCustomize::Layout() const {
  std::vector<int> ids;
  for (int i = 0; i < m_buttons->count(); ++i) ids.push_back(m_buttons->item(i)->data(kIdRole).toInt());
  return ids;
}

void CDlgCustomize::AddSelected() {
  const QListWidgetItem* chosen = m_commands->currentItem();
  if (!chosen) return;
  // After the selected button, or at the end.
  const int at = m_buttons->currentRow() < 0 ? m_buttons->count() : m_buttons->currentRow() + 1;
  // The command also stays in the left list, so it can be added more than once.
  m_buttons->insertItem(at, MakeItem(chosen->data(kIdRole).toInt()));
  // Selecting the new row keeps repeated adds in order: starting from row 0, they land in rows 1,
  // 2 and so on.
  m_buttons->setCurrentRow(at);
}

void CDlgCustomize::RemoveSelected() {
  const int row = m_buttons->currentRow();
  if (row < 0) return;
  // takeItem() hands ownership back, so the item has to be deleted here.
  delete m_buttons->takeItem(row);
}

void CDlgCustomize::AddSeparator() {
  const int at = m_buttons->currentRow() < 0 ? m_buttons->count() : m_buttons->currentRow() + 1;
  m_buttons->insertItem(at, MakeItem(0));
  m_buttons->setCurrentRow(at);
}

void CDlgCustomize::MoveSelected(int delta) {
  const int row = m_buttons->currentRow();
  const int to = row + delta;
  // The row needs its own test: with nothing selected it is -1, and moving down would give a
  // target of 0, which looks valid.
  if (row < 0 || to < 0 || to >= m_buttons->count()) return;
  // The row is taken out before the insertion, so the target counts in the shortened list: moving
  // A down in A B C leaves B C, and inserting at 1 gives B A C.
  m_buttons->insertItem(to, m_buttons->takeItem(row));
  m_buttons->setCurrentRow(to);
}

void CDlgCustomize::ResetLayout() {
  // Only the list is refilled, so Cancel still drops a reset.
  m_buttons->clear();
  for (const int id : ToolbarCommands()) m_buttons->addItem(MakeItem(id));
}

}  // namespace folivra
