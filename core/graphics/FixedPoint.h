#pragma once
// The one fixed-point unit of pages, paths, layout and themes: signed 64-bit with 20 fraction bits, so 1.0 is
// kOne = 1 << 20 (a pixel, or a factor of one). The conversions to whole pixels shift arithmetically: floor and
// ceiling round towards minus and plus infinity, rounding takes halves up. The rasterizer's own 26.6 unit is in
// RvRaster.h.

#include <cstdint>

namespace folivra {

inline constexpr int kFixedShift = 20;
inline constexpr int64_t kOne = int64_t{1} << kFixedShift;
inline constexpr int64_t kHalf = kOne / 2;

constexpr int64_t FloorPixels(int64_t v) { return v >> kFixedShift; }
constexpr int64_t CeilPixels(int64_t v) { return (v + kOne - 1) >> kFixedShift; }
constexpr int64_t RoundPixels(int64_t v) { return (v + kHalf) >> kFixedShift; }

// Exact: the scale is a power of two.
constexpr double FixedToDouble(int64_t v) { return static_cast<double>(v) * (1.0 / static_cast<double>(kOne)); }
// Truncates towards zero, as the conversion of a double to an integer does.
constexpr int64_t FixedFromDouble(double v) { return static_cast<int64_t>(v * static_cast<double>(kOne)); }

}  // namespace folivra
