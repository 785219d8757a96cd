/*
 * Builds small BMP files byte by byte and checks what CRvBmp32 makes of them, both from a memory
 * block and from a file on disk. A BmpFile describes the headers, Build turns it into bytes with
 * PackRow and Put32, and ExpectPicture compares the decoded bitmap with the fixed 3 x 2 picture.
 * Damaged or unsupported variants must give an empty bitmap instead. The pixel data comes from
 * kTop and kBottom whatever width and height the header claims, so a test can contradict the
 * header without changing the rows.
 */
#include <gtest/gtest.h>

#include <climits>

#include "PictureTestSupport.h"
#include "graphics/RvBmp.h"
#include "platform/CodePage.h"

namespace folivra {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

// Colour of palette entry i, 0x00RRGGBB; direct-colour files store these very colours.
uint32_t Pal(int i) { return static_cast<uint32_t>(((i * 16) & 255) << 16 | ((i * 8 + 3) & 255) << 8 | (255 - i)); }

// The test picture, 3 x 2, as palette indices; row 0 is the top row.
const int kTop[3] = {1, 0, 1};
const int kBottom[3] = {0, 1, 1};

// Least significant byte first, the byte order of BMP fields on any host: 40 becomes 28 00 00 00
// in hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Packs one row in the file's format, padded to four bytes. Up to 8 bits the row holds palette
// indices, above that the colours themselves as blue, green, red.
std::vector<uint8_t> PackRow(int bits, const int* idx, int w) {
  std::vector<uint8_t> row;
  if (bits <= 8) {
    row.assign(static_cast<size_t>((w * bits + 7) / 8), 0);
    for (int x = 0; x < w; ++x) {
      const int bit = x * bits;
      // The leftmost pixel takes the highest bits of a byte. With 1 bit, indices 1, 0, 1 are
      // shifted by 7, 6, 5 and give 0xA0; with 4 bits, x = 2 starts at bit 8, the high half of the
      // second byte.
      row[bit / 8] |= static_cast<uint8_t>(idx[x] << (8 - bits - bit % 8));
    }
  } else {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = Pal(idx[x]);
      row.push_back(static_cast<uint8_t>(c));
      row.push_back(static_cast<uint8_t>(c >> 8));
      row.push_back(static_cast<uint8_t>(c >> 16));
      if (bits == 32) row.push_back(0x5A);  // a fourth byte the reader must ignore
    }
  }
  // BMP rows are padded to a multiple of four bytes: three 24-bit pixels take 9 bytes and become
  // 12.
  row.resize((row.size() + 3) & ~size_t{3}, 0);
  return row;
}

// The tests fill this by position as well as by name, so the order of the fields matters.
struct BmpFile {
  int bits = 24;
  int32_t width = 3;
  int32_t height = 2;  // negative: rows stored top first
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  uint32_t headerSize = 40;
  int paletteEntries = -1;  // -1: as many as the reader expects
};

// Writes the 14-byte file header, the information header, the palette for depths up to 8, then the
// two rows. Nothing is validated, so a test can ask for contradictory files.
std::vector<uint8_t> Build(const BmpFile& f) {
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, 0);  // file size: not read
  Put32(b, 0);
  Put32(b, 0);  // pixel offset: not read
  Put32(b, f.headerSize);
  Put32(b, static_cast<uint32_t>(f.width));
  Put32(b, static_cast<uint32_t>(f.height));
  b.push_back(1), b.push_back(0);
  b.push_back(static_cast<uint8_t>(f.bits)), b.push_back(0);
  Put32(b, f.compression);
  for (int i = 0; i < 3; ++i) Put32(b, 0);
  Put32(b, f.coloursUsed);
  Put32(b, 0);
  // 54 bytes are written by now. A header size of 40 leaves them alone, 124 adds zeros up to 138,
  // and 12 cuts the file back to 26 bytes, just after the height.
  b.resize(14 + f.headerSize, 0);
  if (f.bits <= 8) {
    int entries = f.paletteEntries >= 0 ? f.paletteEntries
                  : f.coloursUsed       ? static_cast<int>(f.coloursUsed)
                                        : 1 << f.bits;
    for (int i = 0; i < entries; ++i) Put32(b, Pal(i));
  }
  const std::vector<uint8_t> top = PackRow(f.bits, kTop, 3), bottom = PackRow(f.bits, kBottom, 3);
  // The sign of the height decides the order of the rows: at 2 the bottom row comes first in the
  // file, at -2 the top row does. Zero counts as top first.
  const bool bottomUp = f.height > 0;
  for (const auto* row : {bottomUp ? &bottom : &top, bottomUp ? &top : &bottom})
    b.insert(b.end(), row->begin(), row->end());
  return b;
}

