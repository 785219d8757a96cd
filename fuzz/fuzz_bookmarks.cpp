// The bookmark tree's stored value.
#include <cstdint>
#include <span>

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folivra::MemoryBookmarkTree tree;
  folivra::FillTree(tree, std::span<const uint8_t>(data, size));
  // Whatever was read is written and read again to the same bytes.
  const std::vector<uint8_t> once = folivra::StoreBytes(tree);
  folivra::MemoryBookmarkTree again;
  folivra::FillTree(again, once);
  if (folivra::StoreBytes(again) != once) __builtin_trap();
  return 0;
}
