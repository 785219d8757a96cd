#pragma once
// An image-only PDF: one page per picture, the picture filling the page, for printing a book's pages. Pages are
// given as the PNG files PngWriter makes (8-bit RGB or palette, not interlaced): their zlib stream of rows goes
// into the PDF as it is, a FlateDecode stream with the PNG predictor, so nothing is decoded or deflated again.
// The page size in points is the picture's size in pixels times 72 / dpi. Paths are UTF-8. Pages are written as
// they are added; memory holds one page's PNG and the offsets. Nothing throws; failures return false.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace folivra {

class PdfWriter {
 public:
  PdfWriter() = default;
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Creates the file (replacing one that is there) and writes the header. False when it cannot be created.
  bool Open(const std::string& path);
  // Adds a page holding the picture of a PNG file's bytes at `dpi` (above 0). False for a PNG this writer does not
  // take (16-bit, grey, alpha, interlaced or damaged) or when writing fails.
  bool AddPngPage(std::span<const uint8_t> png, int32_t dpi);
  // Writes the page tree, the catalogue, the cross-reference table and the trailer, and closes the file. False
  // when writing fails or no page was added.
  bool Close();

  int32_t PageCount() const { return static_cast<int32_t>(m_pages.size()); }

 private:
  bool Write(const std::string& text);
  bool Write(std::span<const uint8_t> bytes);
  // Starts object `number`: records where it begins.
  bool BeginObject(uint32_t number);

  std::FILE* m_file = nullptr;
  uint64_t m_offset = 0;
  bool m_failed = false;
  std::vector<uint64_t> m_objectOffsets;  // by object number; 0 unused
  std::vector<uint32_t> m_pages;          // object numbers of the pages, in order
};

}  // namespace folivra