// A failed ASSERT leaves only this function, so the caller carries on with its next check.
void ExpectPicture(const CRvBmp32& bmp) {
  ASSERT_FALSE(bmp.IsEmpty());
  ASSERT_EQ(bmp.m_width, 3);
  ASSERT_EQ(bmp.m_height, 2);
  ASSERT_EQ(bmp.m_stride, 12);
  for (int x = 0; x < 3; ++x) {
    // The alpha must come out as 0xFF even for 32-bit files, whose fourth byte is 0x5A.
    EXPECT_EQ(bmp.PixelAt(x, 0), 0xFF000000u | Pal(kTop[x])) << "top row, column " << x;
    EXPECT_EQ(bmp.PixelAt(x, 1), 0xFF000000u | Pal(kBottom[x])) << "bottom row, column " << x;
  }
}

TEST(BmpLoad, EveryDepthBothRowOrdersGivesTopDownRows) {
  ScratchFolder dir;
  for (int bits : {1, 4, 8, 24, 32}) {
    for (int32_t height : {2, -2}) {
      SCOPED_TRACE(::testing::Message() << bits << " bits, height " << height);
      BmpFile file;
      file.bits = bits;
      file.height = height;
      const std::vector<uint8_t> bytes = Build(file);
      ExpectPicture(CRvBmp32::DecodeBmp(bytes.data(), bytes.size()));
      const std::string path = dir.File("pic.bmp");
      WriteBytes(path, bytes);
      ExpectPicture(CRvBmp32::LoadBmpFile(path));
    }
  }
}

TEST(BmpLoad, PaletteRules) {
  struct Case {
    const char* what;
    BmpFile file;
  } cases[] = {
      {"colours used shortens the palette", {8, 3, 2, 0, 2, 40, -1}},
      {"colours used beyond the depth", {1, 3, 2, 0, 5, 40, -1}},
      {"larger information header skipped by its size", {8, 3, 2, 0, 0, 124, -1}},
      {"larger header, direct colour", {24, 3, 2, 0, 0, 108, -1}},
  };
  // As the pixel offset in the file is 0, the reader has to find the rows from the header size and
  // the palette length. Five colours at 1 bit put them at 14 + 40 + 20 = 74, although an index can
  // reach only two entries.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = Build(c.file);
    ExpectPicture(CRvBmp32::DecodeBmp(bytes.data(), bytes.size()));
  }

  // An index past the file's palette shows black instead of reading beyond it.
  BmpFile shortPalette;
  shortPalette.bits = 8;
  shortPalette.coloursUsed = 1;
  std::vector<uint8_t> bytes = Build(shortPalette);
  CRvBmp32 bmp = CRvBmp32::DecodeBmp(bytes.data(), bytes.size());
  ASSERT_FALSE(bmp.IsEmpty());
  EXPECT_EQ(bmp.PixelAt(0, 0), 0xFF000000u);           // index 1
  EXPECT_EQ(bmp.PixelAt(1, 0), 0xFF000000u | Pal(0));  // index 0
}

