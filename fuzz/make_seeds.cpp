// Writes the seed corpora of the harnesses: make_seeds OUTDIR [SOURCE_DIR]. Each harness gets OUTDIR/<name>/.
// Seeds are real inputs: the tables of the installed fonts, PNG files of every colour type written by libpng,
// Debian's and our own pictures and pages, text of many scripts in the offered encodings, and valid examples
// made with the program's own writers.
#include <dirent.h>
#include <iconv.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "GsubModel.h"
#include "MixedText.h"
#include "bookmarks/BookmarkEdits.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontTables.h"
#include "fonts/InstalledFonts.h"
#include "graphics/PngWriter.h"
#include "graphics/RvBmp.h"
#include "graphics/RvImage.h"
#include "graphics/RvRaster.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"
#include "themes/ThemeList.h"

namespace {

using folivra::WriteWholeFile;

// Set once in main before the first seeder runs; Dir puts it in front of each corpus path, so
// nothing may be written until it holds the output folder.
std::string g_out;

// Makes the corpus folder on each call and ignores mkdir's result, so a folder that exists already
// is no trouble. mkdir makes one level only: g_out itself has to exist, which main sees to. The
// slash at the end lets callers append a bare file name.
std::string Dir(const char* name) {
  const std::string d = g_out + "/" + name;
  mkdir(d.c_str(), 0755);
  return d + "/";
}

void Put(const char* corpus, const std::string& name, const std::vector<uint8_t>& bytes) {
  WriteWholeFile(Dir(corpus) + name, bytes.data(), bytes.size());
}
// The string carries its own length, so zero bytes inside it reach the file, as long as the caller
// built it with a length and not from a bare literal.
void Put(const char* corpus, const std::string& name, const std::string& bytes) {
  WriteWholeFile(Dir(corpus) + name, bytes.data(), bytes.size());
}

// The files of a folder whose names end in `suffix`, sorted; none when it does not exist.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> files;
  // opendir gives null for a folder that does not exist; the list then stays empty and the
  // caller's loop does nothing.
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      // The strict comparison leaves out a file whose whole name is the suffix, such as ".png".
      if (name.size() > suffix.size() && name.ends_with(suffix)) files.push_back(folder + "/" + name);
    }
    closedir(d);
  }
  // readdir promises no order. ImageSeeds takes every fourth file of one of these lists, so
  // without sorting its choice could differ from machine to machine.
  std::sort(files.begin(), files.end());
  return files;
}

void CopyFile(const char* corpus, const std::string& path, const std::string& name, size_t maxBytes) {
  // A file that cannot be read or is empty gives no seed and no error, since the pictures copied
  // here may not be installed.
  if (auto bytes = folivra::ReadWholeFile(path, maxBytes); bytes && !bytes->empty()) Put(corpus, name, *bytes);
}

// A pattern in which neighbouring pixels differ. Each product is masked to its own byte, so a
// large x or y wraps round instead of spilling into the next channel: pixel (3, 2) is 3 * 37 =
// 0x6F and 2 * 53 = 0x6A, together 0xFF6F6A40, while x = 7 gives 259, kept as 0x03.
folivra::CRvBmp32 Picture(int w, int h) {
  folivra::CRvBmp32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bmp.SetPixel(x, y, 0xFF000000u | (x * 37 << 16 & 0xFF0000) | (y * 53 << 8 & 0xFF00) | 0x40);
  return bmp;
}

// --- PNG files written by libpng: every colour type and bit depth, interlaced or not, with side chunks ---

struct PngSpec {
  // Bits per sample, or per index in a palette picture. Depth and colour have to be a pair PNG
  // allows, or libpng raises an error and LibpngFile returns nothing.
  int depth;
  int colour;
  bool interlaced;
  bool transparency;  // a tRNS chunk
  bool sideChunks;    // gAMA, sBIT, bKGD, pHYs, tIME and text chunks
};

