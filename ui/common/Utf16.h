#pragma once
// The one road between the core's UTF-16 strings (std::u16string, char16_t) and QString, which holds UTF-16
// too: both ways are plain copies of the code units, lone surrogates included.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folivra {

inline QString FromU16(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

inline std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// Bytes of a stored binary value and a QByteArray, both ways.
inline std::vector<uint8_t> ToBytes(const QByteArray& a) { return std::vector<uint8_t>(a.begin(), a.end()); }

inline QByteArray FromBytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

}  // namespace folivra
