// folivra-convert in pipelines and for print: text on standard input, the resolution written into each format,
// a theme kept as JSON and given back, and theme values changed from the command line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "cli/CliRun.h"

namespace folivra {
namespace {

using folivra::testing::CliCall;
using folivra::testing::CliRun;
using folivra::testing::ReadText;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;
using folivra::testing::WriteText;

// Runs folivra-convert as part of a pipeline and reads the bytes it writes. Pipeline gives a test
// an empty settings folder and a working folder in which relative output paths end up. Most tests
// first make a reference run and then require the same bytes from another way in: standard input,
// a named pipe, an inherited descriptor or a theme saved as JSON. For resolution and page size,
// BigEndian and LittleEndian pick the numbers straight out of the file headers, so no image
// library stands between the converter and the check.
const std::string kSample = std::string(FOLIVRA_SOURCE_DIR) + "/res/sample/lantern-keeper.txt";

// Reads four bytes with the highest first, as PNG stores numbers: 00 00 2E 23 gives 11811. The
// casts to uint8_t keep a byte of 0x80 or more from being extended with sign bits. There is no
// range check, so the caller makes sure that at + 3 lies inside the string.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes[at])} << 24 | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8 | static_cast<uint8_t>(bytes[at + 3]);
}
// The same for BMP, which stores the lowest byte first: 23 2E 00 00 gives 11811.
uint32_t LittleEndian(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes[at])} | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8 |
         uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 16 | uint32_t{static_cast<uint8_t>(bytes[at + 3])} << 24;
}

// The user has no settings: the built-in themes, textured pages of the sample book.
struct Pipeline {
  // Standard input is /dev/null unless a test names a file, so a run never waits for the terminal
  // the tests were started from. The working folder is `work`, which is why the tests can pass
  // bare names such as "theme.json".
  CliRun Run(std::vector<std::string> args, const std::string& in = "/dev/null") const {
    CliCall call(std::move(args), home.Path(), work.Path());
    call.stdinPath = in;
    return RunConvert(call);
  }
  // The bytes of every file in a folder of `work`, in name order.
  std::string Pages(const std::string& folder) const {
    // Names are not part of the result, so two folders compare equal when their pages do, even if
    // one has files called stdin- and the other lantern-keeper-.
    std::string all;
    for (const std::string& name : work.Files(folder)) all += ReadText(work.File(folder + "/" + name));
    return all;
  }

  ScratchFolder home;
  ScratchFolder work;
};

TEST(ConvertPipeline, TextFromStandardInput) {
  Pipeline p;
  ASSERT_EQ(p.Run({"-q", "--pages", "1-2", "-o", "file", kSample}).status, 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-q", "--pages", "1-2", "-o", "dash", "-"},
                                               std::vector<std::string>{"-q", "--pages", "1-2", "-o", "none"}}) {
    // Both argument lists keep the value of -o at index 4; a new argument in front of it would
    // shift the folder name.
    const std::string folder = args[4];
    SCOPED_TRACE(folder);
    const CliRun run = p.Run(args, kSample);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(p.work.Files(folder), (std::vector<std::string>{"stdin-0001.png", "stdin-0002.png"}));
    // Compared inside EXPECT_TRUE, so a failure prints the message and not the bytes of the
    // images.
    EXPECT_TRUE(p.Pages(folder) == p.Pages("file")) << "the same pages as from the file";
  }
  // A layout dump reads standard input too.
  const CliRun dump = p.Run({"--dump-layout", "-"}, kSample);
  EXPECT_EQ(dump.status, 0);
  EXPECT_TRUE(dump.out == p.Run({"--dump-layout", kSample}).out);
}

