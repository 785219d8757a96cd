// Conversions that cannot write their files, and conversions running while the reader keeps rendering, scrolling
// and switching themes (run this program under ThreadSanitizer too).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "convert/ConvertJob.h"
#include "convert/ConvertWorker.h"
#include "engine/PageViewport.h"
#include "graphics/RvBmp.h"
#include "graphics/RvImage.h"
#include "graphics/RvRaster.h"
#include "platform/CodePage.h"
#include "platform/MemoryPaintTarget.h"
#include "support/MixedText.h"
#include "support/ScratchFolder.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;

// A document of `pages` pages of three short lines each, DejaVu Sans 12 px on a small page.
struct Book {
  explicit Book(int pages) {
    InitTheme(theme);
    SetThemeFont(TestFonts(), theme, u"DejaVu Sans", 12, 0);
    theme.m_pageWidth = 160;
    theme.m_pageHeight = 3 * 12 + 8;
    theme.m_marginLeft = theme.m_marginTop = theme.m_marginRight = theme.m_marginBottom = 4;
    theme.m_paragraphBlanks = ParagraphIndent::None;
    std::u16string text;
    for (int p = 1; p <= pages; ++p) text += u"first\nsecond\nthird\n";
    document.text = text;
    document.textId = 9001;
    snapshot = MakeSnapshot(document, theme);
  }
  Theme theme;
  TextDocument document;
  PageSnapshot snapshot;
};

// True when the page file at `path` is a whole picture of the book's page size.
bool WholePage(const std::string& path, const Theme& theme) {
  auto image = OpenImage(path);
  return image && image->Bitmap() && image->Bitmap()->m_width == theme.m_pageWidth &&
         image->Bitmap()->m_height == theme.m_pageHeight;
}

// Every way a page file cannot be written: the run stops with that file and the system's reason, nothing says
// the run finished, and the pages written before it stay whole.
TEST(ConvertFaults, AnUnwritablePageNamesItsFileAndEndsTheRunAsFailed) {
  ASSERT_TRUE(fs::exists("/dev/full")) << "the tests need the /dev/full device";
  struct Case {
    const char* what;
    ImageType type;
    // Prepares the scratch folder; returns the folder to convert into.
    std::function<std::string(const ScratchFolder&)> prepare;
    int failingPage;  // 1-based
    const char* reason;
  };
  const auto devFullAt = [](int page, ImageType type) {
    return [page, type](const ScratchFolder& s) {
      fs::create_symlink("/dev/full", PageFileName(s.Path(), "p", page, type));
      return s.Path();
    };
  };
  const Case cases[] = {
      {"missing folder", ImageType::Png, [](const ScratchFolder& s) { return s.File("not/there"); }, 1,
       "No such file or directory"},
      {"the folder is a plain file", ImageType::Png,
       [](const ScratchFolder& s) {
         std::ofstream(s.File("plain")) << "a file, not a folder";
         return s.File("plain");
       },
       1, "Not a directory"},
      {"page 3 on a full device (png)", ImageType::Png, devFullAt(3, ImageType::Png), 3, "No space left on device"},
      {"page 1 on a full device (bmp)", ImageType::Bmp, devFullAt(1, ImageType::Bmp), 1, "No space left on device"},
      {"page 2 on a full device (jpg)", ImageType::Jpg, devFullAt(2, ImageType::Jpg), 2, "No space left on device"},
  };
  Book book(5);
  ASSERT_EQ(book.snapshot.layout->Pages().size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder out;
    ConvertOptions options;
    options.folder = c.prepare(out);
    options.prefix = "p";
    options.type = c.type;
    options.threads = 1;
    std::vector<int32_t> progress;
    ConvertCallbacks callbacks;
    callbacks.progress = [&](int32_t written, int32_t) { progress.push_back(written); };
    std::atomic<bool> cancel{false};
    const ConvertResult r = ConvertPages(book.snapshot, options, callbacks, cancel);

    EXPECT_EQ(r.outcome, ConvertOutcome::Failed);
    EXPECT_EQ(r.failedFile, PageFileName(options.folder, "p", c.failingPage, c.type));
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.pages, 5);
    EXPECT_EQ(r.pagesWritten, c.failingPage - 1);
    EXPECT_EQ(progress.size(), static_cast<size_t>(c.failingPage - 1)) << "no progress past the failure";
    for (int page = 1; page < c.failingPage; ++page) {
      EXPECT_TRUE(WholePage(PageFileName(options.folder, "p", page, c.type), book.theme)) << "page " << page;
    }
    for (int page = c.failingPage + 1; page <= 5; ++page) {
      EXPECT_FALSE(fs::exists(PageFileName(options.folder, "p", page, c.type))) << "no page after the failure";
    }
  }
  // The device itself is never removed, whatever was written through the link.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// With several threads the failure is still reported once, with its file, and what stays is pages 1 to 5 and no
