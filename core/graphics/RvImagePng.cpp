// PNG pictures: read through libpng, written by our own PngWriter. libpng reports errors by longjmp to the jump
// buffer set in the calling frame, so the functions that call into it (PngRead*) hold no C++ objects with
// destructors: everything that owns memory lives in the callers, which clean up whichever way the library
// returns.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/PngWriter.h"
#include "graphics/RvImage.h"
#include "graphics/RvImageFile.h"

namespace folivra {

namespace {

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct PngHeader {
  png_uint_32 width;
  png_uint_32 height;
  int hasAlpha;
};

// Reads the header and asks libpng for rows of blue, green, red, alpha bytes: palettes and low-depth grey
// expanded, transparency chunks turned into alpha, 16-bit samples reduced to 8, grey spread to three channels,
// an opaque alpha byte added where the file has none.
bool PngReadHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Chunks we never use are skipped as they are read: libpng takes memory for the length such a chunk claims
  // before reading it (1.6 GB for a text chunk in a file of 152 bytes).
  static constexpr png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, static_cast<int>(sizeof kUnused / 5));
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  out->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<size_t>(out->width) * 4;
}

bool PngReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// The size from the IHDR chunk, which a PNG file must begin with after its signature: known before libpng reads
// anything further, so that a file cut short after its header still tells what it claims. Leaves the file at its
// start.
PictureHeader ReadIhdr(std::FILE* file) {
  static const uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  uint8_t bytes[sizeof kStart + 8];
  const bool read = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
  std::rewind(file);
  if (!read || std::memcmp(bytes, kStart, sizeof kStart) != 0) return {};
  const auto big = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  const uint32_t width = big(sizeof kStart);
  const uint32_t height = big(sizeof kStart + 4);
  if (width == 0 || height == 0) return {};
  return PictureHeader{true, width, height};
}

}  // namespace

CRvImagePNG::CRvImagePNG() = default;
CRvImagePNG::~CRvImagePNG() = default;

bool CRvImagePNG::Load(const std::string& path) {
  BeginLoad();
  std::FILE* file = OpenPictureFile(path, &m_readFailure);
  if (!file) return LoadFailed();
  // Too many pixels is known from the first 24 bytes: libpng is not even started.
  m_header = ReadIhdr(file);
  if (m_header.read && m_header.Pixels() > static_cast<uint64_t>(std::min(m_maxPixels, kMaxBmpPixels))) {
    std::fclose(file);
    return LoadFailed();
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  PngHeader header{};
  std::unique_ptr<CRvBmp32> bmp;
  const bool headerRead = info && PngReadHeader(png, info, file, &header);
  if (header.width > 0 && header.height > 0) m_header = PictureHeader{true, header.width, header.height};
  if (headerRead && m_header.read && m_header.Pixels() <= static_cast<uint64_t>(std::min(m_maxPixels, kMaxBmpPixels))) {
    bmp = std::make_unique<CRvBmp32>(static_cast<int>(header.width), static_cast<int>(header.height));
    if (!bmp->IsEmpty()) {
      // Row 0 of the file is the top of the picture: it goes to the last memory row.
      std::vector<png_bytep> rows(header.height);
      for (png_uint_32 r = 0; r < header.height; ++r) rows[r] = bmp->Row(static_cast<int>(header.height - 1 - r));
      ok = PngReadRows(png, info, rows.data());
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(file);
  if (!ok) return LoadFailed();
  m_bitmap = std::move(bmp);
  m_hasAlpha = header.hasAlpha ? 1 : 0;
  return true;
}

bool CRvImagePNG::Save(const std::string& path) {
  if (!m_bitmap || m_bitmap->IsEmpty()) return false;
  if (!m_writer) m_writer = std::make_unique<PngWriter>();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = m_writer->Write(file, *m_bitmap, m_saveOrder, m_allowPalette, PixelsPerMetre(m_dpi), m_plainRows);
  return FinishWriting(file, path, written);
}

}  // namespace folivra
