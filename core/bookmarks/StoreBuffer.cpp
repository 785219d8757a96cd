/*
 * Appends integers and zero-terminated strings as little-endian bytes; PutUnit does not check for
 * room, so each append grows the buffer first.
 */
#include "bookmarks/StoreBuffer.h"

namespace folivra {

void StoreBuffer::PutUnit(uint16_t unit) {
  m_data[m_length++] = static_cast<uint8_t>(unit & 0xFF);
  m_data[m_length++] = static_cast<uint8_t>(unit >> 8);
}

void StoreBuffer::AppendInt16(int16_t value) {
  while (m_length + 2 > Capacity()) Grow();
  PutUnit(static_cast<uint16_t>(value));
}

void StoreBuffer::AppendInt32(int32_t value) {
  while (m_length + 4 > Capacity()) Grow();
  const auto v = static_cast<uint32_t>(value);
  // Low half first: 0x00010002 is stored as 02 00 01 00.
  PutUnit(static_cast<uint16_t>(v & 0xFFFF));
  PutUnit(static_cast<uint16_t>(v >> 16));
}

void StoreBuffer::AppendString(std::u16string_view text) {
  // In bytes, terminator included: three units need 8.
  const size_t need = 2 * (text.size() + 1);
  while (m_length + need >= Capacity()) Grow();
  for (char16_t c : text) PutUnit(static_cast<uint16_t>(c));
  PutUnit(0);
}

}  // namespace folivra
