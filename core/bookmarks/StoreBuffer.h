#pragma once
// The growable byte buffer in which the stored bookmark value is built: little-endian integers and
// zero-terminated UTF-16LE strings, appended in order. Capacity grows in steps of kStep bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace folivra {

class StoreBuffer {
 public:
  static constexpr size_t kStep = 2048;

  const uint8_t* Data() const { return m_data.data(); }
  size_t Length() const { return m_length; }
  size_t Capacity() const { return m_data.size(); }

  // Adds one step of capacity, keeping the contents.
  void Grow() { m_data.resize(m_data.size() + kStep); }

  void AppendInt16(int16_t value);
  void AppendInt32(int32_t value);
  // The code units followed by a 0x0000 terminator. Grows when the string would reach or pass the capacity.
  void AppendString(std::u16string_view text);

  // The bytes written so far.
  std::vector<uint8_t> Bytes() const {
    return {m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_length)};
  }

 private:
  void PutUnit(uint16_t unit);
  std::vector<uint8_t> m_data;  // size() is the capacity
  size_t m_length = 0;
};

}  // namespace folivra
