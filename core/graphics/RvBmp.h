#pragma once
// The program's own in-memory bitmaps.
//
// Rows are kept bottom-up: memory row 0 is the lowest row of the picture as seen on screen, row r starts at
// m_data + r * m_stride. Readers of files (LoadBmpFile, the PNG/JPEG loaders) produce top-down rows first and the
// image classes flip them; page images are flipped top-down before they are written.
// CRvBmp32: 4 bytes per pixel in memory order blue, green, red, alpha (255 opaque); m_stride = m_width * 4.
// CRvBmp8: 1 byte per pixel (grey level or coverage, 0..255); m_stride = m_width rounded up to a multiple of 4.
// Where an 8-bit bitmap is written or drawn, value v shows as grey 255 - v (0 white, 255 black).
// Ownership: a bitmap owns its block; bitmaps never share one (Clone copies). An empty bitmap has m_data null and
// all numbers 0. The five fields are public so that renderers can address pixels directly; treat the four numbers
// as read-only.
// Positions, scales and rectangles taken as int64_t are 20-bit fixed point (1.0 = 1 << 20).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/Matrix2D.h"
#include "platform/PaintTarget.h"
#include "platform/ReadFailure.h"

namespace folivra {

// Bitmaps larger than this many pixels are refused (empty bitmap), whatever asks for them.
inline constexpr int64_t kMaxBmpPixels = int64_t{1} << 28;

class CRvBmp8;
class CRvBmp32;

// The size a picture file's header claims, read before any pixel is decoded.
struct PictureHeader {
  bool read = false;  // the header was there and sound enough to give a size
  uint32_t width = 0;
  uint32_t height = 0;

  uint64_t Pixels() const { return uint64_t{width} * height; }
  friend bool operator==(const PictureHeader&, const PictureHeader&) = default;
};

// Which way a bitmap's memory rows run when it is written out: row 0 at the top (pictures for the writers) or at
// the bottom (pages as rendered).
enum class RowOrder { TopDown, BottomUp };

class CRvBmp {
 public:
  virtual ~CRvBmp();
  CRvBmp(const CRvBmp&) = delete;
  CRvBmp& operator=(const CRvBmp&) = delete;

  // The twelve operations; both bitmap classes offer the same set in this order.

