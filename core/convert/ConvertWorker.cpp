#include "convert/ConvertWorker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/ConvertJobs.h"
#include "engine/PageSnapshot.h"
#include "graphics/RvBmp.h"
#include "graphics/RvImage.h"
#include "graphics/RvRaster.h"
#include "platform/Memory.h"
#include "platform/OutOfMemory.h"

namespace folivra {

const char* ImageTypeName(ImageType type) {
  switch (type) {
    case ImageType::Bmp:
      return "bmp";
    case ImageType::Jpg:
      return "jpg";
    case ImageType::Png:
      break;
  }
  return "png";
}

std::optional<ImageType> ParseImageType(std::string_view name) {
  if (name.size() != 3 && name.size() != 4) return std::nullopt;
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "jpeg") return ImageType::Jpg;
  for (ImageType t : {ImageType::Png, ImageType::Bmp, ImageType::Jpg}) {
    if (lower == ImageTypeName(t)) return t;
  }
  return std::nullopt;
}

std::string FolderWithSlash(std::string_view folder) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string PageFileName(std::string_view folder, std::string_view prefix, int number, ImageType type) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  std::string name = FolderWithSlash(folder);
  name += prefix;
  name += digits;
  name += '.';
  name += ImageTypeName(type);
  return name;
}

int ConvertThreadCount(int threads, int64_t pages, int32_t pageWidth, int32_t pageHeight) {
  const int cores = MachineCores();
  const int requested = threads > 0 ? threads : DefaultConvertJobs(cores, pages);
  return BoundConvertJobs(requested, cores, AvailableMemory(), ConvertJobBytes(pageWidth, pageHeight));
}

namespace {

std::unique_ptr<CRvImage> MakeImage(const ConvertOptions& options) {
  std::unique_ptr<CRvImage> image;
  switch (options.type) {
    case ImageType::Bmp:
      image = std::make_unique<CRvImageBMP>();
      break;
    case ImageType::Jpg:
      image = std::make_unique<CRvImageJPG>();
      break;
    case ImageType::Png: {
      auto png = std::make_unique<CRvImagePNG>();
      png->m_allowPalette = options.pngPalette;
      image = std::move(png);
      break;
    }
  }
  image->m_dpi = options.dpi;
  return image;
}

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Processor time of the calling thread, milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What the threads of one run share. Pages are handed out in order from `next`; everything else is guarded by
// `mutex`, so that callbacks and the result see one page at a time.
struct Run {
  Run(const PageSnapshot& s, const ConvertOptions& o, const ConvertCallbacks& c, const std::atomic<bool>& stop)
      : snapshot(s), options(o), callbacks(c), cancel(stop) {}

  const PageSnapshot& snapshot;
  const ConvertOptions& options;
  const ConvertCallbacks& callbacks;
  const std::atomic<bool>& cancel;
  int32_t first = 0;
  int32_t end = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string folder;  // with its slash

  std::atomic<int32_t> next{0};
  // The first page index that failed: no page from it on is begun, the pages before it are finished.
  std::atomic<int32_t> stopAt{INT32_MAX};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  ConvertResult result;
  std::vector<uint8_t> written;  // one flag per page of the range, under `mutex`

  void Fail(int32_t index, const std::string& file, std::string reason) {
    std::lock_guard lock(mutex);
    failed.store(true);
    if (index < stopAt.load()) {
      stopAt.store(index);
      result.failedFile = file;
      result.reason = std::move(reason);
    }
  }

  // A thread that runs out of memory stops the run as a page that could not be written does: the other threads
  // finish the pages before it, and the result names the page it was on.
  void Work() {
    std::string file;
    int32_t index = -1;
    if (RanWithinMemory([&] { WorkPages(file, index); })) return;
    // Out of memory before this thread took a page: the run stops at the page it would have taken next (those
    // before it are in the other threads' hands); when every page is handed out already, they finish the run.
    if (index < 0) {
      index = next.load();
      if (index >= end) return;
      file.clear();
    }
    if (!RanWithinMemory([&] {
          if (file.empty()) file = PageFileName(folder, options.prefix, index + 1, options.type);
          Fail(index, file, "not enough memory for a page");
        })) {
      std::lock_guard lock(mutex);
      failed.store(true);
      stopAt.store(std::min(stopAt.load(), index));
    }
  }

  // After a failure: the pages other threads wrote from the one that failed on go, so that what stays is the
  // first pages of the range without a gap. (The failed page itself is flagged only when its file was written
  // and something failed after, such as memory.)
  void KeepPagesBeforeTheFailure() {
    const int32_t stop = stopAt.load();
    for (int32_t index = std::max(stop, first); index < end; ++index) {
      uint8_t& flag = written[static_cast<size_t>(index - first)];
      if (!flag) continue;
      const std::string file = PageFileName(folder, options.prefix, index + 1, options.type);
      struct stat st {};
      if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(file.c_str());
      flag = 0;
      --result.pagesWritten;
    }
  }

