#pragma once
// The smooth scroll's ticks for a distance still to go: what each tick takes off it, positive towards the
// start. Users feel these; the scroller's own test and the view's test both hold them to this table.

#include <cstdint>
#include <vector>

namespace folivra::testing {

struct SmoothScrollCase {
  int32_t distance;
  std::vector<int32_t> steps;
};

inline const std::vector<SmoothScrollCase>& SmoothScrollCases() {
  static const std::vector<SmoothScrollCase> cases = {
      {1, {1}},
      {-1, {-1}},
      {2, {1, 1}},
      {-2, {-1, -1}},
      {5, {1, 1, 1, 1, 1}},
      {-5, {-2, -1, -1, -1}},
      {7, {1, 1, 1, 1, 1, 1, 1}},
      {-7, {-2, -2, -1, -1, -1}},
      {8, {2, 1, 1, 1, 1, 1, 1}},
      {-8, {-2, -2, -1, -1, -1, -1}},
      {13, {3, 2, 2, 1, 1, 1, 1, 1, 1}},
      {-13, {-4, -3, -2, -1, -1, -1, -1}},
      // A wheel notch each way.
      {120, {30, 22, 17, 12, 9, 7, 5, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
      {-120, {-30, -23, -17, -13, -10, -7, -5, -4, -3, -2, -2, -1, -1, -1, -1}},
      {240, {60, 45, 33, 25, 19, 14, 11, 8, 6, 4, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1}},
      {-240, {-60, -45, -34, -26, -19, -14, -11, -8, -6, -5, -3, -3, -2, -1, -1, -1, -1}},
      // Page Up and Page Down in a window 500 pixels high.
      {400, {100, 75, 56, 42, 31, 24, 18, 13, 10, 7, 6, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
      {-400, {-100, -75, -57, -42, -32, -24, -18, -13, -10, -8, -6, -4, -3, -2, -2, -1, -1, -1, -1}},
      {1000, {250, 187, 140, 105, 79, 59, 45, 33, 25, 19, 14, 11, 8, 6, 4, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1}},
      {-1000, {-250, -188, -141, -106, -79, -59, -45, -33, -25, -19, -14, -11, -8, -6, -4, -3, -3, -2, -1, -1, -1, -1}},
  };
  return cases;
}

}  // namespace folivra::testing