  // Copies the region of this bitmap that starts at (x, y) into dest at (0, 0) (a negative x or y moves the
  // copy right or up in dest instead). False, dest untouched, when dest has another depth or nothing overlaps.
  virtual bool CopyTo(int x, int y, CRvBmp& dest) const = 0;
  // Overwrites every pixel of dest with a bilinear sample of this bitmap through the inverse of m; dest pixel
  // (j, i) sits at (x0 + j, y0 + i) in the space m maps into. False for a dest of another depth or without pixels.
  virtual bool DrawTransformed(const Matrix2D& m, int x0, int y0, CRvBmp& dest) const = 0;
  // A copy with its own block, or null when this bitmap has no pixels or memory runs out.
  virtual std::unique_ptr<CRvBmp> Clone() const = 0;
  // Grey levels (117 B + 601 G + 306 R) >> 10; on an 8-bit bitmap a clone. Null as for Clone.
  virtual std::unique_ptr<CRvBmp8> ToGray8() const = 0;
  // 32-bit: alpha = alpha * ((k & 255) + 1) >> 8. 8-bit: value = value * (k & 255) / 255. Always true.
  virtual bool ScaleAlpha(int k) = 0;
  // Lays mask's pixel (0, 0) on this bitmap's (x, y): alpha (value) = min(alpha, mask) where the mask lies,
  // pixels elsewhere cleared. False, with the whole bitmap cleared, when nothing overlaps.
  virtual bool MaskWith(const CRvBmp8& mask, int x, int y) = 0;
  // Lowers alpha (value) to the coverage of the rectangle [x0, x1) x [y0, y1) for this bitmap placed with its
  // pixel (0, 0) at (px, py) whole pixels; pixels outside are cleared. Always true.
  virtual bool ClipToRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int px, int py) = 0;
  // Writes a complete BMP file (file header, information header [+ grey palette], rows as stored) at the file's
  // current position. The height field is negative when topDown is set. False when a write fails or there are
  // no pixels.
  virtual bool WriteBmp(std::FILE* file, bool topDown, uint32_t pixelsPerMetre = 0) const = 0;
  // Draws all rows with the top-left corner at window pixel (x, y); with topDown off row 0 is shown at the
  // bottom. Returns the target's result (rows drawn), 0 when there are no pixels.
  virtual int DrawToDC(PaintTarget& dc, int x, int y, bool topDown) const = 0;
  // Scaled copy into dest: scales sx, sy (20-bit, negative mirrors that axis), dest pixel (x, y) takes the first
  // source pixel; nearest pixel or bilinear. False when dest has another depth or either has no pixels or a
  // scale is 0.
  virtual bool StretchNearest(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const = 0;
  virtual bool StretchBilinear(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const = 0;

  // Reverses the order of the rows in place.
  void FlipRows();
  // Repeats `source` over this bitmap from origin (ox, oy) in steps (stepx, stepy), all 20-bit fixed point.
  // Pixels are copied, not blended; pixels no copy covers keep their value. False when source has another depth
  // or no pixels, or a step is below half a pixel.
  bool Tile(const CRvBmp& source, int64_t ox, int64_t oy, int64_t stepx, int64_t stepy);

  bool IsEmpty() const { return m_data == nullptr; }
  int BytesPerPixel() const { return m_bpp / 8; }
  size_t BlockSize() const { return static_cast<size_t>(m_height) * static_cast<size_t>(m_stride); }
  uint8_t* Row(int r) { return m_data + static_cast<ptrdiff_t>(r) * m_stride; }
  const uint8_t* Row(int r) const { return m_data + static_cast<ptrdiff_t>(r) * m_stride; }

  uint8_t* m_data = nullptr;  // points into the owned block; null when empty
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_stride = 0;
  int32_t m_bpp = 0;

 protected:
  CRvBmp() = default;
  // Allocates a zeroed block; on absurd sizes or when memory runs out the bitmap stays empty.
  CRvBmp(int width, int height, int stride, int bpp);
  CRvBmp(CRvBmp&& other) noexcept;
  CRvBmp& operator=(CRvBmp&& other) noexcept;
  void Reset();

 private:
  // From calloc: a large block comes as fresh zero pages that take memory only once written, so a picture whose
  // header claims a large size but whose data ends early costs what was decoded, not what was claimed.
  struct FreeBlock {
    void operator()(uint8_t* block) const { std::free(block); }
  };
  std::unique_ptr<uint8_t[], FreeBlock> m_block;
};

class CRvBmp32 final : public CRvBmp {
 public:
  CRvBmp32() = default;
  // Zeroed (black, alpha 0) bitmap of width x height with stride width * 4.
  CRvBmp32(int width, int height);
  // As above with an explicit stride (a multiple of 4, at least width * 4); empty otherwise.
  CRvBmp32(int width, int height, int stride);
  CRvBmp32(CRvBmp32&& other) noexcept = default;
  CRvBmp32& operator=(CRvBmp32&& other) noexcept = default;
  ~CRvBmp32() override = default;

  // Reads an uncompressed 1, 4, 8, 24 or 32-bit BMP file. Top-down rows, alpha 255. Any other file, a short or
  // malformed one, or one above kMaxBmpPixels gives an empty bitmap.
  static CRvBmp32 LoadBmpFile(std::u16string_view path);
  static CRvBmp32 LoadBmpFile(const std::string& utf8Path);
  // The same, refusing a picture of more than `maxPixels` before decoding it; `header` gets the size the file
  // claims and `failure` why the file could not be opened (each may be null).
  static CRvBmp32 LoadBmpFile(const std::string& utf8Path, int64_t maxPixels, PictureHeader* header,
                              ReadFailure* failure);
  // The same decoder over the bytes of a whole file (from "BM").
  static CRvBmp32 DecodeBmp(const uint8_t* bytes, size_t size);

  std::unique_ptr<CRvBmp32> Clone32() const;
  // Pixel (x, y) of memory row y as 0xAARRGGBB; no bounds check.
  uint32_t PixelAt(int x, int y) const;
  void SetPixel(int x, int y, uint32_t argb);

  bool CopyTo(int x, int y, CRvBmp& dest) const override;
  bool DrawTransformed(const Matrix2D& m, int x0, int y0, CRvBmp& dest) const override;
  std::unique_ptr<CRvBmp> Clone() const override;
  std::unique_ptr<CRvBmp8> ToGray8() const override;
  bool ScaleAlpha(int k) override;
  bool MaskWith(const CRvBmp8& mask, int x, int y) override;
  bool ClipToRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int px, int py) override;
  bool WriteBmp(std::FILE* file, bool topDown, uint32_t pixelsPerMetre = 0) const override;
  int DrawToDC(PaintTarget& dc, int x, int y, bool topDown) const override;
  bool StretchNearest(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const override;
  bool StretchBilinear(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const override;
};

class CRvBmp8 final : public CRvBmp {
 public:
  CRvBmp8() = default;
  // Zeroed bitmap of width x height, stride width rounded up to a multiple of 4.
  CRvBmp8(int width, int height);
  CRvBmp8(CRvBmp8&& other) noexcept = default;
  CRvBmp8& operator=(CRvBmp8&& other) noexcept = default;
  ~CRvBmp8() override = default;

  std::unique_ptr<CRvBmp8> Clone8() const;
  uint8_t ValueAt(int x, int y) const { return Row(y)[x]; }

  bool CopyTo(int x, int y, CRvBmp& dest) const override;
  bool DrawTransformed(const Matrix2D& m, int x0, int y0, CRvBmp& dest) const override;
  std::unique_ptr<CRvBmp> Clone() const override;
  std::unique_ptr<CRvBmp8> ToGray8() const override;
  bool ScaleAlpha(int k) override;
  bool MaskWith(const CRvBmp8& mask, int x, int y) override;
  bool ClipToRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int px, int py) override;
  bool WriteBmp(std::FILE* file, bool topDown, uint32_t pixelsPerMetre = 0) const override;
  int DrawToDC(PaintTarget& dc, int x, int y, bool topDown) const override;
  bool StretchNearest(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const override;
  bool StretchBilinear(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const override;
};

}  // namespace folivra
