#pragma once
// The stored form of the bookmark tree and its road between a BookmarkTree and the settings.
//
// The value is one record, the top-level item's, followed at once by its descendants depth first, parent
// before children. A record: a signed 16-bit tag (a folder's number of direct children, 0..32767; a book -1,
// and every negative tag reads as a book), the name as UTF-16LE code units with a 0x0000 terminator, and for a
// book the path likewise and the position as a signed 32-bit integer. All little-endian; no header, no padding.
//
// Reading keeps whatever could be read: a record is inserted once its own fields are whole; a folder that
// announces more children than the value holds keeps those it has; bytes after the top-level record are
// ignored; strings longer than a node's field are cut (CTxtNode.h). When not even the top-level record is
// whole, the default tree is built instead. Nothing is ever read past the value's end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bookmarks/BookmarkTree.h"
#include "bookmarks/StoreBuffer.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace folivra {

// Folders nested deeper than this below the top-level item are skipped when reading (their records are
// consumed, not shown): a crafted value could otherwise nest deeply enough to exhaust the stack of whoever
// walks the tree recursively.
inline constexpr int kMaxStoredDepth = 1024;
// The most children a folder's tag can announce; further children are not written.
inline constexpr int kMaxStoredChildren = 32767;

struct FillResult {
  bool defaultTree = false;    // no value, an empty one, or nothing whole in it: the default tree was built
  bool complete = true;        // every record the value announced was read whole
  bool trailingBytes = false;  // bytes were left after the top-level record
};

// Builds the tree from stored bytes under the top level (expanding the top-level item), or the default tree
// when there are no bytes. The tree is expected to be empty.
FillResult FillTree(BookmarkTree& tree, std::span<const uint8_t> bytes);
// The folder "book marks" holding the empty folder "favourite", both expanded.
void BuildDefaultTree(BookmarkTree& tree);

// Reads the record at cursor with all its descendants and inserts them as the last child of parent, every
// folder collapsed. Advances cursor past what it read. False when the value ended before the record and all
// the children it announced were read (what was whole is inserted all the same).
bool ReadNode(BookmarkTree& tree, TreeItem parent, std::span<const uint8_t> bytes, size_t& cursor);
// Appends the record of item with all its descendants.
void WriteNode(const BookmarkTree& tree, TreeItem item, StoreBuffer& buffer);
// Destroys the nodes of item and of every item below it; the items stay, for the caller to delete.
void DeleteNodes(BookmarkTree& tree, TreeItem item);

// The stored form of the whole tree: the top-level item's record, or no bytes when the tree is empty (which
// makes the next start build the default tree).
std::vector<uint8_t> StoreBytes(const BookmarkTree& tree);

// Reads "store" "data" and fills the tree from it.
FillResult LoadStore(const SettingsStore& settings, BookmarkTree& tree);
// Writes the tree to "store" "data" and flushes the settings, so that a run ended by a crash or a kill keeps
// every change saved so far. Call it after every change. False when writing or flushing failed.
bool SaveStore(SettingsStore& settings, const BookmarkTree& tree);

}  // namespace folivra