TEST(BmpLoad, MalformedFilesGiveEmptyBitmaps) {
  const auto base = [](int bits) {
    BmpFile f;
    f.bits = bits;
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  const std::vector<uint8_t> good24 = Build(base(24));
  const std::vector<uint8_t> good8 = Build(base(8));
  cases.push_back({"empty file", {}});
  cases.push_back({"file header only", {good24.begin(), good24.begin() + 14}});
  cases.push_back({"cut inside the information header", {good24.begin(), good24.begin() + 30}});
  // The cut leaves 100 of the 1024 palette bytes, which is 25 whole entries.
  cases.push_back({"cut inside the palette", {good8.begin(), good8.begin() + 14 + 40 + 100}});
  // The missing byte is only padding of the last row, so the reader insists on complete padded
  // rows.
  cases.push_back({"rows one byte short", {good24.begin(), good24.end() - 1}});
  auto with = [&](auto edit) {
    BmpFile f = base(24);
    edit(f);
    return Build(f);
  };
  // PackRow writes 12 bytes a row here where 16-bit pixels need 8, so the file is refused for its
  // depth and not for its length.
  cases.push_back({"16 bits", with([](BmpFile& f) { f.bits = 16; })});
  cases.push_back({"run-length compressed", with([](BmpFile& f) { f.bits = 8, f.compression = 1; })});
  cases.push_back({"bit fields", with([](BmpFile& f) { f.bits = 32, f.compression = 3; })});
  cases.push_back({"width 0", with([](BmpFile& f) { f.width = 0; })});
  cases.push_back({"height 0", with([](BmpFile& f) { f.height = 0; })});
  cases.push_back({"negative width", with([](BmpFile& f) { f.width = -3; })});
  cases.push_back({"most negative height", with([](BmpFile& f) { f.height = INT_MIN; })});
  cases.push_back({"more than 2^28 pixels", with([](BmpFile& f) { f.width = 1 << 15, f.height = 1 << 14; })});
  cases.push_back(
      {"row size overflowing 32 bits", with([](BmpFile& f) { f.bits = 32, f.width = INT_MAX, f.height = 1; })});
  cases.push_back({"12-byte core header", with([](BmpFile& f) { f.headerSize = 12; })});
  std::vector<uint8_t> hugeHeader = good24;
  hugeHeader[14 + 3] = 0x7F;  // information header size 0x7F000028
  cases.push_back({"header size past the file", hugeHeader});
  // Build would otherwise derive the number of entries from the colour count; four real entries
  // keep the file small while the header claims far more.
  cases.push_back(
      {"huge colour count", with([](BmpFile& f) { f.bits = 8, f.coloursUsed = 0xFFFFFFFFu, f.paletteEntries = 4; })});

  ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The decoder gets a buffer of exactly the file's bytes, so a read past the end would show in a sanitized run.
    std::vector<uint8_t> exact(c.bytes);
    CRvBmp32 fromMemory = CRvBmp32::DecodeBmp(exact.data(), exact.size());
    EXPECT_TRUE(fromMemory.IsEmpty());
    // The OR is 0 only when all four fields are 0, so a refused file may not leave stale
    // dimensions behind.
    EXPECT_EQ(fromMemory.m_width | fromMemory.m_height | fromMemory.m_stride | fromMemory.m_bpp, 0);
    const std::string path = dir.File("bad.bmp");
    WriteBytes(path, c.bytes);
    EXPECT_TRUE(CRvBmp32::LoadBmpFile(path).IsEmpty());
  }
  EXPECT_TRUE(CRvBmp32::LoadBmpFile(dir.File("missing.bmp")).IsEmpty());
}

TEST(BmpLoad, Utf16PathsAndFileNamesOutsideAscii) {
  ScratchFolder dir;
  const std::string path = dir.File("p\xC3\xA4ge \xE6\x9B\xB8.bmp");
  WriteBytes(path, Build(BmpFile{}));
  ExpectPicture(CRvBmp32::LoadBmpFile(Utf8ToUtf16(path)));
}

}  // namespace
}  // namespace folivra
