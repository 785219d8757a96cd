// folivra-convert end to end on small texts: files, sizes, exit codes, the layout dump and the other outputs.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRun.h"
#include "graphics/RvImage.h"
#include "platform/CodePage.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::CliCall;
using folivra::testing::CliRun;
using folivra::testing::ReadText;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;
using folivra::testing::WriteText;

// Runs folivra-convert with real arguments and judges it by its exit status, its two output
// streams and the files it leaves behind. A test builds its own Fixture, which writes a small
// theme and a story into scratch folders, so the tests share no state and can run in any order.
// Expected page counts are not written down as numbers: Fixture::Pages asks the converter's layout
// dump, and Numbered turns the answer into file names to compare with the folder. Positions
// reported by the search options are checked against the same dump. Status 0 stands for success, 2
// for wrong usage, 3 for unreadable input, 4 for unwritable output and 130 for an interrupt.
constexpr int kWidth = 240;
constexpr int kHeight = 64;

// Mixes an indented line, a blank line, a 45-letter word without a space to break at, and a line
// of Chinese in UTF-8. The last line ends in a newline too; LayoutDumpAgreesWithTheFiles depends
// on it, because it rebuilds this text with a newline after every paragraph and compares the
// whole.
const char kStory[] =
    "The Ferry\n"
    "    Every morning the ferry left before the fog had made up its mind.\n"
    "Passengers brought bread, letters and a great deal of patience.\n"
    "\n"
    "Pneumonoultramicroscopicsilicovolcanoconiosis was the longest word the ferryman knew.\n"
    "\xe6\xb8\xa1\xe8\x88\xb9\xe6\xaf\x8f\xe5\xa4\xa9\xe6\x97\xa9\xe4\xb8\x8a\xe5\x87\xba\xe5\x8f\x91\xe3\x80\x82\n"
    "The end.\n";

// A small theme (DejaVu Sans 12 px on a 240 x 100 page, no texture) stored the way the reader stores themes.
struct Fixture {
  // The member initialisers have already run here, so both folders and both paths exist before the
  // body writes to them. Margins of 5 leave 230 x 54 pixels for text on the 240 x 64 page, which
  // is what spreads a short story over several pages.
  Fixture() {
    Theme t;
    InitTheme(t);
    SetThemeFont(TestFonts(), t, u"DejaVu Sans", 12, 0);
    t.m_name = u"small";
    t.m_pageWidth = kWidth;
    t.m_pageHeight = kHeight;
    t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 5;
    // Gives the theme ruled lines; the --show-theme test reads this width back as 1 << 20, one
    // pixel in fixed point with 20 fractional bits. PalettePngForPlainPagesUnlessRgbIsAsked has to
    // set it to 0 to get plain pages.
    SetThemeLines(t, kOne, t.m_textColor);
    t.m_pageNumberPos = PageNumberCorner::RightBottom;
    const std::vector<uint8_t> blob = WriteThemeBlob(t);
    WriteText(themeFile, std::string(blob.begin(), blob.end()));
    WriteText(input, kStory);
  }
  // The settings folder is the fixture's own `home`, so settings kept by one run are there for the
  // next run of the same test, but not for other tests.
  CliRun Run(std::vector<std::string> args, std::string cwd = "") const {
    return RunConvert(CliCall{std::move(args), home.Path(), std::move(cwd)});
  }
  // The pages of the story under the small theme, as the layout dump says.
  int Pages() const {
    // Only the first line of the dump is parsed, since that object holds the metrics with the page
    // count. The status is not looked at: a failed run yields no such object and the count becomes
    // 0.
    const CliRun run = Run({"--theme-file", themeFile, "--dump-layout", input});
    const size_t end = run.out.find('\n');
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out.substr(0, end))).object()["pages"].toInt();
  }

  ScratchFolder home;  // settings folder and working files
  // Has to stay above themeFile and input: members are initialised in the order of declaration,
  // and both initialisers call work.File.
  ScratchFolder work;
  std::string themeFile = work.File("small.theme");
  std::string input = work.File("story.txt");
};

