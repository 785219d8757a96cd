#pragma once
// Bookmark nodes: a folder or a book. A node holds only its own fields, never its children; nesting and order
// live in the tree that carries the nodes (BookmarkTree.h), which owns them. Names and paths are UTF-16 code
// units; the stored form is little-endian UTF-16 with a 0x0000 terminator.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace folivra {

class StoreBuffer;

// Longest name and path a node keeps, in UTF-16 code units (without the terminator).
inline constexpr size_t kMaxNameLength = 63;
inline constexpr size_t kMaxPathLength = 511;

// What a node keeps of `text`: everything before the first U+0000, cut to `limit` code units without
// splitting a surrogate pair.
std::u16string FitText(std::u16string_view text, size_t limit);

class CTxtNode {
 public:
  virtual ~CTxtNode() = default;
  CTxtNode(const CTxtNode&) = delete;
  CTxtNode& operator=(const CTxtNode&) = delete;

  // Appends this node's own fields (not its children) to the buffer; the name is cut as FitText does.
  virtual void WriteTo(StoreBuffer& buffer) const;
  // Reads this node's own fields from bytes[cursor...] and advances cursor past them. A string longer than its
  // field is cut but skipped whole. False when the bytes end inside the fields: what was read is kept and
  // cursor is left at the end of the bytes.
  virtual bool ReadFrom(std::span<const uint8_t> bytes, size_t& cursor);

  bool IsFolder() const { return m_folder != 0; }

  std::u16string m_name;  // also the label of the node's tree item
  int32_t m_folder = 0;   // 1 folder, 0 book

 protected:
  explicit CTxtNode(int32_t folder, std::u16string_view name = {});
};

class CTxtFolder final : public CTxtNode {
 public:
  explicit CTxtFolder(std::u16string_view name = {}) : CTxtNode(1, name) {}
};

class CTxtBook final : public CTxtNode {
 public:
  explicit CTxtBook(std::u16string_view name = {}, std::u16string_view path = {}, int32_t position = 0);

  void WriteTo(StoreBuffer& buffer) const override;
  bool ReadFrom(std::span<const uint8_t> bytes, size_t& cursor) override;

  std::u16string m_path;   // full path of the text file
  int32_t m_position = 0;  // characters laid out before the first line shown when the book was added
};

}  // namespace folivra