// other: the pages before the unwritable one are finished, those after it that other threads had written are
// removed. The link that could not be written through is left as it was.
TEST(ConvertFaults, ManyThreadsKeepThePagesBeforeTheUnwritableOneAndNoOther) {
  Book book(60);
  for (const int threads : {2, 4, 8}) {
    SCOPED_TRACE(threads);
    ScratchFolder out;
    const std::string blocked = PageFileName(out.Path(), "t", 6, ImageType::Png);
    fs::create_symlink("/dev/full", blocked);
    ConvertOptions options;
    options.folder = out.Path();
    options.prefix = "t";
    options.threads = threads;
    ConvertJob job;
    std::atomic<int> ends{0};
    ConvertResult last;
    ASSERT_TRUE(job.Start(book.snapshot, options, {}, [&](const ConvertResult& r) {
      last = r;
      ++ends;
    }));
    job.Wait();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(last.outcome, ConvertOutcome::Failed);
    EXPECT_EQ(last.failedFile, blocked);
    EXPECT_EQ(last.reason, "No space left on device");
    EXPECT_EQ(last.pagesWritten, 5);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(out.Path())) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected;
    for (int page = 1; page <= 6; ++page) expected.push_back(PageFileName(out.Path(), "t", page, ImageType::Png));
    EXPECT_EQ(files, expected);
    for (int page = 1; page <= 5; ++page) {
      EXPECT_TRUE(WholePage(PageFileName(out.Path(), "t", page, ImageType::Png), book.theme)) << "page " << page;
    }
    EXPECT_TRUE(fs::is_symlink(blocked));
  }
}

// An allocation that fails on any of the threads ends the run as failed, with the page it was on; it never takes
// the process down. The progress callback stands in for the allocation: it runs on whichever thread wrote the page.
TEST(ConvertFaults, RunningOutOfMemoryOnAThreadFailsTheRunWithItsPage) {
  Book book(12);
  for (const int threads : {1, 2}) {
    ScratchFolder out;
    ConvertOptions options;
    options.folder = out.Path();
    options.prefix = "m";
    options.threads = threads;
    ConvertCallbacks callbacks;
    callbacks.progress = [](int32_t written, int32_t) {
      if (written == 4) throw std::bad_alloc();
    };
    const std::atomic<bool> never{false};
    const ConvertResult r = ConvertPages(book.snapshot, options, callbacks, never);
    EXPECT_EQ(r.outcome, ConvertOutcome::Failed) << threads;
    EXPECT_EQ(r.reason, "not enough memory for a page") << threads;
    EXPECT_EQ(r.failedFile.rfind(out.Path(), 0), 0u) << r.failedFile;
    EXPECT_LT(r.pagesWritten, r.pages) << threads;
    // The pages that stay are the first ones, one file each, without a gap.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(out.Path())) ++files;
    EXPECT_EQ(files, static_cast<size_t>(r.pagesWritten)) << threads;
    for (int page = 1; page <= r.pagesWritten; ++page) {
      EXPECT_TRUE(fs::exists(PageFileName(out.Path(), "m", page, ImageType::Png))) << page;
    }
  }
}

