// PNG loader (libpng with our error handling and size limits), and our writer on what it decodes: a picture
// that loads, written by PngWriter (RGB and palette) and loaded again, has the same colours.
// Seeds are PNG files of every colour type and depth, Debian's and our own pages; mutations mostly work on
// chunks (PngChunks.h) and keep lengths and CRCs right, so that libpng gets past them.
#include <cstdint>
#include <cstring>
#include <random>

#include "FuzzInput.h"
#include "PngChunks.h"
#include "graphics/PngWriter.h"
#include "graphics/RvImage.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

namespace fz = folivra::fuzz;

// Pictures above this are still loaded, but not written again: the round trip is for variety, not size.
constexpr int64_t kRoundTripPixels = int64_t{1} << 16;
// Headers asking for more pixels than this are not loaded: the bitmap alone would cost a memset of hundreds of
// megabytes per run. The loader's own bound is far above it and checked by the unit tests.
constexpr uint64_t kHarnessPixels = uint64_t{1} << 22;
// The most inflated image data a mutation works on.
constexpr size_t kRawLimit = size_t{1} << 20;

std::unique_ptr<folivra::CRvBmp32> Load(const uint8_t* data, size_t size) {
  fz::MemoryFile file(data, size);
  if (!file.Ok()) return nullptr;
  folivra::CRvImagePNG image;
  if (!image.Load(file.Path())) return nullptr;
  return image.TakeBitmap();
}

