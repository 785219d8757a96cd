#include "platform/ThreeWayMerge.h"

#include <map>
#include <set>
#include <utility>

namespace folivra {

namespace {

// An item's key with its rank among the items of the same key before it.
using Identity = std::pair<std::u16string, int>;

std::vector<Identity> Identities(const std::vector<MergeItem>& items) {
  std::map<std::u16string, int> seen;
  std::vector<Identity> ids;
  ids.reserve(items.size());
  for (const MergeItem& item : items) ids.emplace_back(item.key, seen[item.key]++);
  return ids;
}

std::map<Identity, const MergeItem*> Index(const std::vector<MergeItem>& items, const std::vector<Identity>& ids) {
  std::map<Identity, const MergeItem*> index;
  for (size_t i = 0; i < items.size(); ++i) index.emplace(ids[i], &items[i]);
  return index;
}

const MergeItem* Lookup(const std::map<Identity, const MergeItem*>& index, const Identity& id) {
  const auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

// My renames: an item of the base that is not in mine, matched with an item I added that holds the same value and
// children under a new key of the same kind (the key's first character). Each added item takes one such item.
std::map<Identity, size_t> Renames(const std::vector<MergeItem>& base, const std::vector<Identity>& baseIds,
                                   const std::vector<MergeItem>& mine, const std::vector<Identity>& mineIds,
                                   const std::map<Identity, const MergeItem*>& baseIndex,
                                   const std::map<Identity, const MergeItem*>& mineIndex) {
  std::map<Identity, size_t> renames;
  std::vector<bool> taken(mine.size(), false);
  for (size_t j = 0; j < base.size(); ++j) {
    if (Lookup(mineIndex, baseIds[j]) || base[j].key.empty()) continue;
    for (size_t i = 0; i < mine.size(); ++i) {
      if (taken[i] || Lookup(baseIndex, mineIds[i]) || mine[i].key.empty() || mine[i].key[0] != base[j].key[0] ||
          mine[i].value != base[j].value || mine[i].children != base[j].children) {
        continue;
      }
      taken[i] = true;
      renames.emplace(baseIds[j], i);
      break;
    }
  }
  return renames;
}

}  // namespace

std::vector<MergeItem> MergeLists(const std::vector<MergeItem>& base, const std::vector<MergeItem>& mine,
                                  const std::vector<MergeItem>& theirs) {
  // One side unchanged: the other is the answer, order and all.
  if (mine == base) return theirs;
  if (theirs == base || theirs == mine) return mine;

  const std::vector<Identity> baseIds = Identities(base);
  const std::vector<Identity> mineIds = Identities(mine);
  const std::vector<Identity> theirIds = Identities(theirs);
  const auto baseIndex = Index(base, baseIds);
  const auto mineIndex = Index(mine, mineIds);
  // What they changed inside an item I renamed goes into it under its new name.
  const std::map<Identity, size_t> renames = Renames(base, baseIds, mine, mineIds, baseIndex, mineIndex);
  std::set<Identity> placed;  // my renamed items, already put where theirs had the old one

  std::vector<MergeItem> merged;
  std::vector<Identity> mergedIds;
  std::vector<bool> theirAddition;
  for (size_t i = 0; i < theirs.size(); ++i) {
    const MergeItem* b = Lookup(baseIndex, theirIds[i]);
    const MergeItem* m = Lookup(mineIndex, theirIds[i]);
    if (!m && b) {
      if (const auto renamed = renames.find(theirIds[i]); renamed != renames.end()) {
        // Renamed by me: my name and value, both sides' changes of the children, at their place.
        const MergeItem& mineItem = mine[renamed->second];
        MergeItem item = mineItem;
        item.children = MergeLists(b->children, mineItem.children, theirs[i].children);
        item.value = theirs[i].value;  // mine is the base's, or it would be no rename
        merged.push_back(std::move(item));
        theirAddition.push_back(false);
        mergedIds.push_back(mineIds[renamed->second]);
        placed.insert(mineIds[renamed->second]);
      }
      // Else removed by me.
      continue;
    }
    if (!m) {
      // Added by them.
      merged.push_back(theirs[i]);
      theirAddition.push_back(true);
    } else {
      MergeItem item;
      item.key = m->key;
      item.value = (!b || m->value != b->value) ? m->value : theirs[i].value;
      static const std::vector<MergeItem> kNone;
      item.children = MergeLists(b ? b->children : kNone, m->children, theirs[i].children);
      merged.push_back(std::move(item));
      theirAddition.push_back(false);
    }
    mergedIds.push_back(theirIds[i]);
  }

  // My additions: in mine, neither in the base nor in theirs. Each goes after the item that preceded it in mine.
  const auto theirIndex = Index(theirs, theirIds);
  for (size_t i = 0; i < mine.size(); ++i) {
    if (Lookup(baseIndex, mineIds[i]) || Lookup(theirIndex, mineIds[i]) || placed.count(mineIds[i])) continue;
    size_t at = 0;
    for (size_t p = i; p-- > 0;) {
      size_t found = mergedIds.size();
      for (size_t k = 0; k < mergedIds.size(); ++k) {
        if (mergedIds[k] == mineIds[p]) found = k;
      }
      if (found < mergedIds.size()) {
        at = found + 1;
        break;
      }
    }
    // What they added at the same place came first: mine follows it.
    while (at < merged.size() && theirAddition[at]) ++at;
    merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(at), mine[i]);
    mergedIds.insert(mergedIds.begin() + static_cast<std::ptrdiff_t>(at), mineIds[i]);
    theirAddition.insert(theirAddition.begin() + static_cast<std::ptrdiff_t>(at), false);
  }
  return merged;
}

}  // namespace folivra