  void WorkPages(std::string& file, int32_t& index) {
    // Each thread has its own page and raster; the layout and renderer are only read.
    auto page = std::make_unique<CRvBmp32>(width, height);
    RvRaster raster;
    std::unique_ptr<CRvImage> image = MakeImage(options);
    auto* png = dynamic_cast<CRvImagePNG*>(image.get());
    // After the first page only the rows the last page drew on need clearing, and a PNG need not read the
    // rows a page leaves plain.
    std::vector<uint8_t> drawnRows;
    bool cleared = false;  // the page holds the background but for the rows in drawnRows
    double renderMs = 0;
    double encodeMs = 0;
    double renderCpuMs = 0;
    double encodeCpuMs = 0;
    for (;;) {
      // Read before every page: a page begun is finished, no page is begun after a stop.
      if (cancel.load(std::memory_order_relaxed)) break;
      index = next.fetch_add(1, std::memory_order_relaxed);
      // Pages are handed out in order: those before a failed one are all in hand, and are finished.
      if (index >= end || index >= stopAt.load()) break;
      file = PageFileName(folder, options.prefix, index + 1, options.type);
      if (!page || page->IsEmpty()) {
        Fail(index, file, "not enough memory for a page");
        break;
      }
      const Clock::time_point t0 = Clock::now();
      const double c0 = ThreadCpuMs();
      const PageRenderer& renderer = *snapshot.renderer;
      if (cleared) {
        renderer.ClearDrawnRows(*page, drawnRows);
      } else {
        renderer.ClearPage(*page);
      }
      cleared = false;
      renderer.RenderPage(*snapshot.layout, index, raster, *page, kOne, &drawnRows);
      if (png) {
        const std::optional<uint32_t> plain = renderer.PlainBackground(*page);
        png->m_plainRows = plain ? PlainRows{drawnRows.data(), *plain} : PlainRows{};
      }
      const Clock::time_point t1 = Clock::now();
      const double c1 = ThreadCpuMs();
      // The image writes the page itself, bottom-up as rendered, and hands it back: no flip, no copy per page.
      image->SetBitmap(std::move(page), RowOrder::BottomUp);
      errno = 0;
      const bool saved = image->Save(file);
      const int error = errno;
      page = image->TakeBitmap();
      cleared = page != nullptr;
      const Clock::time_point t2 = Clock::now();
      const double c2 = ThreadCpuMs();
      renderMs += MsBetween(t0, t1);
      encodeMs += MsBetween(t1, t2);
      renderCpuMs += c1 - c0;
      encodeCpuMs += c2 - c1;
      if (!saved) {
        Fail(index, file, error != 0 ? std::strerror(error) : "the image could not be written");
        break;
      }
      std::lock_guard lock(mutex);
      written[static_cast<size_t>(index - first)] = 1;
      ++result.pagesWritten;
      if (callbacks.progress) callbacks.progress(result.pagesWritten, result.pages);
    }
    std::lock_guard lock(mutex);
    result.renderMs += renderMs;
    result.encodeMs += encodeMs;
    result.renderCpuMs += renderCpuMs;
    result.encodeCpuMs += encodeCpuMs;
  }
};

}  // namespace

ConvertResult ConvertPages(const PageSnapshot& snapshot, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks, const std::atomic<bool>& cancel) {
  Run run(snapshot, options, callbacks, cancel);
  const Theme* theme = snapshot ? &snapshot.renderer->AppliedTheme() : nullptr;
  const int32_t pageCount = theme ? static_cast<int32_t>(snapshot.layout->Pages().size()) : 0;
  run.first = std::max(options.firstPage, 0);
  run.end = options.endPage < 0 ? pageCount : std::min(options.endPage, pageCount);
  if (run.end < run.first) run.end = run.first;
  run.result.pages = run.end - run.first;
  run.written.assign(static_cast<size_t>(run.result.pages), 0);
  run.next = run.first;
  run.folder = FolderWithSlash(options.folder);
  if (theme) {
    run.width = theme->m_pageWidth;
    run.height = theme->m_pageHeight;
  }
  if (callbacks.range) callbacks.range(run.result.pages);

  if (run.result.pages > 0) {
    const int threads =
        std::min(ConvertThreadCount(options.threads, run.result.pages, run.width, run.height), run.result.pages);
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
      try {
        helpers.emplace_back([&run] { run.Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads: the pages still all get written
      }
    }
    run.Work();
    for (std::thread& t : helpers) t.join();
  }

  ConvertResult& r = run.result;
  if (run.failed) {
    run.KeepPagesBeforeTheFailure();
    r.outcome = ConvertOutcome::Failed;
  } else if (r.pagesWritten == r.pages) {
    r.outcome = ConvertOutcome::Finished;
  } else {
    r.outcome = ConvertOutcome::Cancelled;
  }
  return r;
}

}  // namespace folivra