// Gives the names for pages first to last, both included, in ascending order: ("x-", 1, 2, "png")
// gives x-0001.png and x-0002.png. The tests compare the result with a folder listing as a whole,
// so an extra, missing or misnamed file fails them. A last below first gives an empty list.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last, const std::string& ext) {
  std::vector<std::string> names;
  // Sixteen bytes hold any int with its sign and terminator; %04d is a minimum width, so page
  // 10000 would take five digits and not be cut.
  char digits[16];
  for (int n = first; n <= last; ++n) {
    std::snprintf(digits, sizeof digits, "%04d", n);
    names.push_back(prefix + digits + "." + ext);
  }
  return names;
}

TEST(ConvertCli, WritesEveryPageInEachFormat) {
  Fixture f;
  const int pages = f.Pages();
  // With fewer pages the first and last might coincide, and other tests that ask for pages 2-3 of
  // this story would have nothing to select.
  ASSERT_GE(pages, 3) << "the story should need a few pages";
  // Each string serves both as the value of -f and as the expected file extension.
  for (const char* ext : {"png", "bmp", "jpg"}) {
    SCOPED_TRACE(ext);
    const std::string out = f.work.File(std::string("out-") + ext + "/deeper");  // made with its parents
    const CliRun run = f.Run({"-q", "-o", out, "-p", "x-", "-f", ext, "--theme-file", f.themeFile, f.input});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "") << "quiet";
    EXPECT_EQ(f.work.Files(std::string("out-") + ext + "/deeper"), Numbered("x-", 1, pages, ext));
    // Every page is checked by name above; only the first and the last are decoded for their size.
    for (int n : {1, pages}) {
      auto image = OpenImage(out + "/" + Numbered("x-", n, n, ext)[0]);
      // ASSERT leaves the test here, so the lines below never follow a null image or bitmap.
      ASSERT_TRUE(image && image->Bitmap());
      EXPECT_EQ(image->Bitmap()->m_width, kWidth);
      EXPECT_EQ(image->Bitmap()->m_height, kHeight);
    }
  }
}

// Pages on a plain colour without ruled lines hold few colours (the text colour at each coverage level over the
// background): palette files where there are at most 256, unless RGB is asked for, with the same pixels. Pages
// on a texture stay RGB.
TEST(ConvertCli, PalettePngForPlainPagesUnlessRgbIsAsked) {
  Fixture f;
  Theme t;
  const std::string small = ReadText(f.themeFile);
  // The theme is read back from the stored file and not built again, so that the plain theme
  // differs from the fixture's in its line width alone.
  ASSERT_TRUE(ReadThemeBlob(reinterpret_cast<const uint8_t*>(small.data()), small.size(), t, TestFonts()));
  t.m_lineWidth = 0;
  const std::vector<uint8_t> blob = WriteThemeBlob(t);
  const std::string plain = f.work.File("plain.theme");
  WriteText(plain, std::string(blob.begin(), blob.end()));
  // Counted with the ruled theme but used for the plain one: the test relies on the line width
  // having no influence on where pages break.
  const int pages = f.Pages();
  // Byte 25 of a PNG is the colour type: 8 bytes of signature, 8 of chunk length and name, 4 each
  // of width and height, then the bit depth at 24. Type 2 is RGB and 3 is a palette. at() throws
  // on a file too short to have that byte.
  auto colourType = [](const std::string& file) { return static_cast<int>(ReadText(file).at(25)); };

  const std::string autoOut = f.work.File("auto");
  const std::string rgbOut = f.work.File("rgb");
  CliRun run = f.Run({"-q", "-o", autoOut, "-p", "a", "--theme-file", plain, f.input});
  ASSERT_EQ(run.status, 0) << run.err;
  run = f.Run({"-q", "--png", "rgb", "-o", rgbOut, "-p", "a", "--theme-file", plain, f.input});
  ASSERT_EQ(run.status, 0) << run.err;
  int palettes = 0;
  for (const std::string& name : Numbered("a", 1, pages, "png")) {
    SCOPED_TRACE(name);
    CRvImagePNG indexed, rgb;
    ASSERT_TRUE(indexed.Load(autoOut + "/" + name));
    ASSERT_TRUE(rgb.Load(rgbOut + "/" + name));
    const CRvBmp32& a = *indexed.Bitmap();
    // Equal sizes are asserted first because memcmp below reads that many bytes from both bitmaps.
    ASSERT_EQ(a.BlockSize(), rgb.Bitmap()->BlockSize());
    EXPECT_EQ(std::memcmp(a.m_data, rgb.Bitmap()->m_data, a.BlockSize()), 0);
    // The expected file type is worked out from the decoded pixels of the page itself: 256
    // distinct colours still call for a palette, 257 call for RGB.
    std::set<uint32_t> colours;
    for (int y = 0; y < a.m_height; ++y)
      for (int x = 0; x < a.m_width; ++x) colours.insert(a.PixelAt(x, y));
    EXPECT_EQ(colourType(autoOut + "/" + name), colours.size() <= 256 ? 3 : 2) << colours.size() << " colours";
    EXPECT_EQ(colourType(rgbOut + "/" + name), 2);
    palettes += colourType(autoOut + "/" + name) == 3;
  }
  // If every page happened to exceed 256 colours, the loop would pass without having seen a
  // palette file; this rules that out.
  EXPECT_GT(palettes, 0);

  // theme4 is a built-in theme with a background picture, so its page takes the textured path,
  // which must give type 2 without --png rgb.
  run = f.Run({"-q", "-t", "theme4", "--pages", "1", "-o", f.work.File("paper"), "-p", "p", f.input});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(colourType(f.work.File("paper/p0001.png")), 2);
}

