#pragma once
// Test helpers: a tree written as text, and stored records built by hand.

#include <cstdint>
#include <string>
#include <vector>

#include "bookmarks/MemoryBookmarkTree.h"
#include "platform/CodePage.h"

namespace folivra::testing_bookmarks {

// Folders as name{children,...}, books as name<path|position>. An item whose label or picture does not match
// its node is marked with '?', a collapsed folder that is expanded with '+'.
inline void DescribeItem(const MemoryBookmarkTree& tree, TreeItem item, std::string& out) {
  const CTxtNode* node = tree.GetNode(item);
  if (!node) {
    out += "(no node)";
    return;
  }
  out += Utf16ToUtf8(node->m_name);
  if (tree.Label(item) != node->m_name || tree.Image(item) != (node->IsFolder() ? kFolderImage : kBookImage))
    out += '?';
  if (tree.IsExpanded(item)) out += '+';
  if (!node->IsFolder()) {
    const auto* book = static_cast<const CTxtBook*>(node);
    out += "<" + Utf16ToUtf8(book->m_path) + "|" + std::to_string(book->m_position) + ">";
    return;
  }
  out += '{';
  bool first = true;
  for (TreeItem c = tree.FirstChild(item); c; c = tree.NextSibling(c)) {
    if (!first) out += ',';
    first = false;
    DescribeItem(tree, c, out);
  }
  out += '}';
}

inline std::string Describe(const MemoryBookmarkTree& tree) {
  std::string out;
  for (TreeItem top = tree.TopItem(); top; top = tree.NextSibling(top)) {
    if (!out.empty()) out += " | ";
    DescribeItem(tree, top, out);
  }
  return out;
}

// Stored records built independently of the writer.
using Bytes = std::vector<uint8_t>;

inline void PutUnit(Bytes& b, uint16_t u) {
  b.push_back(static_cast<uint8_t>(u & 0xFF));
  b.push_back(static_cast<uint8_t>(u >> 8));
}
inline void PutString(Bytes& b, const std::u16string& s) {
  for (char16_t c : s) PutUnit(b, c);
  PutUnit(b, 0);
}
inline Bytes FolderRecord(const std::u16string& name, uint16_t tag) {
  Bytes b;
  PutUnit(b, tag);
  PutString(b, name);
  return b;
}
inline Bytes BookRecord(const std::u16string& name, const std::u16string& path, int32_t position,
                        uint16_t tag = 0xFFFF) {
  Bytes b;
  PutUnit(b, tag);
  PutString(b, name);
  PutString(b, path);
  const auto v = static_cast<uint32_t>(position);
  PutUnit(b, static_cast<uint16_t>(v & 0xFFFF));
  PutUnit(b, static_cast<uint16_t>(v >> 16));
  return b;
}
inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace folivra::testing_bookmarks
