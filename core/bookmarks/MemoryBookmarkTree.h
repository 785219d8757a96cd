#pragma once
// A BookmarkTree kept in memory, without widgets: for tests and for tools that read or write the stored
// bookmarks. Items own their children and their node.

#include <memory>
#include <string>
#include <vector>

#include "bookmarks/BookmarkTree.h"

namespace folivra {

class MemoryBookmarkTree final : public BookmarkTree {
 public:
  MemoryBookmarkTree();
  ~MemoryBookmarkTree() override;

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

  // What the pane would show of an item.
  const std::u16string& Label(TreeItem item) const;
  int Image(TreeItem item) const;
  bool IsExpanded(TreeItem item) const;
  // Removes every item.
  void Clear();

 private:
  struct Item;
  static Item* ToItem(TreeItem item) { return reinterpret_cast<Item*>(item); }
  static TreeItem ToHandle(Item* item) { return reinterpret_cast<TreeItem>(item); }
  Item* ParentOrRoot(TreeItem item) const;

  std::unique_ptr<Item> m_root;  // holds the top-level items; never handed out
};

}  // namespace folivra