TEST(ConvertCli, DefaultNamesRangeAndThreads) {
  Fixture f;
  const int pages = f.Pages();
  // No folder, no prefix: the working folder and the input's name.
  CliRun run = f.Run({"--theme-file", f.themeFile, f.input}, f.home.Path());
  EXPECT_EQ(run.status, 0) << run.err;
  // Here the working folder is also the settings folder, and the listing is compared as a whole,
  // so the run may leave nothing else in it that Files reports.
  EXPECT_EQ(f.home.Files(), Numbered("story-", 1, pages, "png"));
  EXPECT_NE(run.err.find("written to the current folder"), std::string::npos) << run.err;

  // A range is named by its pages; one thread or several write the same bytes.
  for (const char* jobs : {"1", "3"}) {
    const std::string out = f.work.File(std::string("range") + jobs);
    run = f.Run({"--pages", "2-3", "-j", jobs, "-o", out, "-p", "r", "--theme-file", f.themeFile, f.input});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(f.work.Files(std::string("range") + jobs), Numbered("r", 2, 3, "png"));
    EXPECT_EQ(ReadText(out + "/r0002.png"), ReadText(f.home.File("story-0002.png")));
  }
  // A range without an end runs to the last page.
  run = f.Run({"--pages", "2-", "-o", f.work.File("tail"), "-p", "t", "--theme-file", f.themeFile, f.input});
  EXPECT_EQ(f.work.Files("tail"), Numbered("t", 2, pages, "png"));
}

