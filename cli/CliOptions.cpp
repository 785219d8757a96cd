#include "CliOptions.h"

#include <cstdint>
#include <string_view>

#include "platform/TextEncodings.h"

namespace folivra {

namespace {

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
  Typographic,
  DumpLayout,
  ShowTheme,
  ListThemes,
  ListFonts,
  Stats,
  Quiet,
  Help,
  Version
};

struct OptSpec {
  Opt opt;
  char shortName;  // 0: none
  const char* longName;
  bool takesValue;
};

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
    {Opt::Typographic, 0, "typographic", false},
    {Opt::DumpLayout, 0, "dump-layout", false},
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
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Applies one option with its value; returns an error text or "".
std::string Apply(CliOptions& o, Opt opt, const std::string& name, const std::string& value) {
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
      const auto type = ParseImageType(value);
      if (!type) return "unknown image format '" + value + "' (png, bmp or jpg)";
      o.format = *type;
      return "";
    }
    case Opt::Png:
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
      if (!n || *n < 1 || *n > kMaxJobs) return name + " takes a number from 1 to " + std::to_string(kMaxJobs);
      o.jobs = *n;
      return "";
    }
    case Opt::Pages: {
      // "A-B", "A-" (to the end) or "A" (one page).
      const size_t dash = value.find('-');
      const auto first = ParseCount(value.substr(0, dash));
      std::optional<int32_t> last = first;
      if (dash != std::string::npos) {
        last = dash + 1 == value.size() ? std::optional<int32_t>(0) : ParseCount(value.substr(dash + 1));
      }
      // 0 stands for "to the end" only when B is left out: "5-0" is no range.
      const bool openEnd = dash != std::string::npos && dash + 1 == value.size();
      if (!first || !last || *first < 1 || (*last == 0 && !openEnd) || (*last != 0 && *last < *first)) {
        return "--pages takes A-B with 1 <= A <= B (or A- or A)";
      }
      o.firstPage = *first;
      o.lastPage = *last;
      return "";
    }
    case Opt::Encoding:
      if (DecoderCharset(value).empty()) {
        return "unknown encoding '" + value + "' (UTF-8, GB18030, Big5, Shift_JIS, Windows-1251, ... or any iconv name)";
      }
      o.encoding = value;
      return "";
    case Opt::Typographic:
      o.typographic = true;
      return "";
    case Opt::DumpLayout:
      o.dumpLayout = true;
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
  return "";
}

}  // namespace

CliParse ParseCommandLine(const std::vector<std::string>& args) {
  CliParse result;
  CliOptions& o = result.options;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    std::optional<std::string> inlineValue;
    if (arg[1] == '-') {
      const size_t eq = arg.find('=');
      const std::string longName = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);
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
        value = args[++i];
      } else {
        result.error = name + " needs a value";
        return result;
      }
    } else if (inlineValue) {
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
  if (files.size() > 1) {
    result.error = "one input file at a time ('" + files[1] + "' is one too many)";
    return result;
  }
  if (files.size() == 1) o.input = files[0];
  if (o.input.empty() && !o.NeedsNoInput()) result.error = "no input file";
  return result;
}

std::string DefaultPrefix(const std::string& input) {
  const size_t slash = input.rfind('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + "-";
}

bool InvalidPrefix(const std::string& prefix) { return prefix.find_first_of("\\/*<>") != std::string::npos; }

std::string UsageHint(const std::string& program) {
  return "Usage: " + program + " [options] FILE.txt\nTry '" + program + " --help' for more information.\n";
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [options] FILE.txt\n"
         "Converts a text file into one image per page, laid out with a theme of the reader.\n"
         "\n"
         "  -o, --output DIR      folder for the page images (default: the current folder); created if missing\n"
         "  -p, --prefix TEXT     file-name prefix (default: the input's name without extension and a \"-\")\n"
         "  -f, --format FMT      png | bmp | jpg (default png)\n"
         "      --png rgb|auto    auto (default): a palette PNG when a page holds at most 256 colours (a plain\n"
         "                        background), else RGB; rgb: always RGB\n"
         "  -t, --theme NAME      a theme of your theme list by name (default: the selected theme; the\n"
         "                        built-in themes when you have none)\n"
         "      --theme-file FILE a theme blob file (the stored form of a theme; a pipe such as <(...) too)\n"
         "                        instead of --theme\n"
         "  -j, --jobs N          pages rendered at once (default: the number of cores)\n"
         "      --pages A-B       only pages A to B (1-based, inclusive; also A- and A)\n"
         "      --encoding NAME   decode the text as NAME instead of detecting it: UTF-8, UTF-16LE, UTF-16BE,\n"
         "                        GB18030 (GBK, GB2312), Big5, Big5-HKSCS, Shift_JIS, EUC-JP, EUC-KR,\n"
         "                        Windows-1250 to Windows-1258, KOI8-R, KOI8-U, ISO-8859-1/2/5/7/15, or any\n"
         "                        name iconv knows\n"
         "      --typographic     the reader's typographic line breaking: lines break between words (blanks\n"
         "                        hang in the margin), no line starts with closing or ends with opening\n"
         "                        punctuation, lines inside a paragraph are justified\n"
         "      --dump-layout     write the layout as JSON Lines to standard output; no images\n"
         "      --show-theme      print the resolved theme as JSON and exit\n"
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
         "times 2^20.\n"
         "\n"
         "Exit status: 0 done; 1 out of memory; 2 bad usage; 3 the input or theme file cannot be read; 4 an image\n"
         "could not be written (pages already written stay); 130 interrupted.\n";
}

}  // namespace folivra
