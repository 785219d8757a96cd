/*
 * Gives each tree item a bookmark node and turns user actions into bookmark edits. NewFolder,
 * NewBook, RenameTo, Remove and DropItem each hand the work to a shared edit function, passing the
 * tree itself, and emit treeChanged afterwards. A drag runs from BeginDrag() through move events
 * that set the drop target, which the delegate paints as selected, to EndDrag(), which passes both
 * items to DropItem(). The dragged item and the target are held as persistent indexes, so one
 * removed meanwhile reads as null.
 */
#include "ui/bookmarks/CViewTree.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "bookmarks/BookmarkEdits.h"
#include "ui/bookmarks/BookmarkIcons.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Utf16.h"

namespace folivra {
namespace {

// Only drags that began in a bookmark tree are taken; the data itself is the tree's drag state.
const QString kDragFormat = QStringLiteral("application/x-folivra-bookmark");

// A tree item that owns its bookmark node.
class BookmarkItem final : public QTreeWidgetItem {
 public:
  static constexpr int kType = QTreeWidgetItem::UserType + 1;
  explicit BookmarkItem(std::unique_ptr<CTxtNode> node) : QTreeWidgetItem(kType), m_node(std::move(node)) {}
  std::unique_ptr<CTxtNode> m_node;
};

// The type value is checked before the cast, so null or an item of another kind gives null. The
// const_cast lets NodeOf() hand out a changeable node from a const item.
BookmarkItem* AsBookmark(const QTreeWidgetItem* item) {
  return item && item->type() == BookmarkItem::kType ? static_cast<BookmarkItem*>(const_cast<QTreeWidgetItem*>(item))
                                                     : nullptr;
}

// Label editing (the end of an edit goes to RenameTo, never straight into the item) and the drop highlight.
class BookmarkDelegate final : public QStyledItemDelegate {
 public:
  explicit BookmarkDelegate(CViewTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(static_cast<int>(kMaxNameLength));
    return editor;
  }

  // The model argument stays unused: writing the text through it would change the label even when
  // the name is refused.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = m_tree->itemFromIndex(index);
    if (line && item) m_tree->RenameTo(item, line->text());
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    // The state is changed on a copy of the option, so the highlight leaves the real selection
    // alone during a drag.
    if (QTreeWidgetItem* target = m_tree->DropTarget(); target && m_tree->indexFromItem(target) == index)
      opt.state |= QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, opt, index);
  }

 private:
  CViewTree* m_tree;
};

}  // namespace

CViewTree::CViewTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("4"));
  setColumnCount(1);
  header()->hide();
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Double click is left out of the edit triggers because it opens a book or toggles a folder.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setItemDelegate(new BookmarkDelegate(this));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setMouseTracking(true);  // hover highlight follows the pointer
}

// The removal must happen in this body, because RemoveItem() is given this object as its tree and
// the overrides are gone once a base destructor runs. It is called directly and not through
// Remove(), so no treeChanged goes out for a tree being emptied.
CViewTree::~CViewTree() {
  // Nodes first, then their items, as the store expects of the tree.
  while (QTreeWidgetItem* top = topLevelItem(0)) RemoveItem(*this, ToHandle(top));
}

// ---- BookmarkTree -------------------------------------------------------------------------------------------

TreeItem CViewTree::FirstChild(TreeItem item) const {
  if (!item) return ToHandle(topLevelItem(0));
  return ToHandle(ToQt(item)->child(0));
}

TreeItem CViewTree::NextSibling(TreeItem item) const {
  QTreeWidgetItem* it = ToQt(item);
  if (!it) return nullptr;
  QTreeWidgetItem* parent = it->parent();
  const auto at = [&](int row) { return parent ? parent->child(row) : topLevelItem(row); };
  int row = m_lastSiblingRow;
  // The remembered row counts only if the item is still found there; otherwise the row is searched
  // for. For children a, b, c, the call for a finds row 0 and remembers b at row 1, so the call
  // for b goes straight to row 2. m_lastSibling is compared but not dereferenced, so it may point
  // to a deleted item.
  if (it != m_lastSibling || at(row) != it) row = parent ? parent->indexOfChild(it) : indexOfTopLevelItem(it);
  QTreeWidgetItem* next = at(row + 1);
  m_lastSibling = next;
  m_lastSiblingRow = row + 1;
  return ToHandle(next);
}