void CheckRoundTrip(const folivra::CRvBmp32& picture, folivra::PngWriter& writer, bool palette) {
  if (!writer.Encode(picture, folivra::RowOrder::BottomUp, palette)) __builtin_trap();
  const auto bytes = writer.Bytes();
  const auto again = Load(bytes.data(), bytes.size());
  if (!again || again->m_width != picture.m_width || again->m_height != picture.m_height) __builtin_trap();
  for (int32_t y = 0; y < picture.m_height; ++y) {
    const uint8_t* a = picture.Row(y);
    const uint8_t* b = again->Row(y);
    for (int32_t x = 0; x < picture.m_width; ++x) {
      if (std::memcmp(a + x * 4, b + x * 4, 3) != 0 || b[x * 4 + 3] != 0xFF) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Width and height of a well-placed IHDR.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0 &&
      uint64_t{fz::ReadU32(data + 16)} * fz::ReadU32(data + 20) > kHarnessPixels) {
    return 0;
  }
  const auto picture = Load(data, size);
  if (!picture || int64_t{picture->m_width} * picture->m_height > kRoundTripPixels) return 0;
  static folivra::PngWriter writer;
  CheckRoundTrip(*picture, writer, false);
  CheckRoundTrip(*picture, writer, true);
  return 0;
}

namespace {

std::vector<uint8_t> Bytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// An ancillary (or palette) chunk of a plausible size for the header's colour type.
fz::PngChunk SideChunk(std::mt19937& rng, int colour) {
  switch (rng() % 12) {
    case 0:
      return fz::MakePngChunk("tRNS", Bytes(rng, colour == 0 ? 2 : colour == 2 ? 6 : 1 + rng() % 256));
    case 1:
      return fz::MakePngChunk("PLTE", Bytes(rng, 3 * (1 + rng() % 256)));
    case 2:
      return fz::MakePngChunk("gAMA", {0, 0, static_cast<uint8_t>(rng() % 2 ? 0xB1 : rng()), 0x8F});
    case 3:
      return fz::MakePngChunk("sBIT", Bytes(rng, 1 + rng() % 4));
    case 4:
      return fz::MakePngChunk("bKGD", Bytes(rng, colour == 3 ? 1 : colour == 2 || colour == 6 ? 6 : 2));
    case 5:
      return fz::MakePngChunk("sRGB", {static_cast<uint8_t>(rng() % 5)});
    case 6:
      return fz::MakePngChunk("cHRM", Bytes(rng, 32));
    case 7:
      return fz::MakePngChunk("hIST", Bytes(rng, 2 * (1 + rng() % 256)));
    case 8:
      return fz::MakePngChunk("pHYs", Bytes(rng, 9));
    case 9: {
      std::vector<uint8_t> text{'T', 'i', 't', 'l', 'e', 0};
      const auto more = Bytes(rng, rng() % 16);
      text.insert(text.end(), more.begin(), more.end());
      return fz::MakePngChunk(rng() % 2 ? "tEXt" : "zTXt", text);
    }
    case 10:
      return fz::MakePngChunk("iCCP", {'i', 'c', 'c', 0, 0, 0x78, 0x9C, 0x03, 0, 0, 0, 0, 1});
    default:
      return fz::MakePngChunk("tIME", Bytes(rng, 7));
  }
}

// A header changed: a small size, a depth and colour type (most of them pairs libpng takes), interlacing; then,
// most of the time, image data of the size it asks for, of random rows with random filter bytes.
void ChangeHeader(std::vector<fz::PngChunk>& chunks, fz::PngChunk& ihdr, std::mt19937& rng) {
  static constexpr uint8_t kPairs[][2] = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {8, 2}, {16, 2}, {1, 3},
                                          {2, 3}, {4, 3}, {8, 3}, {8, 4}, {16, 4}, {8, 6}, {16, 6}};
  uint8_t* h = ihdr.data.data();
  switch (rng() % 4) {
    case 0: {
      const uint32_t w = 1 + rng() % 70, hh = 1 + rng() % 70;
      for (int i = 0; i < 4; ++i) {
        h[i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        h[4 + i] = static_cast<uint8_t>(hh >> (24 - 8 * i));
      }
      break;
    }
    case 1: {
      const auto& p = kPairs[rng() % std::size(kPairs)];
      h[8] = p[0];
      h[9] = p[1];
      break;
    }
    case 2:
      h[12] ^= 1;
      break;
    default:
      h[8 + rng() % 5] = static_cast<uint8_t>(rng() % 3 ? rng() % 17 : rng());
      break;
  }
  if (rng() % 4 == 0) return;
  const auto raw = fz::RawImageBytes(fz::ReadU32(h), fz::ReadU32(h + 4), h[8], h[9], h[12], kRawLimit);
  if (!raw) return;
  std::vector<uint8_t> data = Bytes(rng, *raw);
  // Rows of one value compress and show filters at work; a filter byte above 4 is an error libpng reports.
  if (rng() % 2) std::fill(data.begin(), data.end(), static_cast<uint8_t>(rng()));
  const uint32_t width = fz::ReadU32(h), channels = h[9] == 2 ? 3 : h[9] == 4 ? 2 : h[9] == 6 ? 4 : 1;
  const size_t row = 1 + (size_t{width} * channels * h[8] + 7) / 8;
  if (h[12] == 0) {
    for (size_t at = 0; at < data.size(); at += row) data[at] = static_cast<uint8_t>(rng() % 16 ? rng() % 5 : rng());
  }
  fz::ReplaceImageData(chunks, data, static_cast<int>(rng() % 10), 1 + rng() % 3);
}

}  // namespace

// A fifth of the mutations change bytes as they are (CRCs then mostly wrong); the rest change a chunk's data,
// the image data inflated, the header, or which chunks there are, and write the file with its CRCs right.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937 rng(seed);
  auto chunks = fz::ReadPngChunks(std::span<const uint8_t>(data, size));
  if (!chunks || chunks->empty() || rng() % 5 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  auto& c = *chunks;
  fz::PngChunk* ihdr = c.front().Is("IHDR") && c.front().data.size() == 13 ? &c.front() : nullptr;
  const int colour = ihdr ? ihdr->data[9] : 2;
  switch (rng() % 6) {
    case 0:
    case 1: {  // one chunk's data
      auto& chunk = c[rng() % c.size()];
      chunk.data.resize(chunk.data.size() * 2 + 16);
      chunk.data.resize(LLVMFuzzerMutate(chunk.data.data(), (chunk.data.size() - 16) / 2, chunk.data.size()));
      break;
    }
    case 2: {  // the image data, inflated
      auto raw = fz::InflateImageData(c, kRawLimit);
      if (!raw || raw->empty()) return LLVMFuzzerMutate(data, size, maxSize);
      const size_t n = raw->size();
      raw->resize(n + n / 8 + 8);
      raw->resize(LLVMFuzzerMutate(raw->data(), n, raw->size()));
      fz::ReplaceImageData(c, *raw, static_cast<int>(rng() % 10), 1 + rng() % 3);
      break;
    }
    case 3:
      if (!ihdr) return LLVMFuzzerMutate(data, size, maxSize);
      ChangeHeader(c, *ihdr, rng);
      break;
    case 4:  // a chunk added before the image data
    {
      size_t at = 1;
      while (at < c.size() && !c[at].Is("IDAT") && rng() % 3) ++at;
      c.insert(c.begin() + static_cast<std::ptrdiff_t>(std::min(at, c.size())), SideChunk(rng, colour));
      break;
    }
    default: {  // a chunk removed, doubled or moved
      const size_t i = rng() % c.size(), j = rng() % c.size();
      switch (rng() % 3) {
        case 0:
          c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        case 1:
          c.insert(c.begin() + static_cast<std::ptrdiff_t>(j), c[i]);
          break;
        default:
          std::swap(c[i], c[j]);
          break;
      }
      break;
    }
  }
  const auto out = fz::WritePngChunks(c);
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
