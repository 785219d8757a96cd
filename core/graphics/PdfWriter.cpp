/*
 * Turns PNG files into a PDF written front to back. AddPngPage has ReadPng pick out the size,
 * palette and compressed rows, then emits three objects whose numbers follow from the count of
 * pages so far. Output goes through Write, which advances m_offset, and BeginObject stores that
 * offset under the object's number. Close needs those offsets for the cross-reference table, so
 * the calls must run Open, AddPngPage for each page, then Close.
 */
#include "graphics/PdfWriter.h"

#include <cinttypes>
#include <cstring>

namespace folivra {

namespace {

constexpr uint8_t kPngSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
// Object 1 is the catalogue, 2 the page tree; each page takes three from 3 on: page, content, image.
constexpr uint32_t kCatalogue = 1;
constexpr uint32_t kPageTree = 2;

// Widens the upper bytes before shifting: a first byte of 128 or more shifted by 24 as a plain int
// would not fit.
uint32_t BE32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

struct PngPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  bool indexed = false;
  // A view into the caller's PNG bytes, so it must not outlive them.
  std::span<const uint8_t> palette;  // red, green, blue per colour
  std::vector<uint8_t> zlib;         // the IDAT chunks' data joined
};

// The parts of a PNG the PDF needs; false for what PDF cannot take as it is.
bool ReadPng(std::span<const uint8_t> png, PngPicture& out) {
  if (png.size() < sizeof kPngSignature || std::memcmp(png.data(), kPngSignature, sizeof kPngSignature) != 0) {
    return false;
  }
  size_t at = sizeof kPngSignature;
  bool header = false;
  // 12 is the length, type and CRC of a chunk with no data. The condition also keeps the
  // subtraction below from wrapping, so a huge length is rejected instead of overflowing a sum.
  while (at + 12 <= png.size()) {
    const uint32_t length = BE32(png.data() + at);
    if (length > png.size() - at - 12) return false;
    const uint8_t* type = png.data() + at + 4;
    const uint8_t* data = type + 4;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13) return false;
      out.width = BE32(data);
      out.height = BE32(data + 4);
      const uint8_t depth = data[8];
      const uint8_t colour = data[9];
      // 8-bit RGB or palette, deflate, filter method 0, not interlaced.
      if (depth != 8 || (colour != 2 && colour != 3) || data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
      if (out.width == 0 || out.height == 0) return false;
      out.indexed = colour == 3;
      header = true;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      if (length == 0 || length % 3 != 0 || length > 768) return false;
      out.palette = {data, length};
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // A zlib stream may be split between IDAT chunks at any byte, so the pieces are joined in
      // file order.
      out.zlib.insert(out.zlib.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + length;
  }
  return header && !out.zlib.empty() && (!out.indexed || !out.palette.empty());
}

// Pixels as points at `dpi`, with three decimals.
std::string Points(uint32_t pixels, int32_t dpi) {
  // Half the divisor is added to round to the nearest thousandth: 1240 pixels at 150 dpi give
  // 89280075 / 150 = 595200, printed as 595.200. Integer arithmetic keeps the decimal point
  // independent of the locale.
  const uint64_t milli = (uint64_t{pixels} * 72000 + static_cast<uint64_t>(dpi) / 2) / static_cast<uint64_t>(dpi);
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64 ".%03" PRIu64, milli / 1000, milli % 1000);
  return text;
}

}  // namespace

PdfWriter::~PdfWriter() {
  if (m_file) std::fclose(m_file);
}

bool PdfWriter::Write(const std::string& text) {
  return Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool PdfWriter::Write(std::span<const uint8_t> bytes) {
  // A failure sticks: after one short write later calls do nothing, since the recorded offsets
  // would no longer match the file.
  if (m_failed || !m_file) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) m_failed = true;
  m_offset += bytes.size();
  return !m_failed;
}

// Call it directly before writing the object's body, as the current m_offset becomes the object's
// table entry.
bool PdfWriter::BeginObject(uint32_t number) {
  if (m_objectOffsets.size() <= number) m_objectOffsets.resize(number + 1, 0);
  m_objectOffsets[number] = m_offset;
  return Write(std::to_string(number) + " 0 obj\n");
}

