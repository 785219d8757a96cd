#pragma once
// The stored form of a theme: a little-endian byte string of 24 fields (strings as zero-terminated UTF-16LE,
// line spacing and ruled-line width as single-precision floats in pixels, tab width and paragraph flag as
// 16 bits). Readers accept blobs ending after field 20, after field 21, or holding all 24.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "themes/Theme.h"

namespace folivra {

// The largest blob: four strings at full capacity and the fixed fields.
inline constexpr size_t kThemeBlobMax = 1372;

// All 24 fields of the theme; strings longer than their capacity are cut to it, so that the result is at most
// kThemeBlobMax bytes and always reads back.
std::vector<uint8_t> WriteThemeBlob(const Theme& theme);

// Reads a blob of `length` bytes into `theme`, which the caller has given the defaults, and gives it its face
// through SetThemeFont. Never reads past `length`. Returns false, leaving `theme` unchanged, when the blob ends
// inside a field, a string has no terminator, is longer than its field, or a float has no fixed-point value.
bool ReadThemeBlob(const uint8_t* bytes, size_t length, Theme& theme, FontCatalogue& catalogue);

}  // namespace folivra
