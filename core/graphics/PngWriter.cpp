// A PNG file is a signature and chunks of length, type, data and CRC-32 (of type and data). We write IHDR, PLTE
// for palette files, one IDAT holding the zlib stream of all rows, and IEND. Rows go unfiltered: pages are
// tiled paper and repeated glyph shapes, and unfiltered rows keep those repeats byte-exact for the matcher, so
// the fastest levels already make files smaller than libpng's defaults with its adaptive filters.

#include "graphics/PngWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__) || (defined(__x86_64__) && defined(__GNUC__))
#include <immintrin.h>
#endif

namespace folivra {

namespace {

constexpr uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type, CRC
constexpr size_t kHeaderChunk = kChunkOverhead + 13;
constexpr int kColourTypeRgb = 2;
constexpr int kColourTypePalette = 3;

void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Fills in length, type and CRC around `length` data bytes already at chunk + 8; returns the end of the chunk.
uint8_t* CloseChunk(uint8_t* chunk, const char* type, size_t length) {
  PutBE32(chunk, static_cast<uint32_t>(length));
  std::memcpy(chunk + 4, type, 4);
  PutBE32(chunk + 8 + length, libdeflate_crc32(0, chunk + 4, length + 4));
  return chunk + kChunkOverhead + length;
}

const uint8_t* SourceRow(const CRvBmp32& bmp, RowOrder order, int r) {
  return bmp.Row(order == RowOrder::BottomUp ? bmp.m_height - 1 - r : r);
}

uint32_t LoadPixel(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

namespace {

// Blue, green, red, alpha as a little-endian word; byte-swapped and shifted it is red, green, blue, 0 in memory.
// Each store writes one byte too many, which the next pixel (or the next row's filter byte, or the spare bytes
// at the end) overwrites.
uint8_t* PackRgbRow(const uint8_t* p, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x, p += 4, out += 3) {
    const uint32_t rgb = __builtin_bswap32(LoadPixel(p)) >> 8;
    std::memcpy(out, &rgb, 4);
  }
  return out;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pixels a step with one byte shuffle; each store spills four bytes, overwritten as above.
__attribute__((target("ssse3"))) uint8_t* PackRgbRowSsse3(const uint8_t* p, int width, uint8_t* out) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  int x = 0;
  for (; x + 4 <= width; x += 4, p += 16, out += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
  }
  return PackRgbRow(p, width - x, out);
}
#endif

using PackRowFn = uint8_t* (*)(const uint8_t*, int, uint8_t*);

PackRowFn ChoosePackRgbRow() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("ssse3")) return PackRgbRowSsse3;
#endif
  return PackRgbRow;
}

}  // namespace

void PackRgbRows(const CRvBmp32& bmp, RowOrder order, uint8_t* out) {
  static const PackRowFn packRow = ChoosePackRgbRow();
  for (int r = 0; r < bmp.m_height; ++r) {
    *out++ = 0;
    out = packRow(SourceRow(bmp, order, r), bmp.m_width, out);
  }
}

namespace {

// Palette indices of the colours met so far, by open addressing over sixteen times the most colours, so that nearly
// every colour sits in its first slot and the lookup of a pixel takes no branch the processor mispredicts. A slot
// holds colour + 1; 0 marks it free.
struct PaletteIndex {
  static constexpr uint32_t kSlots = 4096;
  uint32_t keys[kSlots] = {};
  uint8_t indices[kSlots];
  int count = 0;
  uint8_t* palette;  // red, green, blue of each colour, in order of first appearance

