// Writes the seed corpora of the harnesses from valid examples made with the program's own writers:
// make_seeds OUTDIR [SOURCE_DIR]. Each harness gets OUTDIR/<name>/.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bookmarks/BookmarkEdits.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontTables.h"
#include "fonts/InstalledFonts.h"
#include "graphics/RvBmp.h"
#include "graphics/RvImage.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"

namespace {

using folivra::WriteWholeFile;

std::string g_out;

std::string Dir(const char* name) {
  const std::string d = g_out + "/" + name;
  mkdir(d.c_str(), 0755);
  return d + "/";
}

void Put(const char* corpus, const std::string& name, const std::vector<uint8_t>& bytes) {
  WriteWholeFile(Dir(corpus) + name, bytes.data(), bytes.size());
}
void Put(const char* corpus, const std::string& name, const std::string& bytes) {
  WriteWholeFile(Dir(corpus) + name, bytes.data(), bytes.size());
}

folivra::CRvBmp32 Picture(int w, int h) {
  folivra::CRvBmp32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bmp.SetPixel(x, y, 0xFF000000u | (x * 37 << 16 & 0xFF0000) | (y * 53 << 8 & 0xFF00) | 0x40);
  return bmp;
}

void ImageSeeds() {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {8, 5}, {17, 9}}) {
    const std::string base = std::to_string(w) + "x" + std::to_string(h);
    folivra::CRvImagePNG png;
    png.SetBitmap(std::make_unique<folivra::CRvBmp32>(Picture(w, h)));
    png.Save(Dir("png") + base + ".png");
    folivra::CRvImageJPG jpg;
    jpg.SetBitmap(std::make_unique<folivra::CRvBmp32>(Picture(w, h)));
    jpg.Save(Dir("jpeg") + base + ".jpg");
    folivra::CRvImageBMP bmp;
    bmp.SetBitmap(std::make_unique<folivra::CRvBmp32>(Picture(w, h)));
    bmp.Save(Dir("bmp") + base + "-32.bmp");
    // An 8-bit grey one with its palette, top-down.
    auto grey = Picture(w, h).ToGray8();
    if (grey) {
      if (std::FILE* f = std::fopen((Dir("bmp") + base + "-8.bmp").c_str(), "wb")) {
        grey->WriteBmp(f, true);
        std::fclose(f);
      }
    }
  }
}

void TextSeeds(const std::string& source) {
  Put("text", "ascii", std::string("Hello,\r\nworld.\n\n    Indented paragraph.\tTab.\r"));
  Put("text", "utf8-bom",
      std::string("\xEF\xBB\xBF"
                  "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87\n"));
  Put("text", "utf8", std::string("\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x80\xE6\x96\x87\n"));
  Put("text", "utf16le",
      std::string("\xFF\xFE"
                  "A\0B\0\r\0\n\0-N",
                  12));
  Put("text", "utf16be", std::string("\xFE\xFF\0A\0B\x4E\x2D", 8));
  Put("text", "gbk", std::string("\xD6\xD0\xCE\xC4\xA1\xA1\xCE\xC4\r\n"));
  Put("text", "cp1252", std::string("caf\xE9 \x80 na\xEFve\n"));
  if (auto book = folivra::ReadWholeFile(source + "/res/sample/lantern-keeper.txt")) {
    book->resize(std::min<size_t>(book->size(), 4096));
    Put("text", "book", *book);
  }
}

void ThemeSeeds(folivra::FontCatalogue& catalogue) {
  folivra::Theme theme;
  folivra::InitTheme(theme);
  folivra::SetThemeFont(catalogue, theme, std::nullopt, 24, 0);
  Put("theme_blob", "default", folivra::WriteThemeBlob(theme));
  folivra::SetThemeFont(catalogue, theme, u"DejaVu Sans", 18, 3);
  theme.m_name = u"A4 paper";
  theme.m_texturePath = u"/usr/share/folivra/backgrounds/A4.png";
  Put("theme_blob", "named", folivra::WriteThemeBlob(theme));
}

