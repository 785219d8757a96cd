#pragma once
// Merging what two processes made of the same stored list (or tree) of items. Each process remembers the list
// as it last read or wrote it (the base); before writing, it reads the list again (theirs) and keeps its own
// changes since the base (mine) on top of theirs: items it added or removed, values it changed. What the other
// process added, removed or changed in the meantime is kept as well.
//
// Items are known by their key; equal keys within one list are told apart by their order. An item I removed while
// adding one of the same kind with the same value and children is my rename of it: what they changed inside the
// old one is kept in the new one. Where both changed the value of the same item, mine wins.

#include <cstdint>
#include <string>
#include <vector>

namespace folivra {

struct MergeItem {
  std::u16string key;
  std::vector<uint8_t> value;
  std::vector<MergeItem> children;

  bool operator==(const MergeItem&) const = default;
};

// The merged list, in the order of `theirs` with my additions placed after the item that came before them in
// `mine` (at the front when none did) and after what they added there. Children of an item that is in both are merged the same way.
std::vector<MergeItem> MergeLists(const std::vector<MergeItem>& base, const std::vector<MergeItem>& mine,
                                  const std::vector<MergeItem>& theirs);

}  // namespace folivra
