/*
 * Turns the command line into a CliParse, which holds the options and an error text that is empty
 * on success, and builds the file names, pixel sizes and help that go with them. ParseCommandLine
 * looks each option up in kOpts, settles where its value comes from and hands both to Apply, which
 * checks the value and stores it. The small parsers before Apply answer bad text with an empty
 * optional, and Apply turns that into a message. Checks across several options wait until the loop
 * is done, so the order of options does not matter to them.
 */
#include "CliOptions.h"

#include <cstdint>
#include <string_view>

#include "chapters/ChapterFinder.h"
#include "graphics/FixedPoint.h"
#include "platform/CodePage.h"
#include "platform/TextEncodings.h"
#include "themes/Theme.h"
#include "themes/ThemeBounds.h"

namespace folivra {

namespace {

// A new option needs an enumerator here, a row in kOpts, a case in Apply and its lines in
// UsageText; the four are kept in step by hand.
enum class Opt {
  Output,
  Prefix,
  Format,
  Png,
  Theme,
  ThemeFile,
  Jobs,
  Pages,
  Encoding,
  Dpi,
  Font,
  FontSize,
  PageSize,
  Margins,
  LineSpacing,
  NoTexture,
  Typographic,
  DumpLayout,
  Chapters,
  ChapterPattern,
  Find,
  MatchCase,
  FoldWidth,
  ShowTheme,
  ListThemes,
  ListFonts,
  Stats,
  Quiet,
  Help,
  Version
};

// takesValue steers the parse: when true, an option without an attached value consumes the next
// argument; when false, that argument is read on its own, as a file or another option.
struct OptSpec {
  Opt opt;
  char shortName;  // 0: none
  const char* longName;
  bool takesValue;
};

// The search does not stop at a match, so with a repeated name the later row would win; long names
// and non-zero short names must stay unique.
constexpr OptSpec kOpts[] = {
    {Opt::Output, 'o', "output", true},
    {Opt::Prefix, 'p', "prefix", true},
    {Opt::Format, 'f', "format", true},
    {Opt::Png, 0, "png", true},
    {Opt::Theme, 't', "theme", true},
    {Opt::ThemeFile, 0, "theme-file", true},
    {Opt::Jobs, 'j', "jobs", true},
    {Opt::Pages, 0, "pages", true},
    {Opt::Encoding, 0, "encoding", true},
    {Opt::Dpi, 0, "dpi", true},
    {Opt::Font, 0, "font", true},
    {Opt::FontSize, 0, "font-size", true},
    {Opt::PageSize, 0, "page-size", true},
    {Opt::Margins, 0, "margins", true},
    {Opt::LineSpacing, 0, "line-spacing", true},
    {Opt::NoTexture, 0, "no-texture", false},
    {Opt::Typographic, 0, "typographic", false},
    {Opt::DumpLayout, 0, "dump-layout", false},
    {Opt::Chapters, 0, "chapters", false},
    {Opt::ChapterPattern, 0, "chapter-pattern", true},
    {Opt::Find, 0, "find", true},
    {Opt::MatchCase, 0, "match-case", false},
    {Opt::FoldWidth, 0, "fold-width", false},
    {Opt::ShowTheme, 0, "show-theme", false},
    {Opt::ListThemes, 0, "list-themes", false},
    {Opt::ListFonts, 0, "list-fonts", false},
    {Opt::Stats, 0, "stats", false},
    {Opt::Quiet, 'q', "quiet", false},
    {Opt::Help, 'h', "help", false},
    {Opt::Version, 0, "version", false},
};

// Plain decimal digits only, at most 9 of them: "+3", "-1", "0x10", "3a" and "" are not numbers.
std::optional<int32_t> ParseCount(std::string_view text) {
  // Nine digits reach 999999999 at most, which fits an int32_t, so the loop needs no overflow
  // test; ten digits could pass 2147483647. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A decimal with at most `places` digits after the point ("1.5", "12", "0.25"), scaled by 10^places.
std::optional<int64_t> ParseDecimal(std::string_view text, int places) {
  // Without a point, find gives npos and substr takes the whole text. ParseCount must accept the
  // part before the point, so ".5" is refused while "0.5" is taken.
  const size_t point = text.find('.');
  const auto whole = ParseCount(text.substr(0, point));
  if (!whole) return std::nullopt;
  int64_t value = *whole;
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // "12." is refused, and surplus digits are refused rather than rounded: with places 1, "1.25" is
  // no number. With places 0, a point is refused whatever follows it.
  if (point != std::string_view::npos && (fraction.empty() || fraction.size() > static_cast<size_t>(places))) {
    return std::nullopt;
  }
  // Runs `places` times however short the fraction is, filling up with zeros, so the scale of the
  // result is fixed: with places 6, "1.5" becomes 1500000; with places 1, "12" becomes 120.
  for (int i = 0; i < places; ++i) {
    int digit = 0;
    if (static_cast<size_t>(i) < fraction.size()) {
      if (fraction[static_cast<size_t>(i)] < '0' || fraction[static_cast<size_t>(i)] > '9') return std::nullopt;
      digit = fraction[static_cast<size_t>(i)] - '0';
    }
    value = value * 10 + digit;
  }
  return value;
}

struct NamedPage {
  const char* name;
  int32_t width;  // tenths of a millimetre
  int32_t height;
};
// Upright pages, width first. At 254 units to the inch, Letter's 2159 by 2794 is 8.5 by 11 inches.
constexpr NamedPage kNamedPages[] = {
    {"A4", 2100, 2970}, {"A5", 1480, 2100}, {"B6", 1250, 1760}, {"Letter", 2159, 2794}};

// Folds only the ASCII letters A to Z and compares other bytes as they are, so the locale has no
// influence.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "A4", "A5", "B6", "Letter" (any case), "WxH" in pixels or "WxHmm" in millimetres (one decimal allowed).
std::optional<PageSizeOption> ParsePageSize(std::string_view text) {
  for (const NamedPage& page : kNamedPages) {
    if (SameIgnoringCase(text, page.name)) return PageSizeOption{page.width, page.height, true};
  }
  // The length test must come first: for a text of fewer than two characters size() - 2 would wrap
  // around and substr would throw. The unit is cut off before the split so that the height is left
  // as a plain number: "210x297mm" gives 2100 by 2970, the same as "A4", while "800x600" stays 800
  // by 600 pixels.
  const bool mm = text.size() > 2 && text.substr(text.size() - 2) == "mm";
  if (mm) text.remove_suffix(2);
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ParseDecimal(text.substr(0, x), mm ? 1 : 0);
  const auto h = ParseDecimal(text.substr(x + 1), mm ? 1 : 0);
  // The bounds apply in the unit just parsed, so 1000000 means pixels or, with "mm", 100 metres.
  // They also keep the casts below in range, since "999999999.9" in tenths is more than an int32_t
  // holds.
  if (!w || !h || *w < 1 || *h < 1 || *w > 1000000 || *h > 1000000) return std::nullopt;
  return PageSizeOption{static_cast<int32_t>(*w), static_cast<int32_t>(*h), mm};
}

// Applies one option with its value; returns an error text or "".
std::string Apply(CliOptions& o, Opt opt, const std::string& name, const std::string& value) {
  // An option given twice overwrites what the first one stored, so the last wins. `value` is empty
  // for options that take none. There is no default label, which lets a compiler warn when an
  // enumerator has no case.
  switch (opt) {
    case Opt::Output:
      if (value.empty()) return "the output folder is empty";
      o.output = value;
      return "";
    case Opt::Prefix:
      if (InvalidPrefix(value)) return "Invalid prefix name! (a prefix holds none of \\ / * < >)";
      o.prefix = value;
      return "";
    case Opt::Format: {
      // PDF output is a flag beside the image type, which is set to Png along with it. The flag is
      // assigned each time, so a later "-f jpg" undoes an earlier "-f pdf".
      o.pdf = SameIgnoringCase(value, "pdf");
      const auto type = o.pdf ? std::optional<ImageType>(ImageType::Png) : ParseImageType(value);
      if (!type) return "unknown image format '" + value + "' (png, bmp, jpg, jpeg or pdf)";
      o.format = *type;
      return "";
    }
    case Opt::Png:
      // Compared exactly, unlike --format: "RGB" is refused.
      if (value != "rgb" && value != "auto") return "--png takes rgb or auto, not '" + value + "'";
      o.pngRgb = value == "rgb";
      return "";
    case Opt::Theme:
      o.theme = value;
      return "";
    case Opt::ThemeFile:
      if (value.empty()) return "the theme file name is empty";
      o.themeFile = value;
      return "";
    case Opt::Jobs: {
      const auto n = ParseCount(value);
      // `name` is the option as the user typed it, so the message speaks of "-j" or "--jobs" to
      // match.
      if (!n || *n < 1 || *n > kMaxJobs) return name + " takes a number from 1 to " + std::to_string(kMaxJobs);
      o.jobs = *n;
      return "";
    }
    case Opt::Pages: {
      // "A-B", "A-" (to the end) or "A" (one page).
      const size_t dash = value.find('-');
      // "3-7" gives 3 and 7; "5" gives 5 and 5, because `last` starts as a copy of `first`. "-3"
      // has nothing before the dash, so `first` stays empty and the range is refused.
      const auto first = ParseCount(value.substr(0, dash));
      std::optional<int32_t> last = first;
      if (dash != std::string::npos) {
        // The empty text after the dash in "3-" must not reach ParseCount, which would refuse it;
        // `last` becomes 0 instead.
        last = dash + 1 == value.size() ? std::optional<int32_t>(0) : ParseCount(value.substr(dash + 1));
      }
      // 0 stands for "to the end" only when B is left out: "5-0" is no range.
      const bool openEnd = dash != std::string::npos && dash + 1 == value.size();
      // A `last` of 0 is exempt from the order test, or "3-" would fail as 0 < 3. "5-3" fails it.
      if (!first || !last || *first < 1 || (*last == 0 && !openEnd) || (*last != 0 && *last < *first)) {
        return "--pages takes A-B with 1 <= A <= B (or A- or A)";
      }
      o.firstPage = *first;
      o.lastPage = *last;
      return "";
    }
    case Opt::Encoding:
      // The lookup serves only as a test here; what is stored is the name as typed, not the
      // charset it maps to.
      if (DecoderCharset(value).empty()) {
        return "unknown encoding '" + value +
               "' (UTF-8, GB18030, Big5, Shift_JIS, Windows-1251, ... or any iconv name)";
      }
      o.encoding = value;
      return "";
    case Opt::Dpi: {
      const auto n = ParseCount(value);
      if (!n || *n < 1 || *n > kMaxDpi) return "--dpi takes a number from 1 to " + std::to_string(kMaxDpi);
      o.dpi = *n;
      return "";
    }
    case Opt::Font:
      if (value.empty()) return "the font name is empty";
      // Overrides are kept apart from the theme, as the --theme or --theme-file they change may
      // come later on the command line.
      o.overrides.font = value;
      return "";
    case Opt::FontSize: {
      const auto n = ParseCount(value);
      if (!n || *n < kMinThemeFontSize || *n > kMaxThemeFontSize) {
        return "--font-size takes a number of pixels from " + std::to_string(kMinThemeFontSize) + " to " +
               std::to_string(kMaxThemeFontSize);
      }
      o.overrides.fontSize = *n;
      return "";
    }
    case Opt::PageSize: {
      const auto size = ParsePageSize(value);
      if (!size) return "--page-size takes A4, A5, B6, Letter, WxH (pixels) or WxHmm, not '" + value + "'";
      o.overrides.pageSize = *size;
      return "";
    }
    case Opt::Margins: {
      std::array<int32_t, 4> margins{};
      size_t start = 0;
      for (size_t i = 0; i < 4; ++i) {
        const size_t comma = value.find(',', start);
        // True when a comma is missing after one of the first three numbers or present after the
        // fourth: "10,20,30" fails at i = 2, and "1,2,3,4,5" at i = 3.
        if ((i < 3) == (comma == std::string::npos)) return "--margins takes four numbers of pixels: L,T,R,B";
        const auto n =
            ParseCount(std::string_view(value).substr(start, comma == std::string::npos ? comma : comma - start));
        if (!n) return "--margins takes four numbers of pixels: L,T,R,B";
        margins[i] = *n;
        // After the fourth number comma is npos and this wraps to 0, but the loop ends before
        // start is read again.
        start = comma + 1;
      }
      // Stored only once the four numbers have parsed, so a bad list never leaves some of the
      // margins set.
      o.overrides.margins = margins;
      return "";
    }
    case Opt::LineSpacing: {
      // Six places: 1.000001 is the finest step anyone types; the fixed point holds it within a unit.
      // Nine whole digits times a million times the fixed point's one would overflow: a factor past the bound
      // is refused before it is scaled.
      const auto millionths = ParseDecimal(value, 6);
      // This guard is coarse, as it lets through up to one whole unit more than the largest
      // factor. With a bound of 64, "64.5" passes here and is caught by the exact comparison after
      // scaling.
      const bool beyond = millionths && *millionths > (kMaxThemeScale / kOne + 1) * 1000000;
      // Adding 500000, half the divisor, rounds to the nearest fixed-point unit instead of down.
      const int64_t spacing = millionths && !beyond ? (*millionths * kOne + 500000) / 1000000 : 0;
      if (!millionths || beyond || spacing < kMinThemeScale || spacing > kMaxThemeScale) {
        return "--line-spacing takes a factor from 0.1 to 64, such as 1.5";
      }
      o.overrides.lineSpacing = spacing;
      return "";
    }
    case Opt::NoTexture:
      o.overrides.noTexture = true;
      return "";
    case Opt::Typographic:
      o.typographic = true;
      return "";
    case Opt::DumpLayout:
      o.dumpLayout = true;
      return "";
    case Opt::Chapters:
      o.chapters = true;
      return "";
    case Opt::ChapterPattern:
      // The pattern is compiled here only to report a bad expression as a usage error. The result
      // is dropped and the text kept, so a user of the option has to make the pattern again.
      if (!ChapterPattern::Make(Utf8ToUtf16(value)))
        return "--chapter-pattern takes a regular expression, not '" + value + "'";
      o.chapterPattern = value;
      return "";
    case Opt::Find:
      if (value.empty()) return "--find needs a term to find";
      o.find = value;
      return "";
    case Opt::MatchCase:
      o.matchCase = true;
      return "";
    case Opt::FoldWidth:
      o.foldWidth = true;
      return "";
    case Opt::ShowTheme:
      o.showTheme = true;
      return "";
    case Opt::ListThemes:
      o.listThemes = true;
      return "";
    case Opt::ListFonts:
      o.listFonts = true;
      return "";
    case Opt::Stats:
      o.stats = true;
      return "";
    case Opt::Quiet:
      o.quiet = true;
      return "";
    case Opt::Help:
      o.help = true;
      return "";
    case Opt::Version:
      o.version = true;
      return "";
  }
  // No enumerator gets here, since each case returns; the line gives the function a result on the
  // path after the switch.
  return "";
}

}  // namespace

// Stops at the first error and leaves the options read so far in the result, so look at `error`
// before using `options`. --help is no shortcut: "--help --bogus" still ends in an error.
CliParse ParseCommandLine(const std::vector<std::string>& args, bool inputIsTerminal) {
  CliParse result;
  CliOptions& o = result.options;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is too short to be an option and so counts as a file, which is how standard input
    // is asked for. After "--", names such as "-notes.txt" are files too.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptSpec* spec = nullptr;
    std::string name;
    // An optional, because an empty value differs from none: "--find=" passes "" to Apply, which
    // refuses it, while "--find" takes the next argument.
    std::optional<std::string> inlineValue;
    if (arg[1] == '-') {
      // Only the first "=" separates, so "--chapter-pattern=a=b" has the value "a=b".
      const size_t eq = arg.find('=');
      const std::string longName = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);
      // Long names must match in full; "--out" is not taken for "--output".
      for (const OptSpec& s : kOpts) {
        if (longName == s.longName) spec = &s;
      }
      name = "--" + longName;
    } else {
      for (const OptSpec& s : kOpts) {
        if (s.shortName != 0 && arg[1] == s.shortName) spec = &s;
      }
      name = arg.substr(0, 2);
      // "-j2" and "-oDIR": the value follows the letter.
      if (arg.size() > 2) {
        // Short flags cannot be bundled: "-qh" is reported as an unknown option, not read as -q
        // and -h. Clearing spec brings that about.
        if (spec && !spec->takesValue) spec = nullptr;
        inlineValue = arg.substr(2);
      }
    }
    if (!spec) {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    std::string value;
    if (spec->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, so "-o --quiet" names a folder
        // "--quiet". Moving i on keeps the loop from reading it again.
        value = args[++i];
      } else {
        result.error = name + " needs a value";
        return result;
      }
    } else if (inlineValue) {
      // Only the long form, such as "--quiet=1", gets here; for a short flag with text attached
      // spec was cleared above.
      result.error = name + " takes no value";
      return result;
    }
    result.error = Apply(o, spec->opt, name, value);
    if (!result.error.empty()) return result;
  }
  if (o.theme && o.themeFile) {
    result.error = "--theme and --theme-file cannot be used together";
    return result;
  }
  // --chapter-pattern is not counted, so it can go with each of the three.
  if (int(o.dumpLayout) + int(o.chapters) + int(o.find.has_value()) > 1) {
    result.error = "--dump-layout, --chapters and --find go one at a time";
    return result;
  }
  if (files.size() > 1) {
    result.error = "one input file at a time ('" + files[1] + "' is one too many)";
    return result;
  }
  if (files.size() == 1) o.input = files[0];
  // The test is on the text, so an empty file argument is treated like a missing one. When
  // NeedsNoInput() holds, the input stays empty and that is no error.
  if (o.input.empty() && !o.NeedsNoInput()) {
    if (inputIsTerminal) {
      result.error = "no input file (give one, or - for standard input)";
    } else {
      // With a pipe or a redirected file as input, leaving out the name means the same as typing
      // "-".
      o.input = "-";
    }
  }
  return result;
}