// Builds a whole PNG file in memory. The result is empty when libpng cannot be set up or reports
// an error part-way, so callers test for that before they write a seed.
std::vector<uint8_t> LibpngFile(const PngSpec& spec, uint32_t w, uint32_t h) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  // Grey and palette pictures both fall to the last case, with one sample to a pixel.
  const int channels = spec.colour == PNG_COLOR_TYPE_RGB          ? 3
                       : spec.colour == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : spec.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
  // Rounded up to whole bytes, as PNG packs samples below 8 bits: 9 pixels of 1 bit take (9 + 7) /
  // 8 = 2 bytes, 13 RGB pixels of 16 bits take 78.
  const size_t rowBytes = (size_t{w} * channels * spec.depth + 7) / 8;
  // All rows are allocated at their full size here, because the pointers gathered below go
  // straight into these buffers: resizing a row later would leave libpng with a dangling pointer.
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
  std::vector<png_bytep> pointers;
  for (uint32_t y = 0; y < h; ++y) {
    // The low byte of a mix of column and row, so that rows differ from one another: byte 2 of row
    // 1 is (58 + 71) ^ 2 = 131.
    for (size_t i = 0; i < rowBytes; ++i) rows[y][i] = static_cast<png_byte>((i * 29 + y * 71) ^ (i * y));
    pointers.push_back(rows[y].data());
  }
  // With no error handler given at creation, libpng reports errors by jumping back to this point.
  // It therefore has to be set before the calls below that can fail. A partly written file in
  // `out` is dropped and an empty one returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // libpng hands over its output in pieces; each is appended to `out`, which it passes back as the
  // I/O pointer.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, spec.depth, spec.colour, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  if (spec.colour == PNG_COLOR_TYPE_PALETTE) {
    // One entry for each value an index of this depth can take, so whatever bits the rows hold, no
    // pixel points past the palette: depth 4 gives 16 entries for indices 0 to 15. The casts wrap,
    // so entry 20 has green 255 - 260 = -5, stored as 251.
    for (int i = 0; i < (1 << spec.depth); ++i) {
      palette.push_back({static_cast<png_byte>(i * 47), static_cast<png_byte>(255 - i * 13), static_cast<png_byte>(i)});
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  std::vector<png_byte> alphas;
  png_color_16 trans{};
  if (spec.transparency) {
    if (spec.colour == PNG_COLOR_TYPE_PALETTE) {
      // One alpha for each palette entry, wrapping at 256: 0, 91, 182, 17 and so on, which mixes
      // clear, partly clear and nearly opaque entries.
      for (size_t i = 0; i < palette.size(); ++i) alphas.push_back(static_cast<png_byte>(i * 91));
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else {
      // Without a palette, tRNS names one colour that counts as transparent. Here it is the
      // highest sample value, 15 at depth 4 and 65535 at depth 16: white for grey pictures, pure
      // red for RGB ones. PNG has no tRNS beside an alpha channel, and LibpngSeeds never asks for
      // one there.
      trans.gray = trans.red = static_cast<png_uint_16>((1 << spec.depth) - 1);
      trans.green = trans.blue = 0;
      png_set_tRNS(png, info, nullptr, 0, &trans);
    }
  }
  if (spec.sideChunks) {
    // Gamma is stored times 100000: 1 / 2.2 = 0.45455.
    png_set_gAMA_fixed(png, info, 45455);
    png_color_8 bits{};
    // sBIT counts the significant bits of the samples; for a palette picture these are the 8-bit
    // palette entries, whatever the depth of the index. One less than the depth is written, but at
    // least 1, as zero is not valid: 16 gives 15, 8 gives 7 and 1 stays 1.
    const png_byte d = static_cast<png_byte>(spec.colour == PNG_COLOR_TYPE_PALETTE ? 8 : spec.depth);
    bits.red = bits.green = bits.blue = bits.gray = bits.alpha = static_cast<png_byte>(std::max(1, d - 1));
    png_set_sBIT(png, info, &bits);
    png_color_16 background{};
    // libpng writes only the field that suits the colour type. Index 1 exists in the smallest
    // palette, which has two entries, and a grey of 1 fits even a depth of 1.
    background.index = 1;
    background.gray = background.red = 1;
    png_set_bKGD(png, info, &background);
    // 3780 pixels per metre is about 96 per inch.
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_time when{2024, 5, 17, 8, 30, 0};
    png_set_tIME(png, info, &when);
    char key0[] = "Title", key1[] = "Comment", key2[] = "Author";
    char text0[] = "A page", text1[] = "Squeezed text, squeezed text, squeezed text", text2[] = "\xE6\x96\x87";
    // One text of each chunk kind: plain tEXt, deflated zTXt and iTXt. The last holds a Chinese
    // character in UTF-8, which the Latin-1 of the other two could not carry. The lengths stay 0
    // because libpng measures the strings itself.
    png_text texts[3] = {};
    texts[0] = {PNG_TEXT_COMPRESSION_NONE, key0, text0, 0, 0, nullptr, nullptr};
    texts[1] = {PNG_TEXT_COMPRESSION_zTXt, key1, text1, 0, 0, nullptr, nullptr};
    texts[2] = {PNG_ITXT_COMPRESSION_NONE, key2, text2, 0, 0, nullptr, nullptr};
    png_set_text(png, info, texts, 3);
  }
  // libpng keeps these pointers and does not copy the pixels, so `rows` and `pointers` have to
  // live until png_write_png returns.
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Fifteen pairs of colour type and depth, each plain and interlaced, make thirty files. `n` runs
// across all of them and picks the extras, and the file name lists what was picked: the first,
// grey of depth 1, is libpng-c0-d1-t-s.png.
void LibpngSeeds() {
  const std::pair<int, std::vector<int>> kinds[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_RGB, {8, 16}},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
  };
  int n = 0;
  for (const auto& [colour, depths] : kinds) {
    for (const int depth : depths) {
      for (const bool interlaced : {false, true}) {
        const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
        // The plain file of each pair comes first, so `n` is even exactly for plain files and
        // these are the ones that get tRNS. Every third file has side chunks, which falls on plain
        // and interlaced files in turn: n = 3 is interlaced grey of depth 2 with side chunks only.
        const PngSpec spec{depth, colour, interlaced, !alpha && (n % 2 == 0), n % 3 == 0};
        // Odd sizes, so that Adam7 passes and packed rows end part-way through a byte.
        const uint32_t w = interlaced ? 13 : 9 + static_cast<uint32_t>(n % 5), h = interlaced ? 11 : 3;
        const auto bytes = LibpngFile(spec, w, h);
        if (!bytes.empty()) {
          Put("png",
              "libpng-c" + std::to_string(colour) + "-d" + std::to_string(depth) + (interlaced ? "-i" : "") +
                  (spec.transparency ? "-t" : "") + (spec.sideChunks ? "-s" : "") + ".png",
              bytes);
        }
        ++n;
      }
    }
  }
  // Regression: a text chunk that claims 1.6 GB in a file of a few bytes (libpng took the memory first).
  std::vector<uint8_t> claim = LibpngFile({8, PNG_COLOR_TYPE_RGB, false, false, false}, 3, 3);
  // 8 bytes of signature and 25 of IHDR: length, type, 13 bytes of data and CRC. The chunk added
  // next gives its length as 0x64000009, or 1,677,721,609 bytes, and is followed by only seven
  // bytes of data.
  claim.resize(33);  // signature and header
  for (const uint8_t b :
       std::initializer_list<uint8_t>{0x64, 0, 0, 0x09, 't', 'E', 'X', 't', 'T', 'i', 't', 'l', 'e', 0, 'x'})
    claim.push_back(b);
  Put("png", "huge-text-claim.png", claim);
  // One pixel, and one row as wide as a texture.
  Put("png", "libpng-1x1.png", LibpngFile({8, PNG_COLOR_TYPE_RGB_ALPHA, false, false, false}, 1, 1));
  Put("png", "libpng-wide.png", LibpngFile({8, PNG_COLOR_TYPE_RGB, false, false, true}, 600, 1));
}

// --- Pages of ours: a few themes over mixed text, drawn and written as the converter writes them ---

std::string MixedBook() {
  std::string book = "Chapter 1\r\n\r\n    The lamp was lit at dusk.\r\n";
  for (const std::string_view line : folivra::fuzz::kMixedLines) {
    book.append(line);
    book += "\r\n";
  }
  return book;
}

void PageSeeds(folivra::FontCatalogue& catalogue, const std::string& source) {
  folivra::ThemeList list;
  folivra::MakeBuiltInThemes(list, catalogue, source + "/backgrounds/");
  folivra::TextDocument document;
  document.text = folivra::Utf8ToUtf16(MixedBook());
  document.textId = 1;
  folivra::PngWriter writer;
  // A full page of the A4 theme, with its texture, then small pages of two others.
  const struct {
    // An index into the built-in themes; an index past the end of the list is skipped.
    int theme;
    // Zero keeps the theme's own page and font size; otherwise both are replaced.
    int width, height;
    bool palette;
  } pages[] = {{4, 0, 0, false}, {5, 240, 180, true}, {6, 200, 260, false}, {0, 160, 120, true}};
  for (const auto& p : pages) {
    if (p.theme >= list.Count()) continue;
    // A copy, so that the changes below do not reach the list.
    folivra::Theme theme = *list.themes[static_cast<size_t>(p.theme)];
    if (p.width > 0) {
      theme.m_pageWidth = p.width;
      theme.m_pageHeight = p.height;
      theme.m_fontSize = 14;
    }
    const folivra::PageSnapshot snapshot = folivra::MakeSnapshot(document, theme);
    // Page 0 is drawn below, so a layout without pages has to be passed over here.
    if (!snapshot || snapshot.layout->Pages().empty()) continue;
    folivra::CRvBmp32 bitmap(theme.m_pageWidth, theme.m_pageHeight);
    folivra::RvRaster raster;
    snapshot.renderer->ClearPage(bitmap);
    snapshot.renderer->RenderPage(*snapshot.layout, 0, raster, bitmap);
    if (writer.Encode(bitmap, folivra::RowOrder::BottomUp, p.palette, folivra::PixelsPerMetre(96))) {
      const auto bytes = writer.Bytes();
      Put("png", "page-" + std::to_string(p.theme) + (p.palette ? "-palette" : "") + ".png",
          std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
  }
}

void ImageSeeds(const std::string& source) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {8, 5}, {17, 9}}) {
    const std::string base = std::to_string(w) + "x" + std::to_string(h);
    folivra::CRvImagePNG png;
    // SetBitmap takes the picture over, so each image object is given a freshly made one. The
    // palette file below comes from the same object saved a second time.
    png.SetBitmap(std::make_unique<folivra::CRvBmp32>(Picture(w, h)));
    png.Save(Dir("png") + base + ".png");
    png.m_allowPalette = true;
    png.Save(Dir("png") + base + "-palette.png");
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
  LibpngSeeds();
  // Our textures and icons, and pictures Debian ships with the build's packages (libpng's test image, Qt's
  // documentation images), where they are installed.
  for (const std::string& path : FilesIn(source + "/backgrounds", ".png")) {
    CopyFile("png", path, "ours-" + path.substr(path.rfind('/') + 1), 65536);
  }
  for (const char* icon : {"folivra-16.png", "folivra-48.png"}) {
    CopyFile("png", source + "/res/icons/" + icon, std::string("ours-") + icon, 65536);
  }
  CopyFile("png", "/usr/share/doc/libpng-dev/examples/pngtest.png", "debian-pngtest.png", 65536);
  int n = 0;
  // Takes files 0, 4, 8 and so on of the sorted list, to keep the corpus small.
  for (const std::string& path : FilesIn("/usr/share/qt6/doc/global/template/images", ".png")) {
    if (n++ % 4 == 0) CopyFile("png", path, "debian-qt-" + path.substr(path.rfind('/') + 1), 16384);
  }
}

// --- Text of many scripts ---

std::string Convert(const std::string& utf8, const char* charset) {
  // iconv_open takes the target charset first. A charset this iconv does not know gives an empty
  // string, as does text the charset cannot hold; TextSeeds leaves such legacy entries out.
  const iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // Room for the worst growth: ASCII doubles in UTF-16, well inside four bytes out for each byte
  // in.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return {};
  // iconv lowers oLeft by what it wrote, so the difference is the length of the converted text.
  out.resize(out.size() - oLeft);
  return out;
}

// Repeated to `bytes`, so that the detector sees enough of it.
std::string Repeated(std::string_view s, size_t bytes) {
  // Only whole copies are joined, so no character is cut: 50 bytes with a limit of 1536 give 30
  // copies, 1500 bytes. Text longer than the limit comes back once, uncut. `s` must not be empty,
  // or the loop would never end; TextSeeds checks that first.
  std::string out;
  while (out.size() + s.size() <= bytes) out.append(s);
  return out.empty() ? std::string(s) : out;
}

void TextSeeds(const std::string& source) {
  Put("text", "ascii", std::string("Hello,\r\nworld.\n\n    Indented paragraph.\tTab.\r"));
  // The literal is split after the mark because a hex escape takes every hex digit that follows:
  // "\xBF" and "caf" written together would be read as one escape. Other literals here are split
  // for the same reason.
  Put("text", "utf8-bom",
      std::string("\xEF\xBB\xBF"
                  "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87\n"));
  // The length is given because the text holds zero bytes, at the first of which a plain literal
  // would end. The twelve bytes are the mark, A, B, CR, LF and U+4E2D, whose two bytes are '-' and
  // 'N'.
  Put("text", "utf16le",
      std::string("\xFF\xFE"
                  "A\0B\0\r\0\n\0-N",
                  12));
  Put("text", "utf16be", std::string("\xFE\xFF\0A\0B\x4E\x2D", 8));
  Put("text", "gbk", std::string("\xD6\xD0\xCE\xC4\xA1\xA1\xCE\xC4\r\n"));
  Put("text", "cp1252", std::string("caf\xE9 \x80 na\xEFve\n"));
  if (auto book = folivra::ReadWholeFile(source + "/res/sample/lantern-keeper.txt")) {
    book->resize(std::min<size_t>(book->size(), 2048));
    Put("text", "book", *book);
  }
  // Every script, in UTF-8 and UTF-16 with and without marks; a lone surrogate in UTF-16.
  const std::string mixed = MixedBook();
  Put("text", "mixed-utf8", mixed);
  Put("text", "mixed-utf8-bom", "\xEF\xBB\xBF" + mixed);
  // iconv writes no mark when the byte order is part of the charset's name, so the mark is put in
  // front here; the seed without a mark below is the bare conversion.
  Put("text", "mixed-utf16le", "\xFF\xFE" + Convert(mixed, "UTF-16LE"));
  Put("text", "mixed-utf16be", "\xFE\xFF" + Convert(mixed, "UTF-16BE"));
  Put("text", "mixed-utf16le-nomark", Convert(mixed, "UTF-16LE"));
  // Regression: glibc's CP949 fails on these having read both, and the decoder then read past the end.
  Put("text", "cp949-end", std::string("\xa2\xe8"));
  // In order: 'a', the high surrogate D800 alone, 'b', the low surrogate DC00 alone, then the
  // proper pair D83D DD6F, which is U+1F56F. A decoder has to deal with both lone halves and still
  // join the pair.
  Put("text", "lone-surrogate",
      std::string("\xFF\xFE"
                  "a\0\x00\xD8"
                  "b\0\x00\xDC\x3D\xD8\x6F\xDD",
                  14));
  // Legacy encodings, each with text of its own scripts, short (the detector unsure) and long.
  const struct {
    const char* charset;
    const char* utf8;
  } legacy[] = {
      {"GB18030",
       "\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0 \xe7\x81\xaf\xe7\xac\xbc\xe9\x93\xba\xe7\x9a\x84\xe4\xb8\xbb"
       "\xe4\xba\xba\xe3\x80\x82 Chapter 1\r\n"},
      {"BIG5",
       "\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0 \xe7\x87\x88\xe7\xb1\xa0\xe8\x88\x96\xe7\x9a\x84\xe4\xb8\xbb"
       "\xe4\xba\xba\xe3\x80\x82\r\n"},
      {"SHIFT_JIS",
       "\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0 \xe3\x81\x82\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xae\xe7\x95"
       "\xaa\xe4\xba\xba\xe3\x80\x82\xef\xbd\xb1\xef\xbd\xb2\r\n"},
      {"EUC-JP", "\xe3\x81\x82\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xae\xe7\x95\xaa\xe4\xba\xba\xe3\x80\x82\r\n"},
      {"EUC-KR",
       "\xec\xa0\x9c 1 \xec\x9e\xa5 \xeb\x93\xb1\xeb\x8c\x80\xec\xa7\x80\xea\xb8\xb0\xec\x9d\x98 "
       "\xec\x9d\xb4\xec\x95\xbc\xea\xb8\xb0.\r\n"},
      {"CP1251",
       "\xd0\x93\xd0\xbb\xd0\xb0\xd0\xb2\xd0\xb0 1. \xd0\x97\xd0\xb0\xd0\xbc\xd0\xbe\xd0\xba \xd0\xbd"
       "\xd0\xb0 \xd0\xb1\xd0\xb5\xd1\x80\xd0\xb5\xd0\xb3\xd1\x83.\r\n"},
      {"KOI8-R",
       "\xd0\x97\xd0\xb0\xd0\xbc\xd0\xbe\xd0\xba \xd0\xbd\xd0\xb0 \xd0\xb1\xd0\xb5\xd1\x80\xd0\xb5\xd0"
       "\xb3\xd1\x83, \xd1\x91\xd0\xbb\xd0\xba\xd0\xb0.\r\n"},
      {"CP1252",
       "\xc5\x92uvre d\xe2\x80\x99\xc3\xa9t\xc3\xa9, na\xc3\xafve fa\xc3\xa7"
       "ade \xe2\x80\x94 "
       "\xe2\x82\xac 5.\r\n"},
      {"CP1250",
       "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88, "
       "\xc5\x81\xc3\xb3"
       "d\xc5\xba.\r\n"},
      {"ISO-8859-2",
       "\xc5\xbb\xc3\xb3\xc5\x82w \xc5\x9bpi \xc5\x82\xc4\x85"
       "ce.\r\n"},
      {"CP1253", "\xce\x9a\xce\xb5\xcf\x86\xce\xac\xce\xbb\xce\xb1\xce\xb9\xce\xbf 1. \xce\xa6\xcf\x89\xcf\x82.\r\n"},
      {"CP1255",
       "\xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd6\xb4\xd7\x99\xd7\xaa 1, "
       "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.\r\n"},
      {"CP1256", "\xd8\xa7\xd9\x84\xd9\x81\xd8\xb5\xd9\x84 1: \xd8\xa7\xd9\x84\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85.\r\n"},
      {"TIS-620",
       "\xe0\xb8\x9a\xe0\xb8\x97\xe0\xb8\x97\xe0\xb8\xb5\xe0\xb9\x88 1 \xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8"
       "\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5.\r\n"},
  };
  for (const auto& l : legacy) {
    const std::string bytes = Convert(l.utf8, l.charset);
    if (bytes.empty()) continue;
    Put("text", std::string("legacy-") + l.charset, bytes);
    Put("text", std::string("legacy-") + l.charset + "-long", Repeated(bytes, 1536));
  }
}

void ThemeSeeds(folivra::FontCatalogue& catalogue) {
  folivra::Theme theme;
  folivra::InitTheme(theme);
  folivra::SetThemeFont(catalogue, theme, std::nullopt, 24, 0);
  Put("theme_blob", "default", folivra::WriteThemeBlob(theme));
  // Goes on with the theme of the first seed, so the two blobs differ only by the font, the name
  // and the texture path.
  folivra::SetThemeFont(catalogue, theme, u"DejaVu Sans", 18, 3);
  theme.m_name = u"A4 paper";
  theme.m_texturePath = u"/usr/share/folivra/backgrounds/A4.png";
  Put("theme_blob", "named", folivra::WriteThemeBlob(theme));
}

// --- Layout: a theme blob behind its two-byte length, then a book ---

std::string LayoutInput(const folivra::Theme& theme, bool typographic, const std::string& book) {
  // Has to match Split in fuzz_layout.cpp: low byte of the length, then its upper seven bits with
  // the typographic flag on top. A blob of 300 bytes (0x012C) starts 2C 01, or 2C 81 with the
  // flag. Lengths above 0x7FFF do not fit.
  const std::vector<uint8_t> blob = folivra::WriteThemeBlob(theme);
  std::string input;
  input.push_back(static_cast<char>(blob.size() & 0xFF));
  input.push_back(static_cast<char>((blob.size() >> 8 & 0x7F) | (typographic ? 0x80 : 0)));
  input.append(blob.begin(), blob.end());
  return input + book;
}

void LayoutSeeds(folivra::FontCatalogue& catalogue, const std::string& source) {
  std::string sample = "Chapter 1\r\n\r\n    The lamp was lit at dusk.\r\n\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\r\n";
  // The short text above stays in use when the sample book cannot be read.
  if (auto text = folivra::ReadWholeFile(source + "/res/sample/lantern-keeper.txt")) {
    text->resize(std::min<size_t>(text->size(), 1536));
    sample.assign(text->begin(), text->end());
  }
  // The built-in themes as they are (textures, A4 pages) over a short mixed paragraph.
  folivra::ThemeList list;
  folivra::MakeBuiltInThemes(list, catalogue, source + "/backgrounds/");
  const std::string paragraph =
      std::string(folivra::fuzz::kMixedLines[3]) + "\r\n" + std::string(folivra::fuzz::kMixedLines[8]) + "\r\n";
  for (size_t i = 0; i < list.themes.size(); ++i) {
    // Every second theme is laid out with typographic breaking, so both ways are covered without
    // doubling the files.
    Put("layout", "builtin" + std::to_string(i), LayoutInput(*list.themes[i], i % 2 == 1, paragraph));
  }
  // Small pages in faces of several scripts, each over one mixed-script line, all of them, or the sample.
  folivra::Theme theme = *list.themes[0];
  // 300 by 200 is 60,000 pixels, far below the harness's limit for drawing, so these seeds reach
  // the renderer as well as the layout.
  theme.m_texturePath.clear();
  theme.m_pageWidth = 300;
  theme.m_pageHeight = 200;
  const std::optional<std::u16string_view> faces[] = {std::nullopt, u"DejaVu Sans", u"Lohit Devanagari",
                                                      u"WenQuanYi Zen Hei", u"Liberation Serif"};
  int n = 0;
  for (const auto& face : faces) {
    folivra::SetThemeFont(catalogue, theme, face, 16 + 4 * (n % 3), 0);
    for (size_t line = n % 2; line < std::size(folivra::fuzz::kMixedLines); line += 2) {
      Put("layout", "mixed" + std::to_string(n) + "-" + std::to_string(line),
          LayoutInput(theme, line % 3 == 0, std::string(folivra::fuzz::kMixedLines[line]) + "\r\n"));
    }
    ++n;
  }
  folivra::SetThemeFont(catalogue, theme, std::nullopt, 14, 0);
  Put("layout", "mixed-all", LayoutInput(theme, false, MixedBook()));
  Put("layout", "mixed-all-typographic", LayoutInput(theme, true, MixedBook()));
  Put("layout", "sample", LayoutInput(theme, false, sample));
  // Typographic breaking on hard-wrapped text: lines of one width, paragraphs apart by blank lines or indents.
  std::string wrapped;
  // Four paragraphs of six lines: an indented first line, four middle lines of nearly its width
  // (39 characters against 41), then a short one of 17 and a blank line. Breaks inside a paragraph
  // are LF alone, those at its end CR LF.
  for (int line = 0; line < 24; ++line) {
    wrapped += line % 6 == 5   ? "the lamp was lit.\r\n\r\n"
               : line % 6 == 0 ? "    The keeper climbed the stair at dusk,\n"
                               : "and the salt wind came in off the marsh\n";
  }
  Put("layout", "typographic", LayoutInput(theme, true, wrapped));
  Put("layout", "typographic-sample", LayoutInput(theme, true, sample));

  // Every shaped path at once: both directions with digits and brackets, pointed Hebrew, Indic conjuncts, Thai
  // and Khmer without spaces, combining marks, jamo, emoji sequences and flags, characters above U+FFFF and none
  // has, and the format characters that steer shaping and ordering.
  const std::string scripts = folivra::Utf16ToUtf8(
      u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd abc 123 (\u05e2\u05d5\u05dc\u05dd) 4.5%\r\n"
      u"\u0633\u0644\u0627\u0645 \u0661\u0662\u0663 [\u0639\u0631\u0628\u064a]\u200c\u0628\u200d\r\n"
      u"\u0939\u093f\u0928\u094d\u0926\u0940 \u0995\u09bf\u09a8\u09cd\u09a4\u09c1 "
      u"\u0e17\u0e35\u0e48\u0e19\u0e35\u0e48\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 "
      u"\u1781\u17d2\u1798\u17c2\u179a\u1797\u17b6\u179f\u17b6\r\n"
      u"Vie\u0323\u0302t co\u00adoperate a\u200bb c\u2060d \u202eabc\u202c \u2067\u05d0\u2069 \u200e\u200f"
      u"\u1112\u1161\u11ab\u1100\u1173\u11af\r\n"
      u"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FD\u2764\ufe0f "
      u"\U0002000B\U0002123D \u0378\U0010FFFD\ue000 \u4e2d\u6587\r\n");
  Put("layout", "scripts", LayoutInput(theme, true, scripts + scripts));
  Put("layout", "scripts-classic", LayoutInput(theme, false, scripts));
}

void CliSeeds() {
  // Puts a zero byte between arguments and none after the last. The separator depends on the
  // string having content, so the first argument must not be empty.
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
  // The file name starts with a dash and follows "--", which by custom ends the options.
  Put("cli", "dump", join({"--dump-layout", "--theme-file", "t.blob", "--", "-book.txt"}));
  Put("cli", "info", join({"--list-themes", "--version", "-h"}));
  Put("cli", "chapters", join({"--chapter-pattern", "^(Chapter|Part) [0-9]{1,3}\\b", "b.txt"}));
  // Regressions: a factor that overflowed when scaled; a back-reference and a repeat count too long for the
  // regular-expression library's arithmetic.
  Put("cli", "spacing-overflow", join({"--line-spacing", "17592187", "b.txt"}));
  Put("cli", "pattern-counts", join({"--chapter-pattern", "a{77777777777777777777}\\99999999999999999999", "b.txt"}));
}

void BookmarkSeeds() {
  folivra::MemoryBookmarkTree tree;
  folivra::BuildDefaultTree(tree);
  // Stored before the edits below, which change the same tree: moved further down, this seed would
  // no longer be the default tree.
  Put("bookmarks", "default", folivra::StoreBytes(tree));
  const auto top = tree.FirstChild(nullptr);
  const auto folder = folivra::AddFolder(tree, top, u"\u5c0f\u8bf4");
  folivra::AddBook(tree, folder, u"The Lantern Keeper", u"/home/reader/books/lantern-keeper.txt", 1234);
  // A book with an empty path, inside the top folder and beside the folder just added.
  folivra::AddBook(tree, top, u"Empty", u"", 0);
  Put("bookmarks", "books", folivra::StoreBytes(tree));
}

// --- Font tables of the installed fonts ---

bool HasVert(const std::vector<uint8_t>& gsub) {
  // A table that does not parse counts as having no vertical forms; FontSeeds still keeps it, in
  // the second group.
  const auto model = folivra::fuzz::ParseGsub(gsub);
  return model && std::any_of(model->features.begin(), model->features.end(),
                              [](const auto& f) { return f.tag == folivra::fuzz::kGsubTagVert; });
}

// From every sfnt font file (Type 1 files have no tables), the first face's tables: up to 12 distinct name
// tables and 12 distinct GSUB tables, those with vertical forms first, each whole and, for the GSUB tables, also
// in the compact form the harness's mutations write; and whole font files small enough to be inputs.
void FontSeeds() {
  // A set, so fonts that share a name table give one seed; it is written out in order of content,
  // not of file.
  std::set<std::vector<uint8_t>> names;
  std::vector<std::vector<uint8_t>> vertical, other;
  std::set<std::vector<uint8_t>> seen;
  int files = 0;
  for (const auto& file : folivra::InstalledFontFiles()) {
    folivra::ReadOnlyFile f;
    if (!f.Open(file)) continue;
    folivra::FileFontSource source(f);
    const auto directories = folivra::ReadFaceDirectories(source);
    if (directories.empty()) continue;
    // A collection holds several faces; its first stands for the file.
    const uint32_t dir = directories.front();
    if (auto name = folivra::FindFontTable(source, dir, folivra::kTagName)) {
      auto bytes = folivra::ReadFontTable(source, *name);
      if (bytes.size() <= 65536 && names.size() < 12) names.insert(std::move(bytes));
    }
    if (auto gsub = folivra::FindFontTable(source, dir, folivra::kTagGsub)) {
      auto bytes = folivra::ReadFontTable(source, *gsub);
      // The size is tested first, so an oversized table is not remembered. insert copies the
      // bytes, which leaves them free to be moved into a group on the next line.
      if (bytes.size() <= 262144 && seen.insert(bytes).second) {
        (HasVert(bytes) ? vertical : other).push_back(std::move(bytes));
      }
    }
    // At most three files of up to 163,840 bytes. The counter rises only when a file was read, so
    // the numbers in the names have no gaps.
    if (f.Size() <= 160 * 1024 && files < 3) {
      if (auto whole = folivra::ReadWholeFile(file)) {
        Put("name_table", "file" + std::to_string(files++), *whole);
      }
    }
  }
  int n = 0;
  for (const auto& bytes : names) Put("name_table", "name" + std::to_string(n++), bytes);
  n = 0;
  for (const auto* group : {&vertical, &other}) {
    // Six from each group at most, and one group does not make up for the other: 2 vertical tables
    // and 20 others give 2 + 6 = 8. `n` runs on across both groups, so no name is used twice.
    for (size_t i = 0; i < group->size() && i < 6; ++i) {
      const auto& bytes = (*group)[i];
      Put("gsub", "gsub" + std::to_string(n), bytes);
      if (auto model = folivra::fuzz::ParseGsub(bytes)) {
        folivra::fuzz::NormalizeGsub(*model);
        Put("gsub", "gsub" + std::to_string(n) + "-model", folivra::fuzz::WriteGsub(*model));
      }
      ++n;
    }
  }
  // A small table of each subtable and coverage format, for machines without CJK fonts.
  folivra::fuzz::GsubModel model;
  // The numbers are positions in model.lookups, set below: liga uses the second lookup, vert all
  // three. Moving a lookup means changing these too.
  model.features = {{folivra::fuzz::kGsubTagLiga, {1}}, {folivra::fuzz::kGsubTagVert, {0, 1, 2}}};
  // Format 1 adds one delta to each covered glyph: 10, 12 and 14 become 11, 13 and 15.
  folivra::fuzz::GsubSingle delta{1, 1, {}, {1, {10, 12, 14}, {}}};
  // Format 2 lists the substitutes, and the ranges say where each starts in that list: glyphs 20
  // and 21 become 100 and 101, and 30 and 31, starting at place 2, become 102 and 103. The ranges
  // have to cover as many glyphs as there are substitutes.
  folivra::fuzz::GsubSingle list{2, 0, {100, 101, 102, 103}, {2, {}, {{{20, 21, 0}}, {{30, 31, 2}}}}};
  model.lookups = {{1, 0, {delta, list}}, {4, 0, {}}, {1, 0, {list}}};
  folivra::fuzz::NormalizeGsub(model);
  Put("gsub", "formats", folivra::fuzz::WriteGsub(model));
}

void SettingsSeeds() {
  // The doubled backslashes leave \0\x1\x2 as text in the file, the escapes Qt's INI format uses
  // for bytes, rather than the bytes themselves.
  Put("settings", "themes",
      std::string("[Themes]\nDefault=2\n0000=@ByteArray(\\0\\x1\\x2)\nselect=1\n[store]\ndata=@ByteArray()\n"
                  "path=/home/reader\n[Workspace]\nApplicationLook=214\n"));
  // A section header and a byte array that are never closed, a negative selection, and two bytes
  // at the end that are not UTF-8.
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
  // Without the second argument, the program's own pictures and sample text are looked for under
  // the current folder.
  const std::string source = argc > 2 ? argv[2] : ".";
  // Built once and shared by the page, theme and layout seeders, which look up their faces in it.
  auto catalogue = folivra::BuildInstalledFontCatalogue();
  ImageSeeds(source);
  PageSeeds(*catalogue, source);
  TextSeeds(source);
  ThemeSeeds(*catalogue);
  BookmarkSeeds();
  LayoutSeeds(*catalogue, source);
  CliSeeds();
  FontSeeds();
  SettingsSeeds();
  return 0;
}
