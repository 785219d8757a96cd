// folivra-convert when its page files or standard output cannot be written: exit status 4, the file named on
// standard error, the pages before it kept and no other. When memory runs out: exit status 1 and what it was
// doing, never an abort. More jobs than the machine can run at once are lowered, saying so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRun.h"
#include "graphics/RvImage.h"
#include "platform/Cores.h"
#include "support/SmallDisk.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::CliCall;
using folivra::testing::CliRun;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;
using folivra::testing::SmallDisk;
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
  CliRun Convert(const std::string& folder, const char* format = "png", const char* jobs = "1") const {
    return RunConvert(
        CliCall{{"-q", "-j", jobs, "-f", format, "-o", folder, "-p", "x", "--theme-file", theme, input}, home.Path()});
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
    // With one job or several, what stays is pages 1 and 2, the ones before the page that failed.
    for (const char* jobs : {"1", "4"}) {
      SCOPED_TRACE(std::string(format) + " -j " + jobs);
      const std::string folder = std::string("out-") + format + "-" + jobs;
      const std::string out = s.work.File(folder);
      fs::create_directory(out);
      const std::string blocked = out + "/x0003." + format;
      fs::create_symlink("/dev/full", blocked);
      const CliRun run = s.Convert(out, format, jobs);
      EXPECT_EQ(run.status, 4) << run.err;
      EXPECT_NE(run.err.find("cannot write " + blocked + ": No space left on device"), std::string::npos) << run.err;
      EXPECT_NE(
          run.err.find(std::string("(2 pages written before stay: x0001.") + format + " ... x0002." + format + ")"),
          std::string::npos)
          << run.err;
      EXPECT_EQ(run.out, "");
      const std::vector<std::string> expected = {std::string("x0001.") + format, std::string("x0002.") + format,
                                                 std::string("x0003.") + format};
      EXPECT_EQ(s.work.Files(folder), expected);
      EXPECT_TRUE(WholePicture(out + "/x0001." + format));
      EXPECT_TRUE(WholePicture(out + "/x0002." + format));
      EXPECT_TRUE(fs::is_symlink(blocked)) << "the link is left as it was";
    }
  }
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Whatever goes to standard output is checked: a listing into a full device is no success. (An output that
// is empty, as --chapters of a book without headings, writes nothing and fails nothing.)
TEST(ConvertCliFaults, StandardOutputThatCannotBeWrittenIsStatusFour) {
  const TinyBook s;
  const std::vector<std::string> asks[] = {{"--show-theme"},
                                           {"--theme-file", s.theme, "--show-theme"},
                                           {"--list-themes"},
                                           {"--list-fonts"},
                                           {"--help"},
                                           {"--version"},
                                           {"--theme-file", s.theme, "--dump-layout", s.input},
                                           {"--theme-file", s.theme, "--find", "line", s.input}};
  for (const auto& args : asks) {
    SCOPED_TRACE(args.size() > 2 ? args[2] : args.front());
    CliCall call(args, s.home.Path());
    call.stdoutPath = "/dev/full";
    const CliRun run = RunConvert(call);
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  }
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
  const int cores = UsableCores();
  if (cores >= 256) GTEST_SKIP() << "this machine runs 256 jobs at once";
  // Any number up to the documented 65536 is lowered alike.
  for (const char* jobs : {"256", "257", "65536"}) {
    SCOPED_TRACE(jobs);
    const std::string folder = std::string("out-") + jobs;
    const CliRun run = RunConvert(CliCall{
        {"-q", "-j", jobs, "-o", s.work.File(folder), "-p", "x", "--theme-file", s.theme, s.input}, s.home.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "folivra-convert: -j " + std::string(jobs) + " lowered to " + std::to_string(cores) +
                           ", the number of cores\n");
    EXPECT_EQ(s.work.Files(folder).size(), 6u);
  }
  const CliRun tooMany = RunConvert(CliCall{{"-j", "65537", "--theme-file", s.theme, s.input}, s.home.Path()});
  EXPECT_EQ(tooMany.status, 2);
  EXPECT_NE(tooMany.err.find("-j takes a number from 1 to 65536"), std::string::npos) << tooMany.err;

  const CliRun asked = RunConvert(
      CliCall{{"-q", "-j", "1", "-o", s.work.File("one"), "-p", "x", "--theme-file", s.theme, s.input}, s.home.Path()});
  EXPECT_EQ(asked.err, "") << "a request the machine can take is not mentioned";
}

// A PDF is made from pages rendered into a folder of its own beside it; a run that cannot finish it leaves
// neither the folder nor a part of the PDF, and says that nothing stays.
TEST(ConvertCliFaults, APdfRunThatFailsOrIsInterruptedLeavesNothing) {
  const TinyBook s;
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "line\n";
  const std::string big = s.work.File("many.txt");
  WriteText(big, many);

  const std::string interrupted = s.work.File("interrupted");
  fs::create_directory(interrupted);
  CliCall call({"-q", "-j", "2", "-f", "pdf", "-o", interrupted, "-p", "x", "--theme-file", s.theme, big},
               s.home.Path());
  // Once the first page is rendered into the PDF's own folder.
  call.interruptWhen = [&] {
    for (const auto& e : fs::directory_iterator(interrupted)) {
      if (e.is_directory() && fs::exists(e.path() / "x0001.png")) return true;
    }
    return false;
  };
  CliRun run = RunConvert(call);
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(run.err, "folivra-convert: interrupted; no PDF written, nothing stays\n");
  EXPECT_TRUE(s.work.Files("interrupted").empty());
  EXPECT_TRUE(fs::is_empty(interrupted)) << "no folder of pages left behind";

  // A disk that fills while the pages are rendered.
  const std::string full = s.work.File("full");
  fs::create_directory(full);
  SmallDisk disk(full, 64);
  if (!disk.Mounted()) GTEST_SKIP() << "this system does not let a test mount a small disk";
  run = RunConvert(CliCall{{"-q", "-f", "pdf", "-o", full, "-p", "x", "--theme-file", s.theme, big}, s.home.Path()});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_NE(run.err.find("cannot write the pages of " + full + "/x.pdf in " + full +
                         ": No space left on device; no PDF written, nothing stays"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_empty(full));
}

}  // namespace
}  // namespace folivra
