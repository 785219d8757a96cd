// Textures and watermarks that are damaged, lie about their size, claim to be enormous or are no file at all: the
// engine ignores them (solid background, no watermark), renders the page exactly as without them, allocating
// nothing for the size a header merely claims, and says why it went without each.

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Files.h"
#include "themes/ThemePictures.h"

namespace folivra {
namespace {

using namespace folivra::testing;
namespace fs = std::filesystem;

// A PNG of the given size with a uniform colour; `rowsWritten` < height stops before the end (no IEND).
bool WritePng(const std::string& path, uint32_t width, uint32_t height, uint32_t rowsWritten) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(width) * 3, 0x80);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t r = 0; r < rowsWritten; ++r) png_write_row(png, row.data());
  if (rowsWritten == height) png_write_end(png, nullptr);
  png_write_flush(png);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// The headers of a baseline JPEG of the given size, then `rows` scan lines and the end unless it is cut short.
bool WriteJpeg(const std::string& path, uint32_t width, uint32_t height, uint32_t rows) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct cinfo{};
  JpegError error{};
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> line(static_cast<size_t>(width) * 3, 0x60);
  JSAMPROW rowPointer = line.data();
  for (uint32_t r = 0; r < rows; ++r) jpeg_write_scanlines(&cinfo, &rowPointer, 1);
  if (rows == height) {
    jpeg_finish_compress(&cinfo);
  } else {
    (*cinfo.dest->term_destination)(reinterpret_cast<j_compress_ptr>(&cinfo));  // flush what there is
    jpeg_abort_compress(&cinfo);
  }
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A BMP file header and information header claiming width x height at `bits`, followed by `pixelBytes` bytes.
std::vector<uint8_t> BmpClaiming(int32_t width, int32_t height, int bits, uint32_t pixelBytes) {
  std::vector<uint8_t> b = {'B', 'M'};
  PutLe(b, 54 + pixelBytes, 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  PutLe(b, 40, 4);
  PutLe(b, static_cast<uint32_t>(width), 4);
  PutLe(b, static_cast<uint32_t>(height), 4);
  PutLe(b, 1, 2);
  PutLe(b, static_cast<uint32_t>(bits), 2);
  PutLe(b, 0, 4);
  PutLe(b, pixelBytes, 4);
  PutLe(b, 2835, 4);
  PutLe(b, 2835, 4);
  PutLe(b, 0, 4);
  PutLe(b, 0, 4);
  b.resize(b.size() + pixelBytes, 0x7F);
  return b;
}

void Truncate(const std::string& path, double keep) {
  const auto size = fs::file_size(path);
  fs::resize_file(path, static_cast<uintmax_t>(static_cast<double>(size) * keep));
}

// What the pages are drawn without, and why: the renderer keeps it for the converter's warning and the reader's
// status bar. `header` is what reading the header alone finds (CheckThemePictures); damage past the header shows
// only when the pixels are decoded.
TEST(BadPictures, DamagedOrEnormousPicturesAreIgnoredAndNamed) {
  ScratchFolder dir;
  using F = ImageFailure;
  const struct {
    const char* name;
    std::function<bool(const std::string&)> make;
    ImageFailure failure;
    ImageFailure header;
  } pictures[] = {
      {"claims-100000x100000.png", [](const std::string& p) { return WritePng(p, 100000, 100000, 0); }, F::TooLarge,
       F::TooLarge},
      {"claims-1x200000000.png", [](const std::string& p) { return WritePng(p, 1, 200000000, 0); }, F::TooLarge,
       F::TooLarge},
      {"cut-in-its-pixels.png",
       [](const std::string& p) { return WritePng(p, 2000, 1500, 1500) && (Truncate(p, 0.5), true); }, F::Undecodable,
       F::None},
      {"ends-after-a-few-rows.png", [](const std::string& p) { return WritePng(p, 500, 400, 20); }, F::Undecodable,
       F::None},
      {"signature-only.png", [](const std::string& p) { return WriteWholeFile(p, "\x89PNG\r\n\x1a\n", 8); },
       F::Undecodable, F::Undecodable},
      // The frame header (SOF) is written with the first scan line.
      {"claims-65500x65500.jpg", [](const std::string& p) { return WriteJpeg(p, 65500, 65500, 1); }, F::TooLarge,
       F::TooLarge},
      {"cut-in-half.jpg", [](const std::string& p) { return WriteJpeg(p, 300, 200, 200) && (Truncate(p, 0.5), true); },
       F::Undecodable, F::None},
      {"headers-only.jpg", [](const std::string& p) { return WriteJpeg(p, 300, 200, 0); }, F::Undecodable,
       F::Undecodable},
      {"one-row-of-200.jpg", [](const std::string& p) { return WriteJpeg(p, 300, 200, 1); }, F::Undecodable, F::None},
      {"claims-10000x10000-in-100-bytes.bmp",
       [](const std::string& p) {
         const auto b = BmpClaiming(10000, 10000, 24, 100);
         return WriteWholeFile(p, b.data(), b.size());
       },
       F::TooLarge, F::TooLarge},
      {"claims-200x200-in-100-bytes.bmp",
       [](const std::string& p) {
         const auto b = BmpClaiming(200, 200, 24, 100);
         return WriteWholeFile(p, b.data(), b.size());
       },
       F::Undecodable, F::None},
      {"claims-INT32_MIN-rows.bmp",
       [](const std::string& p) {
         const auto b = BmpClaiming(4, INT32_MIN, 32, 64);
         return WriteWholeFile(p, b.data(), b.size());
       },
       F::Undecodable, F::Undecodable},
      {"palette-of-a-billion-colours.bmp",
       [](const std::string& p) {
         auto b = BmpClaiming(4, 4, 8, 64);
         b[46] = b[47] = b[48] = 0xFF;  // colours used
         b[49] = 0x3F;
         return WriteWholeFile(p, b.data(), b.size());
       },
       F::Undecodable, F::None},
      {"empty.png", [](const std::string& p) { return WriteWholeFile(p, "", 0); }, F::Undecodable, F::Undecodable},
      {"noise.jpg",
       [](const std::string& p) {
         std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03};
         for (int i = 0; i < 500; ++i) b.push_back(static_cast<uint8_t>(i * 37 + 11));
         return WriteWholeFile(p, b.data(), b.size());
       },
       F::Undecodable, F::Undecodable},
      {"random-bytes.png",
       [](const std::string& p) {
         std::vector<uint8_t> b;
         for (int i = 0; i < 4096; ++i) b.push_back(static_cast<uint8_t>((i * 7919) >> 3));
         return WriteWholeFile(p, b.data(), b.size());
       },
       F::Undecodable, F::Undecodable},
      {"a-folder.png", [](const std::string& p) { return fs::create_directory(p); }, F::Unreadable, F::Unreadable},
      // Opening a pipe without a writer would wait for ever, reading a device would never end: both are refused
      // at once.
      {"a-pipe.png", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, F::Unreadable, F::Unreadable},
      {"zeros.png", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }, F::Unreadable,
       F::Unreadable},
      {"loop.jpg", [](const std::string& p) { return ::symlink(p.c_str(), p.c_str()) == 0; }, F::Unreadable,
       F::Unreadable},
      {"missing.bmp", [](const std::string&) { return true; }, F::Unreadable, F::Unreadable},
      {"paper.gif", [](const std::string& p) { return WriteWholeFile(p, "GIF89a", 6); }, F::UnknownType,
       F::UnknownType},
  };

  const TextDocument doc = MakeDocument(u"Some words\non two lines");
  Theme plain = PlainTheme(120, 90);
  plain.m_backColor = ThemeColor{10, 20, 30, 255};
  plain.m_pageNumberPos = PageNumberCorner::RightBottom;
  const PageSnapshot reference = MakeSnapshot(doc, plain);
  const CRvBmp32 expected = RenderedPage(reference, 0);

  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    const std::string path = dir.File(p.name);
    ASSERT_TRUE(p.make(path));
    auto image = OpenImage(path);
    EXPECT_TRUE(!image || !image->Bitmap()) << "no picture comes out of it";

    for (bool asWatermark : {false, true}) {
      Theme theme = plain;
      (asWatermark ? theme.m_markPath : theme.m_texturePath) = U16(path);
      const PageSnapshot snapshot = MakeSnapshot(doc, theme);
      EXPECT_EQ(snapshot.renderer->Background(), nullptr);
      EXPECT_EQ(snapshot.renderer->Watermark(), nullptr);
      EXPECT_TRUE(SamePixels(RenderedPage(snapshot, 0), expected)) << (asWatermark ? "watermark" : "texture");
      const std::vector<PictureProblem>& problems = snapshot.renderer->PictureProblems();
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0].watermark, asWatermark);
      EXPECT_EQ(problems[0].path, U16(path));
      EXPECT_EQ(static_cast<int>(problems[0].failure), static_cast<int>(p.failure));
      const std::vector<PictureProblem> fromHeader = CheckThemePictures(theme);
      EXPECT_EQ(fromHeader.empty() ? ImageFailure::None : fromHeader[0].failure, p.header);
    }
  }
}

