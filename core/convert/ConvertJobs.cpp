#include "convert/ConvertJobs.h"

#include <algorithm>
#include "graphics/RvRaster.h"
#include "platform/Cores.h"

namespace folivra {

uint64_t ConvertJobBytes(int32_t width, int32_t height) {
  const auto w = static_cast<uint64_t>(std::max(width, 0));
  const auto h = static_cast<uint64_t>(std::max(height, 0));
  // The largest sizes would pass 2^64 bytes: such a page needs "more than any machine has".
  const unsigned __int128 bytes =
      static_cast<unsigned __int128>(w) * h * 4 + h * sizeof(RvRasterRow) + w * sizeof(RvCell);
  return bytes > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(bytes);
}

int BoundConvertJobs(int requested, int cores, uint64_t availableBytes, uint64_t jobBytes) {
  const int machine = std::max(cores, 1);
  int jobs = requested > 0 ? std::min(requested, machine) : machine;
  // Some memory stays for the layout, the text and everyone else.
  if (availableBytes > 0 && jobBytes > 0) {
    const uint64_t fit = availableBytes / 4 * 3 / jobBytes;
    if (fit < static_cast<uint64_t>(jobs)) jobs = static_cast<int>(fit);
  }
  return std::max(jobs, 1);
}

int DefaultConvertJobs(int cores, int64_t pages) {
  const int64_t byPages = std::max<int64_t>(pages, 0) / kPagesPerDefaultConvertJob;
  const int64_t jobs = std::min<int64_t>({std::max(cores, 1), byPages, kMaxDefaultConvertJobs});
  return static_cast<int>(std::max<int64_t>(jobs, 1));
}

int MachineCores() { return UsableCores(); }

}  // namespace folivra
