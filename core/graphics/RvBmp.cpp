/*
 * Manages the zeroed pixel blocks behind the 8-bit and 32-bit bitmaps and moves their rows into
 * BMP files, paint targets and other bitmaps. Each derived constructor works out a stride and
 * passes it to the base constructor, which either fills in all the fields or leaves the bitmap
 * empty, so results are tested with IsEmpty. Writing and drawing for both depths run through
 * shared helpers that choose the grey palette by m_bpp. Tile works in bytes per pixel and so
 * serves both depths with one loop.
 */
#include "graphics/RvBmp.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/FixedPoint.h"

namespace folivra {

namespace {

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Writes the low byte first whatever the host's byte order, as BMP headers require; p needs room
// for four bytes.
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kGreyPaletteSize = 256 * 4;

// Value v of an 8-bit bitmap shows as grey 255 - v.
const std::array<uint32_t, 256>& GreyPaletteRgb() {
  // Built on first use and kept for the life of the program, so the pointer DrawBmpTo hands out
  // stays valid. Multiplying by 0x010101 repeats one level in all three channels: value 200 gives
  // 55, or 0x373737.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) t[i] = (255 - i) * 0x010101u;
    return t;
  }();
  return table;
}

// The 40-byte information header shared by WriteBmp and DrawToDC; an 8-bit bitmap appends its palette.
void FillInfoHeader(const CRvBmp& bmp, bool topDown, uint8_t* p) {
  PutU32(p + 0, kInfoHeaderSize);
  PutU32(p + 4, static_cast<uint32_t>(bmp.m_width));
  // A negative height is how the BMP format says that the first stored row is the top one; the
  // rows themselves are not reordered.
  PutU32(p + 8, static_cast<uint32_t>(topDown ? -bmp.m_height : bmp.m_height));
  PutU16(p + 12, 1);
  PutU16(p + 14, static_cast<uint32_t>(bmp.m_bpp));
  std::memset(p + 16, 0, kInfoHeaderSize - 16);  // compression, image size, resolutions, colour counts
  // The palette goes directly after the header, so for an 8-bit bitmap p must have room for 40 +
  // 1024 bytes.
  if (bmp.m_bpp == 8) {
    uint8_t* pal = p + kInfoHeaderSize;
    for (int i = 0; i < 256; ++i) {
      pal[4 * i + 0] = pal[4 * i + 1] = pal[4 * i + 2] = static_cast<uint8_t>(255 - i);
      pal[4 * i + 3] = 0;
    }
  }
}

bool WriteBmpTo(const CRvBmp& bmp, std::FILE* file, bool topDown, uint32_t pixelsPerMetre) {
  if (!file || bmp.IsEmpty()) return false;
  const bool grey = bmp.m_bpp == 8;
  const size_t headerBytes = kInfoHeaderSize + (grey ? kGreyPaletteSize : 0);
  // Pixels start at byte 54 for 32-bit bitmaps and at byte 1078 when the 1024-byte palette is
  // present.
  const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize + headerBytes);
  const size_t blockBytes = bmp.BlockSize();

  uint8_t fileHeader[kFileHeaderSize];
  fileHeader[0] = 'B';
  fileHeader[1] = 'M';
  // The constructor caps a block at 1 GiB, so the total file size fits the 32-bit field.
  PutU32(fileHeader + 2, offset + static_cast<uint32_t>(blockBytes));
  PutU16(fileHeader + 6, 0);
  PutU16(fileHeader + 8, 0);
  PutU32(fileHeader + 10, offset);

  uint8_t info[kInfoHeaderSize + kGreyPaletteSize];
  FillInfoHeader(bmp, topDown, info);
  // Must follow FillInfoHeader, which zeroes both resolution fields.
  PutU32(info + 24, pixelsPerMetre);
  PutU32(info + 28, pixelsPerMetre);

  // Stops at the first short write, so a false result can leave a partial file behind. For 32-bit
  // bitmaps only the first 40 bytes of info are filled and written.
  return std::fwrite(fileHeader, 1, sizeof fileHeader, file) == sizeof fileHeader &&
         std::fwrite(info, 1, headerBytes, file) == headerBytes &&
         std::fwrite(bmp.m_data, 1, blockBytes, file) == blockBytes;
}

int DrawBmpTo(const CRvBmp& bmp, PaintTarget& dc, int x, int y, bool topDown) {
  if (bmp.IsEmpty()) return 0;
  // The block borrows the bitmap's pixels rather than copying them.
  PixelBlock block;
  block.width = bmp.m_width;
  block.height = bmp.m_height;
  block.bitsPerPixel = bmp.m_bpp;
  block.stride = bmp.m_stride;
  block.data = bmp.m_data;
  block.palette = bmp.m_bpp == 8 ? GreyPaletteRgb().data() : nullptr;
  block.topDown = topDown;
  return dc.DrawPixels(x, y, block);
}

