// folivra-convert: a text file to one image per page, headless, with a theme of the reader.
// Exit status: 0 done, 1 out of memory, 2 bad usage, 3 the input or theme file cannot be read or the theme is out of
// its bounds, 4 an image or standard output could not be written, 130 interrupted.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "Json.h"
#include "LayoutJson.h"
#include "TextJson.h"
#include "ThemeJson.h"
#include "ThemeOverrides.h"
#include "Version.h"
#include "chapters/ChapterFinder.h"
#include "convert/ConvertJobs.h"
#include "convert/ConvertWorker.h"
#include "engine/MissingCharacters.h"
#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "graphics/PdfWriter.h"
#include "graphics/RvBmp.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/OutOfMemory.h"
#include "search/TextSearch.h"
#include "ui/settings/QtSettingsStore.h"
#include "themes/ThemeBlob.h"
#include "themes/ThemeBounds.h"
#include "themes/ThemeList.h"
#include "themes/ThemePictures.h"

namespace folivra {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitNoMemory = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;
constexpr int kExitUnwritable = 4;
constexpr int kExitInterrupted = 130;

constexpr const char* kProgram = "folivra-convert";

// Set by Ctrl+C; read by the rendering threads before each page. Lock-free, so the handler may store it.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { g_interrupted.store(true); }

void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A second Ctrl+C ends the program at once.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

void Error(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str()); }

// What the program is doing, for the message when memory runs out.
std::atomic<const char*> g_doing{"starting"};

void ReportOutOfMemory() {
  // No allocation here: the message is written from fixed strings.
  std::fprintf(stderr, "%s: out of memory while %s\n", kProgram, g_doing.load());
}

// An allocation that failed on a rendering thread ends the process through here instead of an abort.
[[noreturn]] void OnTerminate() {
  // Null when the program is ended without an exception in flight; that case goes straight to
  // abort.
  if (const std::exception_ptr failure = std::current_exception()) {
    // The exception is thrown again inside RanWithinMemory, whose false result is taken to mean
    // that an allocation failed.
    if (!RanWithinMemory([&failure] { std::rethrow_exception(failure); })) {
      ReportOutOfMemory();
      // Skips static destructors and exit handlers, which could pull objects from under threads
      // that are still running.
      std::_Exit(kExitNoMemory);
    }
  }
  std::abort();
}