// The dump holds the metrics, then every line in page order; its pages are the files, its texts the story.
TEST(ConvertCli, LayoutDumpAgreesWithTheFiles) {
  Fixture f;
  // The output folder is named on purpose although a dump has no use for it, to show that it is
  // not even created.
  const CliRun dump = f.Run({"--theme-file", f.themeFile, "--dump-layout", "-o", f.work.File("none"), f.input});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_FALSE(fs::exists(f.work.File("none"))) << "a dump writes no image";
  std::vector<QJsonObject> objects;
  size_t at = 0;
  // `at` is the start of the current line and `end` its newline. Stepping to end + 1 lands exactly
  // on the size after the last object, which ends the loop; a final line without its newline fails
  // the assertion instead.
  while (at < dump.out.size()) {
    const size_t end = dump.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "every object ends its line";
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(dump.out.substr(at, end - at)), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << dump.out.substr(at, end - at);
    objects.push_back(doc.object());
    at = end + 1;
  }
  // The metrics and at least one text line; objects[0] is used right below.
  ASSERT_GE(objects.size(), 2u);
  const QJsonObject& m = objects[0];
  EXPECT_EQ(m["pageWidth"].toInt(), kWidth);
  EXPECT_EQ(m["pageHeight"].toInt(), kHeight);
  // Lengths in the dump are fixed point with 20 fractional bits: 12 pixels appear as 12 << 20 =
  // 12582912. They are read with toInteger, as 64-bit values.
  EXPECT_EQ(m["emWidth"].toInteger(), 12 << 20);
  EXPECT_EQ(m["unitsPerEm"].toInt(), 2048);
  EXPECT_EQ(m["face"].toString(), "DejaVu Sans");
  EXPECT_GT(m["lineHeight"].toInteger(), 0);
  EXPECT_GT(m["ascent"].toInteger(), 0);
  EXPECT_TRUE(m.contains("extraLeading"));
  const int pages = m["pages"].toInt();

  std::string text;
  int lastPage = 1;
  // Below any valid position, so that a first line at y = 0 still counts as moving down.
  int64_t lastY = -1;
  for (size_t i = 1; i < objects.size(); ++i) {
    const QJsonObject& line = objects[i];
    const int page = line["page"].toInt();
    EXPECT_TRUE(page == lastPage || page == lastPage + 1) << "pages in order, none skipped";
    // Positions start again at the top of each page; without the reset the first line of page 2
    // would be compared with the last line of page 1 and fail.
    if (page != lastPage) lastY = -1;
    EXPECT_GT(line["y"].toInteger(), lastY) << "lines go down the page";
    EXPECT_EQ(line["x"].toInteger(), 5 << 20) << "the left margin";
    lastPage = page;
    lastY = line["y"].toInteger();
    text += line["text"].toString().toStdString();
    // Bit 0 of the flags marks the last line of a paragraph. Lines wrapped by the layout are
    // joined with nothing between them, so the comparison with the story also shows that wrapping
    // loses no space or letter.
    if (line["flags"].toInt() & 1) text += '\n';
  }
  // The last page that holds a line must be the last one counted, so there is no empty page at the
  // end.
  EXPECT_EQ(lastPage, pages);
  EXPECT_EQ(text, kStory);

  // An empty prefix is accepted and leaves the bare number, as in 0001.png.
  const CliRun run = f.Run({"-o", f.work.File("all"), "-p", "", "--theme-file", f.themeFile, f.input});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.work.Files("all"), Numbered("", 1, pages, "png"));
}

// The lines of a layout dump as [offset, offset + length) and page: where --chapters and --find must place
// their offsets.
struct DumpLine {
  // Counted in UTF-16 code units, as QString counts them, so a Chinese character from the test's
  // book takes one unit and not three bytes.
  int32_t offset;
  int32_t length;
  int page;
};

// Starts behind the first newline to skip the metrics object. The dump's own offsets are not used:
// each line starts where the lengths so far add up, so after "Chapter 1" the next line starts at
// 9. An empty line has length 0 and moves nothing. Each object has to end in a newline, as
// LayoutDumpAgreesWithTheFiles checks.
std::vector<DumpLine> DumpLines(const std::string& dump) {
  std::vector<DumpLine> lines;
  int32_t offset = 0;
  for (size_t at = dump.find('\n') + 1; at < dump.size();) {
    const size_t end = dump.find('\n', at);
    const QJsonObject line = QJsonDocument::fromJson(QByteArray::fromStdString(dump.substr(at, end - at))).object();
    const int32_t length = static_cast<int32_t>(line["text"].toString().size());
    lines.push_back({offset, length, line["page"].toInt()});
    offset += length;
    at = end + 1;
  }
  return lines;
}

// The end of a line is excluded: with lines [0, 9) and [9, 30), offset 9 belongs to the second. An
// empty line therefore contains no offset. An offset outside all lines gives -1, which is no page
// number, so the comparison in the caller fails.
int PageOfOffset(const std::vector<DumpLine>& lines, int32_t offset) {
  for (const DumpLine& l : lines) {
    if (offset >= l.offset && offset < l.offset + l.length) return l.page;
  }
  return -1;
}

