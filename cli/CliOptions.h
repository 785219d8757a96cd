#pragma once
// The command line of folivra-convert, parsed into one record. Strings are the bytes given (UTF-8 on any
// sane system). Parsing never exits the program: a bad command line gives an error text for the usage message.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/ConvertWorker.h"

namespace folivra {

// A page size asked for: whole pixels, or tenths of a millimetre turned into pixels at the resolution.
struct PageSizeOption {
  int32_t width = 0;
  int32_t height = 0;
  bool tenthsOfMm = false;
};

// What the command line changes in the theme it converts with.
struct ThemeOverrides {
  std::optional<std::string> font;                // --font: a catalogue name
  std::optional<int32_t> fontSize;                // --font-size, pixels per em
  std::optional<PageSizeOption> pageSize;         // --page-size
  std::optional<std::array<int32_t, 4>> margins;  // --margins left, top, right, bottom in pixels
  std::optional<int64_t> lineSpacing;             // --line-spacing, fixed point (kOne = 1.0)
  bool noTexture = false;                         // --no-texture

  bool Any() const { return font || fontSize || pageSize || margins || lineSpacing || noTexture; }
};

struct CliOptions {
  std::string input;                     // FILE.txt; "-": standard input
  std::optional<std::string> output;     // -o: folder for the images; none: the current folder
  std::optional<std::string> prefix;     // -p; none: the input's name without extension and "-"
  ImageType format = ImageType::Png;     // -f
  bool pngRgb = false;                   // --png rgb: RGB files even for pages of few colours (auto: palette)
  bool pdf = false;                      // -f pdf: one PDF of the pages instead of an image per page
  std::optional<std::string> theme;      // -t: a theme of the user's list by name
  std::optional<std::string> themeFile;  // --theme-file: a theme blob
  std::optional<std::string> encoding;   // --encoding: decode the text as this instead of detecting it
  int jobs = 0;                          // -j; 0: one per core
  int32_t dpi = 0;                       // --dpi; 0: no resolution written (page sizes in mm count 96)
  ThemeOverrides overrides;
  int32_t firstPage = 1;  // --pages A-B, 1-based, inclusive; lastPage 0: to the end
  int32_t lastPage = 0;
  bool typographic = false;  // --typographic: the reader's typographic line breaking
  bool dumpLayout = false;
  bool chapters = false;                      // --chapters
  std::optional<std::string> chapterPattern;  // --chapter-pattern: a regular expression for the headings
  std::optional<std::string> find;            // --find TERM
  bool matchCase = false;                     // --match-case
  bool foldWidth = false;                     // --fold-width
  bool showTheme = false;
  bool listThemes = false;
  bool listFonts = false;
  bool stats = false;
  bool quiet = false;
  bool help = false;
  bool version = false;

  // True when the options ask for something that needs no input file.
  bool NeedsNoInput() const { return help || version || showTheme || listThemes || listFonts; }
};

// The highest -j accepted. Any number up to it is taken and lowered, with a note, to the cores and to what the
// free memory holds; past it is a usage error (no machine runs that many threads for pages).
inline constexpr int kMaxJobs = 65536;

struct CliParse {
  CliOptions options;
  std::string error;  // empty when the command line is good
};

// The highest --dpi accepted (what a JPEG header holds).
inline constexpr int32_t kMaxDpi = 65535;
// The resolution page sizes in millimetres are reckoned at when --dpi is not given.
inline constexpr int32_t kDefaultDpi = 96;

// Without a file the text comes from standard input, unless that is a terminal (`inputIsTerminal`): then it is a
// usage error. "-" always names standard input.
CliParse ParseCommandLine(const std::vector<std::string>& args, bool inputIsTerminal = true);

// The page size in pixels: tenths of a millimetre at `dpi` (0: kDefaultDpi), rounded.
std::pair<int32_t, int32_t> PageSizePixels(const PageSizeOption& size, int32_t dpi);

// The full help text (for --help) and the one-line reminder printed after a usage error.
std::string UsageText(const std::string& program);
std::string UsageHint(const std::string& program);

// The prefix the images get by default: the file name without folder and extension, then "-".
std::string DefaultPrefix(const std::string& input);
// The PDF's name for a prefix: the prefix without a final "-", then ".pdf" ("book-" gives "book.pdf"); "pages.pdf"
// for an empty prefix.
std::string PdfFileName(const std::string& prefix);
// True when a prefix cannot name a file inside the output folder (it holds '\', '/', '*', '<' or '>').
bool InvalidPrefix(const std::string& prefix);

}  // namespace folivra