// Empty text counts as written. A true result may only mean that the text is in stdio's buffer,
// which is why the larger outputs are also flushed and checked.
bool WriteOut(const std::string& text) {
  return text.empty() || std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// Writes what a listing prints and flushes it: a full disk or a closed pipe is an error of its own, never exit 0.
bool PrintOut(const std::string& text) {
  errno = 0;
  if (WriteOut(text) && std::fflush(stdout) == 0) return true;
  Error(std::string("cannot write to standard output: ") + (errno != 0 ? std::strerror(errno) : "write error"));
  return false;
}

// Theme files are small; this much is no theme.
constexpr uint64_t kThemeFileLimit = uint64_t{1} << 20;

// Some editors put a UTF-8 byte-order mark before the JSON they save.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Why the text could not be read, as the reading said.
std::string TextReadFailure(const ReadFailure& failure) {
  std::string text = ReadFailureText(failure);
  if (failure.kind == ReadFailure::Kind::TooLarge) text += ", more than the reader can lay out";
  return text.empty() ? "it cannot be read" : text;
}

std::string PageCount(int32_t pages) { return std::to_string(pages) + " page" + (pages == 1 ? "" : "s"); }

// The names of the first `count` files of a run, for saying what stays: "x0001.png ... x0004.png".
std::string FileRange(const ConvertOptions& convert, int32_t count) {
  if (count <= 0) return "";
  const std::string first = PageFileName("", convert.prefix, convert.firstPage + 1, convert.type);
  if (count == 1) return first;
  return first + " ... " + PageFileName("", convert.prefix, convert.firstPage + count, convert.type);
}

// The progress bar on a terminal: redrawn when the shown fraction changes.
class ProgressBar {
 public:
  explicit ProgressBar(bool on) : m_on(on) {}
  void Show(int32_t done, int32_t total) {
    // A total of 0 would divide by zero below.
    if (!m_on || total <= 0) return;
    constexpr int kWidth = 40;
    // Widened first, since done * 100 overflows 32 bits from 21474837 pages on. Both figures round
    // down: 7 of 30 pages fills 280 / 30 = 9 cells and shows 700 / 30 = 23%.
    const int filled = static_cast<int>(int64_t{done} * kWidth / total);
    const int percent = static_cast<int>(int64_t{done} * 100 / total);
    // With 1000 pages, the counts 10 to 19 all come to 1%, so only the first of them draws.
    if (percent == m_shownPercent && done != total) return;
    m_shownPercent = percent;
    // The carriage return goes back to the start of the line, so each bar overwrites the one
    // before.
    std::string bar = "\r[";
    bar.append(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    bar += "] " + std::to_string(done) + "/" + std::to_string(total) + " pages " + std::to_string(percent) + "%";
    std::fputs(bar.c_str(), stderr);
    m_drawn = true;
  }
  // Moves off the bar's line so that the next message starts on its own. Does nothing if no bar
  // was drawn or it was ended already.
  void End() {
    if (m_drawn) std::fputs("\n", stderr);
    m_drawn = false;
  }

 private:
  bool m_on;
  bool m_drawn = false;
  // Matches no real percentage, so the first call draws even at 0%.
  int m_shownPercent = -1;
};

struct Stats {
  size_t chars = 0;
  int32_t pages = 0;
  int32_t written = 0;
  int jobs = 0;
  double catalogueMs = 0;
  double layoutMs = 0;
  double renderMs = 0;
  double encodeMs = 0;
  double renderCpuMs = 0;
  double encodeCpuMs = 0;
  // Taken when the object is made, which Main does first, so wall_ms covers the whole run.
  Clock::time_point start = Clock::now();

  // render_ms and encode_ms add up the time of every rendering thread; the _cpu_ms figures are processor time,
  // which a busy machine does not inflate.
  void Print() const {
    // RUSAGE_SELF counts all threads of the process; user and system time are added, so 2 s and
    // 500000 us come to 2000 + 500 = 2500 ms.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"chars\":%zu,\"pages\":%d,\"written\":%d,\"jobs\":%d,\"catalogue_ms\":%.1f,\"layout_ms\":%.1f,"
                  "\"render_ms\":%.1f,\"encode_ms\":%.1f,\"render_cpu_ms\":%.1f,\"encode_cpu_ms\":%.1f,"
                  "\"cpu_ms\":%.1f,\"wall_ms\":%.1f}\n",
                  chars, pages, written, jobs, catalogueMs, layoutMs, renderMs, encodeMs, renderCpuMs, encodeCpuMs,
                  cpuMs, MsSince(start));
    // Goes to stderr, apart from the layout or search results on stdout.
    std::fputs(text, stderr);
  }
};

// The user's themes (or the built-in ones), never written back: converting changes no setting.
ThemeList LoadUserThemes(FontCatalogue& fonts) {
  ThemeList list;
  QtSettingsStore store;
  LoadOrMakeThemes(list, store, fonts, BuiltInTextureFolder(ExecutableFolder()), false);
  // Damage in the store is only a warning; the run goes on with the themes in the list.
  if (const QString damage = store.DamageReport(); !damage.isEmpty()) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, qPrintable(damage));
  }
  return list;
}

std::string FolderForMessage(const std::string& folder) { return folder.empty() ? "the current folder" : folder; }