// Sizes in millimetres can be converted only when the resolution is known, and --dpi may follow
// --page-size, so ParsePageSize leaves them in tenths and this does the rest. Adding 127, half of
// 254, rounds to the nearest pixel: A4 at 96 dpi is (2100 * 96 + 127) / 254 = 794 wide and 1123
// high. Pixel sizes pass through unchanged.
std::pair<int32_t, int32_t> PageSizePixels(const PageSizeOption& size, int32_t dpi) {
  if (!size.tenthsOfMm) return {size.width, size.height};
  // A dpi of 0 or less falls back to the default. The 64-bit type matters, as a width of 1000000
  // times a dpi above 2147 would overflow an int32_t.
  const int64_t d = dpi > 0 ? dpi : kDefaultDpi;
  // 254 tenths of a millimetre are an inch.
  return {static_cast<int32_t>((size.width * d + 127) / 254), static_cast<int32_t>((size.height * d + 127) / 254)};
}

// Drops one trailing dash, the one DefaultPrefix puts before page numbers: "book-" gives
// "book.pdf" and "book--" gives "book-.pdf". If nothing is left, as with "" or "-", the name is
// "pages.pdf".
std::string PdfFileName(const std::string& prefix) {
  std::string name = prefix;
  if (!name.empty() && name.back() == '-') name.pop_back();
  return (name.empty() ? "pages" : name) + ".pdf";
}

