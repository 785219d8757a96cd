/*
 * Checks how the PNG, JPEG and BMP image classes load, save, refuse and hand over pictures. Input
 * comes from files written by libpng or libjpeg directly, from byte arrays built by hand, or from
 * the classes' own saves, and results are compared as 0xAARRGGBB words or as raw file bytes. Row
 * order is the thing to keep straight: SetBitmap takes memory row 0 as the top of the picture
 * unless told RowOrder::BottomUp, while a loaded bitmap has the picture's bottom row in memory row
 * 0. Saving and loading therefore turns a default bitmap over and leaves a bottom-up one as it
 * was.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "PictureTestSupport.h"
#include "graphics/RvImage.h"
#include "platform/CodePage.h"

namespace folivra {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::U32At;
using testing::WriteBytes;

using Rows = std::vector<std::vector<uint8_t>>;

// Writes a PNG with libpng directly, rows top first and already packed for the bit depth.
void WritePng(const std::string& path, int w, int h, int colorType, int bitDepth, const Rows& rows,
              const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trnsAlpha = {},
              const png_color_16* trnsColour = nullptr) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A failed ASSERT returns from this helper only, which is why the helper must return void; the
  // calling test carries on.
  ASSERT_NE(f, nullptr);
  // With no error callbacks and no setjmp, an error inside libpng ends the whole test program
  // rather than failing one case.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Palette files take one alpha per palette entry, and entries past the end of the list stay
  // opaque; grey and RGB files take a single key colour instead. Like the palette, this has to be
  // set before png_write_info writes the header chunks.
  if (!trnsAlpha.empty() || trnsColour) {
    png_set_tRNS(png, info, trnsAlpha.empty() ? nullptr : trnsAlpha.data(), static_cast<int>(trnsAlpha.size()),
                 trnsColour);
  }
  png_write_info(png, info);
  // libpng works out the row length from the header and not from the vector, so a row must hold at
  // least width times channels times depth bits, rounded up to bytes.
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Writes a JPEG of one flat colour with libjpeg directly.
void WriteFlatJpeg(const std::string& path, int w, int h, J_COLOR_SPACE space, int components,
                   const std::vector<uint8_t>& pixel) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager goes in before jpeg_create_compress, which may already report through it.
  // The standard one exits the process on a fatal error.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // The defaults are chosen from in_color_space, so that must be set first; the quality comes
  // after, since the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  // One row buffer serves for the whole picture, as its rows are identical.
  JSAMPROW rowPtr = row.data();
  for (int y = 0; y < h; ++y) jpeg_write_scanlines(&cinfo, &rowPtr, 1);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

// A top-down bitmap: row 0 white, row 1 black, opaque.
std::unique_ptr<CRvBmp32> WhiteOverBlack(int w = 2) {
  auto bmp = std::make_unique<CRvBmp32>(w, 2);
  for (int x = 0; x < w; ++x) {
    bmp->SetPixel(x, 0, 0xFFFFFFFF);
    bmp->SetPixel(x, 1, 0xFF000000);
  }
  return bmp;
}

// A 16 x 16 opaque pattern, for files worth corrupting.
std::unique_ptr<CRvBmp32> Pattern() {
  auto bmp = std::make_unique<CRvBmp32>(16, 16);
  // Red grows with x, green with y, and blue is their XOR, each times 16, so the largest value, 15
  // * 16 = 240, still fits its byte. At x = 3, y = 5 the pixel is 0xFF305060.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      bmp->SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 16 << 16 | y * 16 << 8 | (x ^ y) * 16));
  return bmp;
}

// False for a missing path as well as for folders and devices, so it can show that a failed save
// left no file behind.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The CRC-32 that PNG chunks carry, one bit at a time. 0 - (c & 1) is all ones when the low bit is
// set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// PNG stores its numbers high byte first: 20000 becomes 00 00 4E 20.
void PutBE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(Image, PngColourTypesAndAlphaFlag) {
  ScratchFolder dir;
  const std::string path = dir.File("in.png");
  // The key equals two pixels of the colour key case, which must load with alpha 0 and their
  // colour kept: 0x000A141E.
  png_color_16 rgbKey{};
  rgbKey.red = 10, rgbKey.green = 20, rgbKey.blue = 30;
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}, {1, 2, 3}};
  struct Case {
    const char* what;
    int colorType, bitDepth;
    // Bytes as the file stores them. At 1 bit per pixel the leftmost pixel is the high bit, so
    // 0x80 is white then black. At 16 bits the high byte comes first and is the one expected back:
    // 0x12 0x34 gives 0x12.
    Rows rows;  // two rows of two pixels, top first
    std::vector<uint8_t> trnsAlpha;
    const png_color_16* trnsColour;
    // Colours are expected as stored, not multiplied by alpha: grey 9 with alpha 0 stays
    // 0x00090909.
    uint32_t want[2][2];  // 0xAARRGGBB, top row first
    // 1 when the file carries transparency in any form: an alpha channel, palette alphas or a key
    // colour. A palette alone gives 0.
    int hasAlpha;
  } cases[] = {
      {"grey",
       PNG_COLOR_TYPE_GRAY,
       8,
       {{0, 200}, {50, 255}},
       {},
       nullptr,
       {{0xFF000000, 0xFFC8C8C8}, {0xFF323232, 0xFFFFFFFF}},
       0},
      {"grey, 1 bit",
       PNG_COLOR_TYPE_GRAY,
       1,
       {{0x80}, {0x40}},
       {},
       nullptr,
       {{0xFFFFFFFF, 0xFF000000}, {0xFF000000, 0xFFFFFFFF}},
       0},
      {"RGB",
       PNG_COLOR_TYPE_RGB,
       8,
       {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 20, 30}},
       {},
       nullptr,
       {{0xFF010203, 0xFF040506}, {0xFF070809, 0xFF0A141E}},
       0},
      {"RGB, 16 bits reduced",
       PNG_COLOR_TYPE_RGB,
       16,
       {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0, 0}, {0xFF, 0xFF, 0, 0, 0x80, 0x01, 1, 2, 3, 4, 5, 6}},
       {},
       nullptr,
       {{0xFF12569A, 0xFF000000}, {0xFFFF0080, 0xFF010305}},
       0},
      {"RGB with a colour key",
       PNG_COLOR_TYPE_RGB,
       8,
       {{10, 20, 30, 4, 5, 6}, {7, 8, 9, 10, 20, 30}},
       {},
       &rgbKey,
       {{0x000A141E, 0xFF040506}, {0xFF070809, 0x000A141E}},
       1},
      {"palette",
       PNG_COLOR_TYPE_PALETTE,
       8,
       {{0, 1}, {2, 0}},
       {},
       nullptr,
       {{0xFFFF0000, 0xFF0000FF}, {0xFF010203, 0xFFFF0000}},
       0},
      {"palette with transparency",
       PNG_COLOR_TYPE_PALETTE,
       8,
       {{0, 1}, {2, 0}},
       {128, 0},
       nullptr,
       {{0x80FF0000, 0x000000FF}, {0xFF010203, 0x80FF0000}},
       1},
      {"grey with alpha",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       8,
       {{9, 0, 10, 255}, {11, 7, 12, 128}},
       {},
       nullptr,
       {{0x00090909, 0xFF0A0A0A}, {0x070B0B0B, 0x800C0C0C}},
       1},
      {"RGBA",
       PNG_COLOR_TYPE_RGBA,
       8,
       {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}},
       {},
       nullptr,
       {{0x04010203, 0x08050607}, {0x0C090A0B, 0x100D0E0F}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only palette files get the palette; for the others the empty list makes WritePng leave that
    // chunk out.
    WritePng(path, 2, 2, c.colorType, c.bitDepth, c.rows,
             c.colorType == PNG_COLOR_TYPE_PALETTE ? palette : std::vector<png_color>{}, c.trnsAlpha, c.trnsColour);
    CRvImagePNG image;
    ASSERT_TRUE(image.Load(path));
    ASSERT_NE(image.Bitmap(), nullptr);
    const CRvBmp32& bmp = *image.Bitmap();
    ASSERT_EQ(bmp.m_width, 2);
    ASSERT_EQ(bmp.m_height, 2);
    // want lists the top row first, but loading puts the top row in memory row 1, hence 1 - r.
    for (int r = 0; r < 2; ++r)
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(bmp.PixelAt(x, 1 - r), c.want[r][x]) << "picture row " << r << ", column " << x;
    EXPECT_EQ(image.m_hasAlpha, c.hasAlpha);
  }
}

TEST(Image, JpegColourSpaces) {
  ScratchFolder dir;
  const std::string path = dir.File("in.jpg");
  struct Case {
    const char* what;
    J_COLOR_SPACE space;
    int components;
    // CMYK samples count as amounts of ink, without inversion: four zeros are bare white paper,
    // and k = 255 is black whatever the other three hold.
    std::vector<uint8_t> pixel;
    uint8_t b, g, r;
  } cases[] = {
      {"grey", JCS_GRAYSCALE, 1, {100}, 100, 100, 100},
      {"RGB", JCS_RGB, 3, {200, 120, 40}, 40, 120, 200},
      {"CMYK, every byte 0", JCS_CMYK, 4, {0, 0, 0, 0}, 255, 255, 255},
      {"CMYK, k = 255", JCS_CMYK, 4, {0, 0, 0, 255}, 0, 0, 0},
      {"CMYK, k = 255 over full ink", JCS_CMYK, 4, {255, 255, 255, 255}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFlatJpeg(path, 8, 8, c.space, c.components, c.pixel);
    CRvImageJPG image;
    ASSERT_TRUE(image.Load(path));
    ASSERT_NE(image.Bitmap(), nullptr);
    const uint32_t p = image.Bitmap()->PixelAt(3, 3);
    // JPEG converts and rounds even a flat colour, so each channel may be off by 2. Alpha does not
    // come from the file and must be exactly 255.
    EXPECT_NEAR(p & 0xFF, c.b, 2);
    EXPECT_NEAR(p >> 8 & 0xFF, c.g, 2);
    EXPECT_NEAR(p >> 16 & 0xFF, c.r, 2);
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_EQ(image.m_hasAlpha, 0);
  }
}

TEST(Image, BmpLoadTurnsRowsBottomUp) {
  // 1 x 2, stored bottom-up: red lower pixel first, then the blue upper one.
  std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                               0,   0,   0, 1, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
  // The 30 bytes so far give pixel data at offset 54, a 40-byte info header, width 1, height 2 and
  // 24 bits per pixel. The zeros added here mean no compression, and leave the size fields 0,
  // which the loader has to accept.
  file.resize(54, 0);
  const uint8_t rows[] = {0, 0, 255, 0, 255, 0, 0, 0};  // B,G,R + padding
  file.insert(file.end(), rows, rows + sizeof rows);
  ScratchFolder dir;
  WriteBytes(dir.File("p.bmp"), file);
  CRvImageBMP image;
  ASSERT_TRUE(image.Load(dir.File("p.bmp")));
  // The first stored row lands in memory row 0, and alpha is filled in as 255 because 24-bit
  // pixels have none.
  EXPECT_EQ(image.Bitmap()->PixelAt(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.Bitmap()->PixelAt(0, 1), 0xFF0000FFu);
}

TEST(Image, SavedRowOrderAndRoundTrips) {
  ScratchFolder dir;

  CRvImagePNG png;
  png.SetBitmap(WhiteOverBlack());
  ASSERT_TRUE(png.Save(dir.File("o.png")));
  const std::vector<uint8_t> pngBytes = ReadBytes(dir.File("o.png"));
  // The signature takes 8 bytes, the header chunk's length and type 8 more, width and height
  // another 8, which puts the bit depth at offset 24 and the colour type at 25.
  ASSERT_GT(pngBytes.size(), 26u);
  EXPECT_EQ(pngBytes[24], 8);  // bit depth
  // The picture has only two colours and is still written as RGB, since m_allowPalette was left at
  // its default.
  EXPECT_EQ(pngBytes[25], 2);  // RGB, no alpha
  CRvImagePNG pngBack;
  ASSERT_TRUE(pngBack.Load(dir.File("o.png")));
  // The file's first row is the bitmap's row 0 (white); loading turns it into the top, memory row 1.
  EXPECT_EQ(pngBack.Bitmap()->PixelAt(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(pngBack.Bitmap()->PixelAt(1, 0), 0xFF000000u);
  EXPECT_EQ(pngBack.m_hasAlpha, 0);

  CRvImageBMP bmp;
  bmp.SetBitmap(WhiteOverBlack());
  ASSERT_TRUE(bmp.Save(dir.File("o.bmp")));
  const std::vector<uint8_t> bmpBytes = ReadBytes(dir.File("o.bmp"));
  // 54 bytes of headers and two rows of 2 pixels at 4 bytes each: 54 + 2 * 8 = 70. The second
  // stored row therefore starts at 62.
  ASSERT_EQ(bmpBytes.size(), 70u);
  // The height sits at offset 22; a positive value means that the bottom row is stored first.
  EXPECT_EQ(U32At(bmpBytes, 22), 2u);           // bottom-up
  EXPECT_EQ(U32At(bmpBytes, 54), 0xFF000000u);  // first stored row: black, the bottom
  EXPECT_EQ(U32At(bmpBytes, 62), 0xFFFFFFFFu);
  EXPECT_EQ(bmp.Bitmap()->PixelAt(0, 0), 0xFFFFFFFFu);  // the image's own rows are untouched
  CRvImageBMP bmpBack;
  ASSERT_TRUE(bmpBack.Load(dir.File("o.bmp")));
  EXPECT_EQ(bmpBack.Bitmap()->PixelAt(0, 0), 0xFF000000u);
  EXPECT_EQ(bmpBack.Bitmap()->PixelAt(0, 1), 0xFFFFFFFFu);

  auto flat = std::make_unique<CRvBmp32>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) flat->SetPixel(x, y, 0xFFC87828);
  CRvImageJPG jpg;
  jpg.SetBitmap(std::move(flat));
  ASSERT_TRUE(jpg.Save(dir.File("o.jpg")));
  const std::vector<uint8_t> jpgBytes = ReadBytes(dir.File("o.jpg"));
  ASSERT_GT(jpgBytes.size(), 11u);
  // The start marker, the APP0 marker and its length take 2 bytes each, so the identifier starts
  // at offset 6.
  EXPECT_EQ(std::string(jpgBytes.begin() + 6, jpgBytes.begin() + 10), "JFIF");
  CRvImageJPG jpgBack;
  ASSERT_TRUE(jpgBack.Load(dir.File("o.jpg")));
  const uint32_t p = jpgBack.Bitmap()->PixelAt(7, 7);
  EXPECT_NEAR(p >> 16 & 0xFF, 0xC8, 3);
  EXPECT_NEAR(p >> 8 & 0xFF, 0x78, 3);
  EXPECT_NEAR(p & 0xFF, 0x28, 3);
}

// A w x h picture of `colours` distinct opaque colours, repeated along the rows; alpha varies, and must not
// count as a colour of its own.
std::unique_ptr<CRvBmp32> Colours(int w, int h, int colours) {
  auto bmp = std::make_unique<CRvBmp32>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Counting goes on from row to row, so colours shift sideways between rows unless the width
      // is a multiple of their number. If the picture has fewer pixels than `colours`, no index
      // repeats and not all the colours appear.
      const uint32_t i = static_cast<uint32_t>(y * w + x) % static_cast<uint32_t>(colours);
      // The multiplier scatters neighbouring indices over all three channels: index 1 gives
      // 0xFF9E3779, and index 0 gives 0x80000000.
      bmp->SetPixel(x, y, (i * 0x9E3779B1u >> 8 & 0xFFFFFF) | (i & 1 ? 0xFF000000u : 0x80000000u));
    }
  return bmp;
}

// Pixels as the file shows them: opaque colours, memory row 0 at the bottom.
std::vector<uint32_t> OpaquePixels(const CRvBmp32& bmp) {
  // Forcing alpha to 255 makes a source comparable with its reloaded file, because these saves
  // drop alpha. Pixels are listed in memory order, so both bitmaps must have the same row order.
  std::vector<uint32_t> out;
  for (int y = 0; y < bmp.m_height; ++y)
    for (int x = 0; x < bmp.m_width; ++x) out.push_back(bmp.PixelAt(x, y) | 0xFF000000u);
  return out;
}

TEST(Image, PngRowsOfEveryWidthComeBackExactly) {
  ScratchFolder dir;
  // Widths around the four-pixel steps of the row packer.
  for (int w : {1, 2, 3, 4, 5, 7, 8, 13, 31}) {
    SCOPED_TRACE(w);
    auto source = Colours(w, 5, 1000);
    // Taken now, because SetBitmap below takes the source away.
    const std::vector<uint32_t> expected = OpaquePixels(*source);
    CRvImagePNG png;
    png.SetBitmap(std::move(source));
    ASSERT_TRUE(png.Save(dir.File("w.png")));
    CRvImagePNG back;
    ASSERT_TRUE(back.Load(dir.File("w.png")));
    back.Bitmap()->FlipRows();  // loaded bottom-up, saved top-down
    EXPECT_EQ(OpaquePixels(*back.Bitmap()), expected);
  }
}

TEST(Image, BottomUpSavesMatchFlipThenSaveByteForByte) {
  ScratchFolder dir;
  // The class alone decides the format here: the files are saved as plain \"a\" and \"b\", with no
  // extension to go by.
  auto make = [](int kind) -> std::unique_ptr<CRvImage> {
    if (kind == 0) return std::make_unique<CRvImageBMP>();
    if (kind == 1) return std::make_unique<CRvImagePNG>();
    return std::make_unique<CRvImageJPG>();
  };
  const char* names[] = {"bmp", "png", "jpg"};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(names[kind]);
    // 37 x 23 is 851 pixels, fewer than 5000, so each has its own colour index and a swapped row
    // or column shows.
    auto page = Colours(37, 23, 5000);
    const std::unique_ptr<CRvBmp32> before = page->Clone32();
    auto flipped = page->Clone32();
    flipped->FlipRows();
    auto topDown = make(kind);
    topDown->SetBitmap(std::move(flipped));
    ASSERT_TRUE(topDown->Save(dir.File("a")));
    auto bottomUp = make(kind);
    // The same page unflipped: its memory row 22 is the top of the picture, which in the flipped
    // copy is row 0. Both saves must therefore describe one picture.
    bottomUp->SetBitmap(std::move(page), RowOrder::BottomUp);
    ASSERT_TRUE(bottomUp->Save(dir.File("b")));
    EXPECT_EQ(ReadBytes(dir.File("a")), ReadBytes(dir.File("b")));
    // The page is written as it lies, not turned over.
    EXPECT_EQ(OpaquePixels(*bottomUp->Bitmap()), OpaquePixels(*before));
  }
}

TEST(Image, PalettePngOnlyUpTo256ColoursAndWithTheSamePixels) {
  ScratchFolder dir;
  struct Case {
    int colours;
    bool allowPalette;
    // PNG's own colour type numbers: 3 is palette, 2 is RGB. 256 is the most that an 8-bit index
    // can address, so 257 colours must fall back to RGB.
    int colourType;
  } cases[] = {{1, true, 3}, {256, true, 3}, {257, true, 2}, {256, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colours << " colours, palette " << c.allowPalette);
    auto source = Colours(50, 40, c.colours);
    const std::vector<uint32_t> expected = OpaquePixels(*source);
    CRvImagePNG png;
    png.m_allowPalette = c.allowPalette;
    png.SetBitmap(std::move(source), RowOrder::BottomUp);
    ASSERT_TRUE(png.Save(dir.File("p.png")));
    const std::vector<uint8_t> bytes = ReadBytes(dir.File("p.png"));
    ASSERT_GT(bytes.size(), 26u);
    // The depth stays 8 even for one colour; indices are not packed into fewer bits.
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], c.colourType);
    CRvImagePNG back;
    ASSERT_TRUE(back.Load(dir.File("p.png")));
    // No flip is needed: a bottom-up save followed by a load brings the rows back in the same
    // memory order.
    EXPECT_EQ(OpaquePixels(*back.Bitmap()), expected);
    EXPECT_EQ(back.m_hasAlpha, 0);
  }
}

// Rows of runs, 1 to 70 pixels, of a few colours whose alpha changes inside a run: the palette packer skips
// through runs many pixels a step and must break them at the right pixel whatever the row's width. The last
// case meets a 257th colour only at the end of a long run.
TEST(Image, PalettePngOfRunsComesBackExactlyAtEveryWidth) {
  ScratchFolder dir;
  // Lengths on and beside 8, 32 and 64. Together they come to 300 pixels, after which the sequence
  // repeats.
  const int runs[] = {1, 70, 3, 33, 7, 64, 8, 9, 31, 32, 2, 40};
  struct Case {
    int width;
    int colours;
    int colourType;
  } cases[] = {{1, 3, 3}, {7, 3, 3}, {8, 3, 3}, {9, 3, 3}, {31, 5, 3}, {32, 5, 3}, {33, 5, 3}, {100, 5, 3},
               {257, 256, 3}, {300, 257, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " wide, " << c.colours << " colours");
    auto source = std::make_unique<CRvBmp32>(c.width, 9);
    int run = 0;
    int left = runs[0];
    int colour = 0;
    for (int y = 0; y < source->m_height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // left counts the pixels still owed to the current run. At 0 this pixel already belongs to
        // the next run, hence the - 1 below. With runs 1 and 70, pixel 0 has the first colour and
        // pixels 1 to 70 the second. Nothing is reset at a row's end, so runs carry over into the
        // next row.
        if (left-- == 0) {
          run = (run + 1) % static_cast<int>(std::size(runs));
          left = runs[run] - 1;
          // At most five colours take part in the runs; any others are added after the loop.
          colour = (colour + 1) % std::min(c.colours, 5);
        }
        // The shift keeps only the low 8 bits of the sum: x = 7, y = 0 gives 259, so alpha 3.
        // Neighbouring pixels of one colour thus differ in alpha, and a packer comparing whole
        // words would break the run or count extra colours.
        const uint32_t alpha = static_cast<uint32_t>(x * 37 + y) << 24;
        source->SetPixel(x, y, (static_cast<uint32_t>(colour) * 0x00203040u) | alpha);
      }
    }
    // Colours beyond the few of the runs, one each, at the end of the top row (the first one written).
    const int top = source->m_height - 1;
    // Filled from the right edge leftwards. With 256 colours at width 257 this sets 251 pixels, x
    // = 256 down to 6; with 257 at width 300 it sets 252, x = 299 down to 48. Red 0xFF keeps them
    // apart from the run colours, whose red goes no higher than 0x80.
    for (int k = 5; k < c.colours; ++k) source->SetPixel(c.width - 1 - (k - 5), top, 0x00FF0000u + k);
    const std::vector<uint32_t> expected = OpaquePixels(*source);
    CRvImagePNG png;
    png.m_allowPalette = true;
    png.SetBitmap(std::move(source), RowOrder::BottomUp);
    ASSERT_TRUE(png.Save(dir.File("r.png")));
    const std::vector<uint8_t> bytes = ReadBytes(dir.File("r.png"));
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], c.colourType);
    CRvImagePNG back;
    ASSERT_TRUE(back.Load(dir.File("r.png")));
    EXPECT_EQ(OpaquePixels(*back.Bitmap()), expected);
  }
}

// Rows named plain are written without being read, into the very same file: whether the plain colour is met
// first in a plain row or after other colours, with its alpha in the page or not, in palette and RGB files.
TEST(Image, PlainRowsGiveTheSameFile) {
  ScratchFolder dir;
  // Alpha 0 here, while the PlainRows below names the same colour with alpha 255; the files must
  // agree all the same.
  constexpr uint32_t kPlain = 0x00F0E0D0u;
  struct Case {
    const char* name;
    bool topRowPlain;
    int colours;  // in the drawn rows
  } cases[] = {{"plain colour first", true, 3}, {"plain colour after others", false, 3}, {"RGB file", true, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = std::make_unique<CRvBmp32>(97, 12);
    std::vector<uint8_t> drawn(12, 0);
    for (int row = 0; row < 12; ++row) {
      // Memory row 11 is the top one, written first; every third row is drawn on.
      const bool drawnOn = row % 3 == (c.topRowPlain ? 1 : 2);
      // One flag per memory row, 0 for plain. Row 4 leaves remainder 1, so in the second case it
      // is flagged as drawn although it holds nothing but the plain colour.
      drawn[static_cast<size_t>(row)] = drawnOn || row == 4;  // a drawn row may still be plain
      for (int x = 0; x < 97; ++x) {
        const uint32_t i = static_cast<uint32_t>(row * 97 + x) % static_cast<uint32_t>(c.colours);
        // With few colours, the odd columns of a drawn row stay plain, mixing both in one row.
        // With 1000, whole rows are drawn: 4 rows of 97 make 388 different colours, past the 256 a
        // palette can hold.
        page->SetPixel(x, row, drawnOn && (x % 2 == 0 || c.colours > 256) ? 0xFF000000u | (i << 4 | 5) : kPlain);
      }
    }
    std::vector<uint8_t> files[2];
    for (int withRows = 0; withRows < 2; ++withRows) {
      CRvImagePNG png;
      png.m_allowPalette = true;
      // Only a pointer is passed, with no length, so drawn needs an entry for each of the page's
      // 12 rows and must still exist when Save runs.
      if (withRows) png.m_plainRows = PlainRows{drawn.data(), kPlain | 0xFF000000u};
      png.SetBitmap(page->Clone32(), RowOrder::BottomUp);
      ASSERT_TRUE(png.Save(dir.File("plain.png")));
      files[withRows] = ReadBytes(dir.File("plain.png"));
    }
    // The first file was saved without the hint, so it is the reference: naming plain rows may
    // save work but not change a byte.
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[0][25], c.colours > 256 ? 2 : 3);
  }
}

TEST(Image, SavingOverALargerBmpLeavesTheHeadersLength) {
  ScratchFolder dir;
  const std::string path = dir.File("big.bmp");
  // Old content much longer than the new file: if the save did not cut it off, the tail would
  // remain behind the new picture.
  WriteBytes(path, std::vector<uint8_t>(10000, 0xAB));
  CRvImageBMP image;
  image.SetBitmap(WhiteOverBlack(3));
  ASSERT_TRUE(image.Save(path));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // Offset 2 of a BMP holds the file's size as the header states it.
  EXPECT_EQ(bytes.size(), U32At(bytes, 2));
  // Three pixels of 4 bytes make 12 bytes a row, for 78 in all.
  EXPECT_EQ(bytes.size(), 54u + 2 * 12);
}

TEST(Image, FailedSavesReportFalseAndLeaveNoFile) {
  ScratchFolder dir;
  const char* exts[] = {"bmp", "png", "jpg"};
  for (const char* ext : exts) {
    SCOPED_TRACE(ext);
    const std::string name = std::string("x.") + ext;
    auto make = [&]() -> std::unique_ptr<CRvImage> {
      if (ext[0] == 'b') return std::make_unique<CRvImageBMP>();
      if (ext[0] == 'p') return std::make_unique<CRvImagePNG>();
      return std::make_unique<CRvImageJPG>();
    };
    // An image without a bitmap has nothing to save, and must not leave an empty file either.
    auto empty = make();
    EXPECT_FALSE(empty->Save(dir.File(name)));
    EXPECT_FALSE(IsRegularFile(dir.File(name)));

    auto image = make();
    image->SetBitmap(Pattern());
    const std::string inMissingFolder = dir.File("no-such-folder/" + name);
    EXPECT_FALSE(image->Save(inMissingFolder));
    EXPECT_FALSE(IsRegularFile(inMissingFolder));
    // A disk that is full: writes fail when the data reaches it. The device itself must survive.
    EXPECT_FALSE(image->Save("/dev/full"));
    struct stat st {};
    EXPECT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The same image saves properly after two failures, so a failed save must leave its bitmap in
    // place.
    EXPECT_TRUE(image->Save(dir.File(name)));
  }
}

TEST(Image, DamagedFilesLoadNoBitmap) {
  ScratchFolder dir;
  std::vector<uint8_t> goodPng, goodJpg, goodBmp;
  {
    // The undamaged files come from the classes' own Save, so each case below differs from a good
    // file only by its damage.
    CRvImagePNG png;
    png.SetBitmap(Pattern());
    ASSERT_TRUE(png.Save(dir.File("g.png")));
    goodPng = ReadBytes(dir.File("g.png"));
    CRvImageJPG jpg;
    jpg.SetBitmap(Pattern());
    ASSERT_TRUE(jpg.Save(dir.File("g.jpg")));
    goodJpg = ReadBytes(dir.File("g.jpg"));
    CRvImageBMP bmp;
    bmp.SetBitmap(Pattern());
    ASSERT_TRUE(bmp.Save(dir.File("g.bmp")));
    goodBmp = ReadBytes(dir.File("g.bmp"));
  }
  // n must not exceed the size of b.
  auto cut = [](const std::vector<uint8_t>& b, size_t n) { return std::vector<uint8_t>(b.begin(), b.begin() + n); };
  // Overwrites in place without growing, so the replacement must fit between `at` and the end.
  auto patched = [](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), b.begin() + at);
    return b;
  };
  // A PNG whose header claims 20000 x 20000 pixels, CRC intact: refused before any pixel memory is taken.
  std::vector<uint8_t> hugePng = goodPng;
  // Width and height are at offsets 16 and 20. The CRC at 29 covers the 17 bytes from 12 on, 4 of
  // chunk type and 13 of data, and must be computed last; otherwise the load would fail on the CRC
  // and never reach the size check.
  PutBE32(&hugePng[16], 20000);
  PutBE32(&hugePng[20], 20000);
  PutBE32(&hugePng[29], Crc32(&hugePng[12], 17));
  // A JPEG whose frame header claims 30000 x 30000.
  std::vector<uint8_t> hugeJpg = goodJpg;
  // Looks for the baseline frame header, FF C0. Two bytes of length and one of precision follow
  // the marker, then height at i + 5 and width at i + 7, high byte first: 30000 is 0x75 0x30.
  for (size_t i = 2; i + 9 < hugeJpg.size(); ++i) {
    if (hugeJpg[i] == 0xFF && hugeJpg[i + 1] == 0xC0) {
      hugeJpg[i + 5] = hugeJpg[i + 7] = 30000 >> 8;
      hugeJpg[i + 6] = hugeJpg[i + 8] = 30000 & 255;
      break;
    }
  }
  // A text chunk claiming 1.6 GB right after the header: skipped as it is read, no memory taken for it.
  std::vector<uint8_t> hugeChunkPng = cut(goodPng, 33);
  // The length 0x64000009 is 1,677,721,609 bytes, yet only the keyword and its closing zero follow
  // before the file ends.
  for (const uint8_t b :
       std::initializer_list<uint8_t>{0x64, 0, 0, 0x09, 't', 'E', 'X', 't', 'T', 'i', 't', 'l', 'e', 0})
    hugeChunkPng.push_back(b);
  std::vector<uint8_t> pngBadData = goodPng;
  // The XOR value is not zero, so each byte in this range changes. The header before it and the
  // 12-byte end chunk after it stay whole, leaving the damage to what lies between.
  for (size_t i = 60; i < pngBadData.size() - 20; ++i) pngBadData[i] ^= 0x5A;

  struct Case {
    const char* what;
    std::string name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"PNG cut in half", "a.png", cut(goodPng, goodPng.size() / 2)},
      {"PNG missing the end of its image data", "g.png", cut(goodPng, goodPng.size() - 20)},
      {"PNG signature only", "b.png", cut(goodPng, 8)},
      {"PNG header CRC wrong", "c.png", patched(goodPng, 29, {0, 0, 0, 0})},
      {"PNG image data scrambled", "d.png", pngBadData},
      {"PNG too many pixels", "e.png", hugePng},
      {"PNG text chunk claiming 1.6 GB", "h.png", hugeChunkPng},
      {"not a PNG", "f.png", std::vector<uint8_t>(100, 'x')},
      {"JPEG cut in half", "a.jpg", cut(goodJpg, goodJpg.size() / 2)},
      {"JPEG missing its last bytes", "f.jpg", cut(goodJpg, goodJpg.size() - 10)},
      {"JPEG start marker only", "b.jpg", cut(goodJpg, 2)},
      {"JPEG garbage after the start marker", "c.jpg", patched(goodJpg, 2, std::vector<uint8_t>(40, 0x11))},
      {"JPEG too many pixels", "d.jpg", hugeJpg},
      {"empty JPEG", "e.jpg", {}},
      {"BMP cut in half", "a.bmp", cut(goodBmp, goodBmp.size() / 2)},
      {"BMP headers only", "b.bmp", cut(goodBmp, 54)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(c.name);
    WriteBytes(path, c.bytes);
    // The extension is enough to get an object, even for an empty file. A second, explicit Load
    // must then report the failure and leave neither a bitmap nor an alpha flag behind.
    std::unique_ptr<CRvImage> image = OpenImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->Load(path));
    EXPECT_EQ(image->Bitmap(), nullptr);
    EXPECT_EQ(image->m_hasAlpha, 0);
  }
}

TEST(Image, OpenImageChoosesTheClassByExtension) {
  ScratchFolder dir;
  {
    CRvImagePNG png;
    png.SetBitmap(WhiteOverBlack());
    ASSERT_TRUE(png.Save(dir.File("pic.PNG")));
  }
  const std::vector<uint8_t> pngBytes = ReadBytes(dir.File("pic.PNG"));
  // Good PNG data under names that are not accepted: the content is not used to guess the format.
  WriteBytes(dir.File("pic.jpeg"), pngBytes);
  WriteBytes(dir.File("pic.txt"), pngBytes);
  WriteBytes(dir.File("junk.png"), {1, 2, 3});
  {
    CRvImageJPG jpg;
    jpg.SetBitmap(WhiteOverBlack());
    ASSERT_TRUE(jpg.Save(dir.File("pic.Jpg")));
    CRvImageBMP bmp;
    bmp.SetBitmap(WhiteOverBlack());
    ASSERT_TRUE(bmp.Save(dir.File("pic.bmp")));
  }
  ::mkdir(dir.File("folder.png").c_str(), 0700);

  // kNone stands for OpenImage returning null, which is expected for an unknown extension, .jpeg
  // included, for a missing file and for a folder with a picture's name. Letter case in the
  // extension does not matter.
  enum Kind { kNone, kBmp, kPng, kJpg };
  struct Case {
    std::string name;
    Kind kind;
    // False together with a class means that the object exists but its load failed, as for
    // junk.png.
    bool bitmap;
  } cases[] = {
      {"pic.PNG", kPng, true},   {"pic.Jpg", kJpg, true},       {"pic.bmp", kBmp, true},   {"pic.jpeg", kNone, false},
      {"pic.txt", kNone, false}, {"missing.png", kNone, false}, {"junk.png", kPng, false}, {"folder.png", kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CRvImage> image = OpenImage(dir.File(c.name));
    switch (c.kind) {
      case kNone:
        EXPECT_EQ(image, nullptr);
        // Goes on to the next case of the loop, past the checks below that need an image.
        continue;
      case kBmp:
        EXPECT_NE(dynamic_cast<CRvImageBMP*>(image.get()), nullptr);
        break;
      case kPng:
        EXPECT_NE(dynamic_cast<CRvImagePNG*>(image.get()), nullptr);
        break;
      case kJpg:
        EXPECT_NE(dynamic_cast<CRvImageJPG*>(image.get()), nullptr);
        break;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Bitmap() != nullptr, c.bitmap);
  }
  // A name without a dot has no extension, even if it spells one.
  EXPECT_EQ(OpenImage(std::string("png")), nullptr);

  // The overload for UTF-16 paths has to find and load the same file.
  std::unique_ptr<CRvImage> viaUtf16 = OpenImage(Utf8ToUtf16(dir.File("pic.PNG")));
  ASSERT_NE(viaUtf16, nullptr);
  ASSERT_NE(viaUtf16->Bitmap(), nullptr);
  EXPECT_EQ(viaUtf16->Bitmap()->PixelAt(0, 1), 0xFFFFFFFFu);  // top row white, bottom-up in memory
}

TEST(Image, ReleaseTakeAndGive) {
  CRvImagePNG image;
  EXPECT_EQ(image.Bitmap(), nullptr);
  image.SetBitmap(WhiteOverBlack());
  ASSERT_NE(image.Bitmap(), nullptr);
  // Taking the bitmap moves ownership to the caller and leaves the image empty; it can be given
  // back through SetBitmap.
  std::unique_ptr<CRvBmp32> taken = image.TakeBitmap();
  EXPECT_NE(taken, nullptr);
  EXPECT_EQ(image.Bitmap(), nullptr);
  image.SetBitmap(std::move(taken));
  // Release drops the bitmap the image holds and reports true.
  EXPECT_TRUE(image.Release());
  EXPECT_EQ(image.Bitmap(), nullptr);
}

}  // namespace
}  // namespace folivra
