#pragma once
// The changes the bookmark pane and its dialogs make to the tree, kept apart from the widgets so they can be
// checked on any BookmarkTree. Nodes are never copied: moving an item hands its node to the new item.
// After each change the caller saves the tree (SaveStore in BookmarkStore.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bookmarks/BookmarkTree.h"

namespace folivra {

// True when the folder holds as many children as its stored form can count (kMaxStoredChildren): a further
// one would be lost at the next save, so it is refused.
bool FolderIsFull(const BookmarkTree& tree, TreeItem folder);

// A new folder as the last child of parent, collapsed, or nullptr when the parent is full. The name is cut as
// FitText does (63 code units).
TreeItem AddFolder(BookmarkTree& tree, TreeItem parent, std::u16string_view name);
// A new book as the last child of parent. The name is cut to 63 code units; a path longer than 511 is refused
// (a cut path would name another file), as is a book for a full folder: nothing is inserted and the result is
// nullptr.
TreeItem AddBook(BookmarkTree& tree, TreeItem parent, std::u16string_view name, std::u16string_view path,
                 int32_t position);
bool PathFitsBook(std::u16string_view path);

// Gives item a new name (cut to 63 code units) as its node's name and its label. An empty name is refused:
// false, nothing changes.
bool RenameItem(BookmarkTree& tree, TreeItem item, std::u16string_view name);
// Destroys the nodes of item and below, then deletes the item.
void RemoveItem(BookmarkTree& tree, TreeItem item);

// True when `ancestor` is item itself or one of its parents.
bool IsSelfOrAncestor(const BookmarkTree& tree, TreeItem ancestor, TreeItem item);

// Moves dragged with everything below it onto target: onto a folder it becomes the folder's last child, onto
// a book it goes just before the book in the book's folder. Nothing happens when dragged is target or one of
// its ancestors, when target is a top-level book (nothing beside the top-level item could be stored), or when
// the folder it would go into is full and is not its own.
// Returns whether anything moved. The moved items come out collapsed.
bool MoveItem(BookmarkTree& tree, TreeItem target, TreeItem dragged);
// Inserts a copy of item's subtree under newParent (before `before`, or last when nullptr), handing each node
// over to its new item; the old items are left without nodes, for the caller to delete. Returns the new item.
TreeItem CopySubtree(BookmarkTree& tree, TreeItem item, TreeItem newParent, TreeItem before = nullptr);

// The folders as the New book dialog lists them: depth first, parent before children; the text is two spaces
// per level below the top followed by the folder's name.
struct FolderEntry {
  std::u16string text;
  TreeItem item = nullptr;
};
std::vector<FolderEntry> ListFolders(const BookmarkTree& tree);

}  // namespace folivra