// Puts the PNG pages of a finished run into one PDF, page by page, each file removed once it is in. On failure
// the half-made PDF is removed too: nothing stays. `error` gets the errno of the failure (0: none said).
bool WritePdf(const std::string& path, const std::string& pagesFolder, const ConvertOptions& convert, int32_t dpi,
              int& error) {
  const auto written = [&] {
    PdfWriter pdf;
    errno = 0;
    if (!pdf.Open(path)) return false;
    for (int32_t index = convert.firstPage; index < convert.endPage; ++index) {
      const std::string page = PageFileName(pagesFolder, convert.prefix, index + 1, ImageType::Png);
      const auto bytes = ReadWholeFile(page, uint64_t{1} << 32);
      if (!bytes || !pdf.AddPngPage(*bytes, dpi)) return false;
      std::remove(page.c_str());
    }
    return pdf.Close();
  };
  if (written()) return true;
  error = errno;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  return false;
}

int Main(const std::vector<std::string>& args) {
  Stats stats;
  const CliParse parse = ParseCommandLine(args, ::isatty(STDIN_FILENO) != 0);
  const CliOptions& o = parse.options;
  if (!parse.error.empty()) {
    Error(parse.error);
    std::fputs(UsageHint(kProgram).c_str(), stderr);
    return kExitUsage;
  }
  if (o.help) return PrintOut(UsageText(kProgram)) ? kExitDone : kExitUnwritable;
  if (o.version) return PrintOut(std::string(kProgram) + " " + Version() + "\n") ? kExitDone : kExitUnwritable;
  CatchInterrupt();

  g_doing = "reading the fonts and themes";
  BuildFontCatalogue();
  FontCatalogue& fonts = TheFontCatalogue();
  stats.catalogueMs = MsSince(stats.start);
  if (o.listFonts) {
    std::string out;
    for (const FontCatalogueName& n : fonts.Names()) {
      out += n.name + '\t' + n.path + '\t' + std::to_string(n.faceIndex) + '\n';
    }
    if (!PrintOut(out)) return kExitUnwritable;
  }

  ThemeList list;
  if (o.listThemes || !o.themeFile) list = LoadUserThemes(fonts);
  if (o.listThemes) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
      out += i == list.selected ? "* " : "  ";
      out += Utf16ToUtf8(list.themes[static_cast<size_t>(i)]->m_name) + '\n';
    }
    if (!PrintOut(out)) return kExitUnwritable;
  }
  if ((o.listFonts || o.listThemes) && !o.showTheme) return kExitDone;

  // The theme to lay out with.
  Theme fileTheme;
  const Theme* theme = nullptr;
  std::string themeWhat;
  if (o.themeFile) {
    themeWhat = "theme file " + *o.themeFile;
    ReadFailure failure;
    const auto bytes = ReadFileOrStream(*o.themeFile, kThemeFileLimit - 1, &failure);
    if (!bytes) {
      Error("cannot read " + themeWhat + ": " + ReadFailureText(failure));
      return kExitUnreadable;
    }
    InitTheme(fileTheme);
    // The JSON --show-theme prints, or the stored form of a theme: JSON starts with a brace, a blob never does.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (const std::string_view json = WithoutByteOrderMark(text); LooksLikeJson(json)) {
      if (const std::string why = ReadThemeJson(json, fileTheme, fonts); !why.empty()) {
        Error(*o.themeFile + " is not a theme file: " + why);
        return kExitUnreadable;
      }
    } else if (!ReadThemeBlob(bytes->data(), bytes->size(), fileTheme, fonts)) {
      Error(*o.themeFile + " is not a theme file (the stored form of a theme or the JSON of --show-theme)");
      return kExitUnreadable;
    }
    RelocateThemePictures(fileTheme, BuiltInTextureFolder(ExecutableFolder()));
    theme = &fileTheme;
  } else if (o.theme) {
    const int index = list.Find(Utf8ToUtf16(*o.theme));
    if (index < 0) {
      Error("no theme is named '" + *o.theme + "'; --list-themes shows the names");
      std::fputs(UsageHint(kProgram).c_str(), stderr);
      return kExitUsage;
    }
    theme = list.themes[static_cast<size_t>(index)].get();
    themeWhat = "theme '" + *o.theme + "'";
  } else {
    theme = list.Selected();
    themeWhat = theme ? "theme '" + Utf16ToUtf8(theme->m_name) + "'" : "";
  }
  if (!theme) {
    Error("there is no theme to convert with");
    return kExitUnreadable;
  }
  std::unique_ptr<Theme> changed;
  if (o.overrides.Any()) {
    changed = CopyTheme(*theme);
    if (const std::string why = ApplyOverrides(o.overrides, o.dpi, *changed, fonts); !why.empty()) {
      Error(why);
      std::fputs(UsageHint(kProgram).c_str(), stderr);
      return kExitUsage;
    }
    theme = changed.get();
    themeWhat += " with the values of the command line";
  }
  // Wherever the theme came from, it keeps the one set of bounds (ThemeBounds.h) before anything is laid out.
  if (const std::optional<ThemeFault> fault = CheckThemeBounds(*theme)) {
    Error("the " + themeWhat + " cannot be used: " + ThemeFaultText(*fault, *theme));
    return kExitUnreadable;
  }
  if (o.showTheme) return PrintOut(ThemeJson(*theme) + '\n') ? kExitDone : kExitUnwritable;

  g_doing = "reading the text";
  TextDocument document;
  ReadFailure failure;
  bool loaded = false;
  if (o.input == "-") {
    loaded = LoadStandardInput(document, o.encoding.value_or(""), &failure);
  } else {
    loaded = Load(document, Utf8ToUtf16(o.input), o.encoding.value_or(""), &failure);
    // A named pipe, a shell's <(...) or a device is read to its end, as standard input is.
    if (!loaded && failure.kind == ReadFailure::Kind::NotAFile) {
      loaded = LoadStream(document, Utf8ToUtf16(o.input), o.encoding.value_or(""), &failure);
    }
  }
  if (!loaded) {
    Error("cannot read " + (o.input == "-" ? std::string("standard input") : o.input) + ": " +
          TextReadFailure(failure));
    return kExitUnreadable;
  }
  stats.chars = document.text->size();
  g_doing = "laying out the text";
  const Clock::time_point layoutStart = Clock::now();
  const PageSnapshot snapshot = MakeSnapshot(document, *theme, o.typographic);
  stats.layoutMs = MsSince(layoutStart);
  const int32_t pageCount = static_cast<int32_t>(snapshot.layout->Pages().size());
  // The bounds keep a page to at least a line: more pages than that means a layout gone wrong, not a book.
  if (pageCount > MaxPagesForText(static_cast<int64_t>(stats.chars))) {
    Error("the " + themeWhat + " lays " + std::to_string(stats.chars) + " characters out on " + PageCount(pageCount) +
          ", more than " + std::to_string(MaxPagesForText(static_cast<int64_t>(stats.chars))));
    return kExitUnreadable;
  }
  if (!o.dumpLayout) {
    for (const PictureProblem& problem : snapshot.renderer->PictureProblems()) {
      std::fprintf(stderr, "%s: warning: %s\n", kProgram, PictureProblemText(problem).c_str());
    }
  }
  const int32_t firstPage = std::min(o.firstPage - 1, pageCount);
  const int32_t endPage = o.lastPage == 0 ? pageCount : std::min(o.lastPage, pageCount);
  if (g_interrupted) return kExitInterrupted;

  if (o.dumpLayout) {
    stats.pages = pageCount;
    const bool ok = WriteOut(LayoutMetricsJson(*snapshot.layout) + '\n') &&
                    WriteLayoutLinesJson(stdout, *snapshot.layout, firstPage, endPage);
    if (o.stats) stats.Print();
    if (!ok || std::fflush(stdout) != 0) {
      Error(std::string("cannot write the layout: ") + std::strerror(errno));
      return kExitUnwritable;
    }
    return kExitDone;
  }

  if (o.chapters || o.find) {
    stats.pages = pageCount;
    g_doing = o.find ? "finding the term" : "finding the chapters";
    std::optional<ChapterPattern> pattern;
    if (o.chapterPattern) pattern = ChapterPattern::Make(Utf8ToUtf16(*o.chapterPattern));
    const bool ok = o.find ? WriteHitsJson(stdout, *snapshot.layout,
                                           TextSearch(Utf8ToUtf16(*o.find), SearchOptions{o.matchCase, o.foldWidth}))
                           : WriteChaptersJson(stdout, *snapshot.layout, pattern ? &*pattern : nullptr);
    if (o.stats) stats.Print();
    if (!ok || std::fflush(stdout) != 0) {
      Error(std::string("cannot write to standard output: ") + std::strerror(errno));
      return kExitUnwritable;
    }
    return kExitDone;
  }

  if (firstPage >= pageCount) {
    Error("the document has " + std::to_string(pageCount) + " page" + (pageCount == 1 ? "" : "s") +
          "; --pages starts past them, no image written");
    std::fputs(UsageHint(kProgram).c_str(), stderr);
    return kExitUsage;
  }

  if (document.controlsReplaced > 0) {
    std::fprintf(stderr, "%s: warning: the text holds %zu control characters (such as NUL); they are drawn as U+FFFD\n",
                 kProgram, document.controlsReplaced);
  }
  if (const std::vector<char32_t> missing = snapshot.layout->MissingCharacters(); !missing.empty()) {
    std::fprintf(stderr, "%s: warning: no installed font has %s; they are drawn as boxes (install e.g. %s)\n", kProgram,
                 CodePointList(missing).c_str(), FontPackageFor(missing.front()));
  }

  ConvertOptions convert;
  convert.folder = o.output.value_or("");
  convert.prefix = o.prefix.value_or(DefaultPrefix(o.input));
  convert.type = o.format;
  convert.pngPalette = !o.pngRgb;
  convert.dpi = o.dpi;
  convert.firstPage = firstPage;
  convert.endPage = std::max(endPage, firstPage);
  const Theme& applied = snapshot.renderer->AppliedTheme();
  convert.threads =
      ConvertThreadCount(o.jobs, convert.endPage - convert.firstPage, applied.m_pageWidth, applied.m_pageHeight);
  if (o.jobs > convert.threads) {
    const bool byCores = convert.threads == std::max(MachineCores(), 1);
    std::fprintf(stderr, "%s: -j %d lowered to %d, %s\n", kProgram, o.jobs, convert.threads,
                 byCores ? "the number of cores"
                         : ("as many " + std::to_string(applied.m_pageWidth) + " x " +
                            std::to_string(applied.m_pageHeight) + " pages as the free memory holds")
                               .c_str());
  }
  if (!convert.folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(convert.folder, ec);
    if (!IsDirectory(convert.folder)) {
      Error("cannot make the folder " + convert.folder + ": " + (ec ? ec.message() : std::strerror(ENOTDIR)));
      return kExitUnwritable;
    }
  }

  // A PDF is put together from PNG pages rendered into a folder of its own beside it.
  std::string pdfPages;
  if (o.pdf) {
    std::string pattern = FolderWithSlash(convert.folder) + ".folivra-pdf-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      Error("cannot make a folder for the pages in " + FolderForMessage(convert.folder) + ": " + std::strerror(errno));
      return kExitUnwritable;
    }
    pdfPages = pattern;
    convert.folder = pdfPages;
    convert.type = ImageType::Png;
  }
  const std::string pdfFile = o.pdf ? FolderWithSlash(o.output.value_or("")) + PdfFileName(convert.prefix) : "";

  ProgressBar bar(!o.quiet && ::isatty(STDERR_FILENO));
  ConvertCallbacks callbacks;
  callbacks.progress = [&bar](int32_t done, int32_t total) { bar.Show(done, total); };
  g_doing = "rendering the pages";
  const ConvertResult result = ConvertPages(snapshot, convert, callbacks, g_interrupted);
  bar.End();
  stats.pages = result.pages;
  stats.written = result.pagesWritten;
  stats.jobs = std::min(convert.threads, std::max(result.pages, 1));
  stats.renderMs = result.renderMs;
  stats.encodeMs = result.encodeMs;
  stats.renderCpuMs = result.renderCpuMs;
  stats.encodeCpuMs = result.encodeCpuMs;
  if (o.pdf) {
    int error = 0;
    const bool written = result.outcome == ConvertOutcome::Finished &&
                         WritePdf(pdfFile, pdfPages, convert, o.dpi > 0 ? o.dpi : kDefaultDpi, error);
    // The folder of the rendered pages goes whatever happened: only the PDF is the program's output.
    std::error_code ignored;
    std::filesystem::remove_all(pdfPages, ignored);
    if (o.stats) stats.Print();
    switch (result.outcome) {
      case ConvertOutcome::Finished:
        if (!written) {
          Error("cannot write " + pdfFile + ": " + (error != 0 ? std::strerror(error) : "a page could not be added") +
                "; no PDF written, nothing stays");
          return kExitUnwritable;
        }
        if (!o.quiet) {
          std::fprintf(stderr, "%s: %s written to %s\n", kProgram, PageCount(result.pagesWritten).c_str(),
                       pdfFile.c_str());
        }
        return kExitDone;
      case ConvertOutcome::Cancelled:
        Error("interrupted; no PDF written, nothing stays");
        return kExitInterrupted;
      case ConvertOutcome::Failed:
        Error("cannot write the pages of " + pdfFile + " in " + FolderForMessage(o.output.value_or("")) + ": " +
              result.reason + "; no PDF written, nothing stays");
        return kExitUnwritable;
    }
  }
  if (o.stats) stats.Print();

  const std::string where = convert.folder.empty() ? "the current folder" : FolderWithSlash(convert.folder);
  switch (result.outcome) {
    case ConvertOutcome::Finished:
      if (!o.quiet && result.pages > 0) {
        std::fprintf(stderr, "%s: %d page%s written to %s (%s ... %s)\n", kProgram, result.pagesWritten,
                     result.pagesWritten == 1 ? "" : "s", where.c_str(),
                     PageFileName("", convert.prefix, firstPage + 1, convert.type).c_str(),
                     PageFileName("", convert.prefix, convert.endPage, convert.type).c_str());
      }
      return kExitDone;
    case ConvertOutcome::Cancelled:
      Error("interrupted; " + std::to_string(result.pagesWritten) + " of " + PageCount(result.pages) + " written to " +
            where + (result.pagesWritten > 0 ? " (" + FileRange(convert, result.pagesWritten) + ")" : ""));
      return kExitInterrupted;
    case ConvertOutcome::Failed:
      // The pages before the one that failed, and no other: 1 to N of the range.
      Error("cannot write " + result.failedFile + ": " + result.reason + " (" + PageCount(result.pagesWritten) +
            " written before stay" + (result.pagesWritten > 0 ? ": " + FileRange(convert, result.pagesWritten) : "") +
            ")");
      return kExitUnwritable;
  }
  return kExitDone;
}

}  // namespace
}  // namespace folivra

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Set before Main can start a rendering thread, so that it covers them all.
  std::set_terminate(folivra::OnTerminate);
  // Stands unless Main returns: when an allocation fails, the assignment below is never made.
  int status = folivra::kExitNoMemory;
  if (!folivra::RanWithinMemory([&] { status = folivra::Main(std::vector<std::string>(argv + 1, argv + argc)); })) {
    folivra::ReportOutOfMemory();
  }
  return status;
}
