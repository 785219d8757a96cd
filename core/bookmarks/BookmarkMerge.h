#pragma once
// Saving the bookmark tree without losing what another process saved meanwhile. The caller keeps the stored
// value as it last read or wrote it (the base); a save reads the stored value again under the settings' write
// lock and keeps both sides' changes (platform/ThreeWayMerge.h): a book mark added in another window survives
// this window's save, and one removed there stays removed unless this window changed it.
//
// Folders are known by their name, books by name and path; a book's position is its value.

#include <cstdint>
#include <vector>

#include "bookmarks/BookmarkTree.h"
#include "platform/SettingsStore.h"
#include "platform/ThreeWayMerge.h"

namespace folivra {

// The tree's stored items (the top-level item and everything below) as merge items.
std::vector<MergeItem> BookmarkMergeItems(const BookmarkTree& tree);
// The merge items of a stored value (the default tree when it is empty or unreadable).
std::vector<MergeItem> BookmarkMergeItems(const std::vector<uint8_t>& bytes);
// Replaces everything in the tree with these items; the top-level item comes out expanded.
void RefillTree(BookmarkTree& tree, const std::vector<MergeItem>& items);

struct MergedSave {
  bool saved = false;    // written and flushed
  bool changed = false;  // the tree took changes another process had stored (it was refilled)
};

// Merges the tree with the stored value and `base`, refills the tree when the merge gave more than it held,
// writes it and flushes the settings. On success `base` becomes what was written.
MergedSave SaveStoreMerged(SettingsStore& settings, BookmarkTree& tree, std::vector<uint8_t>& base);

}  // namespace folivra