// A named pipe and a shell's <(...) (a pipe the child reads as /dev/fd/N) are read to their end as standard
// input is, whenever their writer comes; the pages are those of the file, named after the path given.
TEST(ConvertPipeline, TextFromANamedPipeOrAProcessSubstitution) {
  Pipeline p;
  ASSERT_EQ(p.Run({"-q", "--pages", "1-2", "-o", "file", "-p", "x-", kSample}).status, 0);
  const std::string text = ReadText(kSample);

  const std::string fifo = p.work.File("book.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The open in this thread waits until the converter opens the other end, and the stream closes
  // at the end of the statement, which tells the reader that the text is complete.
  std::thread fifoWriter([&] { std::ofstream(fifo, std::ios::binary) << text; });
  CliRun run = p.Run({"-q", "--pages", "1-2", "-o", "fifo", "-p", "x-", fifo});
  // Had the converter never opened the pipe, the writer would wait for ever: a reader here lets it finish.
  const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The non-blocking open above returns at once even without a writer. Its descriptor stays open
  // until the thread has ended, so that a writer still waiting to open the pipe finds a reader.
  fifoWriter.join();
  if (release >= 0) ::close(release);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(p.Pages("fifo") == p.Pages("file"));

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Only the reading end reaches the child: it sees the end of the text when the writer here closes its end.
  ASSERT_EQ(::fcntl(ends[1], F_SETFD, FD_CLOEXEC), 0);
  // A pipe holds only a limited amount, so writing the book before starting the converter could
  // block for ever; the thread writes while the converter reads.
  std::thread pipeWriter([&] {
    for (size_t done = 0; done < text.size();) {
      // write may take fewer bytes than offered, so the loop goes on from `done`; an error ends
      // it, and the pipe is closed in either case.
      const ssize_t n = ::write(ends[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(ends[1]);
  });
  // The number is valid in the child because it inherits the reading end, which was not marked to
  // be closed on exec.
  run = p.Run({"-q", "--pages", "1-2", "-o", "substituted", "-p", "x-", "/dev/fd/" + std::to_string(ends[0])});
  pipeWriter.join();
  ::close(ends[0]);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(p.Pages("substituted") == p.Pages("file"));
}

TEST(ConvertPipeline, NoFileAndATerminalOnStandardInputIsAUsageError) {
  Pipeline p;
  CliCall call({}, p.home.Path(), p.work.Path());
  // The same empty command line reads the text from standard input when that is a file; only the
  // terminal turns it into an error.
  call.stdinOnTerminal = true;
  const CliRun run = RunConvert(call);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no input file"), std::string::npos) << run.err;
}

TEST(ConvertPipeline, TheResolutionIsWrittenInEveryFormat) {
  Pipeline p;
  struct Case {
    const char* format;
    const char* dpi;  // nullptr: no --dpi
    const char* ext;
  };
  // "jpeg" and "jpg" name the same format, and both write files ending in .jpg.
  const Case cases[] = {{"png", "300", "png"},   {"bmp", "300", "bmp"},   {"jpeg", "150", "jpg"}, {"jpg", "150", "jpg"},
                        {"png", nullptr, "png"}, {"bmp", nullptr, "bmp"}, {"jpg", nullptr, "jpg"}};
  for (const Case& c : cases) {
    const std::string folder = std::string(c.format) + (c.dpi ? c.dpi : "");
    SCOPED_TRACE(folder);
    std::vector<std::string> args = {"-q", "--pages", "1", "-f", c.format, "-o", folder, kSample};
    if (c.dpi) args.insert(args.begin(), {"--dpi", c.dpi});
    const CliRun run = p.Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = ReadText(p.work.File(folder + "/lantern-keeper-0001." + c.ext));
    // Covers the fixed offsets read below, the furthest of which ends at byte 45 of a BMP.
    ASSERT_GT(file.size(), 64u);
    const std::string ext = c.ext;
    if (ext == "png") {
      // A PNG chunk's data follows its four-letter name, so from `at` the horizontal density is at
      // 4, the vertical at 8 and the unit at 12.
      const size_t at = file.find("pHYs");
      if (!c.dpi) {
        EXPECT_EQ(at, std::string::npos);
        continue;
      }
      ASSERT_NE(at, std::string::npos);
      EXPECT_LT(at, file.find("IDAT")) << "before the pixels, as PNG asks";
      // 300 / 0.0254 = 11811.02, rounded to a whole number.
      EXPECT_EQ(BigEndian(file, at + 4), 11811u) << "300 dpi in pixels per metre";
      EXPECT_EQ(BigEndian(file, at + 8), 11811u);
      EXPECT_EQ(file[at + 12], 1) << "unit: the metre";
    } else if (ext == "bmp") {
      const uint32_t expected = c.dpi ? 11811u : 0u;
      // The file header takes 14 bytes; the two densities are 24 and 28 bytes into the info
      // header, also in pixels per metre. Without --dpi they are 0.
      EXPECT_EQ(LittleEndian(file, 14 + 24), expected);
      EXPECT_EQ(LittleEndian(file, 14 + 28), expected);
    } else {
      // The JFIF name with its zero byte starts at 6, behind the start marker, the segment marker
      // and its length. Two bytes of version follow, then the unit at 13 and the densities at 14
      // and 16, high byte first. The explicit length 5 keeps the zero byte in the string.
      ASSERT_EQ(file.substr(6, 5), std::string("JFIF\0", 5));
      const int unit = file[13];
      const int x = static_cast<uint8_t>(file[14]) << 8 | static_cast<uint8_t>(file[15]);
      const int y = static_cast<uint8_t>(file[16]) << 8 | static_cast<uint8_t>(file[17]);
      if (c.dpi) {
        EXPECT_EQ(unit, 1) << "dots per inch";
        EXPECT_EQ(x, 150);
        EXPECT_EQ(y, 150);
      } else {
        EXPECT_EQ(unit, 0) << "an aspect ratio only";
      }
    }
  }
}

TEST(ConvertPipeline, OnePdfOfThePages) {
  Pipeline p;
  CliRun run = p.Run({"-f", "pdf", "--dpi", "150", "--pages", "2-3", "-o", "pdf", kSample});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("2 pages written to pdf/lantern-keeper.pdf"), std::string::npos) << run.err;
  EXPECT_EQ(p.work.Files("pdf"), std::vector<std::string>{"lantern-keeper.pdf"}) << "nothing else is left there";
  const std::string pdf = ReadText(p.work.File("pdf/lantern-keeper.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // The space behind the number keeps /Count 20 from matching.
  EXPECT_NE(pdf.find("/Count 2 "), std::string::npos);
  // The built-in page of 794 x 1123 pixels at 150 dpi.
  EXPECT_NE(pdf.find("/MediaBox [0 0 381.120 539.040]"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");

  // Shows three more things at once: the format name may be in capitals, standard input gives the
  // name stdin.pdf, and without -o the file goes to the working folder.
  run = p.Run({"-q", "-f", "PDF", "--pages", "1", "-"}, kSample);
  ASSERT_EQ(run.status, 0) << run.err;
  // A PDF point is 1/72 inch, so the 794 x 1123 pixels become 794 * 72 / 96 = 595.5 and 1123 * 72
  // / 96 = 842.25.
  EXPECT_NE(ReadText(p.work.File("stdin.pdf")).find("/MediaBox [0 0 595.500 842.250]"), std::string::npos)
      << "96 dpi without --dpi";
}

TEST(ConvertPipeline, ThemeJsonIsReadBackIntoTheSamePages) {
  Pipeline p;
  const CliRun shown = p.Run({"--show-theme"});
  ASSERT_EQ(shown.status, 0);
  WriteText(p.work.File("theme.json"), shown.out);
  // The reference run names no theme and so uses the selected one, the same that --show-theme
  // printed above.
  ASSERT_EQ(p.Run({"-q", "--pages", "1-2", "-o", "selected", kSample}).status, 0);
  const CliRun run = p.Run({"-q", "--pages", "1-2", "--theme-file", "theme.json", "-o", "from-json", kSample});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(p.Pages("from-json") == p.Pages("selected")) << "byte-identical pages";
  EXPECT_EQ(p.Run({"--theme-file", "theme.json", "--show-theme"}).out, shown.out) << "and the same JSON again";
  // As an editor may save it, with a UTF-8 byte-order mark in front.
  WriteText(p.work.File("marked.json"), "\xEF\xBB\xBF" + shown.out);
  const CliRun marked = p.Run({"-q", "--pages", "1-2", "--theme-file", "marked.json", "-o", "from-marked", kSample});
  ASSERT_EQ(marked.status, 0) << marked.err;
  EXPECT_TRUE(p.Pages("from-marked") == p.Pages("selected"));

  // A field left out keeps a new theme's value; what is not a theme is refused.
  WriteText(p.work.File("short.json"),
            "{\"m_name\":\"short\",\"m_pageWidth\":300,\"m_pageHeight\":200,"
            "\"m_fontSize\":12,\"m_faceName\":\"DejaVu Sans\"}");
  EXPECT_EQ(p.Run({"-q", "--theme-file", "short.json", "-o", "short", kSample}).status, 0);
  struct Bad {
    const char* json;
    const char* message;
  };
  // Each row breaks one rule: a misspelt field, a string or a fraction where a whole number
  // belongs, 2^32, which would become 0 if cut to 32 bits, a colour channel above 255, and text
  // that ends inside a string.
  const Bad bad[] = {
      {"{\"m_pageWidht\":300}", "unknown field \"m_pageWidht\""},
      {"{\"m_pageWidth\":\"300\"}", "m_pageWidth is not a whole number"},
      {"{\"m_pageWidth\":1.5}", "m_pageWidth is not a whole number"},
      {"{\"m_pageWidth\":4294967296}", "m_pageWidth is out of range"},
      {"{\"m_textColor\":{\"blue\":0,\"green\":0,\"red\":256,\"alpha\":0}}", "m_textColor has no red"},
      {"{\"m_name\":\"", "no JSON"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.json);
    WriteText(p.work.File("bad.json"), b.json);
    const CliRun refused = p.Run({"--theme-file", "bad.json", kSample});
    // A bad theme file counts as unreadable input, status 3, and not as wrong usage.
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find(b.message), std::string::npos) << refused.err;
  }
}

TEST(ConvertPipeline, ThemeValuesFromTheCommandLine) {
  Pipeline p;
  const CliRun shown = p.Run({"--font", "DejaVu Sans", "--font-size", "18", "--page-size", "A5", "--dpi", "150",
                              "--margins", "20,30,40,50", "--line-spacing", "1.25", "--no-texture", "--show-theme"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  // A5 is 148 x 210 mm: 148 / 25.4 * 150 = 874.02 and 210 / 25.4 * 150 = 1240.16, rounded to 874
  // and 1240. The line spacing is stored with 20 fractional bits, so 1.25 becomes 1.25 * 1048576 =
  // 1310720.
  for (const char* field :
       {"\"m_texturePath\":\"\"", "\"m_faceName\":\"DejaVu Sans\"", "\"m_fontSize\":18", "\"m_pageWidth\":874",
        "\"m_pageHeight\":1240", "\"m_lineSpacing\":1310720", "\"m_marginLeft\":20", "\"m_marginTop\":30",
        "\"m_marginRight\":40", "\"m_marginBottom\":50"}) {
    EXPECT_NE(shown.out.find(field), std::string::npos) << field << " in " << shown.out;
  }
  struct Size {
    const char* asked;
    const char* dpi;
    int width;
    int height;
  };
  // Paper sizes and millimetres are scaled by --dpi and rounded to the nearest pixel: B6 is 176 mm
  // high, 2078.7 pixels at 300 dpi, hence 2079. A size in pixels is taken as it is, whatever the
  // resolution. At 254 dpi a millimetre is exactly 10 pixels, so 100.5 mm shows that the fraction
  // is kept.
  const Size sizes[] = {{"A4", "96", 794, 1123},      {"Letter", "96", 816, 1056},    {"b6", "300", 1476, 2079},
                        {"640x480", "300", 640, 480}, {"100x50mm", "254", 1000, 500}, {"100.5x50mm", "254", 1005, 500}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.asked);
    const std::string folder = std::string("size-") + s.asked;
    const CliRun run = p.Run({"-q", "--pages", "1", "--page-size", s.asked, "--dpi", s.dpi, "-o", folder, kSample});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string png = ReadText(p.work.File(folder + "/lantern-keeper-0001.png"));
    ASSERT_GT(png.size(), 24u);
    // Width and height open the first chunk's data, behind 8 bytes of signature, 4 of length and 4
    // of name.
    EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(s.width));
    EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(s.height));
  }
  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  // Covers values just outside what is allowed as well as malformed ones: zero, a missing height,
  // too few or too many margins, a decimal comma, and a repeat count too large for the pattern.
  const Bad bad[] = {
      {{"--dpi", "0"}, "--dpi takes a number"},
      {{"--page-size", "A3"}, "--page-size takes"},
      {{"--page-size", "10x"}, "--page-size takes"},
      {{"--margins", "1,2,3"}, "--margins takes four numbers"},
      {{"--margins", "1,2,3,4,5"}, "--margins takes four numbers"},
      {{"--line-spacing", "0.05"}, "--line-spacing takes a factor"},
      {{"--line-spacing", "1,5"}, "--line-spacing takes a factor"},
      // Scaled to fixed point this one wrapped around to 0.96.
      {{"--line-spacing", "17592187"}, "--line-spacing takes a factor"},
      {{"--chapter-pattern", "a{77777777777777777777}"}, "--chapter-pattern takes a regular expression"},
      {{"--font-size", "0"}, "--font-size takes"},
      {{"--font", "No Such Font Anywhere"}, "no font is named 'No Such Font Anywhere'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    std::vector<std::string> args = b.args;
    // A readable input is added to every call, so that a status of 2 cannot come from a missing
    // file.
    args.push_back(kSample);
    const CliRun run = p.Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(b.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace folivra