// The bound goes with the page: a texture of 2100 x 2100 pixels is too large for a small page (4 Mi at least) but
// not for a page of 1100 x 1100 (four of them hold 4.84 M pixels). A refusal is told with the size and the bound.
TEST(BadPictures, ThePictureBoundIsTiedToThePage) {
  ScratchFolder dir;
  const std::string path = dir.File("large.png");
  ASSERT_TRUE(WritePng(path, 2100, 2100, 2100));
  const TextDocument doc = MakeDocument(u"text");
  Theme small = PlainTheme(120, 90);
  small.m_texturePath = U16(path);
  const PageSnapshot refused = MakeSnapshot(doc, small);
  EXPECT_EQ(refused.renderer->Background(), nullptr);
  ASSERT_EQ(refused.renderer->PictureProblems().size(), 1u);
  const PictureProblem& problem = refused.renderer->PictureProblems()[0];
  EXPECT_EQ(problem.failure, ImageFailure::TooLarge);
  EXPECT_EQ(PictureProblemText(problem), "the paper texture " + path +
                                             " is 2100 x 2100 pixels, more than the 4194304 a picture may have for "
                                             "these pages; the pages are drawn without it");
  EXPECT_EQ(CheckThemePictures(small), refused.renderer->PictureProblems()) << "the header alone tells as much";

  Theme large = PlainTheme(1100, 1100);
  large.m_texturePath = U16(path);
  const PageSnapshot taken = MakeSnapshot(doc, large);
  EXPECT_NE(taken.renderer->Background(), nullptr);
  EXPECT_TRUE(taken.renderer->PictureProblems().empty());
  EXPECT_TRUE(CheckThemePictures(large).empty());
}

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// The most resident memory the process has had since the last ResetPeakMemory, in KiB; -1 where Linux cannot
// say (no /proc, or a kernel that cannot reset the mark).
bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(data.size() >> shift));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
  for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(crc >> shift));
}