TEST(ConvertCli, ChaptersAndHitsAsJsonLines) {
  Fixture f;
  const std::string book =
      "Chapter 1\n"
      "The ferry left before the fog had made up its mind, as every morning.\n"
      "\n"
      "Chapter 2\n"
      "Passengers brought bread, letters and a great deal of patience; the FERRY waited.\n"
      "\xe7\xac\xac\xe4\xb8\x89\xe7\xab\xa0 \xe6\xb8\xa1\xe8\x88\xb9\n"                      // 第三章 渡船
      "\xef\xbc\xa6\xef\xbd\x85\xef\xbd\x92\xef\xbd\x92\xef\xbd\x99 at last, the ferry.\n";  // Ｆｅｒｒｙ
  // Replaces the story in the fixture's input file; from here on f.Pages() would count the pages
  // of this book.
  WriteText(f.input, book);
  const CliRun dump = f.Run({"--theme-file", f.themeFile, "--dump-layout", f.input});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const std::vector<DumpLine> lines = DumpLines(dump.out);
  // Offsets count the text without its line breaks.
  std::u16string text = Utf8ToUtf16(book);
  std::erase(text, u'\n');
  // Finds the expected offsets in the text itself, so that editing the book does not mean
  // recounting numbers. A string that is not there gives -1.
  auto at = [&](std::u16string_view what, size_t from = 0) { return static_cast<int32_t>(text.find(what, from)); };

  struct Case {
    std::vector<std::string> args;
    std::vector<int32_t> offsets;
    std::vector<std::u16string> titles;  // --chapters only
  };
  // The book has the word four times: in small letters, in capitals, in full-width letters, and
  // once more in small letters at the end. The search for the last starts from the full-width one
  // to get past the first. The cases below tell the options apart by which of the four they
  // report.
  const int32_t lower = at(u"ferry");
  const int32_t upper = at(u"FERRY");
  const int32_t wide = at(u"\uff26");
  const int32_t last = at(u"ferry", wide);
  // Without options a search ignores case but not width, so it reports three of the four;
  // --match-case drops the capitals and --fold-width adds the full-width word. The pattern given
  // with --chapter-pattern takes the place of the built-in rules: "Chapter 1" is no longer
  // reported, since it is neither a single digit nor "Chapter 2".
  const Case cases[] = {
      {{"--chapters"},
       {0, at(u"Chapter 2"), at(u"\u7b2c")},
       {u"Chapter 1", u"Chapter 2", u"\u7b2c\u4e09\u7ae0 \u6e21\u8239"}},
      {{"--chapters", "--chapter-pattern", "^\\d$|^Chapter 2"}, {at(u"Chapter 2")}, {u"Chapter 2"}},
      {{"--find", "ferry"}, {lower, upper, last}, {}},
      {{"--find", "ferry", "--match-case"}, {lower, last}, {}},
      {{"--find", "ferry", "--fold-width"}, {lower, upper, wide, last}, {}},
      {{"--find", "fog had made"}, {at(u"fog")}, {}},
      {{"--find", "mind, as every morning.Chapter"}, {}, {}},  // never over a line break
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--theme-file", f.themeFile};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(f.input);
    const CliRun run = f.Run(args);
    ASSERT_EQ(run.status, 0) << c.args[0] << " " << run.err;
    std::vector<int32_t> offsets;
    std::vector<std::u16string> titles;
    for (size_t from = 0; from < run.out.size();) {
      const size_t end = run.out.find('\n', from);
      ASSERT_NE(end, std::string::npos);
      const QJsonObject o =
          QJsonDocument::fromJson(QByteArray::fromStdString(run.out.substr(from, end - from))).object();
      offsets.push_back(o["offset"].toInt());
      // Collected only where the key is present, so a --find hit that carried a title would fail
      // against the empty list of its case.
      if (o.contains("title")) titles.push_back(o["title"].toString().toStdU16String());
      // The page comes from another run, the layout dump, which ties the reported hits to the
      // pages that the images would show.
      EXPECT_EQ(o["page"].toInt(), PageOfOffset(lines, o["offset"].toInt())) << run.out.substr(from, end - from);
      from = end + 1;
    }
    EXPECT_EQ(offsets, c.offsets) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(titles, c.titles) << c.args[0] << " " << c.args.back();
  }
  EXPECT_GT(lines.back().page, 2) << "the hits are spread over several pages";

  // Each of these is refused as wrong usage: an empty search text, two kinds of output at once,
  // and a pattern that is no valid regular expression.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--find", ""},
                                                                                   {"--chapters", "--find", "x"},
                                                                                   {"--chapters", "--dump-layout"},
                                                                                   {"--chapter-pattern", "(["}}) {
    std::vector<std::string> args = bad;
    args.push_back(f.input);
    EXPECT_EQ(f.Run(args).status, 2) << bad[0] << " " << bad.back();
  }
}