// Brings an origin into the tile period: (-step, 0] from above, [-step, 0] from below, as stepping one period
// at a time would, but in constant time.
int64_t IntoPeriod(int64_t o, int64_t step) {
  // With step 10, an origin of 25 becomes 24 % 10 + 1 - 10 = -5, and 10 becomes 0 rather than -10.
  if (o > 0) return (o - 1) % step + 1 - step;
  // With step 10, an origin of -25 gives t = 15 and k = 2 after rounding up, so it moves to -5;
  // -10 is already in range and stays.
  if (o + step < 0) {
    const int64_t t = -(o + step);
    const int64_t k = t / step + (t % step != 0 ? 1 : 0);
    return o + k * step;
  }
  return o;
}

// RoundPixels without overflowing near INT64_MAX: the whole pixels, plus one when the fraction is half or more.
int64_t RoundToPixel(int64_t v) { return FloorPixels(v) + RoundPixels(v & (kOne - 1)); }

}  // namespace

// ---- CRvBmp -------------------------------------------------------------------------------------------------

CRvBmp::CRvBmp(int width, int height, int stride, int bpp) {
  // Sizes are computed in 64 bits so that large arguments cannot wrap before they are checked. The
  // stride test also rejects the -1 that the derived constructors pass when their own stride would
  // overflow.
  const int64_t rowBytes = static_cast<int64_t>(width) * (bpp / 8);
  if (width <= 0 || height <= 0 || stride < rowBytes || stride % 4 != 0) return;
  if (static_cast<int64_t>(width) * height > kMaxBmpPixels) return;
  const int64_t bytes = static_cast<int64_t>(stride) * height;
  // The pixel limit alone does not bound memory, because an explicit stride may be far wider than
  // the row; this caps the block at four bytes per permitted pixel.
  if (bytes > kMaxBmpPixels * 4) return;
  m_block.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1)));
  if (!m_block) return;
  // Fields are set only once the block exists, so a refused size or failed allocation leaves them
  // all at zero.
  m_data = m_block.get();
  m_width = width;
  m_height = height;
  m_stride = stride;
  m_bpp = bpp;
}

CRvBmp::~CRvBmp() { Reset(); }

CRvBmp::CRvBmp(CRvBmp&& other) noexcept
    : m_data(other.m_data),
      m_width(other.m_width),
      m_height(other.m_height),
      m_stride(other.m_stride),
      m_bpp(other.m_bpp),
      m_block(std::move(other.m_block)) {
  // The moved-from bitmap must not keep a pointer into a block it no longer owns; clearing the
  // fields makes it a proper empty bitmap.
  other.m_data = nullptr;
  other.m_width = other.m_height = other.m_stride = other.m_bpp = 0;
}

CRvBmp& CRvBmp::operator=(CRvBmp&& other) noexcept {
  if (this != &other) {
    m_block = std::move(other.m_block);
    m_data = other.m_data;
    m_width = other.m_width;
    m_height = other.m_height;
    m_stride = other.m_stride;
    m_bpp = other.m_bpp;
    other.m_data = nullptr;
    other.m_width = other.m_height = other.m_stride = other.m_bpp = 0;
  }
  return *this;
}

void CRvBmp::Reset() {
  m_block.reset();
  m_data = nullptr;
  m_width = m_height = m_stride = 0;
  m_bpp = 0;
}

void CRvBmp::FlipRows() {
  if (IsEmpty()) return;
  // The indices meet in the middle, so an odd middle row stays put and a single row is untouched.
  // Whole strides are swapped, padding included.
  for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(Row(top), Row(top) + m_stride, Row(bottom));
  }
}

bool CRvBmp::Tile(const CRvBmp& source, int64_t ox, int64_t oy, int64_t stepx, int64_t stepy) {
  if (source.m_bpp != m_bpp || source.IsEmpty() || source.m_width <= 0 || source.m_height <= 0) return false;
  if (stepx <= 0 || stepy <= 0) return false;
  const int64_t sx = RoundToPixel(stepx);
  const int64_t sy = RoundToPixel(stepy);
  if (sx < 1 || sy < 1) return false;  // a step of no whole pixel would never advance
  if (IsEmpty()) return true;

  // Reduction uses the exact fixed-point step, while the copies below advance by the rounded sx
  // and sy.
  ox = IntoPeriod(ox, stepx);
  oy = IntoPeriod(oy, stepy);
  const int64_t x = RoundToPixel(ox);
  const int64_t y = RoundToPixel(oy);
  const int64_t width = m_width, height = m_height;
  const int64_t srcWidth = source.m_width, srcHeight = source.m_height;
  if (y >= height || x >= width) return true;

  const int64_t firstCol = std::max<int64_t>(x, 0);
  int64_t firstSrcCol = std::max<int64_t>(-x, 0);
  // Rows of the first tile hidden above the bitmap. If the whole tile is hidden, stepping back by
  // sy gives minus the distance to the next tile: y = -8, height 5 and sy = 10 turn 8 into -2, a
  // gap of two rows.
  int64_t srcRow = std::max<int64_t>(-y, 0);
  while (srcRow >= srcHeight) srcRow -= sy;
  while (firstSrcCol >= srcWidth) firstSrcCol -= sx;

  const size_t bpp = static_cast<size_t>(BytesPerPixel());
  int64_t row = std::max<int64_t>(y, 0);
  while (row < height) {
    if (srcRow < 0) {  // gap between tile rows
      ++row;
      ++srcRow;
      continue;
    }
    if (row >= 0) {
      uint8_t* dst = Row(static_cast<int>(row));
      const uint8_t* src = source.Row(static_cast<int>(srcRow));
      int64_t col = firstCol;
      int64_t srcCol = firstSrcCol;
      while (col < width) {
        if (srcCol < 0) {  // gap between tile columns
          col -= srcCol;
          srcCol = 0;
          continue;
        }
        int64_t n = std::min(srcWidth - srcCol, width - col);
        const int64_t next = col + sx - srcCol;
        // Overlapping copies: the next copy overwrites everything past its start, so stop there.
        if (next < width) n = std::min(n, next - col);
        // n can be zero or negative when a gap runs past the right edge, or when the visible part
        // of the first tile is wholly overwritten by the next copy.
        if (n > 0) std::memcpy(dst + col * bpp, src + srcCol * bpp, static_cast<size_t>(n) * bpp);
        col = next;
        srcCol = 0;
      }
    }
    if (++srcRow == srcHeight) {
      srcRow = 0;
      // Jumps to the next tile's first row, skipping a gap or backing up over an overlap: a 5-row
      // tile starting at row 0 with sy = 3 ends at row 4 and continues at 4 + 3 - 5 + 1 = 3.
      row += sy - srcHeight + 1;
    } else {
      ++row;
    }
  }
  return true;
}

