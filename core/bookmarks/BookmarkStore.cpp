#include "bookmarks/BookmarkStore.h"

#include <string_view>

namespace folivra {
namespace {

constexpr std::u16string_view kRootName = u"book marks";
constexpr std::u16string_view kFavouriteName = u"favourite";

// Reads one record's own fields and inserts its item. Sets `children` to the number the record announces
// (0 for a book). Returns nullptr, consuming to the end, when the fields are not whole. With parent marked as
// skipped (skip = true) the record is consumed but nothing is inserted.
struct ReadRecord {
  bool whole = false;
  TreeItem item = nullptr;
  int children = 0;
};

ReadRecord ReadOneRecord(BookmarkTree& tree, TreeItem parent, bool skip, std::span<const uint8_t> bytes,
                         size_t& cursor) {
  ReadRecord r;
  if (cursor + 2 > bytes.size()) {
    cursor = bytes.size();
    return r;
  }
  const auto tag = static_cast<int16_t>(bytes[cursor] | (bytes[cursor + 1] << 8));
  cursor += 2;
  std::unique_ptr<CTxtNode> node;
  if (tag < 0)
    node = std::make_unique<CTxtBook>();
  else
    node = std::make_unique<CTxtFolder>();
  if (!node->ReadFrom(bytes, cursor)) return r;
  r.whole = true;
  r.children = tag < 0 ? 0 : tag;
  if (!skip) {
    const std::u16string label = node->m_name;
    r.item = tree.InsertItem(parent, nullptr, label, tag < 0 ? kBookImage : kFolderImage, std::move(node));
  }
  return r;
}

// Children of an item that carry a node: only those are stored.
TreeItem FirstStored(const BookmarkTree& tree, TreeItem item) {
  for (; item && !tree.GetNode(item); item = tree.NextSibling(item)) {
  }
  return item;
}

// Writes the record of one item and returns how many of its children follow.
int WriteOneRecord(const BookmarkTree& tree, TreeItem item, StoreBuffer& buffer) {
  const CTxtNode* node = tree.GetNode(item);
  if (!node->IsFolder()) {
    buffer.AppendInt16(-1);
    node->WriteTo(buffer);
    return 0;
  }
  int count = 0;
  for (TreeItem c = FirstStored(tree, tree.FirstChild(item)); c && count < kMaxStoredChildren;
       c = FirstStored(tree, tree.NextSibling(c)))
    ++count;
  buffer.AppendInt16(static_cast<int16_t>(count));
  node->WriteTo(buffer);
  return count;
}

}  // namespace

bool ReadNode(BookmarkTree& tree, TreeItem parent, std::span<const uint8_t> bytes, size_t& cursor) {
  // Depth first with an explicit stack, so that deep nesting in the value cannot exhaust ours.
  struct Open {
    TreeItem item;  // nullptr while skipping a subtree nested too deep
    int remaining;
  };
  const ReadRecord first = ReadOneRecord(tree, parent, false, bytes, cursor);
  if (!first.whole) return false;
  std::vector<Open> open;
  if (first.children > 0) open.push_back({first.item, first.children});
  while (!open.empty()) {
    if (open.back().remaining == 0) {
      open.pop_back();
      continue;
    }
    --open.back().remaining;
    const TreeItem under = open.back().item;
    const bool skip = !under || static_cast<int>(open.size()) > kMaxStoredDepth;
    const ReadRecord r = ReadOneRecord(tree, under, skip, bytes, cursor);
    if (!r.whole) return false;
    if (r.children > 0) open.push_back({skip ? nullptr : r.item, r.children});
  }
  return true;
}

void WriteNode(const BookmarkTree& tree, TreeItem item, StoreBuffer& buffer) {
  if (!item || !tree.GetNode(item)) return;
  struct Open {
    TreeItem next;
    int remaining;
  };
  std::vector<Open> open;
  if (const int n = WriteOneRecord(tree, item, buffer); n > 0)
    open.push_back({FirstStored(tree, tree.FirstChild(item)), n});
  while (!open.empty()) {
    Open& top = open.back();
    if (top.remaining == 0 || !top.next) {
      open.pop_back();
      continue;
    }
    const TreeItem child = top.next;
    top.next = FirstStored(tree, tree.NextSibling(child));
    --top.remaining;
    if (const int n = WriteOneRecord(tree, child, buffer); n > 0)
      open.push_back({FirstStored(tree, tree.FirstChild(child)), n});
  }
}

void DeleteNodes(BookmarkTree& tree, TreeItem item) {
  if (!item) return;
  // Pre-order walk that never leaves item's subtree.
  TreeItem at = item;
  while (at) {
    tree.TakeNode(at);
    if (TreeItem child = tree.FirstChild(at)) {
      at = child;
      continue;
    }
    while (at != item && !tree.NextSibling(at)) at = tree.Parent(at);
    at = at == item ? nullptr : tree.NextSibling(at);
  }
}

void BuildDefaultTree(BookmarkTree& tree) {
  const TreeItem root =
      tree.InsertItem(nullptr, nullptr, kRootName, kFolderImage, std::make_unique<CTxtFolder>(kRootName));
  const TreeItem favourite =
      tree.InsertItem(root, nullptr, kFavouriteName, kFolderImage, std::make_unique<CTxtFolder>(kFavouriteName));
  tree.Expand(root);
  tree.Expand(favourite);
}

FillResult FillTree(BookmarkTree& tree, std::span<const uint8_t> bytes) {
  FillResult result;
  if (!bytes.empty()) {
    size_t cursor = 0;
    result.complete = ReadNode(tree, nullptr, bytes, cursor);
    result.trailingBytes = cursor < bytes.size();
    if (const TreeItem top = tree.TopItem()) {
      tree.Expand(top);
      return result;
    }
  }
  BuildDefaultTree(tree);
  result.defaultTree = true;
  return result;
}

std::vector<uint8_t> StoreBytes(const BookmarkTree& tree) {
  StoreBuffer buffer;
  WriteNode(tree, FirstStored(tree, tree.TopItem()), buffer);
  return buffer.Bytes();
}

FillResult LoadStore(const SettingsStore& settings, BookmarkTree& tree) {
  const std::optional<std::vector<uint8_t>> bytes = settings.ReadBinary(keys::kStoreSection, keys::kStoreValue);
  const FillResult result = FillTree(tree, bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>());
  // A value that is there but unreadable or cut short is kept in a copy before the next save replaces it.
  if ((!bytes && settings.Contains(keys::kStoreSection, keys::kStoreValue)) ||
      (bytes && !bytes->empty() && !result.complete)) {
    settings.NoteUnreadable(keys::kStoreSection, keys::kStoreValue);
  }
  return result;
}

bool SaveStore(SettingsStore& settings, const BookmarkTree& tree) {
  const bool written = settings.WriteBinary(keys::kStoreSection, keys::kStoreValue, StoreBytes(tree));
  return settings.Flush() && written;
}

}  // namespace folivra