TEST(ConvertCli, ExitCodesAndMessages) {
  Fixture f;
  fs::create_directory(f.work.File("a-folder.txt"));
  WriteText(f.work.File("not-a-theme"), "hello");
  WriteText(f.work.File("blocker"), "a file where a folder should be");
  WriteText(f.work.File("huge.txt"), "a");
  // Exactly 2147483648 bytes, the smallest size that must be refused. The shift is done in
  // uintmax_t because 1 << 31 does not fit an int.
  fs::resize_file(f.work.File("huge.txt"), uintmax_t{1} << 31);  // sparse: costs no disk
  // The link points to itself, so following it never reaches a file and the system reports a loop.
  fs::create_symlink(f.work.File("loop.txt"), f.work.File("loop.txt"));
  // A name of 304 characters, beyond the 255 that common Linux file systems allow. It is never
  // created; opening it is enough for the error.
  const std::string tooLong = f.work.File(std::string(300, 'x') + ".txt");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;  // part of standard error
  };
  const std::string& in = f.input;
  const std::string& theme = f.themeFile;
  // The usage rows mostly name the readable story as input, so that the option under test is what
  // gets refused. The row with page 999 also names the small theme, because only the layout can
  // tell that the story ends before it.
  const Case cases[] = {
      {{"--frobnicate", in}, 2, "unknown option '--frobnicate'"},
      {{"-x", in}, 2, "unknown option '-x'"},
      {{"-f", "gif", in}, 2, "unknown image format 'gif'"},
      {{"--png", "rgba", in}, 2, "--png takes rgb or auto, not 'rgba'"},
      {{"-j", "0", in}, 2, "-j takes a number"},
      {{"--jobs=x", in}, 2, "--jobs takes a number"},
      {{"--pages", "3-1", in}, 2, "--pages takes A-B"},
      {{"--pages", "0-2", in}, 2, "--pages takes A-B"},
      {{"--pages", "5-0", in}, 2, "--pages takes A-B"},
      {{"--pages", "999", "--theme-file", theme, in}, 2, "--pages starts past them"},
      {{"-o"}, 2, "-o needs a value"},
      {{"--encoding", "klingon", in}, 2, "unknown encoding 'klingon'"},
      {{"--quiet=yes", in}, 2, "--quiet takes no value"},
      {{"-p", "a/b", in}, 2, "Invalid prefix name!"},
      {{in, in}, 2, "one input file at a time"},
      {{"-t", "theme1", "--theme-file", theme, in}, 2, "cannot be used together"},
      {{"-t", "no such theme", in}, 2, "no theme is named 'no such theme'"},
      {{"--theme-file", theme, f.work.File("missing.txt")}, 3, "No such file or directory"},
      {{"--theme-file", theme, f.work.File("a-folder.txt")}, 3, "Is a directory"},
      {{"--theme-file", theme, f.work.File("huge.txt")}, 3, "it is 2 GiB or larger, more than the reader can lay out"},
      // The reason is the one the system gave, not a guess made afterwards.
      {{"--theme-file", theme, f.work.File("loop.txt")}, 3, ": Too many levels of symbolic links"},
      {{"--theme-file", theme, tooLong}, 3, ": File name too long"},
      {{"--theme-file", f.work.File("loop.txt"), in}, 3, "cannot read theme file"},
      {{"--theme-file", f.work.File("a-folder.txt"), in}, 3, "a-folder.txt: Is a directory"},
      {{"--theme-file", f.work.File("missing.theme"), in}, 3, "cannot read theme file"},
      {{"--theme-file", f.work.File("not-a-theme"), in}, 3, "is not a theme file"},
      {{"--theme-file", theme, "-o", f.work.File("blocker/sub"), in}, 4, "cannot make the folder"},
  };
  for (const Case& c : cases) {
    std::string call;
    for (const auto& a : c.args) call += a + " ";
    SCOPED_TRACE(call);
    const CliRun run = f.Run(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Only usage errors must be followed by the usage text; for the other codes the test makes no
    // statement about it.
    if (c.status == 2) {
      EXPECT_NE(run.err.find("Usage: folivra-convert"), std::string::npos) << run.err;
    }
  }
}

