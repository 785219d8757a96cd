// Reading BMP files into a CRvBmp32 (top-down rows, alpha 255).

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/RvBmp.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace folivra {

namespace {

// Decodes uncompressed BMP data into a top-down CRvBmp32 with alpha 255. The file loaders and
// DecodeBmp wrap their input in a ByteSource and meet in Decode, which reads through that
// interface alone. Decode checks the header, the pixel limit, the palette and the room for the
// rows before it allocates the bitmap, then fetches and converts one stored row at a time.
// Failures come back as an empty bitmap, even when some rows were already converted.
constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kInfoHeaderSize = 40;

// Built from single bytes, so the result is little-endian on any host and `p` needs no alignment.
uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Where the bytes come from: a file read piecewise (so a huge file is never read whole) or a buffer.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Exactly `count` bytes at `offset`, or false.
  virtual bool Read(uint64_t offset, void* out, size_t count) const = 0;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(const ReadOnlyFile& file) : m_file(file) {}
  uint64_t Size() const override { return m_file.Size(); }
  bool Read(uint64_t offset, void* out, size_t count) const override { return m_file.ReadExactAt(offset, out, count); }

 private:
  // Borrowed, so the file must outlive this source; LoadBmpFile keeps both alive for the whole
  // Decode call.
  const ReadOnlyFile& m_file;
};

class MemorySource final : public ByteSource {
 public:
  // A null pointer counts as zero bytes, so the header read fails instead of touching it.
  MemorySource(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}
  uint64_t Size() const override { return m_size; }
  bool Read(uint64_t offset, void* out, size_t count) const override {
    // Compared by subtraction because offset + count could wrap; the first test keeps the
    // difference from going below zero.
    if (offset > m_size || count > m_size - offset) return false;
    if (count) std::memcpy(out, m_bytes + offset, count);
    return true;
  }

 private:
  const uint8_t* m_bytes;
  uint64_t m_size;
};

CRvBmp32 Decode(const ByteSource& in, int64_t maxPixels, PictureHeader* header) {
  uint8_t info[kInfoHeaderSize];
  if (!in.Read(kFileHeaderSize, info, sizeof info)) return {};
  const uint32_t headerSize = GetU32(info);
  const int32_t width = static_cast<int32_t>(GetU32(info + 4));
  const int32_t height = static_cast<int32_t>(GetU32(info + 8));
  const int bits = GetU16(info + 14);
  const uint32_t compression = GetU32(info + 16);
  const uint32_t coloursUsed = GetU32(info + 32);

  // Older 12-byte headers have another layout; run-length and bit-field files are not decoded.
  if (headerSize < kInfoHeaderSize || compression != 0) return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return {};
  // INT32_MIN is refused because negating it on the next line would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN) return {};
  const int rows = height < 0 ? -height : height;
  // Filled before the limit test, so a caller still learns the size of a picture refused as too
  // large.
  if (header) *header = PictureHeader{true, static_cast<uint32_t>(width), static_cast<uint32_t>(rows)};
  if (static_cast<int64_t>(width) * rows > std::min(maxPixels, kMaxBmpPixels)) return {};

  // Palette and rows follow the information header; larger (V4/V5) headers are skipped by their size.
  uint64_t pos = kFileHeaderSize + headerSize;
  uint32_t palette[256] = {};  // B,G,R as read, alpha forced later; indices past the file's entries are black
  if (bits <= 8) {
    const uint64_t maxEntries = uint64_t{1} << bits;
    const uint64_t entries = coloursUsed ? coloursUsed : maxEntries;
    if (entries * 4 > in.Size()) return {};
    uint8_t raw[256 * 4];
    // An 8-bit file claiming 300 entries has 256 read, which is all `raw` holds, yet `pos` moves
    // on by 1200 bytes to reach the rows.
    const uint64_t kept = std::min(entries, maxEntries);
    if (!in.Read(pos, raw, static_cast<size_t>(kept * 4))) return {};
    for (uint64_t i = 0; i < kept; ++i) palette[i] = GetU32(raw + 4 * i) & 0xFFFFFF;
    pos += entries * 4;
  }

  // Stored rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving 151 / 32 = 4
  // words, or 16 bytes.
  const uint64_t storedRow = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  // Tested before allocating, so a short file with a large claimed size costs no bitmap.
  if (pos > in.Size() || storedRow * static_cast<uint64_t>(rows) > in.Size() - pos) return {};

  CRvBmp32 bmp(width, rows);
  if (bmp.IsEmpty()) return {};
  std::vector<uint8_t> line(static_cast<size_t>(storedRow));
  for (int r = 0; r < rows; ++r) {
    // Row r of the result is the top row first: a bottom-up file (height > 0) stores it last.
    const uint64_t stored = height > 0 ? static_cast<uint64_t>(rows - 1 - r) : static_cast<uint64_t>(r);
    if (!in.Read(pos + stored * storedRow, line.data(), line.size())) return {};
    uint8_t* out = bmp.Row(r);
    const uint8_t* s = line.data();
    for (int x = 0; x < width; ++x, out += 4) {
      uint32_t bgr;
      switch (bits) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 takes byte 1 shifted right by 5.
          bgr = palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          // Even x takes the high half of the byte, odd x the low half.
          bgr = palette[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          bgr = palette[s[x]];
          break;
        case 24:
          bgr = uint32_t{s[3 * x]} | (uint32_t{s[3 * x + 1]} << 8) | (uint32_t{s[3 * x + 2]} << 16);
          break;
        default:
          // The fourth stored byte is ignored.
          bgr = uint32_t{s[4 * x]} | (uint32_t{s[4 * x + 1]} << 8) | (uint32_t{s[4 * x + 2]} << 16);
          break;
      }
      out[0] = static_cast<uint8_t>(bgr);
      out[1] = static_cast<uint8_t>(bgr >> 8);
      out[2] = static_cast<uint8_t>(bgr >> 16);
      out[3] = 255;
    }
  }
  return bmp;
}

}  // namespace

CRvBmp32 CRvBmp32::DecodeBmp(const uint8_t* bytes, size_t size) {
  return Decode(MemorySource(bytes, size), kMaxBmpPixels, nullptr);
}

CRvBmp32 CRvBmp32::LoadBmpFile(const std::string& utf8Path) {
  return LoadBmpFile(utf8Path, kMaxBmpPixels, nullptr, nullptr);
}

CRvBmp32 CRvBmp32::LoadBmpFile(const std::string& utf8Path, int64_t maxPixels, PictureHeader* header,
                               ReadFailure* failure) {
  ReadOnlyFile file;
  // `failure` goes to Open alone; Decode reports its own refusals just by the empty bitmap.
  if (!file.Open(utf8Path, failure)) return {};
  return Decode(FileSource(file), maxPixels, header);
}

CRvBmp32 CRvBmp32::LoadBmpFile(std::u16string_view path) { return LoadBmpFile(Utf16ToUtf8(path)); }

}  // namespace folivra
