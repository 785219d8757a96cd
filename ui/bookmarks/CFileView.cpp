/*
 * Keeps the bookmark tree, its stored copy and the undo list in step. A change arrives as
 * treeChanged, whose handler first puts m_shown on the undo list and then calls SaveStore(), which
 * merges with the settings and takes a new m_shown. Menu commands pass through OnCommand() and act
 * on m_current, set when the menu is asked for. It is a persistent index, looked up again after a
 * dialog that leads to a change, because the tree can change while the dialog is open.
 */
#include "ui/bookmarks/CFileView.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include "bookmarks/BookmarkMerge.h"
#include "bookmarks/BookmarkStore.h"
#include "ui/bookmarks/CDlgNewBook.h"
#include "ui/bookmarks/CDlgPropBook.h"
#include "ui/bookmarks/CDlgPropFolder.h"
#include "ui/bookmarks/CViewTree.h"
#include "ui/common/MessageBox.h"
#include "ui/common/AppEvents.h"
#include "ui/common/Utf16.h"

namespace folivra {
CFileView::CFileView(SettingsStore& settings, QWidget* parent)
    : QDockWidget(tr("Book Marks"), parent), m_settings(settings) {
  setObjectName(QStringLiteral("133"));
  setAllowedAreas(Qt::AllDockWidgetAreas);

  m_wndFileView = new CViewTree(this);
  setWidget(m_wndFileView);

  m_menu = new QMenu(tr("Explorer"), this);
  const auto add = [this](int id, const QString& text) {
    QAction* action = m_menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions[id] = action;
  };
  add(kCmdBookOpen, tr("&Open (double click)"));
  add(kCmdBookNewFolder, tr("New Folder"));
  m_menu->addSeparator();
  add(kCmdBookRename, tr("Rename"));
  add(kCmdBookRemove, tr("&Remove"));
  add(kCmdBookProperties, tr("&Properities..."));
  // Comes after the add() calls: UpdateCommands() dereferences m_actions[id], and operator[] would
  // put in a null pointer for an id not yet added.
  UpdateCommands();

  connect(m_wndFileView, &CViewTree::contextMenuAsked, this, &CFileView::ShowContextMenu);
  connect(m_wndFileView, &CViewTree::bookActivated, this, [this](QTreeWidgetItem* item) { OpenBook(item); });
  // m_shown still holds the earlier state here, as only LoadStore() and SaveStore() set it; saving
  // first would push the new state instead.
  connect(m_wndFileView, &CViewTree::treeChanged, this, [this] {
    // The tree as it was before this change, for Undo.
    m_undo.push_back(m_shown);
    if (m_undo.size() > kUndoSteps) m_undo.erase(m_undo.begin());
    emit storeSaved(SaveStore());
  });

  LoadStore();
}

CFileView::~CFileView() {
  // The tree is still whole here: it is destroyed with the pane's children after this.
  SaveStore();
}

QAction* CFileView::CommandAction(int id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CFileView::LoadStore() {
  folivra::LoadStore(m_settings, *m_wndFileView);
  // The tree as just read becomes the base from which the next save tells this pane's changes from
  // another process's.
  m_base = StoreBytes(*m_wndFileView);
  m_shown = BookmarkMergeItems(*m_wndFileView);
  m_undo.clear();
}

bool CFileView::Undo() {
  if (m_undo.empty()) return false;
  // m_shown is not pushed anywhere, so there is no redo. With states A, B, C and C on show, m_undo
  // is {A, B}: one call brings back B and leaves {A}, and SaveStore() then renews m_shown.
  const std::vector<MergeItem> before = std::move(m_undo.back());
  m_undo.pop_back();
  RefillTree(*m_wndFileView, before);
  // Refilling replaces the items, so the command target is dropped and the commands stay disabled
  // until a menu is asked for again.
  m_current = QPersistentModelIndex();
  UpdateCommands();
  emit storeSaved(SaveStore());
  return true;
}

namespace {

// An item's place in the tree as the labels from the top down; what stays of it when the tree is refilled.
QStringList LabelPath(const QTreeWidgetItem* item) {
  QStringList path;
  for (; item; item = item->parent()) path.prepend(item->text(0));
  return path;
}

}  // namespace

bool CFileView::SaveStore() {
  // Another window may have saved book marks since: they are merged in, and the tree shows them.
  QList<QStringList> expanded;
  // Expanded items and the current one are noted as label paths before the merge, since item
  // pointers may not survive it.
  for (QTreeWidgetItemIterator it(m_wndFileView); *it; ++it) {
    if ((*it)->isExpanded()) expanded << LabelPath(*it);
  }
  const QStringList current = LabelPath(m_wndFileView->currentItem());
  const MergedSave save = SaveStoreMerged(m_settings, *m_wndFileView, m_base);
  if (save.changed) {
    for (QTreeWidgetItemIterator it(m_wndFileView); *it; ++it) {
      const QStringList path = LabelPath(*it);
      if (expanded.contains(path)) (*it)->setExpanded(true);
      if (path == current) m_wndFileView->setCurrentItem(*it);
    }
    UpdateCommands();
  }
  // Taken whether or not the save succeeded, so the next undo step starts from what the tree
  // really shows.
  m_shown = BookmarkMergeItems(*m_wndFileView);
  return save.saved;
}

QTreeWidgetItem* CFileView::CurrentItem() const {
  // The index turns invalid when its row is removed, so a deleted item reads as null and not as a
  // dangling pointer.
  return m_current.isValid() ? m_wndFileView->itemFromIndex(m_current) : nullptr;
}

void CFileView::UpdateCommands() {
  const QTreeWidgetItem* item = CurrentItem();
  const CTxtNode* node = m_wndFileView->NodeOf(item);
  // NodeOf() accepts null, so with no target all five commands end up disabled.
  m_actions[kCmdBookOpen]->setEnabled(node && !node->IsFolder());
  m_actions[kCmdBookNewFolder]->setEnabled(node && node->IsFolder());
  for (int id : {kCmdBookRename, kCmdBookProperties}) m_actions[id]->setEnabled(item != nullptr);
  // The top-level folder holds every book mark and is where new ones go: it stays.
  m_actions[kCmdBookRemove]->setEnabled(item && item->parent());
}

void CFileView::PrepareContextMenu(const QPoint& viewportPos, bool fromKeyboard) {
  QTreeWidgetItem* item = fromKeyboard ? m_wndFileView->currentItem() : m_wndFileView->itemAt(viewportPos);
  m_current = QPersistentModelIndex(item ? m_wndFileView->indexFromItem(item) : QModelIndex());
  if (item) {
    m_wndFileView->setCurrentItem(item);
  } else {
    m_wndFileView->clearSelection();
  }
  UpdateCommands();
}

void CFileView::ShowContextMenu(const QPoint& viewportPos, const QPoint& globalPos, bool fromKeyboard) {
  PrepareContextMenu(viewportPos, fromKeyboard);
  m_menu->popup(globalPos);
}

bool CFileView::OnCommand(int id) {
  QAction* action = CommandAction(id);
  if (!action) return false;
  // The tree may have changed since the menu opened. The enabled check that follows also
  // guarantees a non-null item for every case below.
  UpdateCommands();
  if (!action->isEnabled()) return false;
  QTreeWidgetItem* item = CurrentItem();
  switch (id) {
    case kCmdBookOpen:
      return OpenBook(item);
    case kCmdBookNewFolder:
      OnNewFolder();
      return true;
    case kCmdBookRename:
      m_wndFileView->editItem(item);
      return true;
    case kCmdBookRemove:
      OnRemove(item);
      return true;
    case kCmdBookProperties:
      OnProperties();
      return true;
    default:
      return false;
  }
}

namespace {

// Counts books at any depth but no folders: a folder with one book and a subfolder of two gives 1
// + 2 = 3. A book or an empty folder gives 0, so OnRemove() removes it without asking.
int CountBooks(const QTreeWidgetItem* item, const CViewTree& tree) {
  int books = 0;
  for (int i = 0; i < item->childCount(); ++i) {
    const QTreeWidgetItem* child = item->child(i);
    const CTxtNode* node = tree.NodeOf(child);
    books += node && !node->IsFolder() ? 1 : CountBooks(child, tree);
  }
  return books;
}

}  // namespace

void CFileView::OnRemove(QTreeWidgetItem* item) {
  // A folder's books go with it: asked first, since nothing brings them back.
  if (const int books = CountBooks(item, *m_wndFileView); books > 0) {
    const QString text = tr("The folder \"%1\" holds %2. Remove it with everything in it?")
                             .arg(item->text(0), books == 1 ? tr("a book mark") : tr("%1 book marks").arg(books));
    if (ShowMessage(this, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) return;
    item = CurrentItem();  // the box ran an event loop
    if (!item || !item->parent()) return;
  }
  m_wndFileView->Remove(item);
  UpdateCommands();
}

void CFileView::OnNewFolder() {
  CDlgPropFolder dlg(QString(), true, this);
  if (dlg.exec() != QDialog::Accepted) return;
  // The dialog may have run for a while: the item must still be there.
  QTreeWidgetItem* parent = CurrentItem();
  if (parent && !m_wndFileView->NewFolder(parent, dlg.m_name)) {
    ShowMessage(this, tr("This folder holds as many book marks as can be kept. Choose another folder."));
  }
}

void CFileView::OnProperties() {
  QTreeWidgetItem* item = CurrentItem();
  const CTxtNode* node = m_wndFileView->NodeOf(item);
  if (!node) return;
  // Either dialog only shows; nothing changes whichever button closes it.
  if (const CTxtBook* book = m_wndFileView->BookOf(item)) {
    // exec() runs an event loop in which the node could go away; the dialog holds copies, and book
    // is not used afterwards.
    CDlgPropBook dlg(FromU16(book->m_name), FromU16(book->m_path), book->m_position, this);
    dlg.exec();
  } else {
    CDlgPropFolder dlg(FromU16(node->m_name), false, this);
    dlg.exec();
  }
}

bool CFileView::AddBookmark(const QString& path, int32_t position) {
  CDlgNewBook dlg(*m_wndFileView, path, position, this);
  return dlg.exec() == QDialog::Accepted;
}

QObject* CFileView::OpenBookReceiver() const {
  // A QPointer reads as null once its object is destroyed, so a receiver that has gone gives way
  // to the nearest main window above the pane.
  if (m_openBookReceiver) return m_openBookReceiver;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

bool CFileView::OpenBook(QTreeWidgetItem* item) {
  const CTxtBook* book = m_wndFileView->BookOf(item);
  QObject* receiver = OpenBookReceiver();
  if (!book || !receiver) return false;
  // The event carries its own copy of the path: the node stays the tree's.
  QCoreApplication::postEvent(receiver, new OpenBookEvent(FromU16(book->m_path), book->m_position));
  // True means queued, not opened: the event loop delivers the event later, and postEvent() has
  // taken ownership of it.
  return true;
}

}  // namespace folivra
