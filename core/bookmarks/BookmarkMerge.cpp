/*
 * Turns the live tree, the stored value and the caller's base into lists of keyed items, merges
 * them and builds the tree again from the result. Stored bytes pass through a temporary in-memory
 * tree, so their keys come from the same walk as the live tree's. SaveStoreMerged reads, merges,
 * refills and writes inside one exclusive section, and moves the base forward only when write and
 * flush both succeed.
 */
#include "bookmarks/BookmarkMerge.h"

#include <memory>
#include <span>
#include <string>

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"

namespace folivra {

namespace {

// Lowest byte first whatever the machine's byte order: 258 gives 02 01 00 00, and -1 gives four FF
// bytes.
std::vector<uint8_t> PositionBytes(int32_t position) {
  const auto v = static_cast<uint32_t>(position);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

int32_t PositionOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != 4) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                              (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// Keys start with the kind, so that a folder and a book of one name stay apart; a book's path follows a NUL,
// which no name holds.
constexpr char16_t kFolderKey = u'F';
constexpr char16_t kBookKey = u'B';

void CollectItems(const BookmarkTree& tree, TreeItem first, std::vector<MergeItem>& out) {
  for (TreeItem item = first; item; item = tree.NextSibling(item)) {
    const CTxtNode* node = tree.GetNode(item);
    // An item without a node is left out with everything below it, as in the stored form.
    if (!node) continue;
    MergeItem merged;
    if (node->IsFolder()) {
      merged.key = kFolderKey + FitText(node->m_name, kMaxNameLength);
      CollectItems(tree, tree.FirstChild(item), merged.children);
    } else {
      const auto* book = static_cast<const CTxtBook*>(node);
      // FitText stops at the first NUL, so the separator is the only one in the key: name "a" and
      // path "b" give B, a, NUL, b.
      merged.key = kBookKey + FitText(book->m_name, kMaxNameLength) + u'\0' + FitText(book->m_path, kMaxPathLength);
      merged.value = PositionBytes(book->m_position);
    }
    out.push_back(std::move(merged));
  }
}

void InsertItems(BookmarkTree& tree, TreeItem parent, const std::vector<MergeItem>& items) {
  for (const MergeItem& item : items) {
    if (item.key.empty()) continue;
    const std::u16string_view rest = std::u16string_view(item.key).substr(1);
    if (item.key[0] == kFolderKey) {
      const TreeItem folder = tree.InsertItem(parent, nullptr, rest, kFolderImage, std::make_unique<CTxtFolder>(rest));
      InsertItems(tree, folder, item.children);
    } else {
      const size_t nul = rest.find(u'\0');
      const std::u16string_view name = rest.substr(0, nul);
      const std::u16string_view path = nul == std::u16string_view::npos ? std::u16string_view() : rest.substr(nul + 1);
      tree.InsertItem(parent, nullptr, name, kBookImage,
                      std::make_unique<CTxtBook>(name, path, PositionOf(item.value)));
    }
  }
}

}  // namespace

std::vector<MergeItem> BookmarkMergeItems(const BookmarkTree& tree) {
  std::vector<MergeItem> items;
  CollectItems(tree, tree.TopItem(), items);
  // Only the top-level item is stored.
  if (items.size() > 1) items.resize(1);
  return items;
}

std::vector<MergeItem> BookmarkMergeItems(const std::vector<uint8_t>& bytes) {
  MemoryBookmarkTree tree;
  FillTree(tree, std::span<const uint8_t>(bytes));
  return BookmarkMergeItems(tree);
}

// Handles into the old tree are invalid afterwards.
void RefillTree(BookmarkTree& tree, const std::vector<MergeItem>& items) {
  while (const TreeItem top = tree.TopItem()) tree.DeleteItem(top);
  InsertItems(tree, nullptr, items);
  if (const TreeItem top = tree.TopItem()) tree.Expand(top);
}

MergedSave SaveStoreMerged(SettingsStore& settings, BookmarkTree& tree, std::vector<uint8_t>& base) {
  MergedSave result;
  result.saved = settings.WriteExclusive([&] {
    // Read inside the exclusive section: a value read earlier could miss another process's save,
    // which the write below would then overwrite.
    const std::vector<uint8_t> theirs =
        settings.ReadBinary(keys::kStoreSection, keys::kStoreValue).value_or(std::vector<uint8_t>());
    const std::vector<MergeItem> mine = BookmarkMergeItems(tree);
    const std::vector<MergeItem> merged = MergeLists(BookmarkMergeItems(base), mine, BookmarkMergeItems(theirs));
    // When the merge equals what the tree holds, the tree is left alone, so its item handles and
    // expanded folders survive.
    if (merged != mine) {
      RefillTree(tree, merged);
      result.changed = true;
    }
    const std::vector<uint8_t> bytes = StoreBytes(tree);
    const bool written = settings.WriteBinary(keys::kStoreSection, keys::kStoreValue, bytes);
    const bool ok = settings.Flush() && written;
    // After a failure the base stays at the last value known to be stored, so the next merge still
    // sees this window's changes as changes. A refilled tree stays refilled even then.
    if (ok) base = bytes;
    return ok;
  });
  return result;
}

}  // namespace folivra