// A theme blob behind its two-byte length, then a book.
void LayoutSeeds(folivra::FontCatalogue& catalogue, const std::string& source) {
  std::string book = "Chapter 1\r\n\r\n    The lamp was lit at dusk.\r\n\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\r\n";
  if (auto text = folivra::ReadWholeFile(source + "/res/sample/lantern-keeper.txt")) {
    text->resize(std::min<size_t>(text->size(), 8192));
    book.assign(text->begin(), text->end());
  }
  folivra::Theme theme;
  folivra::InitTheme(theme);
  for (int variant = 0; variant < 3; ++variant) {
    folivra::SetThemeFont(catalogue, theme, std::nullopt, variant == 2 ? 40 : 24, 0);
    if (variant == 1) {
      theme.m_pageWidth = 300;
      theme.m_pageHeight = 200;
    }
    const std::vector<uint8_t> blob = folivra::WriteThemeBlob(theme);
    std::string input;
    input.push_back(static_cast<char>(blob.size() & 0xFF));
    input.push_back(static_cast<char>(blob.size() >> 8 & 0xFF));
    input.append(blob.begin(), blob.end());
    input += book;
    Put("layout", "theme" + std::to_string(variant), input);
  }
  // Typographic breaking on hard-wrapped text: lines of one width, paragraphs apart by blank lines or indents.
  std::string wrapped;
  for (int line = 0; line < 24; ++line) {
    wrapped += line % 6 == 5   ? "the lamp was lit.\r\n\r\n"
               : line % 6 == 0 ? "    The keeper climbed the stair at dusk,\n"
                               : "and the salt wind came in off the marsh\n";
  }
  const std::vector<uint8_t> blob = folivra::WriteThemeBlob(theme);
  std::string input;
  input.push_back(static_cast<char>(blob.size() & 0xFF));
  input.push_back(static_cast<char>((blob.size() >> 8 & 0x7F) | 0x80));
  input.append(blob.begin(), blob.end());
  Put("layout", "typographic", input + wrapped);
  Put("layout", "typographic-sample", input + book);

  // Every shaped path at once: both directions with digits and brackets, pointed Hebrew, Indic conjuncts, Thai
  // and Khmer without spaces, combining marks, jamo, emoji sequences and flags, characters above U+FFFF and none
  // has, and the format characters that steer shaping and ordering.
  const std::string mixed = folivra::Utf16ToUtf8(
      u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd abc 123 (\u05e2\u05d5\u05dc\u05dd) 4.5%\r\n"
      u"\u0633\u0644\u0627\u0645 \u0661\u0662\u0663 [\u0639\u0631\u0628\u064a]\u200c\u0628\u200d\r\n"
      u"\u0939\u093f\u0928\u094d\u0926\u0940 \u0995\u09bf\u09a8\u09cd\u09a4\u09c1 "
      u"\u0e17\u0e35\u0e48\u0e19\u0e35\u0e48\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 "
      u"\u1781\u17d2\u1798\u17c2\u179a\u1797\u17b6\u179f\u17b6\r\n"
      u"Vie\u0323\u0302t co\u00adoperate a\u200bb c\u2060d \u202eabc\u202c \u2067\u05d0\u2069 \u200e\u200f"
      u"\u1112\u1161\u11ab\u1100\u1173\u11af\r\n"
      u"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FD\u2764\ufe0f "
      u"\U0002000B\U0002123D \u0378\U0010FFFD\ue000 \u4e2d\u6587\r\n");
  Put("layout", "scripts", input + mixed + mixed);
  std::string classic;
  classic.push_back(static_cast<char>(blob.size() & 0xFF));
  classic.push_back(static_cast<char>(blob.size() >> 8 & 0x7F));
  classic.append(blob.begin(), blob.end());
  Put("layout", "scripts-classic", classic + mixed);
}

void CliSeeds() {
  const auto join = [](std::initializer_list<const char*> args) {
    std::string s;
    for (const char* a : args) {
      if (!s.empty()) s.push_back('\0');
      s += a;
    }
    return s;
  };
  Put("cli", "pages", join({"-o", "out", "-f", "bmp", "--pages", "2-5", "-j", "2", "book.txt"}));
  Put("cli", "long", join({"--output=out", "--prefix=p-", "--theme", "A4 paper", "--stats", "-q", "b.txt"}));
  Put("cli", "dump", join({"--dump-layout", "--theme-file", "t.blob", "--", "-book.txt"}));
  Put("cli", "info", join({"--list-themes", "--version", "-h"}));
}

void BookmarkSeeds() {
  folivra::MemoryBookmarkTree tree;
  folivra::BuildDefaultTree(tree);
  Put("bookmarks", "default", folivra::StoreBytes(tree));
  const auto top = tree.FirstChild(nullptr);
  const auto folder = folivra::AddFolder(tree, top, u"\u5c0f\u8bf4");
  folivra::AddBook(tree, folder, u"The Lantern Keeper", u"/home/reader/books/lantern-keeper.txt", 1234);
  folivra::AddBook(tree, top, u"Empty", u"", 0);
  Put("bookmarks", "books", folivra::StoreBytes(tree));
}

void FontSeeds() {
  int n = 0;
  for (const auto& file : folivra::InstalledFontFiles()) {
    if (n >= 6) break;
    folivra::ReadOnlyFile f;
    if (!f.Open(file)) continue;
    folivra::FileFontSource source(f);
    for (uint32_t dir : folivra::ReadFaceDirectories(source)) {
      if (auto name = folivra::FindFontTable(source, dir, folivra::kTagName)) {
        auto bytes = folivra::ReadFontTable(source, *name);
        if (bytes.size() <= 65536) Put("name_table", "name" + std::to_string(n), bytes);
      }
      if (auto gsub = folivra::FindFontTable(source, dir, folivra::kTagGsub)) {
        auto bytes = folivra::ReadFontTable(source, *gsub);
        if (bytes.size() <= 262144) Put("gsub", "gsub" + std::to_string(n), bytes);
      }
      ++n;
      break;
    }
  }
}

void SettingsSeeds() {
  Put("settings", "themes",
      std::string("[Themes]\nDefault=2\n0000=@ByteArray(\\0\\x1\\x2)\nselect=1\n[store]\ndata=@ByteArray()\n"
                  "path=/home/reader\n[Workspace]\nApplicationLook=214\n"));
  Put("settings", "garbage", std::string("[Themes\nDefault=@ByteArray(\nselect=-7\n\xff\xfe"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_seeds OUTDIR [SOURCE_DIR]\n");
    return 2;
  }
  g_out = argv[1];
  mkdir(g_out.c_str(), 0755);
  const std::string source = argc > 2 ? argv[2] : ".";
  auto catalogue = folivra::BuildInstalledFontCatalogue();
  ImageSeeds();
  TextSeeds(source);
  ThemeSeeds(*catalogue);
  BookmarkSeeds();
  LayoutSeeds(*catalogue, source);
  CliSeeds();
  FontSeeds();
  SettingsSeeds();
  return 0;
}
