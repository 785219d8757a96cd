/*
 * Changes a bookmark tree whose items carry a label and a node, keeps the two in step, and refuses
 * with null or false what does not fit, such as one child too many in a folder. A move copies the
 * subtree and then deletes the original; the copy takes the nodes over, so the original is an
 * empty shell by then. The walk that copying uses also lists the folders.
 */
#include "bookmarks/BookmarkEdits.h"

#include <memory>

#include "bookmarks/BookmarkStore.h"

namespace folivra {
namespace {

// Calls fn(item, depth) for item and everything below it, parent before children; depth 0 is item.
template <typename Fn>
void ForEachInSubtree(const BookmarkTree& tree, TreeItem item, Fn fn) {
  TreeItem at = item;
  int depth = 0;
  while (at) {
    fn(at, depth);
    if (TreeItem child = tree.FirstChild(at)) {
      at = child;
      ++depth;
      continue;
    }
    // Climbs until a sibling is found but never past item, so the siblings of item itself are not
    // visited.
    while (at != item && !tree.NextSibling(at)) {
      at = tree.Parent(at);
      --depth;
    }
    at = at == item ? nullptr : tree.NextSibling(at);
  }
}

}  // namespace

bool FolderIsFull(const BookmarkTree& tree, TreeItem folder) {
  if (!folder) return false;  // the top level holds one item; only it is stored
  int count = 0;
  for (TreeItem c = tree.FirstChild(folder); c; c = tree.NextSibling(c)) {
    // Stops at the limit, so a long list of children is not counted to its end.
    if (++count >= kMaxStoredChildren) return true;
  }
  return false;
}

TreeItem AddFolder(BookmarkTree& tree, TreeItem parent, std::u16string_view name) {
  if (FolderIsFull(tree, parent)) return nullptr;
  auto node = std::make_unique<CTxtFolder>(name);
  // Copied out first, because node is moved away in the call that also needs the label.
  const std::u16string label = node->m_name;
  return tree.InsertItem(parent, nullptr, label, kFolderImage, std::move(node));
}

bool PathFitsBook(std::u16string_view path) { return path.size() <= kMaxPathLength; }

TreeItem AddBook(BookmarkTree& tree, TreeItem parent, std::u16string_view name, std::u16string_view path,
                 int32_t position) {
  // A path that is too long is refused, not cut, since a shortened one would name another file.
  if (!PathFitsBook(path) || FolderIsFull(tree, parent)) return nullptr;
  auto node = std::make_unique<CTxtBook>(name, path, position);
  const std::u16string label = node->m_name;
  return tree.InsertItem(parent, nullptr, label, kBookImage, std::move(node));
}

bool RenameItem(BookmarkTree& tree, TreeItem item, std::u16string_view name) {
  CTxtNode* node = tree.GetNode(item);
  const std::u16string fitted = FitText(name, kMaxNameLength);
  if (!node || fitted.empty()) return false;
  node->m_name = fitted;
  tree.SetLabel(item, fitted);
  return true;
}

void RemoveItem(BookmarkTree& tree, TreeItem item) {
  if (!item) return;
  // The nodes go first, while the items that lead to them still exist.
  DeleteNodes(tree, item);
  tree.DeleteItem(item);
}

bool IsSelfOrAncestor(const BookmarkTree& tree, TreeItem ancestor, TreeItem item) {
  for (TreeItem at = item; at; at = tree.Parent(at))
    if (at == ancestor) return true;
  return false;
}

TreeItem CopySubtree(BookmarkTree& tree, TreeItem item, TreeItem newParent, TreeItem before) {
  std::vector<TreeItem> copies;  // copies[d]: the newest copy at depth d, the parent of what follows at d + 1
  ForEachInSubtree(tree, item, [&](TreeItem at, int depth) {
    // Takes the node out of the original, which must then be deleted, as MoveItem does. newParent
    // must not lie within item, or the walk would run into its own copies.
    std::unique_ptr<CTxtNode> node = tree.TakeNode(at);
    const bool folder = !node || node->IsFolder();
    const std::u16string label = node ? node->m_name : std::u16string();
    const TreeItem parent = depth == 0 ? newParent : copies[static_cast<size_t>(depth - 1)];
    const TreeItem copy = tree.InsertItem(parent, depth == 0 ? before : nullptr, label,
                                          folder ? kFolderImage : kBookImage, std::move(node));
    // Drops the deeper copies of the branch just left: with depths 0 to 2 held, an item at depth 1
    // keeps copies[0] and becomes the new copies[1].
    copies.resize(static_cast<size_t>(depth));
    copies.push_back(copy);
  });
  return copies.empty() ? nullptr : copies.front();
}

bool MoveItem(BookmarkTree& tree, TreeItem target, TreeItem dragged) {
  if (!target || !dragged || IsSelfOrAncestor(tree, dragged, target)) return false;
  const CTxtNode* node = tree.GetNode(target);
  if (!node) return false;
  // Dropped on a book, the item goes into that book's folder, before the book; a book without a
  // parent takes nothing.
  const TreeItem folder = node->IsFolder() ? target : tree.Parent(target);
  if (!folder) return false;
  // A full folder takes no more, except its own child moving within it.
  if (tree.Parent(dragged) != folder && FolderIsFull(tree, folder)) return false;
  CopySubtree(tree, dragged, folder, node->IsFolder() ? nullptr : target);
  tree.DeleteItem(dragged);
  return true;
}

std::vector<FolderEntry> ListFolders(const BookmarkTree& tree) {
  std::vector<FolderEntry> entries;
  for (TreeItem top = tree.TopItem(); top; top = tree.NextSibling(top)) {
    // A book has nothing below it, so skipping books skips nothing else.
    ForEachInSubtree(tree, top, [&](TreeItem at, int depth) {
      const CTxtNode* node = tree.GetNode(at);
      if (!node || !node->IsFolder()) return;
      // Indents by two spaces a level, so a folder at depth 2 gets four.
      entries.push_back({std::u16string(2 * static_cast<size_t>(depth), u' ') + node->m_name, at});
    });
  }
  return entries;
}

}  // namespace folivra
