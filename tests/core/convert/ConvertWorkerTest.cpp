/*
 * Converts small laid-out books into numbered image files and compares files, counts and callbacks
 * with what the run promises. SmallBook builds a theme, a text and a snapshot of them, and its
 * Render draws a page afresh as the reference for the decoded file. The tests call ConvertPages
 * directly, or through ConvertJob for a run on another thread, and write into a ScratchFolder of
 * their own. Where an exact number of pages must be written before a cancel or a failure, the run
 * gets a single thread, since several could have further pages in hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConvertJob.h"
#include "convert/ConvertWorker.h"
#include "engine/PageSnapshot.h"
#include "graphics/RvBmp.h"
#include "graphics/RvImage.h"
#include "graphics/RvRaster.h"
#include "support/ScratchFolder.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;

// A small document of `pages` pages: each page holds three lines, the text names its page.
struct SmallBook {
  // Sets up the theme before the text and takes the snapshot last, because the layout is made from
  // both. With no paragraph blanks and no page number, a page holds its three lines and nothing
  // else.
  explicit SmallBook(int pages) {
    InitTheme(theme);
    SetThemeFont(TestFonts(), theme, u"DejaVu Sans", 12, 0);
    theme.m_pageWidth = 160;
    theme.m_pageHeight = 3 * 12 + 8;  // three lines of 12 px and the margins
    theme.m_marginLeft = theme.m_marginTop = theme.m_marginRight = theme.m_marginBottom = 4;
    theme.m_paragraphBlanks = ParagraphIndent::None;
    theme.m_backColor = {230, 240, 250, 0};
    SetThemeLines(theme, kOne, {0, 0, 200, 255});
    theme.m_pageNumberPos = PageNumberCorner::None;
    std::u16string text;
    for (int p = 1; p <= pages; ++p) {
      // The letter is 'A' + p % 26: page 1 gets B, page 25 gets Z, page 26 gets A. Up to 26 pages
      // therefore differ in their text, so a page stored under another's number shows up in a
      // pixel comparison; page 27 would repeat page 1.
      const std::u16string n(1, static_cast<char16_t>(u'A' + p % 26));
      text += n + u" first\n" + n + u" second\n" + n + u" third\n";
    }
    document.text = text;
    document.textId = 77;
    snapshot = MakeSnapshot(document, theme);
  }

  // The page as the reader would show it, rows bottom-up.
  CRvBmp32 Render(int index) const {
    // The bitmap takes its size from the theme the snapshot was made with, and is cleared before
    // the text is drawn over it. The index counts from 0, while file names count from 1.
    CRvBmp32 page(theme.m_pageWidth, theme.m_pageHeight);
    RvRaster raster;
    snapshot.renderer->ClearPage(page);
    snapshot.renderer->RenderPage(*snapshot.layout, index, raster, page);
    return page;
  }

  // Declared before the snapshot made from them, so the theme and the document are destroyed after
  // it.
  Theme theme;
  TextDocument document;
  PageSnapshot snapshot;
};

// Bare file names in the form ScratchFolder lists them, made with an empty folder. The extension
// must be one ParseImageType knows, as its result is dereferenced unchecked; the numbers must be
// given in listing order.
std::vector<std::string> Numbered(const char* prefix, std::initializer_list<int> numbers, const char* ext) {
  std::vector<std::string> names;
  for (int n : numbers) names.push_back(fs::path(PageFileName("", prefix, n, *ParseImageType(ext))).string());
  return names;
}

TEST(ConvertNames, FolderPrefixNumberExtension) {
  struct Case {
    const char* folder;
    const char* prefix;
    int number;
    ImageType type;
    const char* name;
  };
  // Numbers are padded to four digits and grow beyond that: 42 gives 0042, 123456 stays whole. A
  // slash is added unless the folder ends in one, and an empty folder adds none.
  const Case cases[] = {
      {"/out", "book-", 1, ImageType::Png, "/out/book-0001.png"},
      {"/out/", "book-", 1, ImageType::Png, "/out/book-0001.png"},
      {"out", "", 42, ImageType::Bmp, "out/0042.bmp"},
      {"", "p", 7, ImageType::Jpg, "p0007.jpg"},
      {"/", "p", 9999, ImageType::Png, "/p9999.png"},
      {"a b/c", "x:y", 10000, ImageType::Png, "a b/c/x:y10000.png"},
      {"/out", "p", 123456, ImageType::Jpg, "/out/p123456.jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageFileName(c.folder, c.prefix, c.number, c.type), c.name);
  }
  // Case does not matter and JPEG is a second spelling of jpg; near misses such as "jpe" or "pngs"
  // give no type.
  EXPECT_EQ(ParseImageType("PNG"), ImageType::Png);
  EXPECT_EQ(ParseImageType("jpg"), ImageType::Jpg);
  EXPECT_EQ(ParseImageType("bmp"), ImageType::Bmp);
  EXPECT_EQ(ParseImageType("JPEG"), ImageType::Jpg);
  for (const char* notAType : {"", "jpe", "jpegg", "pngs", "gif"}) EXPECT_EQ(ParseImageType(notAType), std::nullopt);
}

// Every page lands in the file named by its page, with the pixels the reader shows, whatever the thread count.
TEST(ConvertWorker, WritesEveryPageUnderItsNumber) {
  SmallBook book(7);
  ASSERT_EQ(book.snapshot.layout->Pages().size(), 7u);
  // Seven pages do not divide evenly among three threads, so the threads cannot all get equal
  // shares.
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    ScratchFolder out;
    ConvertOptions options;
    options.folder = out.Path();
    options.prefix = "b-";
    options.threads = threads;
    // Filled without a lock, which relies on the reports coming one at a time even with three
    // threads. The exact sequence 1 to 7 checked below also requires that no count is skipped or
    // repeated.
    std::vector<int32_t> progress;
    int32_t range = -1;
    ConvertCallbacks callbacks;
    callbacks.range = [&](int32_t pages) { range = pages; };
    callbacks.progress = [&](int32_t written, int32_t pages) {
      EXPECT_EQ(pages, 7);
      progress.push_back(written);
    };
    std::atomic<bool> cancel{false};
    const ConvertResult r = ConvertPages(book.snapshot, options, callbacks, cancel);
    EXPECT_EQ(r.outcome, ConvertOutcome::Finished);
    EXPECT_EQ(r.pages, 7);
    EXPECT_EQ(r.pagesWritten, 7);
    EXPECT_EQ(range, 7);
    EXPECT_EQ(progress, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(out.Files(), Numbered("b-", {1, 2, 3, 4, 5, 6, 7}, "png"));
    for (int i = 0; i < 7; ++i) {
      CRvImagePNG png;
      ASSERT_TRUE(png.Load(PageFileName(out.Path(), "b-", i + 1, ImageType::Png)));
      const CRvBmp32 expected = book.Render(i);
      ASSERT_EQ(png.Bitmap()->m_width, expected.m_width);
      ASSERT_EQ(png.Bitmap()->m_height, expected.m_height);
      // Loading flips back to bottom-up: the file holds the page top-down. PNG keeps no alpha.
      int differing = 0;
      for (int y = 0; y < expected.m_height; ++y) {
        for (int x = 0; x < expected.m_width; ++x) {
          // The mask drops the top byte, the alpha. Differences are counted so that a bad page
          // gives one failure instead of thousands.
          if ((png.Bitmap()->PixelAt(x, y) & 0xFFFFFF) != (expected.PixelAt(x, y) & 0xFFFFFF)) ++differing;
        }
      }
      EXPECT_EQ(differing, 0) << "page " << i + 1;
    }
  }
}

TEST(ConvertWorker, ImageTypesAndPageRange) {
  SmallBook book(5);
  for (ImageType type : {ImageType::Bmp, ImageType::Jpg}) {
    ScratchFolder out;
    ConvertOptions options;
    // The trailing slash must not change the path: the file is looked up below through the folder
    // without it.
    options.folder = out.Path() + "/";
    options.prefix = "r";
    options.type = type;
    // The range counts from 0 and excludes its end: 1 to 3 takes indices 1 and 2, which become
    // files 2 and 3.
    options.firstPage = 1;
    options.endPage = 3;
    std::atomic<bool> cancel{false};
    const ConvertResult r = ConvertPages(book.snapshot, options, {}, cancel);
    EXPECT_EQ(r.outcome, ConvertOutcome::Finished);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(out.Files(), Numbered("r", {2, 3}, ImageTypeName(type)));
    // Opening the file shows that its content can be decoded; pixels are not compared, since JPEG
    // is lossy.
    auto image = OpenImage(PageFileName(out.Path(), "r", 2, type));
    ASSERT_TRUE(image && image->Bitmap());
    EXPECT_EQ(image->Bitmap()->m_width, book.theme.m_pageWidth);
  }
}

TEST(ConvertWorker, NoPagesWritesNothingAndFinishes) {
  const PageSnapshot never;  // nothing laid out
  SmallBook book(3);
  struct Case {
    const char* what;
    const PageSnapshot& snapshot;
    int32_t first, end;
  };
  const Case cases[] = {
      {"no layout", never, 0, -1},
      {"range past the last page", book.snapshot, 5, 9},
      {"empty range", book.snapshot, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder out;
    ConvertOptions options;
    options.folder = out.Path();
    options.firstPage = c.first;
    options.endPage = c.end;
    // Starts at -1 so that the 0 expected below proves the range callback ran even with nothing to
    // convert.
    int32_t range = -1;
    ConvertCallbacks callbacks;
    callbacks.range = [&](int32_t pages) { range = pages; };
    std::atomic<bool> cancel{false};
    const ConvertResult r = ConvertPages(c.snapshot, options, callbacks, cancel);
    EXPECT_EQ(r.outcome, ConvertOutcome::Finished);
    EXPECT_EQ(r.pages, 0);
    EXPECT_EQ(range, 0);
    EXPECT_TRUE(out.Files().empty());
  }
}

// Cancel set while page k is in hand: page k is still written, no later page is begun. Cancelling during the
// last page still finishes.
TEST(ConvertWorker, CancelStopsAfterThePageInHand) {
  SmallBook book(6);
  struct Case {
    int cancelAt;
    ConvertOutcome outcome;
  };
  for (const Case& c :
       {Case{0, ConvertOutcome::Cancelled}, Case{2, ConvertOutcome::Cancelled}, Case{6, ConvertOutcome::Finished}}) {
    SCOPED_TRACE(c.cancelAt);
    ScratchFolder out;
    ConvertOptions options;
    options.folder = out.Path();
    options.prefix = "c";
    // With one thread no other page is under way when the flag is set, so the count of written
    // pages is exact.
    options.threads = 1;
    // The case 0 sets the flag before the run starts, as no progress report ever carries 0; the
    // other cases set it from the report of that page.
    std::atomic<bool> cancel{c.cancelAt == 0};
    ConvertCallbacks callbacks;
    callbacks.progress = [&](int32_t written, int32_t) {
      if (written == c.cancelAt) cancel = true;
    };
    const ConvertResult r = ConvertPages(book.snapshot, options, callbacks, cancel);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.pagesWritten, c.cancelAt);
    EXPECT_EQ(out.Files().size(), static_cast<size_t>(c.cancelAt));
  }
}

// A page that cannot be written stops the run and names the file; the pages before it stay.
TEST(ConvertWorker, WriteFailureIsReportedWithItsFile) {
  SmallBook book(5);
  {
    ScratchFolder out;
    ConvertOptions options;
    options.folder = out.Path() + "/missing";
    options.prefix = "m";
    std::atomic<bool> cancel{false};
    const ConvertResult r = ConvertPages(book.snapshot, options, {}, cancel);
    EXPECT_EQ(r.outcome, ConvertOutcome::Failed);
    EXPECT_EQ(r.pagesWritten, 0);
    // The thread count is left at its default, so which page fails first is not fixed; the folder
    // is compared, not the file name.
    EXPECT_EQ(fs::path(r.failedFile).parent_path(), fs::path(out.Path() + "/missing"));
    EXPECT_EQ(r.reason, "No such file or directory");
  }
  {
    ScratchFolder out;
    // Page 3's file cannot be made: a folder already has its name.
    fs::create_directory(PageFileName(out.Path(), "m", 3, ImageType::Png));
    ConvertOptions options;
    options.folder = out.Path();
    options.prefix = "m";
    // Pages go in order on one thread, so 1 and 2 are written before 3 fails, and 4 and 5 are
    // never begun.
    options.threads = 1;
    std::atomic<bool> cancel{false};
    const ConvertResult r = ConvertPages(book.snapshot, options, {}, cancel);
    EXPECT_EQ(r.outcome, ConvertOutcome::Failed);
    EXPECT_EQ(r.failedFile, PageFileName(out.Path(), "m", 3, ImageType::Png));
    EXPECT_EQ(r.reason, "Is a directory");
    EXPECT_EQ(r.pagesWritten, 2);
    // The third name is the folder made above, not an image; the failed run must leave it in
    // place.
    EXPECT_EQ(out.Files(), (std::vector<std::string>{"m0001.png", "m0002.png", "m0003.png"}));
    EXPECT_TRUE(fs::is_directory(r.failedFile));
  }
}

TEST(ConvertJob, RunsOnItsOwnThreadAndCanBeCancelled) {
  SmallBook book(4);
  ScratchFolder out;
  ConvertJob job;
  // Counts the end callbacks, which run on the job's thread. The result beside it is a plain
  // object, so it is read only after Wait has returned.
  std::atomic<int> ends{0};
  ConvertResult last;
  ConvertOptions options;
  options.folder = out.Path();
  options.prefix = "j";
  ASSERT_TRUE(job.Start(book.snapshot, options, {}, [&](const ConvertResult& r) {
    last = r;
    ++ends;
  }));
  job.Wait();
  EXPECT_FALSE(job.Running());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(last.outcome, ConvertOutcome::Finished);
  EXPECT_EQ(out.Files().size(), 4u);

  // A second run on the same job: cancelled from its first progress report.
  options.prefix = "k";
  options.threads = 1;
  ConvertCallbacks callbacks;
  // Called from inside the run it cancels, so Cancel has to return without waiting for that run to
  // end. The first page is already written by then, hence the count of 1 below.
  callbacks.progress = [&](int32_t, int32_t) { job.Cancel(); };
  ASSERT_TRUE(job.Start(book.snapshot, options, callbacks, [&](const ConvertResult& r) {
    last = r;
    ++ends;
  }));
  job.Wait();
  // A cancelled run calls its end callback too, once, like a finished one.
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(last.outcome, ConvertOutcome::Cancelled);
  EXPECT_EQ(last.pagesWritten, 1);
}

}  // namespace
}  // namespace folivra
