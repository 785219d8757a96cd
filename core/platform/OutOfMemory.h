#pragma once
// Allocation failures of the standard library, caught where the program can still say so. Our own code throws
// nothing; containers and operator new throw std::bad_alloc when memory runs out, and std::length_error when a
// size is beyond what any allocation could hold, which is the same thing to the user.

#include <new>
#include <stdexcept>

namespace folivra {

// Runs `work`; false when an allocation inside failed, and `work` stopped there. What `work` changed stays as
// far as it got, in a state its containers keep valid: the caller puts back what it needs.
template <typename Work>
bool RanWithinMemory(Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace folivra