bool PdfWriter::Open(const std::string& path) {
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) return false;
  // Slots 0 to 2 are set aside now; Close fills those of the catalogue and page tree, because the
  // list of pages is known only then.
  m_objectOffsets.assign(3, 0);
  // The comment of bytes above 127 tells tools the file is binary.
  return Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

bool PdfWriter::AddPngPage(std::span<const uint8_t> png, int32_t dpi) {
  PngPicture picture;
  if (dpi <= 0 || !m_file || !ReadPng(png, picture)) return false;
  // The first page gets objects 3, 4 and 5, the second 6, 7 and 8. A PNG rejected above uses up no
  // numbers.
  const uint32_t page = 3 + 3 * static_cast<uint32_t>(m_pages.size());
  const std::string width = Points(picture.width, dpi);
  const std::string height = Points(picture.height, dpi);
  const std::string content = "q\n" + width + " 0 0 " + height + " 0 0 cm\n/Im0 Do\nQ\n";

  std::string colourSpace = "/DeviceRGB";
  int colours = 3;
  if (picture.indexed) {
    // The number after the base space is the highest index, not the count: a 6-byte palette holds
    // 2 colours and gives 1.
    colourSpace = "[/Indexed /DeviceRGB " + std::to_string(picture.palette.size() / 3 - 1) + " <";
    static const char kHex[] = "0123456789ABCDEF";
    for (uint8_t b : picture.palette) {
      colourSpace += kHex[b >> 4];
      colourSpace += kHex[b & 15];
    }
    colourSpace += ">]";
    // One sample per pixel. With the column count this tells the predictor the row length, a
    // filter byte plus colours * width bytes.
    colours = 1;
  }
  const std::string columns = std::to_string(picture.width);
  // The chain runs left to right and stops at the first failure, so each BeginObject sees the
  // offset right before its own object.
  const bool written =
      BeginObject(page) &&
      Write("<< /Type /Page /Parent " + std::to_string(kPageTree) + " 0 R /MediaBox [0 0 " + width + " " + height +
            "] /Resources << /XObject << /Im0 " + std::to_string(page + 2) + " 0 R >> >> /Contents " +
            std::to_string(page + 1) + " 0 R >>\nendobj\n") &&
      BeginObject(page + 1) &&
      Write("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\nendobj\n") &&
      BeginObject(page + 2) &&
      Write("<< /Type /XObject /Subtype /Image /Width " + columns + " /Height " + std::to_string(picture.height) +
            " /ColorSpace " + colourSpace + " /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << /Predictor 15" +
            " /Colors " + std::to_string(colours) + " /BitsPerComponent 8 /Columns " + columns + " >> /Length " +
            std::to_string(picture.zlib.size()) + " >>\nstream\n") &&
      Write(picture.zlib) && Write("\nendstream\nendobj\n");
  if (!written) return false;
  m_pages.push_back(page);
  return true;
}

bool PdfWriter::Close() {
  if (!m_file) return false;
  // Without pages no tables are written, but the file is still closed below.
  bool ok = !m_pages.empty();
  std::string kids;
  for (uint32_t page : m_pages) kids += (kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
  ok = ok && BeginObject(kPageTree) &&
       Write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) + " >>\nendobj\n") &&
       BeginObject(kCatalogue) && Write("<< /Type /Catalog /Pages " + std::to_string(kPageTree) + " 0 R >>\nendobj\n");
  // Taken before the table is written, since startxref must give the place where the table begins.
  const uint64_t xref = m_offset;
  std::string table = "xref\n0 " + std::to_string(m_objectOffsets.size()) + "\n0000000000 65535 f \n";
  for (size_t i = 1; i < m_objectOffsets.size(); ++i) {
    // Entries must be exactly 20 bytes, hence the padding and the space before the newline. Object
    // 3 of a file's first page follows the 15-byte header, so its entry starts with 0000000015.
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", m_objectOffsets[i]);
    table += entry;
  }
  table += "trailer\n<< /Size " + std::to_string(m_objectOffsets.size()) + " /Root " + std::to_string(kCatalogue) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  ok = ok && Write(table);
  // Closing flushes buffered bytes and can fail too, so its result counts. Clearing the pointer
  // keeps the destructor from closing the file again.
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  return ok && closed;
}

}  // namespace folivra