  // The index of a 24-bit colour, adding it when new; false when it would be the 257th.
  bool Find(uint32_t colour, uint8_t& index) {
    uint32_t slot = (colour * 0x9E3779B1u) >> 20;
    while (keys[slot] != colour + 1) {
      if (keys[slot] == 0) {
        if (count == 256) return false;
        keys[slot] = colour + 1;
        indices[slot] = static_cast<uint8_t>(count);
        palette[3 * count + 0] = static_cast<uint8_t>(colour >> 16);
        palette[3 * count + 1] = static_cast<uint8_t>(colour >> 8);
        palette[3 * count + 2] = static_cast<uint8_t>(colour);
        ++count;
        break;
      }
      slot = (slot + 1) & (kSlots - 1);
    }
    index = indices[slot];
    return true;
  }
};

// The colour of the last pixel looked up and its index: what the next pixels are compared with, many at a time.
struct Run {
  uint32_t colour = 0xFFFFFFFFu;  // no 24-bit colour at first
  uint8_t index = 0;
};

// The pixels [x, stop) of a row one by one, leaving the last one in `run`. False past 256 colours.
inline bool IndexPixels(PaletteIndex& table, const uint8_t*& p, int& x, int stop, uint8_t*& out, Run& run) {
  for (; x < stop; ++x, p += 4) {
    run.colour = LoadPixel(p) & 0xFFFFFFu;
    if (!table.Find(run.colour, run.index)) return false;
    *out++ = run.index;
  }
  return true;
}

// The row functions keep the run and the output in locals, as every byte they store could alias what a reference
// points at, and return the end of the row's indices, or null past 256 colours.

// One row: pages are mostly runs of the background, four pixels a compare while the colour stays.
uint8_t* PackIndexedRow(PaletteIndex& table, const uint8_t* p, int width, uint8_t* out, Run& lastRun) {
  Run run = lastRun;
  int x = 0;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
#endif
  while (x < width) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int32_t>(run.colour));
    const uint32_t four = run.index * 0x01010101u;
    while (x + 4 <= width) {
      const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), rgb);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, want)) != 0xFFFF) break;
      std::memcpy(out, &four, 4);
      out += 4;
      p += 16;
      x += 4;
    }
    // Then the four pixels that broke the run (or the row's last few) one by one.
    const int stop = std::min(x + 4, width);
#else
    const int stop = width;
#endif
    if (!IndexPixels(table, p, x, stop, out, run)) return nullptr;
  }
  lastRun = run;
  return out;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Lanes of all ones where one of the eight pixels at p has the colour `want` (0RGB).
__attribute__((target("avx2"))) inline __m256i SameColour(const uint8_t* p, __m256i want) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return _mm256_cmpeq_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0x00FFFFFF)), want);
}

// The same, eight pixels a compare and thirty-two a step through long runs. A broken run is followed by the next
// thirty-two pixels one by one: in a line of text the background seldom comes back for longer, and a lookup per
// pixel costs less than a compare that fails.
__attribute__((target("avx2"))) uint8_t* PackIndexedRowAvx2(PaletteIndex& table, const uint8_t* p, int width,
                                                             uint8_t* out, Run& lastRun) {
  Run run = lastRun;
  int x = 0;
  while (x < width) {
    const __m256i want = _mm256_set1_epi32(static_cast<int32_t>(run.colour));
    const uint64_t eight = run.index * 0x0101010101010101u;
    while (x + 32 <= width) {
      const __m256i all = _mm256_and_si256(_mm256_and_si256(SameColour(p, want), SameColour(p + 32, want)),
                                           _mm256_and_si256(SameColour(p + 64, want), SameColour(p + 96, want)));
      if (_mm256_movemask_epi8(all) != -1) break;
      for (int k = 0; k < 4; ++k) std::memcpy(out + 8 * k, &eight, 8);
      out += 32;
      p += 128;
      x += 32;
    }
    while (x + 8 <= width) {
      if (_mm256_movemask_epi8(SameColour(p, want)) != -1) break;
      std::memcpy(out, &eight, 8);
      out += 8;
      p += 32;
      x += 8;
    }
    const int stop = std::min(x + 32, width);
    if (!IndexPixels(table, p, x, stop, out, run)) return nullptr;
  }
  lastRun = run;
  return out;
}
#endif

using PackIndexedRowFn = uint8_t* (*)(PaletteIndex&, const uint8_t*, int, uint8_t*, Run&);

PackIndexedRowFn ChoosePackIndexedRow() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) return PackIndexedRowAvx2;
#endif
  return PackIndexedRow;
}

}  // namespace

int PackIndexedRows(const CRvBmp32& bmp, RowOrder order, uint8_t* out, uint8_t* palette, PlainRows plain) {
  static const PackIndexedRowFn packRow = ChoosePackIndexedRow();
  PaletteIndex table;
  table.palette = palette;
  Run run;
  const uint32_t plainColour = plain.colour & 0xFFFFFFu;
  for (int r = 0; r < bmp.m_height; ++r) {
    *out++ = 0;
    const int memoryRow = order == RowOrder::BottomUp ? bmp.m_height - 1 - r : r;
    if (plain.drawn && !plain.drawn[memoryRow] && bmp.m_width > 0) {
      // The pixels of the row, as reading it would find them.
      if (!table.Find(plainColour, run.index)) return 0;
      run.colour = plainColour;
      std::memset(out, run.index, static_cast<size_t>(bmp.m_width));
      out += bmp.m_width;
      continue;
    }
    out = packRow(table, bmp.Row(memoryRow), bmp.m_width, out, run);
    if (!out) return 0;
  }
  return table.count;
}