// ---- CRvBmp32 -----------------------------------------------------------------------------------------------

CRvBmp32::CRvBmp32(int width, int height)
    : CRvBmp(width, height, width > 0 && width <= (INT32_MAX / 4) ? width * 4 : -1, 32) {}

CRvBmp32::CRvBmp32(int width, int height, int stride) : CRvBmp(width, height, stride, 32) {}

std::unique_ptr<CRvBmp32> CRvBmp32::Clone32() const {
  if (IsEmpty()) return nullptr;
  // Keeps the same stride, custom or not, so one copy of the whole block is enough.
  auto copy = std::make_unique<CRvBmp32>(m_width, m_height, m_stride);
  if (copy->IsEmpty() || copy->m_width <= 0 || copy->m_height <= 0) return nullptr;
  std::memcpy(copy->m_data, m_data, BlockSize());
  return copy;
}

std::unique_ptr<CRvBmp> CRvBmp32::Clone() const { return Clone32(); }

uint32_t CRvBmp32::PixelAt(int x, int y) const {
  // Widened before adding so the byte offset is not limited to int. Bytes 10 20 30 FF in memory
  // come back as 0xFF302010.
  const uint8_t* p = Row(y) + 4 * static_cast<ptrdiff_t>(x);
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

void CRvBmp32::SetPixel(int x, int y, uint32_t argb) {
  uint8_t* p = Row(y) + 4 * static_cast<ptrdiff_t>(x);
  p[0] = static_cast<uint8_t>(argb);
  p[1] = static_cast<uint8_t>(argb >> 8);
  p[2] = static_cast<uint8_t>(argb >> 16);
  p[3] = static_cast<uint8_t>(argb >> 24);
}

bool CRvBmp32::WriteBmp(std::FILE* file, bool topDown, uint32_t pixelsPerMetre) const {
  return WriteBmpTo(*this, file, topDown, pixelsPerMetre);
}

int CRvBmp32::DrawToDC(PaintTarget& dc, int x, int y, bool topDown) const {
  return DrawBmpTo(*this, dc, x, y, topDown);
}

// ---- CRvBmp8 ------------------------------------------------------------------------------------------------

CRvBmp8::CRvBmp8(int width, int height)
    : CRvBmp(width, height, width > 0 && width <= INT32_MAX - 3 ? (width + 3) & ~3 : -1, 8) {}

std::unique_ptr<CRvBmp8> CRvBmp8::Clone8() const {
  if (IsEmpty()) return nullptr;
  auto copy = std::make_unique<CRvBmp8>(m_width, m_height);
  // This constructor derives the stride from the width, so it is compared first: the single block
  // copy needs both layouts to be equal.
  if (copy->IsEmpty() || copy->m_width <= 0 || copy->m_height <= 0 || copy->m_stride != m_stride) return nullptr;
  std::memcpy(copy->m_data, m_data, BlockSize());
  return copy;
}

std::unique_ptr<CRvBmp> CRvBmp8::Clone() const { return Clone8(); }

std::unique_ptr<CRvBmp8> CRvBmp8::ToGray8() const { return Clone8(); }

bool CRvBmp8::WriteBmp(std::FILE* file, bool topDown, uint32_t pixelsPerMetre) const {
  return WriteBmpTo(*this, file, topDown, pixelsPerMetre);
}

int CRvBmp8::DrawToDC(PaintTarget& dc, int x, int y, bool topDown) const { return DrawBmpTo(*this, dc, x, y, topDown); }

}  // namespace folivra