TreeItem CViewTree::Parent(TreeItem item) const { return item ? ToHandle(ToQt(item)->parent()) : nullptr; }

TreeItem CViewTree::InsertItem(TreeItem parent, TreeItem before, std::u16string_view label, int image,
                               std::unique_ptr<CTxtNode> node) {
  auto* item = new BookmarkItem(std::move(node));  // owned by the tree once inserted below
  item->setText(0, FromU16(label));
  item->setIcon(0, BookmarkIcon(image));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                 Qt::ItemIsDropEnabled);
  QTreeWidgetItem* p = ToQt(parent);
  QTreeWidgetItem* b = ToQt(before);
  if (p) {
    // A before that is not a child of this parent is ignored and the item is appended. With
    // children a, b, c, before = b gives 1 and the order a, new, b, c; null gives 3, the end.
    const int at = b && b->parent() == p ? p->indexOfChild(b) : p->childCount();
    p->insertChild(at, item);
  } else {
    const int at = b && !b->parent() ? indexOfTopLevelItem(b) : topLevelItemCount();
    insertTopLevelItem(at, item);
  }
  return ToHandle(item);
}

CTxtNode* CViewTree::GetNode(TreeItem item) const { return NodeOf(ToQt(item)); }

// The item stays in the tree without its node, and NodeOf() gives null for it from then on.
std::unique_ptr<CTxtNode> CViewTree::TakeNode(TreeItem item) {
  BookmarkItem* b = AsBookmark(ToQt(item));
  return b ? std::move(b->m_node) : nullptr;
}

void CViewTree::SetLabel(TreeItem item, std::u16string_view label) {
  if (QTreeWidgetItem* it = ToQt(item)) it->setText(0, FromU16(label));
}

void CViewTree::DeleteItem(TreeItem item) { delete ToQt(item); }  // Qt unlinks it; its children go with it

void CViewTree::Expand(TreeItem item) {
  if (QTreeWidgetItem* it = ToQt(item)) it->setExpanded(true);
}

CTxtNode* CViewTree::NodeOf(const QTreeWidgetItem* item) const {
  BookmarkItem* b = AsBookmark(item);
  return b ? b->m_node.get() : nullptr;
}

const CTxtBook* CViewTree::BookOf(const QTreeWidgetItem* item) const {
  const CTxtNode* node = NodeOf(item);
  // The cast rests on the rule that a node that is not a folder is a CTxtBook.
  return node && !node->IsFolder() ? static_cast<const CTxtBook*>(node) : nullptr;
}

// ---- changes ------------------------------------------------------------------------------------------------

QTreeWidgetItem* CViewTree::NewFolder(QTreeWidgetItem* parent, const QString& name) {
  QTreeWidgetItem* item = ToQt(AddFolder(*this, ToHandle(parent), ToU16(name)));
  if (item) emit treeChanged();
  return item;
}

QTreeWidgetItem* CViewTree::NewBook(QTreeWidgetItem* parent, const QString& name, const QString& path,
                                    int32_t position) {
  QTreeWidgetItem* item = ToQt(AddBook(*this, ToHandle(parent), ToU16(name), ToU16(path), position));
  if (item) emit treeChanged();
  return item;
}

bool CViewTree::RenameTo(QTreeWidgetItem* item, const QString& name) {
  if (name.isEmpty()) {
    // Shown once the editor has closed: a box opened while the editor commits would take its focus and
    // make it commit again.
    QMetaObject::invokeMethod(
        this, [this] { ShowMessage(this, tr("The name should not be empty string!")); }, Qt::QueuedConnection);
    return false;
  }
  if (!RenameItem(*this, ToHandle(item), ToU16(name))) return false;
  viewport()->update();
  emit treeChanged();
  return true;
}

void CViewTree::Remove(QTreeWidgetItem* item) {
  if (!item) return;
  RemoveItem(*this, ToHandle(item));
  emit treeChanged();
}

bool CViewTree::DropItem(QTreeWidgetItem* target, QTreeWidgetItem* dragged) {
  const bool moved = MoveItem(*this, ToHandle(target), ToHandle(dragged));
  viewport()->update();
  if (moved) emit treeChanged();
  return moved;
}

// ---- drag and drop ------------------------------------------------------------------------------------------

void CViewTree::BeginDrag(QTreeWidgetItem* item) {
  m_dragItem = QPersistentModelIndex(item ? indexFromItem(item) : QModelIndex());
  SetDropTarget(nullptr);
}