// A folder without write permission. Root writes there anyway, so the case is skipped when the permission
// bits do not bind (the plain-file and full-device cases above fail the same way for every user).
TEST(ConvertFaults, AReadOnlyFolderNamesTheFirstPage) {
  Book book(3);
  ScratchFolder out;
  const std::string folder = out.File("read-only");
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string probe = folder + "/probe";
  if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
    std::fclose(f);
    std::remove(probe.c_str());
    GTEST_SKIP() << "this user (root?) writes into folders without write permission";
  }
  ConvertOptions options;
  options.folder = folder;
  options.prefix = "r";
  std::atomic<bool> cancel{false};
  const ConvertResult r = ConvertPages(book.snapshot, options, {}, cancel);
  EXPECT_EQ(r.outcome, ConvertOutcome::Failed);
  EXPECT_EQ(r.failedFile, PageFileName(folder, "r", 1, ImageType::Png));
  EXPECT_EQ(r.reason, "Permission denied");
  EXPECT_EQ(r.pagesWritten, 0);
  EXPECT_TRUE(fs::is_empty(folder));
}

// ---- converting while the reader renders -------------------------------------------------------------------

// Writes a small RGB PNG whose pixels depend on (x, y), through the image classes (rows top-down).
bool WritePicture(const std::string& path, int width, int height, uint32_t seed) {
  auto bitmap = std::make_unique<CRvBmp32>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t v = (static_cast<uint32_t>(x * 37 + y * 11) ^ seed) & 0xFF;
      bitmap->SetPixel(x, y, 0xFF000000u | (v << 16) | ((255 - v) << 8) | ((v * 3) & 0xFF));
    }
  }
  CRvImagePNG png;
  png.SetBitmap(std::move(bitmap));
  return png.Save(path);
}

int DifferingPixels(const CRvBmp32& a, const CRvBmp32& b) {
  if (a.m_width != b.m_width || a.m_height != b.m_height) return -1;
  int differing = 0;
  for (int y = 0; y < a.m_height; ++y) {
    for (int x = 0; x < a.m_width; ++x) {
      if ((a.PixelAt(x, y) & 0xFFFFFF) != (b.PixelAt(x, y) & 0xFFFFFF)) ++differing;
    }
  }
  return differing;
}

