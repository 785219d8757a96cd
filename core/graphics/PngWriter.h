#pragma once
// Writes PNG files of our own making: 8-bit RGB, or 8-bit palette when asked and the picture holds at most 256
// colours; rows unfiltered, one IDAT chunk deflated in a single call by libdeflate. libpng only reads.
//
// Pixels are CRvBmp32 bytes blue, green, red, alpha; alpha is not written. Row order: a top-down bitmap is read
// from memory row 0, a bottom-up one (a rendered page) from its last row, so the file's first row is always the
// top of the picture and no bitmap is flipped or copied.
// One writer keeps its compressors and buffers from file to file: a thread that writes many pages keeps one
// writer; writers are not shared between threads. Nothing throws; failures return false.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "graphics/RvBmp.h"

struct libdeflate_compressor;

namespace folivra {

// The deflate levels of the two colour types: the fastest that keep pages within a quarter of the size libpng's
// defaults give them.
inline constexpr int kPngRgbLevel = 1;
inline constexpr int kPngPaletteLevel = 2;

// Rows known to hold one colour only, so that packing them need not read them: one flag per memory row of the
// bitmap, 0 where every pixel of the row is `colour` (0xAARRGGBB; alpha is not written). No flags: every row is
// read.
struct PlainRows {
  const uint8_t* drawn = nullptr;
  uint32_t colour = 0;
};

class PngWriter {
 public:
  PngWriter();
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Makes the whole file in memory: a palette file when `palette` is set and the picture has at most 256
  // colours (palette in order of first appearance from the top), RGB otherwise. False for an empty bitmap or
  // when memory runs out. The bytes stay valid until the next call.
  // `pixelsPerMetre` above 0 adds a pHYs chunk giving the resolution.
  // `plain` may name rows of one colour; the file is the same with or without.
  bool Encode(const CRvBmp32& bmp, RowOrder order, bool palette, uint32_t pixelsPerMetre = 0, PlainRows plain = {});
  std::span<const uint8_t> Bytes() const { return {m_file.data, m_size}; }
  // True when the last Encode wrote a palette file.
  bool WrotePalette() const { return m_wrotePalette; }

  // Encode, then the bytes written to the open file. False when either fails.
  bool Write(std::FILE* file, const CRvBmp32& bmp, RowOrder order, bool palette, uint32_t pixelsPerMetre = 0,
             PlainRows plain = {});

 private:
  struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const;
  };
  using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;
  // A block that only grows and is never cleared: pages of one size reuse it without touching it first.
  struct Buffer {
    struct Free {
      void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> block;
    uint8_t* data = nullptr;
    size_t capacity = 0;
    bool Reserve(size_t size);  // false when memory runs out
  };

  libdeflate_compressor* CompressorFor(bool palette);

  Compressor m_rgbCompressor;
  Compressor m_paletteCompressor;
  Buffer m_rows;  // filter byte and samples of every row, top first: what deflate reads
  Buffer m_file;
  size_t m_size = 0;
  uint8_t m_palette[256 * 3] = {};
  bool m_wrotePalette = false;
};

// Bytes the row packers may write past the rows' end.
inline constexpr size_t kPackSpill = 4;

// The rows of a picture, unfiltered, as an RGB PNG holds them: per row a 0 filter byte, then red, green, blue
// of each pixel. `out` has room for height * (1 + 3 * width) + kPackSpill bytes.
void PackRgbRows(const CRvBmp32& bmp, RowOrder order, uint8_t* out);
// The same as palette indices, the palette (red, green, blue) collected in `palette` in order of first
// appearance. The number of colours, or 0 when the picture has more than 256 (`out` is then partly written).
// Rows `plain` names are filled without being read.
int PackIndexedRows(const CRvBmp32& bmp, RowOrder order, uint8_t* out, uint8_t* palette, PlainRows plain = {});

}  // namespace folivra