QTreeWidgetItem* CViewTree::DraggedItem() const { return m_dragItem.isValid() ? itemFromIndex(m_dragItem) : nullptr; }

QTreeWidgetItem* CViewTree::DropTarget() const {
  return m_dropTarget.isValid() ? itemFromIndex(m_dropTarget) : nullptr;
}

void CViewTree::SetDropTarget(QTreeWidgetItem* item) {
  const QPersistentModelIndex next(item ? indexFromItem(item) : QModelIndex());
  // Move events come in quick succession; those that stay on one item cause no repaint.
  if (next == m_dropTarget) return;
  m_dropTarget = next;
  viewport()->update();
}

void CViewTree::EndDrag(QTreeWidgetItem* target) {
  // Read before CancelDrag(), which forgets it. The drag state is cleared before the move, so code
  // reacting to treeChanged finds neither a drag nor a highlight.
  QTreeWidgetItem* dragged = DraggedItem();
  CancelDrag();
  if (dragged && target && target != dragged) DropItem(target, dragged);
}

void CViewTree::CancelDrag() {
  m_dragItem = QPersistentModelIndex();
  SetDropTarget(nullptr);
}

void CViewTree::startDrag(Qt::DropActions) {
  QTreeWidgetItem* item = currentItem();
  if (!item) return;
  BeginDrag(item);
  // The picture of the item with its label, held at (8, 8).
  const QRect rect = visualItemRect(item);
  // Sized in device pixels and then given the ratio: at ratio 2 an item of 100 by 20 gets a pixmap
  // of 200 by 40, still drawn in logical coordinates.
  QPixmap picture(rect.size() * devicePixelRatioF());
  picture.setDevicePixelRatio(devicePixelRatioF());
  picture.fill(Qt::transparent);
  viewport()->render(&picture, QPoint(), QRegion(rect), QWidget::DrawChildren);
  auto* mime = new QMimeData;  // the drag takes it over
  mime->setData(kDragFormat, QByteArray());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->setPixmap(picture);
  drag->setHotSpot(QPoint(8, 8));
  // Returns when the drag is over, with dropEvent() already run if it ended on this tree. The
  // result is ignored: Qt's own startDrag() removes the dragged rows after a MoveAction, which
  // would delete an item that has only changed place.
  drag->exec(Qt::MoveAction, Qt::MoveAction);
  drag->deleteLater();
  CancelDrag();  // a drop has ended the drag already; anything else leaves nothing behind
}

void CViewTree::dragEnterEvent(QDragEnterEvent* event) {
  // DraggedItem() is non-null in the tree where the drag began, so a drag from another bookmark
  // tree is refused even though its format matches.
  if (DraggedItem() && event->mimeData() && event->mimeData()->hasFormat(kDragFormat)) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void CViewTree::dragMoveEvent(QDragMoveEvent* event) {
  if (!DraggedItem()) {
    event->ignore();
    return;
  }
  QTreeWidget::dragMoveEvent(event);  // scrolls when the pointer nears an edge
  SetDropTarget(itemAt(event->position().toPoint()));
  // Set after the base call, whose own verdict on the position would otherwise stand.
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void CViewTree::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDropTarget(nullptr);
  QTreeWidget::dragLeaveEvent(event);
}

void CViewTree::dropEvent(QDropEvent* event) {
  if (!DraggedItem()) {
    event->ignore();
    return;
  }
  // The target comes from the drop position itself; over empty space it is null and EndDrag() only
  // ends the drag. The base handler is not called, as it would move the data itself.
  EndDrag(itemAt(event->position().toPoint()));
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

// ---- mouse and menu -----------------------------------------------------------------------------------------

void CViewTree::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  QTreeWidget::mouseDoubleClickEvent(event);  // a folder opens or closes as usual
  if (event->button() == Qt::LeftButton && item && BookOf(item)) emit bookActivated(item);
}

void CViewTree::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    QTreeWidgetItem* item = currentItem();
    // From the keyboard the menu opens under the current item, or at the viewport's top left
    // corner when there is none.
    const QPoint pos = item ? visualItemRect(item).bottomLeft() : QPoint(0, 0);
    emit contextMenuAsked(pos, viewport()->mapToGlobal(pos), true);
  } else {
    emit contextMenuAsked(event->pos(), event->globalPos(), false);
  }
  // Keeps the event from passing on to the parent widgets, which could show a menu of their own.
  event->accept();
}

}  // namespace folivra