// The view keeps scrolling, painting, rendering pages of its own and switching between two themes (each switch a
// new layout and renderer built while the conversion draws) while a two-thread conversion renders the snapshot it
// was started with: a texture, a watermark, ruled lines, page numbers, and text whose glyphs (some from the
// fallback face, some in bold) and advances are looked up for the first time by whichever thread comes first.
// Every file and every page the view rendered equals the page rendered alone afterwards.
TEST(ConvertWhileReading, TheViewScrollsAndSwitchesThemesWhileTwoThreadsConvert) {
  ScratchFolder out;
  ASSERT_TRUE(WritePicture(out.File("paper.png"), 23, 17, 0x5A));
  ASSERT_TRUE(WritePicture(out.File("mark.png"), 40, 30, 0xC3));
  Theme theme;
  InitTheme(theme);
  SetThemeFont(TestFonts(), theme, u"DejaVu Sans", 13, 0);
  theme.m_pageWidth = 220;
  theme.m_pageHeight = 150;
  theme.m_marginLeft = theme.m_marginRight = 8;
  theme.m_marginTop = theme.m_marginBottom = 10;
  theme.m_pageNumberPos = PageNumberCorner::RightBottom;
  theme.m_pageGap = 6;
  theme.m_texturePath = Utf8ToUtf16(out.File("paper.png"));
  theme.m_markPath = Utf8ToUtf16(out.File("mark.png"));
  SetThemeLines(theme, kOne, {20, 40, 160, 255});
  // The other theme shares the face in another style and size: a new layout every time it is applied.
  Theme other = theme;
  SetThemeFont(TestFonts(), other, u"DejaVu Sans", 15, kStyleBold | kStyleItalic);
  other.m_markPath.clear();
  TextDocument document;
  document.text = folivra::testing::MixedParagraphs(60);
  document.textId = 9002;
  const PageSnapshot converted = MakeSnapshot(document, theme);
  const PageRenderer& renderer = *converted.renderer;
  const PageLayout& layout = *converted.layout;
  ASSERT_NE(renderer.Background(), nullptr);
  ASSERT_NE(renderer.Watermark(), nullptr);
  const int32_t pages = static_cast<int32_t>(layout.Pages().size());
  ASSERT_GE(pages, 12);
  PageViewport viewport;
  viewport.Open(converted);
  viewport.SetViewSize(240, 400);

  ConvertOptions options;
  options.folder = out.File("pages");
  fs::create_directory(options.folder);
  options.prefix = "v";
  options.type = ImageType::Bmp;
  options.threads = 2;
  ConvertJob job;
  ConvertResult result;
  std::atomic<bool> ended{false};
  // The conversion begins only once the view is busy, and the view stays busy until it has ended.
  std::atomic<bool> viewBusy{false};
  ConvertCallbacks callbacks;
  callbacks.range = [&](int32_t) {
    while (!viewBusy) std::this_thread::yield();
  };
  ASSERT_TRUE(job.Start(converted, options, callbacks, [&](const ConvertResult& r) {
    result = r;
    ended = true;
  }));

  // What the view does meanwhile: scroll (rendering the pages that enter the cache), paint, render pages of its
  // own, and every few rounds apply the other theme; at least two passes over the document even when the
  // conversion is quick.
  CRvBmp32 mine(theme.m_pageWidth, theme.m_pageHeight);
  RvRaster raster;
  MemoryPaintTarget screen(240, 400);
  const TextSelection noSelection;
  std::vector<std::unique_ptr<CRvBmp32>> rendered(static_cast<size_t>(pages));
  int32_t page = 0;
  int switches = 0;
  for (int round = 0; !ended || round < 2 * pages; ++round) {
    viewBusy = true;
    if (round % 5 == 4) {
      viewport.Replace(ApplyTheme(viewport.Snapshot(), document, switches++ % 2 == 0 ? other : theme));
      viewport.SetViewSize(240, 400);
    }
    const int32_t step = viewport.PageStride() / 2 + 7;
    viewport.SetScrollY(viewport.ScrollY() + step >= viewport.DocHeight() ? 0 : viewport.ScrollY() + step);
    viewport.Paint(screen, noSelection);
    renderer.ClearPage(mine);
    renderer.RenderPage(layout, page, raster, mine);
    if (!rendered[static_cast<size_t>(page)]) rendered[static_cast<size_t>(page)] = mine.Clone32();
    page = (page + 1) % pages;
  }
  job.Wait();
  ASSERT_EQ(result.outcome, ConvertOutcome::Finished) << result.failedFile << ": " << result.reason;
  ASSERT_EQ(result.pagesWritten, pages);
  EXPECT_GE(switches, 2);

  for (int32_t i = 0; i < pages; ++i) {
    SCOPED_TRACE(i + 1);
    CRvBmp32 alone(theme.m_pageWidth, theme.m_pageHeight);
    renderer.ClearPage(alone);
    renderer.RenderPage(layout, i, raster, alone);
    CRvImageBMP file;
    ASSERT_TRUE(file.Load(PageFileName(options.folder, "v", i + 1, ImageType::Bmp)));
    EXPECT_EQ(DifferingPixels(*file.Bitmap(), alone), 0) << "the converted page";
    ASSERT_TRUE(rendered[static_cast<size_t>(i)]);
    EXPECT_EQ(DifferingPixels(*rendered[static_cast<size_t>(i)], alone), 0) << "the view's own page";
  }
  const PageSnapshot& shown = viewport.Snapshot();
  for (int32_t slot = 0; slot < viewport.PageCacheCount(); ++slot) {
    const Theme& t = shown.renderer->AppliedTheme();
    CRvBmp32 alone(t.m_pageWidth, t.m_pageHeight);
    shown.renderer->ClearPage(alone);
    shown.renderer->RenderPage(*shown.layout, viewport.TopPage() + slot, raster, alone);
    EXPECT_EQ(DifferingPixels(*viewport.CachedPage(slot), alone), 0) << "cache slot " << slot;
  }
}

}  // namespace
}  // namespace folivra
