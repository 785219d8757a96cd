// folivra-convert keeps every theme within its bounds, wherever the theme comes from (a theme file as JSON or in
// its stored form, the command line, the user's settings): one out of them is refused with status 3, naming the
// field, before anything is laid out. Pictures too large for the pages, or that cannot be read or decoded, are
// left out with a warning naming the file; the pages are those drawn without them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"
#include "themes/ThemeList.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::CliCall;
using folivra::testing::CliRun;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;
using folivra::testing::WriteText;

// The sample path is absolute, from the source folder fixed at build time, so it holds even though
// the converter runs in a scratch folder.
const std::string kSample = std::string(FOLIVRA_SOURCE_DIR) + "/res/sample/lantern-keeper.txt";

// Each test makes its own pair, so neither settings nor output pass from one test to another.
// `home` takes the place of the user's settings folder; relative names such as huge.theme or out
// are looked up in `work`.
struct Bounds {
  CliRun Run(std::vector<std::string> args) const {
    return RunConvert(CliCall(std::move(args), home.Path(), work.Path()));
  }
  ScratchFolder home;
  ScratchFolder work;
};

// The JSON of a theme with the fields given (a new theme's values for the others).
std::string ThemeJsonWith(const std::string& fields) {
  // The given fields come after the defaults, and the tests rely on a repeated name taking its
  // last value: "m_fontSize":10000 overrides the 24 before it. With no fields the comma goes too,
  // since JSON allows none before the closing brace.
  return "{\"m_name\":\"extreme\",\"m_faceName\":\"DejaVu Sans\",\"m_pageWidth\":794,\"m_pageHeight\":1123,"
         "\"m_fontSize\":24" +
         (fields.empty() ? "" : "," + fields) + "}";
}