TEST(ConvertCli, EncodingOptionDecidesHowTheTextIsRead) {
  Fixture f;
  // "第一章" in GB18030: six bytes a detector alone took for Latin-1 or Thai.
  const std::string gbk = "\xb5\xda\xd2\xbb\xd5\xc2";
  const std::string book = f.work.File("gbk.txt");
  WriteText(book, gbk);
  // Puts the encoding option in front of the common arguments. The text is a single line, so
  // everything behind the metrics is one JSON object, and its closing newline is whitespace to the
  // parser. Were there more lines, the parse would fail and the result would be empty.
  const auto firstLineText = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--theme-file", f.themeFile, "--dump-layout", book});
    const CliRun run = f.Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string line = run.out.substr(run.out.find('\n') + 1);
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object()["text"].toString();
  };
  EXPECT_EQ(firstLineText({}), QString::fromUtf8("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0"));
  EXPECT_EQ(firstLineText({"--encoding", "gbk"}), QString::fromUtf8("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0"));
  // Latin-1 maps every byte to one character, so the six bytes come out as six characters: the
  // option overrules what detection would find. This call also covers the form with an equals
  // sign.
  EXPECT_EQ(firstLineText({"--encoding=ISO-8859-1"}), QString::fromLatin1(gbk));
}

TEST(ConvertCli, AnImageThatCannotBeWrittenStopsTheRun) {
  Fixture f;
  const std::string out = f.work.File("out");
  // A folder already has the name of the second page, so opening that file for writing fails
  // whoever runs the test. The call creates the output folder along the way.
  fs::create_directories(out + "/x0002.png");  // page 2's file cannot be made
  // A single thread keeps the pages in order, so page 1 is complete before page 2 fails and the
  // message can be checked for exactly one page.
  const CliRun run = f.Run({"-j", "1", "-o", out, "-p", "x", "--theme-file", f.themeFile, f.input});
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("cannot write " + out + "/x0002.png: Is a directory"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 page written before stay"), std::string::npos) << run.err;
  // x0002.png is the folder made above; no x0003.png shows that the run stopped at the failure.
  EXPECT_EQ(f.work.Files("out"), (std::vector<std::string>{"x0001.png", "x0002.png"}));
  CRvImagePNG first;
  EXPECT_TRUE(first.Load(out + "/x0001.png"));
}

TEST(ConvertCli, CtrlCStopsAfterThePagesInHand) {
  Fixture f;
  std::string big;
  // One story fills more than two pages, so 400 copies need more than 800: enough work for the
  // interrupt to arrive long before the end.
  for (int i = 0; i < 400; ++i) big += kStory;
  const std::string input = f.work.File("big.txt");
  WriteText(input, big);
  const std::string out = f.work.File("out");
  CliCall call{{"-j", "2", "-o", out, "-p", "b", "--theme-file", f.themeFile, input}, f.home.Path()};
  // The interrupt is tied to the first finished file and not to a delay, so at least one page
  // exists however slow the machine is.
  call.interruptWhen = [&] { return fs::exists(out + "/b0001.png"); };
  const CliRun run = RunConvert(call);
  // 128 + 2, the shell's convention for a program ended by SIGINT.
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
  const std::vector<std::string> files = f.work.Files("out");
  EXPECT_GE(files.size(), 1u);
  // Far below the 800 or more pages of a complete run, but with room for those finished while the
  // signal was on its way.
  EXPECT_LT(files.size(), 100u);
  for (const std::string& name : files) {
    CRvImagePNG png;
    EXPECT_TRUE(png.Load(out + "/" + name)) << name << " was written whole";
  }
}

TEST(ConvertCli, ThemeFontsStatsAndHelp) {
  Fixture f;
  CliRun run = f.Run({"--theme-file", f.themeFile, "--show-theme"});
  EXPECT_EQ(run.status, 0) << run.err;
  QJsonObject theme = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_EQ(theme["m_name"].toString(), "small");
  EXPECT_EQ(theme["m_pageWidth"].toInt(), kWidth);
  EXPECT_EQ(theme["m_lineWidth"].toInteger(), 1 << 20);
  EXPECT_EQ(theme["m_textColor"].toObject()["red"].toInt(), 64);
  EXPECT_EQ(theme["m_face"].toObject()["family"].toString(), "DejaVu Sans");

  // A theme file may be a pipe, as a shell's <(...) makes it: read to its end, whenever its writer comes.
  const std::string pipe = f.work.File("theme-pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a named pipe for writing blocks until a reader opens it, so the writer needs a thread
  // of its own; on this one the converter would never be started.
  std::thread writer([&] {
    const std::string blob = ReadText(f.themeFile);
    // The temporary stream is closed at the end of the statement, which is what gives the reader
    // its end of file.
    std::ofstream(pipe, std::ios::binary) << blob;
  });
  run = f.Run({"--theme-file", pipe, "--show-theme"});
  writer.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["m_name"].toString(), "small");

  // Without a theme option: the selected theme of the user's list (the built-in "theme4" on a first start).
  run = f.Run({"--show-theme"});
  theme = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_EQ(theme["m_name"].toString(), "theme4");
  EXPECT_TRUE(theme["m_texturePath"].toString().endsWith("backgrounds/004.png"));
  run = f.Run({"-t", "A4 paper", "--show-theme"});
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["m_pageWidth"].toInt(), 793);

  run = f.Run({"--list-fonts"});
  EXPECT_EQ(run.status, 0);
  // The newline in front and the tab behind make this match a whole first column, not a family
  // whose name merely contains DejaVu Sans.
  EXPECT_NE(run.out.find("\nDejaVu Sans\t"), std::string::npos);
  size_t lines = 0;
  // Moves from line to line; behind the last newline `at` equals the size and the loop ends. Two
  // tabs in a line mean three columns.
  for (size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1) {
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    ++lines;
  }
  EXPECT_GT(lines, 3u);

  run = f.Run({"-q", "--stats", "-o", f.work.File("s"), "--theme-file", f.themeFile, f.input});
  EXPECT_EQ(run.status, 0);
  // The whole of standard error is parsed as one object, so any other message printed in spite of
  // -q would break it.
  const QJsonObject stats = QJsonDocument::fromJson(QByteArray::fromStdString(run.err)).object();
  for (const char* key : {"chars", "pages", "layout_ms", "render_ms", "encode_ms", "wall_ms"}) {
    EXPECT_TRUE(stats.contains(key)) << key << " in " << run.err;
  }
  EXPECT_EQ(stats["pages"].toInt(), f.Pages());
  // Characters are UTF-16 units with the line breaks included, unlike the offsets of --find, which
  // leave the breaks out.
  EXPECT_EQ(stats["chars"].toInt(), static_cast<int>(Utf8ToUtf16(kStory).size()));

  run = f.Run({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--output",          "--prefix",     "--format",     "--png",         "--theme",
                             "--theme-file",      "--jobs",       "--pages",      "--dump-layout", "--chapters",
                             "--chapter-pattern", "--find",       "--match-case", "--fold-width",  "--show-theme",
                             "--list-themes",     "--list-fonts", "--stats",      "--quiet",       "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  run = f.Run({"--version"});
  EXPECT_EQ(run.status, 0);
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(run.out.rfind("folivra-convert ", 0), 0u) << run.out;
}

TEST(ConvertCli, ProgressBarOnlyOnATerminal) {
  Fixture f;
  struct Case {
    bool terminal;
    bool quiet;
    bool bar;
  };
  // Of the three, only a terminal without -q shows the bar: -q wins over the terminal, and output
  // that goes elsewhere gets no bar even without -q.
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.terminal) + std::to_string(c.quiet));
    CliCall call{{"-o", f.work.File("bar"), "--theme-file", f.themeFile, f.input}, f.home.Path()};
    if (c.quiet) call.args.insert(call.args.begin(), "-q");
    call.stderrOnTerminal = c.terminal;
    const CliRun run = RunConvert(call);
    EXPECT_EQ(run.status, 0) << run.err;
    // The bar is recognised by the carriage return that moves back to the start of the line to
    // draw it over itself.
    EXPECT_EQ(run.err.find("\r[") != std::string::npos, c.bar) << run.err;
    EXPECT_EQ(run.err.find("pages 100%") != std::string::npos, c.bar) << run.err;
  }
}

}  // namespace
}  // namespace folivra
