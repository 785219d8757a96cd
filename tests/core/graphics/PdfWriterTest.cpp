/*
 * Writes a two-page PDF from PNG pictures, reads the file back and checks its structure as text
 * and its first image as bytes. Picture makes a bitmap with a controlled number of colours and Png
 * encodes it, giving one RGB page and one palette page. The writer is used in the order Open,
 * AddPngPage, Close, and the file is read after Close. The last test checks that misuse is
 * reported through the return values.
 */
#include "graphics/PdfWriter.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "graphics/PngWriter.h"
#include "graphics/RvBmp.h"

namespace folivra {
namespace {

using folivra::testing::ReadBytes;
using folivra::testing::ScratchFolder;

// A small page of `colours` colours in diagonal stripes.
CRvBmp32 Picture(int width, int height, int colours) {
  CRvBmp32 bmp(width, height);
  for (int r = 0; r < height; ++r) {
    uint8_t* row = bmp.Row(r);
    for (int c = 0; c < width; ++c) {
      // The shade grows by one a column and seven a row. For 30 x 20 with 600 colours it peaks at
      // 19 * 7 + 29 = 162 and never wraps; with 5 colours it wraps and gives shades 0 to 4, hence
      // the highest palette index 4 expected below.
      const int shade = (r * 7 + c) % colours;
      row[4 * c + 0] = static_cast<uint8_t>(shade * 3);
      row[4 * c + 1] = static_cast<uint8_t>(255 - shade);
      row[4 * c + 2] = static_cast<uint8_t>(shade >> 1);
      row[4 * c + 3] = 255;
    }
  }
  return bmp;
}

std::vector<uint8_t> Png(const CRvBmp32& bmp, bool palette) {
  PngWriter writer;
  EXPECT_TRUE(writer.Encode(bmp, RowOrder::BottomUp, palette));
  // The bytes are copied out because the writer is destroyed on return.
  return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Every object of the cross-reference table starts where the table says; the streams of the images inflate to
// the rows a PNG reader would filter.
TEST(PdfWriter, PagesHoldThePicturesAtTheirSize) {
  ScratchFolder folder;
  const std::string path = folder.File("book.pdf");
  const CRvBmp32 rgb = Picture(30, 20, 200 * 3);
  const CRvBmp32 few = Picture(17, 9, 5);
  PdfWriter pdf;
  ASSERT_TRUE(pdf.Open(path));
  ASSERT_TRUE(pdf.AddPngPage(Png(rgb, false), 96));
  ASSERT_TRUE(pdf.AddPngPage(Png(few, true), 150));
  // A refused picture must leave the document usable: Close still succeeds and the page count
  // stays at 2.
  EXPECT_FALSE(pdf.AddPngPage(std::vector<uint8_t>{1, 2, 3}, 96)) << "not a PNG";
  ASSERT_TRUE(pdf.Close());
  EXPECT_EQ(pdf.PageCount(), 2);

  const std::vector<uint8_t> bytes = ReadBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  ASSERT_EQ(text.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(text.find("/Type /Pages /Kids [3 0 R 6 0 R] /Count 2"), std::string::npos);
  // 30 x 20 pixels at 96 dpi are 22.5 x 15 points; 17 x 9 at 150 dpi are 8.16 x 4.32.
  EXPECT_NE(text.find("/MediaBox [0 0 22.500 15.000]"), std::string::npos);
  EXPECT_NE(text.find("/MediaBox [0 0 8.160 4.320]"), std::string::npos);
  EXPECT_NE(text.find("/ColorSpace [/Indexed /DeviceRGB 4 <"), std::string::npos) << "the few colours as a palette";

  const size_t startxref = text.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const size_t xref = std::stoul(text.substr(startxref + 10));
  ASSERT_EQ(text.compare(xref, 5, "xref\n"), 0);
  // Only entries in use end in n. The free entry of object 0 ends in f and is passed over, so the
  // first match belongs to object 1.
  const std::regex entry("(\\d{10}) 00000 n \n");
  int objects = 0;
  for (auto it = std::sregex_iterator(text.begin() + static_cast<long>(xref), text.end(), entry);
       it != std::sregex_iterator(); ++it) {
    ++objects;
    const size_t at = std::stoul((*it)[1].str());
    // The extra 6 characters are the length of " 0 obj".
    EXPECT_EQ(text.compare(at, std::to_string(objects).size() + 6, std::to_string(objects) + " 0 obj"), 0) << objects;
  }
  EXPECT_EQ(objects, 8) << "catalogue, page tree and three objects a page";

  // The first image's stream: the RGB rows, top row first, each behind its filter byte.
  const size_t image = text.find("/Subtype /Image");
  // The search starts at the image dictionary so that the length of another stream is not picked
  // up.
  const size_t lengthAt = text.find("/Length ", image) + 8;
  const size_t length = std::stoul(text.substr(lengthAt));
  const size_t data = text.find("stream\n", lengthAt) + 7;
  // Each row is one filter byte and 90 colour bytes, 1820 bytes in all. The kPackSpill bytes are
  // extra room and are left out of the comparison.
  std::vector<uint8_t> rows(20 * (1 + 3 * 30) + kPackSpill);
  std::vector<uint8_t> expected(rows.size());
  PackRgbRows(rgb, RowOrder::BottomUp, expected.data());
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  size_t inflated = 0;
  // The output buffer is larger than the data, which libdeflate accepts because the real size is
  // asked for through inflated.
  EXPECT_EQ(libdeflate_zlib_decompress(inflater, bytes.data() + data, length, rows.data(), rows.size(), &inflated),
            LIBDEFLATE_SUCCESS);
  libdeflate_free_decompressor(inflater);
  ASSERT_EQ(inflated, 20u * (1 + 3 * 30));
  EXPECT_EQ(std::memcmp(rows.data(), expected.data(), inflated), 0);
}

TEST(PdfWriter, FailuresAreTold) {
  ScratchFolder folder;
  PdfWriter empty;
  ASSERT_TRUE(empty.Open(folder.File("empty.pdf")));
  EXPECT_FALSE(empty.Close()) << "a PDF without pages";
  PdfWriter nowhere;
  EXPECT_FALSE(nowhere.Open(folder.File("no/such/folder/x.pdf")));
  EXPECT_FALSE(nowhere.AddPngPage(Png(Picture(4, 4, 2), true), 96));
  PdfWriter badDpi;
  ASSERT_TRUE(badDpi.Open(folder.File("dpi.pdf")));
  // The page size is pixels * 72 / dpi, which has no value for 0.
  EXPECT_FALSE(badDpi.AddPngPage(Png(Picture(4, 4, 2), true), 0));
}

}  // namespace
}  // namespace folivra
