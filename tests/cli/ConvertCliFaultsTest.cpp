// folivra-convert when its page files cannot be written: exit status 4, the file named on standard error, the
// pages written before it kept. When memory runs out: exit status 1 and what it was doing, never an abort. More
// jobs than the machine can run at once are lowered, saying so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRun.h"
#include "graphics/RvImage.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::CliCall;
using folivra::testing::CliRun;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;
using folivra::testing::WriteText;

// A theme file of small pages (three lines each) and a text of six such pages.
struct TinyBook {
  TinyBook() {
    Theme t;
    InitTheme(t);
    SetThemeFont(TestFonts(), t, u"DejaVu Sans", 12, 0);
    t.m_name = u"tiny";
    t.m_pageWidth = 120;
    t.m_pageHeight = 3 * 12 + 8;
    t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 4;
    t.m_paragraphBlanks = ParagraphIndent::None;
    const std::vector<uint8_t> blob = WriteThemeBlob(t);
    WriteText(theme, std::string(blob.begin(), blob.end()));
    std::string text;
    for (int i = 0; i < 6 * 3; ++i) text += "line\n";
    WriteText(input, text);
  }
  CliRun Convert(const std::string& folder, const char* format = "png") const {
    return RunConvert(
        CliCall{{"-q", "-j", "1", "-f", format, "-o", folder, "-p", "x", "--theme-file", theme, input}, home.Path()});
  }
  ScratchFolder home;
  ScratchFolder work;
  std::string theme = work.File("tiny.theme");
  std::string input = work.File("six.txt");
};

bool WholePicture(const std::string& path) {
  auto image = OpenImage(path);
  return image && image->Bitmap() && image->Bitmap()->m_width == 120;
}

TEST(ConvertCliFaults, AFullDeviceStopsTheRunWithStatusFourAndNamesTheFile) {
  const TinyBook s;
  for (const char* format : {"png", "bmp", "jpg"}) {
    SCOPED_TRACE(format);
    const std::string out = s.work.File(std::string("out-") + format);
    fs::create_directory(out);
    const std::string blocked = out + "/x0003." + format;
    fs::create_symlink("/dev/full", blocked);
    const CliRun run = s.Convert(out, format);
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("cannot write " + blocked + ": No space left on device"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2 pages written before stay"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> expected = {std::string("x0001.") + format, std::string("x0002.") + format,
                                               std::string("x0003.") + format};
    EXPECT_EQ(s.work.Files(std::string("out-") + format), expected);
    EXPECT_TRUE(WholePicture(out + "/x0001." + format));
    EXPECT_TRUE(WholePicture(out + "/x0002." + format));
    EXPECT_TRUE(fs::is_symlink(blocked)) << "the link is left as it was";
  }
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Skipped where permission bits do not stop this user (root): the full device above fails for everyone.
TEST(ConvertCliFaults, AReadOnlyFolderStopsTheRunAtTheFirstPage) {
  const TinyBook s;
  const std::string out = s.work.File("read-only");
  fs::create_directory(out);
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string probe = out + "/probe";
  if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
    std::fclose(f);
    std::remove(probe.c_str());
    fs::permissions(out, fs::perms::owner_all);
    GTEST_SKIP() << "this user (root?) writes into folders without write permission";
  }
  const CliRun run = s.Convert(out);
  fs::permissions(out, fs::perms::owner_all);
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_NE(run.err.find("cannot write " + out + "/x0001.png: Permission denied"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("0 pages written before stay"), std::string::npos) << run.err;
  EXPECT_TRUE(s.work.Files("read-only").empty());
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve terabytes of address space up front
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(ConvertCliFaults, RunningOutOfMemoryIsReportedWithWhatItWasDoing) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit stops a sanitized program from starting";
  const TinyBook s;
  // A text of a gibibyte (a hole in the file, nothing on disk) under a limit of 600 MiB: the reader's
  // buffer for it cannot be had.
  const std::string huge = s.work.File("huge.txt");
  WriteText(huge, "");
  ASSERT_EQ(::truncate(huge.c_str(), off_t{1} << 30), 0);
  CliCall call({"-q", "-o", s.work.File("out"), "--theme-file", s.theme, huge}, s.home.Path());
  call.addressSpace = uint64_t{600} << 20;
  const CliRun run = RunConvert(call);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "folivra-convert: out of memory while reading the text\n");

  // The same limit leaves room for a small book.
  call.args.back() = s.input;
  const CliRun small = RunConvert(call);
  EXPECT_EQ(small.status, 0) << small.err;
}

TEST(ConvertCliFaults, MoreJobsThanCoresAreLoweredSayingSo) {
  const TinyBook s;
  const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  if (cores >= 256) GTEST_SKIP() << "this machine runs 256 jobs at once";
  const CliRun run = RunConvert(CliCall{
      {"-q", "-j", "256", "-o", s.work.File("out"), "-p", "x", "--theme-file", s.theme, s.input}, s.home.Path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "folivra-convert: -j 256 lowered to " + std::to_string(cores) + ", the number of cores\n");
  EXPECT_EQ(s.work.Files("out").size(), 6u);

  const CliRun asked = RunConvert(
      CliCall{{"-q", "-j", "1", "-o", s.work.File("one"), "-p", "x", "--theme-file", s.theme, s.input}, s.home.Path()});
  EXPECT_EQ(asked.err, "") << "a request the machine can take is not mentioned";
}

}  // namespace
}  // namespace folivra
