/*
 * Replaces the global operator new and delete so that two counters follow the heap: the usable
 * bytes now held, and the highest that sum has reached. AllocationPeak puts the peak back to the
 * held count when built, then reports the rise. Both counters are shared by the whole program, so
 * measurements must not overlap.
 */
#include "support/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};

#ifndef FOLIVRA_NO_ALLOCATION_COUNT
void* Allocate(size_t size) {
  // malloc(0) may return null, which would look like running out of memory.
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  const size_t held = g_held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak; the loop ends once that is high enough.
  while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
  }
  return p;
}

void Release(void* p) {
  if (!p) return;
  // The size must be read before the block is freed.
  g_held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
#endif

}  // namespace

#ifndef FOLIVRA_NO_ALLOCATION_COUNT
void* operator new(size_t size) {
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
#endif

namespace folivra::testing {

AllocationPeak::AllocationPeak() : m_start(g_held.load(std::memory_order_relaxed)) {
  g_peak.store(m_start, std::memory_order_relaxed);
}

size_t AllocationPeak::Bytes() const {
  const size_t peak = g_peak.load(std::memory_order_relaxed);
  return peak > m_start ? peak - m_start : 0;
}

}  // namespace folivra::testing
