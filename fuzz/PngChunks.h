#pragma once
// A PNG file as its chunks, for the png harness's mutations: a chunk's data can change and the file is written
// again with correct lengths and CRCs, so that libpng reads past the chunk instead of stopping at its CRC.
// The image data can be inflated, changed and deflated again (zlib). Harness code only.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace folivra::fuzz {

inline constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngChunk {
  std::array<char, 4> type{};
  std::vector<uint8_t> data;

  bool Is(const char* t) const { return std::memcmp(type.data(), t, 4) == 0; }
};

inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The chunks of a file that starts with the signature; what follows the last whole chunk is dropped. None
// without the signature.
inline std::optional<std::vector<PngChunk>> ReadPngChunks(std::span<const uint8_t> file) {
  if (file.size() < 8 || std::memcmp(file.data(), kPngSignature.data(), 8) != 0) return std::nullopt;
  std::vector<PngChunk> chunks;
  size_t at = 8;
  while (file.size() - at >= 12) {
    const uint32_t length = ReadU32(file.data() + at);
    if (length > file.size() - at - 12) break;
    PngChunk chunk;
    std::memcpy(chunk.type.data(), file.data() + at + 4, 4);
    chunk.data.assign(file.data() + at + 8, file.data() + at + 8 + length);
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

inline std::vector<uint8_t> WritePngChunks(const std::vector<PngChunk>& chunks) {
  std::vector<uint8_t> out(kPngSignature.begin(), kPngSignature.end());
  for (const PngChunk& c : chunks) {
    PutU32(out, static_cast<uint32_t>(c.data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), c.type.begin(), c.type.end());
    out.insert(out.end(), c.data.begin(), c.data.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
  }
  return out;
}

inline PngChunk MakePngChunk(const char* type, std::vector<uint8_t> data) {
  PngChunk c;
  std::memcpy(c.type.data(), type, 4);
  c.data = std::move(data);
  return c;
}

// The zlib stream of all IDAT chunks inflated, up to `limit` bytes; none when it does not inflate.
inline std::optional<std::vector<uint8_t>> InflateImageData(const std::vector<PngChunk>& chunks, size_t limit) {
  std::vector<uint8_t> stream;
  for (const PngChunk& c : chunks) {
    if (c.Is("IDAT")) stream.insert(stream.end(), c.data.begin(), c.data.end());
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::vector<uint8_t> out(limit);
  z.next_in = stream.data();
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int r = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  if (r != Z_STREAM_END && r != Z_BUF_ERROR) return std::nullopt;
  return out;
}

// The IDAT chunks replaced, in place of the first, by `raw` deflated and cut into `pieces` chunks.
inline void ReplaceImageData(std::vector<PngChunk>& chunks, const std::vector<uint8_t>& raw, int level, size_t pieces) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> stream(size);
  if (compress2(stream.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK) return;
  stream.resize(size);
  size_t first = chunks.size();
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i].Is("IDAT")) {
      first = std::min(first, i);
      chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(i--));
    }
  }
  if (first == chunks.size() && !chunks.empty() && chunks.back().Is("IEND")) first = chunks.size() - 1;
  pieces = std::max<size_t>(1, std::min(pieces, stream.size()));
  const size_t step = (stream.size() + pieces - 1) / pieces;
  std::vector<PngChunk> idat;
  for (size_t at = 0; at < stream.size() || idat.empty(); at += step) {
    const size_t end = std::min(stream.size(), at + step);
    idat.push_back(
        MakePngChunk("IDAT", std::vector<uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(std::min(at, end)),
                                                  stream.begin() + static_cast<std::ptrdiff_t>(end))));
  }
  chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(std::min(first, chunks.size())), idat.begin(), idat.end());
}

// Bytes of the filtered image data an IHDR asks for (a filter byte per row, Adam7 passes when interlaced); none
// when the header is not one libpng takes or the data would pass `limit`.
inline std::optional<size_t> RawImageBytes(uint32_t width, uint32_t height, int depth, int colour, int interlace,
                                           size_t limit) {
  const int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
  if (channels == 0 || width == 0 || height == 0) return std::nullopt;
  const auto rows = [&](uint64_t w, uint64_t h) -> uint64_t {
    if (w == 0 || h == 0) return 0;
    return h * (1 + (w * static_cast<uint64_t>(channels * depth) + 7) / 8);
  };
  uint64_t total = 0;
  if (interlace == 1) {
    static constexpr int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; ++p) {
      const uint64_t w = width > uint32_t(x0[p]) ? (width - x0[p] + dx[p] - 1) / dx[p] : 0;
      const uint64_t h = height > uint32_t(y0[p]) ? (height - y0[p] + dy[p] - 1) / dy[p] : 0;
      total += rows(w, h);
    }
  } else {
    total = rows(width, height);
  }
  if (total > limit) return std::nullopt;
  return static_cast<size_t>(total);
}

}  // namespace folivra::fuzz