// The folder is cut off before the dot is looked for, so a dot in a folder name does no harm:
// "v1.2/book" gives "book-".
std::string DefaultPrefix(const std::string& input) {
  if (input == "-") return "stdin-";
  const size_t slash = input.rfind('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "book.tar.txt" gives "book.tar-". A dot in first place starts a
  // hidden file's name, so ".notes" keeps it and gives ".notes-".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + "-";
}

// An empty prefix is valid. Refusing the slash keeps a prefix from leading into another folder,
// since it becomes the start of a file name.
bool InvalidPrefix(const std::string& prefix) { return prefix.find_first_of("\\/*<>") != std::string::npos; }

std::string UsageHint(const std::string& program) {
  return "Usage: " + program + " [options] [FILE.txt | -]\nTry '" + program + " --help' for more information.\n";
}

std::string UsageText(const std::string& program) {
  // The limits and defaults in this text are typed out, not built from constants such as kMaxJobs
  // or kMaxThemeFontSize, so a change to one of those must be made here as well.
  return "Usage: " + program +
         " [options] [FILE.txt | -]\n"
         "Converts a text file into one image per page, laid out with a theme of the reader. Without a file, or\n"
         "with -, the text is read from standard input; a named pipe or a shell's <(...) is read the same way.\n"
         "\n"
         "  -o, --output DIR      folder for the page images (default: the current folder); created if missing\n"
         "  -p, --prefix TEXT     file-name prefix (default: the input's name without extension and a \"-\";\n"
         "                        \"stdin-\" for standard input)\n"
         "  -f, --format FMT      png | bmp | jpg | jpeg | pdf (default png); pdf: one file, prefix without its\n"
         "                        \"-\" + .pdf, one page per page image at the --dpi (default 96)\n"
         "      --png rgb|auto    auto (default): a palette PNG when a page holds at most 256 colours (a plain\n"
         "                        background), else RGB; rgb: always RGB\n"
         "      --dpi N           resolution written into the images (PNG pHYs, JPEG density, BMP header);\n"
         "                        default: none; page sizes in mm count 96\n"
         "  -t, --theme NAME      a theme of your theme list by name (default: the selected theme; the\n"
         "                        built-in themes when you have none)\n"
         "      --theme-file FILE a theme file: the JSON --show-theme prints (a UTF-8 byte-order mark\n"
         "                        before it is taken) or the stored form of a theme (told apart by content;\n"
         "                        a pipe such as <(...) too), instead of --theme\n"
         "      --font NAME       these override the theme: a font of --list-fonts,\n"
         "      --font-size PX    the font size in pixels,\n"
         "      --page-size SIZE  A4, A5, B6, Letter, WxH in pixels or WxHmm (at the --dpi),\n"
         "      --margins L,T,R,B the margins in pixels,\n"
         "      --line-spacing X  the line spacing as a factor (0.1 to 64, such as 1.5),\n"
         "      --no-texture      and no paper texture\n"
         "  -j, --jobs N          pages rendered at once, 1 to 65536 (default: the number of cores, but no\n"
         "                        more than one per 40 pages and at most 8); more than the cores or the\n"
         "                        free memory take is lowered, with a note\n"
         "      --pages A-B       only pages A to B (1-based, inclusive; also A- and A)\n"
         "      --encoding NAME   decode the text as NAME instead of detecting it: UTF-8, UTF-16LE, UTF-16BE,\n"
         "                        GB18030 (GBK, GB2312), Big5, Big5-HKSCS, Shift_JIS, EUC-JP, EUC-KR,\n"
         "                        Windows-1250 to Windows-1258, KOI8-R, KOI8-U, ISO-8859-1/2/5/7/15, or any\n"
         "                        name iconv knows\n"
         "      --typographic     the reader's typographic line breaking: lines break between words (blanks\n"
         "                        hang in the margin), no line starts with closing or ends with opening\n"
         "                        punctuation, lines inside a paragraph are justified; the lines of\n"
         "                        hard-wrapped text are joined into their paragraphs\n"
         "      --dump-layout     write the layout as JSON Lines to standard output; no images\n"
         "      --chapters        write the chapter headings as JSON Lines: {\"title\",\"offset\",\"page\"}; no "
         "images\n"
         "      --chapter-pattern REGEX\n"
         "                        headings are the short lines where this regular expression matches\n"
         "                        (ECMAScript) instead of those the reader finds itself\n"
         "      --find TERM       write every hit of TERM as JSON Lines: {\"offset\",\"page\"}; no images.\n"
         "                        Letters of either case match unless --match-case; --fold-width makes\n"
         "                        full-width and half-width forms match each other\n"
         "      --show-theme      print the resolved theme (with the overrides) as JSON and exit\n"
         "      --list-themes     print the theme names, one a line, the selected one marked with \"*\"\n"
         "      --list-fonts      print the font catalogue: name, tab, file, tab, face index\n"
         "      --stats           print a JSON summary on standard error at the end\n"
         "  -q, --quiet           no progress bar (one is drawn on standard error when it is a terminal)\n"
         "  -h, --help            this text\n"
         "      --version         the program's version\n"
         "\n"
         "Files are named folder/prefix + page number (at least four digits) + extension, e.g. book-0001.png.\n"
         "--dump-layout prints one object with the metrics, then one per line of text in page order:\n"
         "{\"page\":P,\"flags\":F,\"x\":X,\"y\":Y,\"text\":\"...\"}; pages count from 1, lengths are pixels\n"
         "times 2^20. --chapters and --find count offsets in UTF-16 code units without line breaks, as\n"
         "the reader's places do, and pages from 1.\n"
         "\n"
         "A theme keeps these bounds, wherever it comes from: font size 1 to 4096 pixels, horizontal scale and\n"
         "line spacing 0.1 to 64, a page of at most 2^28 pixels, margins of 0 or more that leave the text at\n"
         "least an em across and a line down. A paper texture or watermark of more pixels than four pages (at\n"
         "least 4 Mi, at most 64 Mi) is left out with a warning, as is one that cannot be read or decoded.\n"
         "\n"
         "Exit status: 0 done; 1 out of memory; 2 bad usage; 3 the input or theme file cannot be read, or the\n"
         "theme is out of its bounds (the message names the field); 4 an image or standard output could not be\n"
         "written (a failed run keeps the pages before the one that failed, 1 to N, and says N; a PDF run keeps\n"
         "nothing); 130 interrupted (the pages begun are finished: 1 to N stay; a PDF run keeps nothing).\n";
}

}  // namespace folivra
