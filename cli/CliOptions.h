#pragma once
// The command line of folivra-convert, parsed into one record. Strings are the bytes given (UTF-8 on any
// sane system). Parsing never exits the program: a bad command line gives an error text for the usage message.

#include <optional>
#include <string>
#include <vector>

#include "convert/ConvertWorker.h"

namespace folivra {

struct CliOptions {
  std::string input;                     // FILE.txt
  std::optional<std::string> output;     // -o: folder for the images; none: the current folder
  std::optional<std::string> prefix;     // -p; none: the input's name without extension and "-"
  ImageType format = ImageType::Png;     // -f
  bool pngRgb = false;                   // --png rgb: RGB files even for pages of few colours (auto: palette)
  std::optional<std::string> theme;      // -t: a theme of the user's list by name
  std::optional<std::string> themeFile;  // --theme-file: a theme blob
  std::optional<std::string> encoding;   // --encoding: decode the text as this instead of detecting it
  int jobs = 0;                          // -j; 0: one per core
  int32_t firstPage = 1;                 // --pages A-B, 1-based, inclusive; lastPage 0: to the end
  int32_t lastPage = 0;
  bool typographic = false;  // --typographic: the reader's typographic line breaking
  bool dumpLayout = false;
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

// The highest -j accepted.
inline constexpr int kMaxJobs = 256;

struct CliParse {
  CliOptions options;
  std::string error;  // empty when the command line is good
};

CliParse ParseCommandLine(const std::vector<std::string>& args);

// The full help text (for --help) and the one-line reminder printed after a usage error.
std::string UsageText(const std::string& program);
std::string UsageHint(const std::string& program);

// The prefix the images get by default: the file name without folder and extension, then "-".
std::string DefaultPrefix(const std::string& input);
// True when a prefix cannot name a file inside the output folder (it holds '\', '/', '*', '<' or '>').
bool InvalidPrefix(const std::string& prefix);

}  // namespace folivra
