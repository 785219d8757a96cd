#pragma once
// Writes the pages of a laid-out document as numbered image files: for every page, clear, render with a raster
// and bitmap of the thread's own and save it through the image classes, which take its rows bottom-up. Used by the
// convert dialog (on a ConvertJob's thread) and by the command line (on its own thread).
// Files: folder + "/" + prefix + page number (at least four digits, from 0001 for the first page) + extension.
// Paths are UTF-8. Memory: one page bitmap and one raster per rendering thread, whatever the page count.
// The snapshot's layout and renderer are immutable; the caller keeps the snapshot until the run returns.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace folivra {

struct PageSnapshot;

enum class ImageType { Png = 0, Bmp = 1, Jpg = 2 };

// "png", "bmp", "jpg".
const char* ImageTypeName(ImageType type);
// "png", "bmp", "jpg" or "jpeg" (ASCII case ignored); empty for anything else.
std::optional<ImageType> ParseImageType(std::string_view name);

// The folder as files are named under it: one '/' appended unless it ends in one; empty stays empty (the
// current folder, names without a folder part).
std::string FolderWithSlash(std::string_view folder);
// folder (with its slash) + prefix + number formatted "%04d" + "." + extension: page 1 is "0001", 10000 "10000".
std::string PageFileName(std::string_view folder, std::string_view prefix, int number, ImageType type);

struct ConvertOptions {
  std::string folder;  // UTF-8; not created here
  std::string prefix;  // UTF-8; taken as it is
  ImageType type = ImageType::Png;
  bool pngPalette = false;  // a PNG page of at most 256 colours as a palette file; off: every page RGB
  int32_t firstPage = 0;    // page indices [firstPage, endPage) are written; endPage < 0: to the last page
  int32_t endPage = -1;
  int threads = 0;  // pages rendered at once; 0 or less: DefaultConvertJobs; bounded by ConvertThreadCount
  int32_t dpi = 0;  // resolution written into every file, dots per inch; 0: none
};

enum class ConvertOutcome {
  Finished,   // every page of the range was written
  Cancelled,  // the cancel flag stopped the run before the last page
  Failed,     // a page could not be written; `failedFile` and `reason` say which and why
};

struct ConvertResult {
  ConvertOutcome outcome = ConvertOutcome::Finished;
  int32_t pages = 0;  // pages in the range
  // Files written and kept: always the first pages of the range without a gap, whatever order the threads
  // finished them in. After a failure the pages before the one that failed are finished and those after it
  // removed; a cancelled run finishes the pages it began, which are the next ones in order.
  int32_t pagesWritten = 0;
  std::string failedFile;  // the first file of the range that could not be written
  std::string reason;      // why, as the system words it
  // Time spent over all threads, milliseconds: clearing and rendering, and encoding and writing;
  // as elapsed on each thread and as processor time of the threads (the same on an idle machine).
  double renderMs = 0;
  double encodeMs = 0;
  double renderCpuMs = 0;
  double encodeCpuMs = 0;
};

// Callbacks are called from the rendering threads, one at a time (never concurrently), so they must not touch
// windows directly. `range` comes first with the number of pages; `progress` after each written page with the
// count written so far (rising by one each time).
struct ConvertCallbacks {
  std::function<void(int32_t pages)> range;
  std::function<void(int32_t written, int32_t pages)> progress;
};

// Runs a whole conversion on the calling thread and the helper threads it starts, and returns when every
// thread has stopped. `cancel` is read before each page is begun: pages already begun are finished and written.
// A page that cannot be written stops the run: the pages before it are finished and stay, any after it that
// other threads had written are removed (ConvertResult::pagesWritten).
// A snapshot without layout or renderer has no pages.
ConvertResult ConvertPages(const PageSnapshot& snapshot, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks, const std::atomic<bool>& cancel);

// The number of rendering threads for `threads` (0 or less: DefaultConvertJobs for `pages` pages) and pages of
// width x height pixels: no more than the cores, nor than the free memory holds pages and rasters for; at least 1
// (ConvertJobs.h).
int ConvertThreadCount(int threads, int64_t pages, int32_t pageWidth, int32_t pageHeight);

}  // namespace folivra
