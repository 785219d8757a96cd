#pragma once
// What the bookmark code needs of a tree of items: walking it, inserting, relabelling, deleting and expanding
// items. Every item carries one node (CTxtNode.h) and owns it: the node lives until DeleteNodes takes it or its
// item is deleted. The widget tree of the pane and MemoryBookmarkTree implement it.

#include <memory>
#include <string_view>

#include "bookmarks/CTxtNode.h"

namespace folivra {

// An item of a tree, opaque to the bookmark code. nullptr means "none"; as a parent it means the top level.
struct TreeItemHandle;
using TreeItem = TreeItemHandle*;

// Image indexes of the items' pictures, used for both the normal and the selected picture.
inline constexpr int kFolderImage = 0;
inline constexpr int kBookImage = 1;

class BookmarkTree {
 public:
  virtual ~BookmarkTree() = default;

  // First child of item; with nullptr, the first top-level item. nullptr when there is none.
  virtual TreeItem FirstChild(TreeItem item) const = 0;
  virtual TreeItem NextSibling(TreeItem item) const = 0;
  // nullptr for a top-level item.
  virtual TreeItem Parent(TreeItem item) const = 0;

  // Inserts a new item under parent (nullptr: the top level) just before `before`, which must be a child of
  // parent, or as the last child when `before` is nullptr. The item takes ownership of node.
  virtual TreeItem InsertItem(TreeItem parent, TreeItem before, std::u16string_view label, int image,
                              std::unique_ptr<CTxtNode> node) = 0;
  // The item's node, or nullptr when it has none.
  virtual CTxtNode* GetNode(TreeItem item) const = 0;
  // Detaches the node from its item and hands it to the caller.
  virtual std::unique_ptr<CTxtNode> TakeNode(TreeItem item) = 0;
  virtual void SetLabel(TreeItem item, std::u16string_view label) = 0;
  // Removes the item with everything below it; nodes still attached to those items are destroyed with them.
  virtual void DeleteItem(TreeItem item) = 0;
  virtual void Expand(TreeItem item) = 0;

  TreeItem TopItem() const { return FirstChild(nullptr); }
};

}  // namespace folivra
