#pragma once
// Memory hints for large buffers (whole texts, the layout's line text). Touching fresh memory a 4 KiB page at a
// time is the dominant cost of loading a book on some machines; transparent huge pages cut it by an order of
// magnitude. The hints never change what a buffer holds.

#include <cstddef>
#include <cstdint>

namespace folivra {

// Asks the kernel to back the 2 MiB-aligned part of [data, data + bytes) with huge pages. Call it on reserved,
// not yet written memory; small or unaligned ranges are left alone. Never fails visibly.
void AdviseHugePages(void* data, size_t bytes);

// Reserves `count` elements in a std::basic_string or std::vector and advises huge pages for them.
template <typename Container>
void ReserveLarge(Container& c, size_t count) {
  c.reserve(count);
  if (c.capacity() > 0) AdviseHugePages(c.data(), c.capacity() * sizeof(*c.data()));
}

// Bytes this process may still take: the machine's available physical memory (MemAvailable of /proc/meminfo,
// else the free pages sysconf counts), no more than an address-space limit (ulimit -v) leaves. 0 when unknown.
uint64_t AvailableMemory();

}  // namespace folivra