TEST(ThemeBoundsCli, ThemesOutOfBoundsAreRefusedNamingTheField) {
  Bounds b;
  // The stored form of a theme far out of bounds: what the settings or an old theme file may hold.
  Theme stored;
  InitTheme(stored);
  // Both the font size and, below, the margins are out of bounds, yet the expected message names
  // only m_fontSize: the size is reported ahead of the room left for the text.
  SetThemeFont(TestFonts(), stored, u"DejaVu Sans", 10000, 0);
  stored.m_name = u"huge";
  stored.m_pageWidth = 794;
  stored.m_pageHeight = 1123;
  stored.m_marginLeft = stored.m_marginTop = stored.m_marginRight = stored.m_marginBottom = 1000000;
  const std::vector<uint8_t> blob = WriteThemeBlob(stored);
  // The blob is binary and may hold zero bytes, so the string is built from both ends of the
  // range, not from a pointer that would stop at the first zero.
  WriteText(b.work.File("huge.theme"), std::string(blob.begin(), blob.end()));

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Writes the file and gives back its name, so filling the table below puts every JSON file in
  // place before the first run.
  const auto json = [&](const char* name, const std::string& fields) {
    WriteText(b.work.File(name), ThemeJsonWith(fields));
    return std::string(name);
  };
  // The numbers in the messages follow from the fields. 794 - 1000000 - 0 leaves -999206 pixels.
  // Spacing is stored in units of 1/1048576, so -1048576 is told as -1.00. Margins of 400 left and
  // right on the default 794 pixel page leave -6, though each value is accepted by itself.
  const Case cases[] = {
      {{"--theme-file", "huge.theme"},
       "the theme file huge.theme cannot be used: m_fontSize is 10000, outside 1 to 4096"},
      {{"--theme-file", json("font.json", "\"m_fontSize\":10000,\"m_marginLeft\":1000000")},
       "m_fontSize is 10000, outside 1 to 4096"},
      {{"--theme-file", json("margins.json", "\"m_marginLeft\":1000000,\"m_marginTop\":1000000")},
       "m_pageWidth 794 less m_marginLeft 1000000 and m_marginRight 0 leaves -999206 pixels for the text, less than "
       "an em (24)"},
      {{"--theme-file", json("spacing0.json", "\"m_lineSpacing\":0")}, "m_lineSpacing is 0.00, outside 0.10 to 64.00"},
      {{"--theme-file", json("spacing-1.json", "\"m_lineSpacing\":-1048576")},
       "m_lineSpacing is -1.00, outside 0.10 to 64.00"},
      {{"--theme-file", json("scale.json", "\"m_horzScale\":0")}, "m_horzScale is 0.00, outside 0.10 to 64.00"},
      {{"--theme-file", json("negative.json", "\"m_marginBottom\":-40")}, "m_marginBottom is -40, below 0"},
      {{"--theme-file", json("page.json", "\"m_pageWidth\":0")}, "m_pageWidth is 0, outside 1 to 268435456"},
      // Values the command line takes one by one may not go together.
      {{"--font-size", "4096", "--page-size", "A5"},
       "with the values of the command line cannot be used: m_pageWidth 559 less m_marginLeft 10 and m_marginRight "
       "10 leaves 539 pixels for the text, less than an em (4096)"},
      {{"--margins", "400,10,400,10"}, "leaves -6 pixels for the text, less than an em (24)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    // Each case runs twice, once converting and once with --show-theme, because showing a theme
    // must refuse it just as laying it out does. The empty string stands for no extra option and
    // is not passed on, as it would count as an argument.
    for (const char* then : {"", "--show-theme"}) {
      std::vector<std::string> args = c.args;
      if (*then) args.push_back(then);
      args.insert(args.end(), {"-q", "-o", "out", kSample});
      const CliRun run = b.Run(args);
      EXPECT_EQ(run.status, 3) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // Even --show-theme prints nothing for a refused theme; the message goes to the error stream
      // alone.
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(fs::exists(b.work.File("out"))) << "nothing laid out, nothing written";
    }
  }

  // A theme of the user's list is held to the same bounds.
  {
    // The block closes the store before the converter, a separate process, opens the same INI
    // file.
    QtSettingsStore settings(QString::fromStdString(b.home.Path() + "/Lumora/Folivra.ini"));
    ThemeList list;
    MakeBuiltInThemes(list, TestFonts(), "/nowhere/");
    list.themes.push_back(std::make_unique<Theme>(stored));
    ASSERT_TRUE(SaveThemes(list, settings));
  }
  const CliRun listed = b.Run({"-t", "huge", "-q", "-o", "out", kSample});
  EXPECT_EQ(listed.status, 3) << listed.err;
  EXPECT_NE(listed.err.find("the theme 'huge' cannot be used: m_fontSize is 10000, outside 1 to 4096"),
            std::string::npos)
      << listed.err;
  // One theme out of bounds in the list must not keep the user from choosing another. This run
  // does write to out, so it has to come after the checks that the folder is absent.
  EXPECT_EQ(b.Run({"-t", "theme1", "-q", "--pages", "1", "-o", "out", kSample}).status, 0) << "the others are fine";
}

// Appends one PNG chunk: length, type, data, checksum, with both numbers as four bytes, highest
// first. The length counts the data alone, so 13 bytes of header give 0, 0, 0, 13, while the
// checksum covers the type as well.
void PutChunk(std::string& png, const char* type, const std::string& data) {
  for (int shift : {24, 16, 8, 0}) png += static_cast<char>(data.size() >> shift);
  const std::string body = type + data;
  png += body;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  for (int shift : {24, 16, 8, 0}) png += static_cast<char>(crc >> shift);
}

// A PNG of a few hundred bytes whose header claims 2^28 pixels (16384 x 16384) and whose rows are grey zeros.
std::string PngBomb() {
  std::string rows;
  // A row is one filter byte, 0 for none, and three bytes for each of 16384 pixels: 49153 bytes.
  // Only 16 rows are stored, which is enough, as the size is judged by the header.
  for (int r = 0; r < 16; ++r) rows += '\0' + std::string(size_t{16384} * 3, '\x80');
  std::string idat(compressBound(static_cast<uLong>(rows.size())), '\0');
  // `size` goes in as the room available and comes out as the length used; without the resize
  // below, the chunk would end in unused zeros.
  uLongf size = static_cast<uLongf>(idat.size());
  compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  idat.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (uint32_t v : {16384u, 16384u}) {
    for (int shift : {24, 16, 8, 0}) header += static_cast<char>(v >> shift);
  }
  // Eight bits a channel, RGB, then the standard compression and filter methods and no
  // interlacing. The length 5 must be given, as the literal would otherwise end at its first zero.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", idat);
  return png;
}

TEST(ThemeBoundsCli, PicturesThatCannotBeDrawnAreNamedAndLeftOut) {
  Bounds b;
  WriteText(b.work.File("bomb.png"), PngBomb());
  // Keeps the point of the test: the file is tiny on disk, so only the pixel count in its header,
  // 64 times the 4194304 allowed, can give it away.
  ASSERT_LT(fs::file_size(b.work.File("bomb.png")), 2000u);
  std::string noise;
  // A fixed formula gives the same bytes on every run. They begin 00 DD, not the FF D8 that opens
  // a JPEG, so decoding fails whatever follows.
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919) >> 3);
  WriteText(b.work.File("noise.jpg"), noise);
  // Nobody writes to this pipe, so a converter that simply opened it for reading would wait
  // forever and hang the test.
  ASSERT_EQ(::mkfifo(b.work.File("pipe.png").c_str(), 0600), 0);
  // The link has a picture's name but leads to a device that never ends; reading it to its end
  // would never finish.
  ASSERT_EQ(::symlink("/dev/zero", b.work.File("zeros.bmp").c_str()), 0);
  const std::string& dir = b.work.Path();
  struct Case {
    const char* field;
    const char* file;
    std::string warning;
  } cases[] = {
      {"m_texturePath", "bomb.png",
       "warning: the paper texture " + dir +
           "/bomb.png is 16384 x 16384 pixels, more than the 4194304 a picture "
           "may have for these pages; the pages are drawn without it"},
      {"m_markPath", "bomb.png",
       "warning: the watermark " + dir + "/bomb.png is 16384 x 16384 pixels, more than the 4194304"},
      {"m_texturePath", "noise.jpg",
       "warning: the paper texture " + dir +
           "/noise.jpg cannot be decoded (it is damaged, cut short or no picture "
           "of its kind)"},
      {"m_markPath", "pipe.png",
       "warning: the watermark " + dir +
           "/pipe.png cannot be read (it is not a plain file (a pipe, a device or a "
           "socket))"},
      {"m_texturePath", "zeros.bmp", "warning: the paper texture " + dir + "/zeros.bmp cannot be read"},
  };
  WriteText(b.work.File("plain.json"), ThemeJsonWith(""));
  // The reference page, drawn from the same theme with no picture set; every case below is
  // compared with it.
  ASSERT_EQ(b.Run({"-q", "--pages", "1", "--theme-file", "plain.json", "-o", "plain", kSample}).status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.file);
    // picture.json is written anew for each case. The path goes in unescaped, so the file names in
    // the table must hold no quotes or backslashes.
    WriteText(b.work.File("picture.json"),
              ThemeJsonWith("\"" + std::string(c.field) + "\":\"" + b.work.File(c.file) + "\""));
    const std::string folder = std::string("with-") + c.file;
    const CliRun run = b.Run({"-q", "--pages", "1", "--theme-file", "picture.json", "-o", folder, kSample});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    // Comparing the whole files shows that a refused picture leaves no trace on the page, which
    // the warning and status alone would not prove.
    EXPECT_EQ(folivra::testing::ReadText(b.work.File(folder + "/lantern-keeper-0001.png")),
              folivra::testing::ReadText(b.work.File("plain/lantern-keeper-0001.png")))
        << "the page drawn as without the picture";
  }
}

}  // namespace
}  // namespace folivra
