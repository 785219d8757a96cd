/*
 * Passes a huge-page hint to the kernel for large buffers and estimates how many bytes the process
 * can still take. The estimate starts from /proc/meminfo, falls back to the free pages sysconf
 * counts, and is then lowered to what a soft RLIMIT_AS leaves.
 */
#include "platform/Memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace folivra {

void AdviseHugePages(void* data, size_t bytes) {
  constexpr uintptr_t kHuge = uintptr_t{1} << 21;
  // The start rounds up and the end rounds down, so only whole huge pages inside the buffer are
  // advised: 4 MiB at address 3 MiB gives 4 to 6 MiB.
  const auto begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
#ifdef MADV_HUGEPAGE
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

namespace {

// MemAvailable in bytes; 0 when /proc/meminfo does not say.
uint64_t MemAvailable() {
  FILE* f = std::fopen("/proc/meminfo", "re");
  if (!f) return 0;
  char line[256];
  unsigned long long kib = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) break;
  }
  std::fclose(f);
  return static_cast<uint64_t>(kib) * 1024;
}

// The address space the process uses now, bytes; 0 when unknown.
uint64_t AddressSpaceInUse() {
  FILE* f = std::fopen("/proc/self/statm", "re");
  if (!f) return 0;
  unsigned long long pages = 0;
  const bool read = std::fscanf(f, "%llu", &pages) == 1;
  std::fclose(f);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // The first field of statm counts pages, so it needs the page size to become bytes.
  return read && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

}  // namespace

uint64_t AvailableMemory() {
  uint64_t available = MemAvailable();
  if (available == 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  }
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const uint64_t inUse = AddressSpaceInUse();
    // An exhausted limit gives 1, not 0, because callers read 0 as unknown.
    const uint64_t left = limit.rlim_cur > inUse ? limit.rlim_cur - inUse : 1;
    if (available == 0 || left < available) available = left;
  }
  return available;
}

}  // namespace folivra