void PngWriter::FreeCompressor::operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }

PngWriter::PngWriter() = default;
PngWriter::~PngWriter() = default;

libdeflate_compressor* PngWriter::CompressorFor(bool palette) {
  Compressor& c = palette ? m_paletteCompressor : m_rgbCompressor;
  if (!c) c.reset(libdeflate_alloc_compressor(palette ? kPngPaletteLevel : kPngRgbLevel));
  return c.get();
}

bool PngWriter::Encode(const CRvBmp32& bmp, RowOrder order, bool palette, uint32_t pixelsPerMetre, PlainRows plain) {
  m_size = 0;
  m_wrotePalette = false;
  if (bmp.IsEmpty() || bmp.m_width <= 0 || bmp.m_height <= 0) return false;
  const size_t width = static_cast<size_t>(bmp.m_width);
  const size_t height = static_cast<size_t>(bmp.m_height);
  if (!m_rows.Reserve(height * (1 + 3 * width) + kPackSpill)) return false;
  int colours = 0;
  if (palette) colours = PackIndexedRows(bmp, order, m_rows.data, m_palette, plain);
  const bool indexed = colours > 0;
  size_t rowBytes;
  if (indexed) {
    rowBytes = height * (1 + width);
  } else {
    PackRgbRows(bmp, order, m_rows.data);
    rowBytes = height * (1 + 3 * width);
  }
  libdeflate_compressor* compressor = CompressorFor(indexed);
  if (!compressor) return false;

  const size_t paletteChunk = indexed ? kChunkOverhead + 3 * static_cast<size_t>(colours) : 0;
  const size_t resolutionChunk = pixelsPerMetre > 0 ? kChunkOverhead + 9 : 0;
  const size_t idat = sizeof kSignature + kHeaderChunk + paletteChunk + resolutionChunk;
  const size_t bound = libdeflate_zlib_compress_bound(compressor, rowBytes);
  if (!m_file.Reserve(idat + kChunkOverhead + bound + kChunkOverhead)) return false;
  uint8_t* const file = m_file.data;
  std::memcpy(file, kSignature, sizeof kSignature);
  uint8_t* chunk = file + sizeof kSignature;
  PutBE32(chunk + 8, static_cast<uint32_t>(width));
  PutBE32(chunk + 12, static_cast<uint32_t>(height));
  chunk[16] = 8;  // bits per sample (per index)
  chunk[17] = static_cast<uint8_t>(indexed ? kColourTypePalette : kColourTypeRgb);
  chunk[18] = 0;  // deflate
  chunk[19] = 0;  // filter method 0; every row says "none"
  chunk[20] = 0;  // not interlaced
  chunk = CloseChunk(chunk, "IHDR", 13);
  if (indexed) {
    std::memcpy(chunk + 8, m_palette, 3 * static_cast<size_t>(colours));
    chunk = CloseChunk(chunk, "PLTE", 3 * static_cast<size_t>(colours));
  }
  if (pixelsPerMetre > 0) {
    PutBE32(chunk + 8, pixelsPerMetre);
    PutBE32(chunk + 12, pixelsPerMetre);
    chunk[16] = 1;  // the unit is the metre
    chunk = CloseChunk(chunk, "pHYs", 9);
  }
  const size_t deflated = libdeflate_zlib_compress(compressor, m_rows.data, rowBytes, chunk + 8, bound);
  if (deflated == 0) return false;
  chunk = CloseChunk(chunk, "IDAT", deflated);
  chunk = CloseChunk(chunk, "IEND", 0);
  m_size = static_cast<size_t>(chunk - file);
  m_wrotePalette = indexed;
  return true;
}

bool PngWriter::Write(std::FILE* file, const CRvBmp32& bmp, RowOrder order, bool palette, uint32_t pixelsPerMetre,
                      PlainRows plain) {
  return Encode(bmp, order, palette, pixelsPerMetre, plain) && std::fwrite(m_file.data, 1, m_size, file) == m_size;
}

bool PngWriter::Buffer::Reserve(size_t size) {
  if (capacity >= size) return true;
  block.reset(static_cast<uint8_t*>(std::malloc(size)));
  data = block.get();
  capacity = data ? size : 0;
  return data != nullptr;
}

}  // namespace folivra
