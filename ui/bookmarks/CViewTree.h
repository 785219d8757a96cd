#pragma once
// The tree control of the bookmark pane: a QTreeWidget whose items each own one bookmark node (CTxtNode), and
// the BookmarkTree the stored form and the edits work on. Every change it makes to the bookmarks (new book or
// folder, rename, remove, move) emits treeChanged() once done, so the pane can save at once.
//
// Labels are edited in place (the Rename command, F2, or a click on a selected label); an empty label is
// refused with a message and the old name stays. Items are moved by drag and drop with MoveItem's rules
// (onto a folder: its last child; onto a book: just before it), never with Qt's own row moves.

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <cstdint>

#include "bookmarks/BookmarkTree.h"

namespace folivra {

class CViewTree : public QTreeWidget, public BookmarkTree {
  Q_OBJECT

 public:
  explicit CViewTree(QWidget* parent = nullptr);
  ~CViewTree() override;

  static QTreeWidgetItem* ToQt(TreeItem item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
  static TreeItem ToHandle(QTreeWidgetItem* item) { return reinterpret_cast<TreeItem>(item); }

  // BookmarkTree.
  TreeItem FirstChild(TreeItem item) const override;
  TreeItem NextSibling(TreeItem item) const override;
  TreeItem Parent(TreeItem item) const override;
  TreeItem InsertItem(TreeItem parent, TreeItem before, std::u16string_view label, int image,
                      std::unique_ptr<CTxtNode> node) override;
  CTxtNode* GetNode(TreeItem item) const override;
  std::unique_ptr<CTxtNode> TakeNode(TreeItem item) override;
  void SetLabel(TreeItem item, std::u16string_view label) override;
  void DeleteItem(TreeItem item) override;
  void Expand(TreeItem item) override;

  CTxtNode* NodeOf(const QTreeWidgetItem* item) const;
  // The item's node when it is a book, otherwise null.
  const CTxtBook* BookOf(const QTreeWidgetItem* item) const;

  // Changes; each emits treeChanged() when it changed something. New items are neither selected nor shown,
  // and their parent is not expanded.
  QTreeWidgetItem* NewFolder(QTreeWidgetItem* parent, const QString& name);
  // Null, with nothing added, when the path is longer than a book keeps (511 UTF-16 units).
  QTreeWidgetItem* NewBook(QTreeWidgetItem* parent, const QString& name, const QString& path, int32_t position);
  // False, with the message "The name should not be empty string!", for an empty name.
  bool RenameTo(QTreeWidgetItem* item, const QString& name);
  void Remove(QTreeWidgetItem* item);
  // MoveItem(target, dragged); false when nothing moved.
  bool DropItem(QTreeWidgetItem* target, QTreeWidgetItem* dragged);

  // Drag state: the item whose drag began and the item under the pointer at the last move (both may be null).
  void BeginDrag(QTreeWidgetItem* item);
  QTreeWidgetItem* DraggedItem() const;
  QTreeWidgetItem* DropTarget() const;
  // Ends the drag; moves the dragged item onto target unless target is null or the dragged item itself.
  void EndDrag(QTreeWidgetItem* target);
  void CancelDrag();

 signals:
  void treeChanged();
  // A book was double-clicked.
  void bookActivated(QTreeWidgetItem* item);
  // The context menu was asked for at a point of the viewport (from the keyboard: at the current item).
  void contextMenuAsked(const QPoint& viewportPos, const QPoint& globalPos, bool fromKeyboard);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void SetDropTarget(QTreeWidgetItem* item);

  QPersistentModelIndex m_dragItem;
  QPersistentModelIndex m_dropTarget;
  // The last sibling NextSibling gave and its row: walking a folder's children is then linear, not quadratic
  // (the tree is saved after every change). Checked before use, so edits in between cannot mislead it.
  mutable const QTreeWidgetItem* m_lastSibling = nullptr;
  mutable int m_lastSiblingRow = -1;
};

}  // namespace folivra
