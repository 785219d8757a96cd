#pragma once
// Helpers for the rendering, page cache and selection tests: documents, themes over the test fonts, small
// pictures written to a scratch folder, and pixel access in page coordinates.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/graphics/PictureTestSupport.h"
#include "engine/PageViewport.h"
#include "graphics/RvImage.h"
#include "support/TestFonts.h"
#include "support/TestDocument.h"

namespace folivra::testing {

// A theme of the given page size, no margins, no indent, no page number, white solid background.
inline Theme PlainTheme(int pageWidth, int pageHeight, const char16_t* face = u"DejaVu Sans Mono", int size = 20) {
  Theme t;
  SetThemeFont(TestFonts(), t, face, size, 0);
  t.m_pageWidth = pageWidth;
  t.m_pageHeight = pageHeight;
  t.m_paragraphBlanks = ParagraphIndent::None;
  t.m_pageGap = 10;
  return t;
}

inline std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Pixel colour (x, y) of a picture as 0xAARRGGBB, y counted from the top.
using PixelFunction = std::function<uint32_t(int x, int y)>;

// Writes a picture through the image classes (.png RGB without alpha, .bmp). The image classes take rows
// top-down for saving.
inline bool SavePicture(const std::string& path, int width, int height, const PixelFunction& pixel) {
  auto bitmap = std::make_unique<CRvBmp32>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, pixel(x, y));
  std::unique_ptr<CRvImage> image;
  if (path.ends_with(".png")) {
    image = std::make_unique<CRvImagePNG>();
  } else {
    image = std::make_unique<CRvImageBMP>();
  }
  image->SetBitmap(std::move(bitmap));
  return image->Save(path);
}

// An RGBA PNG, which the image classes cannot write: they write pages, which need no alpha.
inline bool SaveRgbaPng(const std::string& path, int width, int height, const PixelFunction& pixel) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::string row(static_cast<size_t>(width) * 4, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      row[4 * x + 0] = static_cast<char>(p >> 16);
      row[4 * x + 1] = static_cast<char>(p >> 8);
      row[4 * x + 2] = static_cast<char>(p);
      row[4 * x + 3] = static_cast<char>(p >> 24);
    }
    png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// Pixel of a page bitmap as 0xAARRGGBB, (x, y) from the page's top-left corner (the bitmap is bottom-up).
inline uint32_t PagePixel(const CRvBmp32& page, int x, int yFromTop) {
  return page.PixelAt(x, page.m_height - 1 - yFromTop);
}

// A freshly cleared and rendered page.
inline CRvBmp32 RenderedPage(const PageSnapshot& snapshot, int32_t index) {
  const Theme& t = snapshot.renderer->AppliedTheme();
  CRvBmp32 page(t.m_pageWidth, t.m_pageHeight);
  RvRaster raster;
  snapshot.renderer->ClearPage(page);
  snapshot.renderer->RenderPage(*snapshot.layout, index, raster, page);
  return page;
}

inline bool SamePixels(const CRvBmp32& a, const CRvBmp32& b) {
  return a.m_width == b.m_width && a.m_height == b.m_height && a.BlockSize() == b.BlockSize() &&
         std::equal(a.m_data, a.m_data + a.BlockSize(), b.m_data);
}

// Bounding box of the pixels of a page that differ from `background`, from the top-left corner; right and
// bottom exclusive. Empty (left >= right) when none differs.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

inline InkBox InkOf(const CRvBmp32& page, uint32_t background) {
  InkBox box;
  for (int y = 0; y < page.m_height; ++y) {
    for (int x = 0; x < page.m_width; ++x) {
      if ((PagePixel(page, x, y) & 0xFFFFFF) == (background & 0xFFFFFF)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

}  // namespace folivra::testing
