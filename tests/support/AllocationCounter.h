#pragma once
// Counts the bytes the program holds through operator new, and the most it held since a mark: memory bounds are
// checked on what a piece of work allocates, not on the process's size. A test binary counts only when it links
// AllocationCounter.cpp (which replaces the global operator new and delete), and not in a sanitized build, whose
// runtime owns operator new: there Bytes() stays 0.

#include <cstddef>

namespace folivra::testing {

class AllocationPeak {
 public:
  // Starts measuring from what is held now.
  AllocationPeak();
  // The most bytes held above the start at any moment since.
  size_t Bytes() const;

 private:
  size_t m_start;
};

}  // namespace folivra::testing