// A picture of a few hundred bytes whose header claims the largest size a bitmap may have (16384 x 16384, a
// gibibyte of pixels) and whose pixel data ends after a few rows: refused, having cost about what it decoded.
TEST(BadPictures, AClaimedSizeCostsNoMemoryUntilItIsDecoded) {
  constexpr uint32_t kSide = 16384;
  std::vector<uint8_t> rows;
  for (int r = 0; r < 4; ++r) {
    rows.push_back(0);                                 // filter: none
    rows.insert(rows.end(), size_t{kSide} * 3, 0x80);  // one grey row
  }
  std::vector<uint8_t> idat(compressBound(static_cast<uLong>(rows.size())));
  uLongf idatSize = static_cast<uLongf>(idat.size());
  ASSERT_EQ(compress(idat.data(), &idatSize, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
  idat.resize(idatSize);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  for (uint32_t v : {kSide, kSide}) {
    for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<uint8_t>(v >> shift));
  }
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", idat);
  ASSERT_LT(png.size(), 1000u);

  ScratchFolder dir;
  const std::string path = dir.File("claims-a-gibibyte.png");
  ASSERT_TRUE(WriteWholeFile(path, png.data(), png.size()));
  if (kThreadSanitizer) GTEST_SKIP() << "ThreadSanitizer's allocator writes every block it hands out";
  if (!ResetPeakMemory() || PeakMemoryKiB() < 0) GTEST_SKIP() << "this system cannot report peak memory";
  const long before = PeakMemoryKiB();
  Theme theme = PlainTheme(120, 90);
  theme.m_texturePath = U16(path);
  theme.m_markPath = U16(path);
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(u"text"), theme);
  EXPECT_EQ(snapshot.renderer->Background(), nullptr);
  EXPECT_EQ(snapshot.renderer->Watermark(), nullptr);
  // A quarter of what the header claims: room for a sanitizer's shadow of the block (an eighth of it).
  EXPECT_LT(PeakMemoryKiB() - before, 256 * 1024) << "KiB more at the peak, for a picture that never loaded";
}

}  // namespace
}  // namespace folivra
