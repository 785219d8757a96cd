/*
 * Keeps the tree as items that own their children, below a hidden root that serves as parent of
 * the top-level items, so inserting and deleting need no special case for the top level. A handle
 * is the item's address cast to the opaque type. Each item also stores its index among its
 * siblings, which insertion and deletion must renumber because sibling steps and later edits rely
 * on it.
 */
#include "bookmarks/MemoryBookmarkTree.h"

namespace folivra {

struct MemoryBookmarkTree::Item {
  Item* parent = nullptr;
  size_t index = 0;  // position among the parent's children, kept current so that walking siblings is cheap
  // Held by pointer, so an item's address, and with it its handle, stays the same when this vector
  // grows or shifts.
  std::vector<std::unique_ptr<Item>> children;
  std::u16string label;
  int image = 0;
  bool expanded = false;
  std::unique_ptr<CTxtNode> node;
};

MemoryBookmarkTree::MemoryBookmarkTree() : m_root(std::make_unique<Item>()) {}
MemoryBookmarkTree::~MemoryBookmarkTree() = default;

MemoryBookmarkTree::Item* MemoryBookmarkTree::ParentOrRoot(TreeItem item) const {
  return item ? ToItem(item) : m_root.get();
}

TreeItem MemoryBookmarkTree::FirstChild(TreeItem item) const {
  const Item* it = ParentOrRoot(item);
  return it->children.empty() ? nullptr : ToHandle(it->children.front().get());
}

TreeItem MemoryBookmarkTree::NextSibling(TreeItem item) const {
  if (!item) return nullptr;
  const Item* it = ToItem(item);
  // The parent is never null here: only the hidden root lacks one, and it is never handed out.
  const auto& siblings = it->parent->children;
  return it->index + 1 < siblings.size() ? ToHandle(siblings[it->index + 1].get()) : nullptr;
}

TreeItem MemoryBookmarkTree::Parent(TreeItem item) const {
  if (!item) return nullptr;
  Item* parent = ToItem(item)->parent;
  return parent == m_root.get() ? nullptr : ToHandle(parent);
}

TreeItem MemoryBookmarkTree::InsertItem(TreeItem parent, TreeItem before, std::u16string_view label, int image,
                                        std::unique_ptr<CTxtNode> node) {
  Item* p = ParentOrRoot(parent);
  size_t at = p->children.size();
  // A `before` that belongs to another parent is ignored and the item goes last.
  if (before && ToItem(before)->parent == p) at = ToItem(before)->index;
  auto item = std::make_unique<Item>();
  item->parent = p;
  item->label = std::u16string(label);
  item->image = image;
  item->node = std::move(node);
  Item* raw = item.get();
  p->children.insert(p->children.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  // Inserting at 1 among three children gives the new item index 1 and moves the old 1 and 2 to 2
  // and 3.
  for (size_t i = at; i < p->children.size(); ++i) p->children[i]->index = i;
  return ToHandle(raw);
}

CTxtNode* MemoryBookmarkTree::GetNode(TreeItem item) const { return item ? ToItem(item)->node.get() : nullptr; }

std::unique_ptr<CTxtNode> MemoryBookmarkTree::TakeNode(TreeItem item) {
  // The move leaves the item's pointer null, so GetNode returns nullptr from then on.
  return item ? std::move(ToItem(item)->node) : nullptr;
}

void MemoryBookmarkTree::SetLabel(TreeItem item, std::u16string_view label) {
  if (item) ToItem(item)->label = std::u16string(label);
}

void MemoryBookmarkTree::DeleteItem(TreeItem item) {
  if (!item) return;
  Item* it = ToItem(item);
  Item* p = it->parent;
  // Parent and index are read before the erase, which destroys the item, its descendants and their
  // nodes.
  const size_t at = it->index;
  p->children.erase(p->children.begin() + static_cast<std::ptrdiff_t>(at));
  for (size_t i = at; i < p->children.size(); ++i) p->children[i]->index = i;
}

void MemoryBookmarkTree::Expand(TreeItem item) {
  if (item) ToItem(item)->expanded = true;
}

// Unlike the overrides above, these three readers need a real item: nullptr would be dereferenced.
const std::u16string& MemoryBookmarkTree::Label(TreeItem item) const { return ToItem(item)->label; }
int MemoryBookmarkTree::Image(TreeItem item) const { return ToItem(item)->image; }
bool MemoryBookmarkTree::IsExpanded(TreeItem item) const { return ToItem(item)->expanded; }
void MemoryBookmarkTree::Clear() { m_root->children.clear(); }

}  // namespace folivra
