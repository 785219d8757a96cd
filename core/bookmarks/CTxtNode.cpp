#include "bookmarks/CTxtNode.h"

#include "bookmarks/StoreBuffer.h"

namespace folivra {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Reads a zero-terminated UTF-16LE string at cursor, keeping at most `limit` units of it. False when the bytes
// end before the terminator (cursor then stands at the end).
bool ReadString(std::span<const uint8_t> bytes, size_t& cursor, size_t limit, std::u16string& out) {
  std::u16string text;
  while (cursor + 2 <= bytes.size()) {
    const auto unit = static_cast<char16_t>(bytes[cursor] | (bytes[cursor + 1] << 8));
    cursor += 2;
    if (unit == 0) {
      out = FitText(text, limit);
      return true;
    }
    // Past the limit only the terminator matters; one extra unit tells whether a pair was split.
    if (text.size() <= limit) text.push_back(unit);
  }
  out = FitText(text, limit);
  cursor = bytes.size();
  return false;
}

}  // namespace

std::u16string FitText(std::u16string_view text, size_t limit) {
  text = text.substr(0, text.find(u'\0'));
  if (text.size() > limit) {
    text = text.substr(0, limit);
    if (!text.empty() && IsHighSurrogate(text.back())) text.remove_suffix(1);
  }
  return std::u16string(text);
}

CTxtNode::CTxtNode(int32_t folder, std::u16string_view name)
    : m_name(FitText(name, kMaxNameLength)), m_folder(folder) {}

void CTxtNode::WriteTo(StoreBuffer& buffer) const { buffer.AppendString(FitText(m_name, kMaxNameLength)); }

bool CTxtNode::ReadFrom(std::span<const uint8_t> bytes, size_t& cursor) {
  return ReadString(bytes, cursor, kMaxNameLength, m_name);
}

CTxtBook::CTxtBook(std::u16string_view name, std::u16string_view path, int32_t position)
    : CTxtNode(0, name), m_path(FitText(path, kMaxPathLength)), m_position(position) {}

void CTxtBook::WriteTo(StoreBuffer& buffer) const {
  CTxtNode::WriteTo(buffer);
  buffer.AppendString(FitText(m_path, kMaxPathLength));
  buffer.AppendInt32(m_position);
}

bool CTxtBook::ReadFrom(std::span<const uint8_t> bytes, size_t& cursor) {
  if (!CTxtNode::ReadFrom(bytes, cursor)) return false;
  if (!ReadString(bytes, cursor, kMaxPathLength, m_path)) return false;
  if (cursor + 4 > bytes.size()) {
    cursor = bytes.size();
    return false;
  }
  const uint32_t v = static_cast<uint32_t>(bytes[cursor]) | (static_cast<uint32_t>(bytes[cursor + 1]) << 8) |
                     (static_cast<uint32_t>(bytes[cursor + 2]) << 16) |
                     (static_cast<uint32_t>(bytes[cursor + 3]) << 24);
  m_position = static_cast<int32_t>(v);
  cursor += 4;
  return true;
}

}  // namespace folivra
