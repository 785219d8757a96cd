#pragma once
// Picture files: BMP (our own reader and writer), PNG (libpng), JPEG (libjpeg).
//
// Row order: a loaded picture is handed out bottom-up (memory row 0 is the lowest row of the picture); a picture
// to be saved is taken top-down (memory row 0 becomes the first row of the file) unless it is given as bottom-up,
// as rendered pages are, which the writers then read from their last row without flipping anything. Pixels are
// CRvBmp32 bytes blue, green, red, alpha. Paths are UTF-8.
// Ownership: an image owns the bitmap it holds; TakeBitmap hands it over, SetBitmap gives it one.
// Failures: Load leaves no bitmap when the file cannot be decoded (a corrupt, truncated or oversized file) and
// says why in m_failure; Save returns false on any failure and then leaves no file behind. Nothing throws.
// Load reads only regular files: a pipe or a device is refused at once, never waited for or read for ever.

#include <memory>
#include <string>
#include <string_view>

#include "graphics/PngWriter.h"
#include "graphics/RvBmp.h"

namespace folivra {

// Why a Load left no bitmap.
enum class ImageFailure {
  None,
  Unreadable,   // the file could not be opened (m_readFailure says why), or it is no regular file
  TooLarge,     // its header claims more than m_maxPixels (m_header holds the size)
  Undecodable,  // not a picture of the type its name says, or damaged or cut short
  UnknownType,  // OpenImage: the name ends in none of the extensions it knows
};

class CRvImage {
 public:
  CRvImage() = default;
  virtual ~CRvImage();
  CRvImage(const CRvImage&) = delete;
  CRvImage& operator=(const CRvImage&) = delete;

  // Releases the current bitmap and reads the file into a new one. False (no bitmap) on failure.
  virtual bool Load(const std::string& path) = 0;
  // Writes the bitmap into the file, replacing it. False when there is no bitmap or anything fails.
  virtual bool Save(const std::string& path) = 0;
  // Destroys the bitmap. Always true.
  virtual bool Release();

  CRvBmp32* Bitmap() const { return m_bitmap.get(); }
  std::unique_ptr<CRvBmp32> TakeBitmap() {
    m_saveOrder = RowOrder::TopDown;
    return std::move(m_bitmap);
  }
  // Gives the image a bitmap to save, with the order of its rows.
  void SetBitmap(std::unique_ptr<CRvBmp32> bitmap, RowOrder order = RowOrder::TopDown) {
    m_bitmap = std::move(bitmap);
    m_saveOrder = order;
  }
  bool HasAlpha() const { return m_hasAlpha != 0; }

  int32_t m_hasAlpha = 0;  // 1 when the loaded file carried an alpha channel (PNG only)
  std::unique_ptr<CRvBmp32> m_bitmap;
  RowOrder m_saveOrder = RowOrder::TopDown;  // how Save reads the bitmap's rows
  int32_t m_dpi = 0;                         // resolution Save writes into the file, dots per inch; 0: none

  // Load refuses a picture of more pixels than this from its header, before decoding any of them.
  int64_t m_maxPixels = kMaxBmpPixels;
  // What the last Load found: the failure, the reason the file could not be opened, the size the header claims.
  ImageFailure m_failure = ImageFailure::None;
  ReadFailure m_readFailure;
  PictureHeader m_header;

 protected:
  // Load's start: no bitmap, nothing found yet.
  void BeginLoad();
  // Load's end after a failure: the failure told apart from what Load saw; false.
  bool LoadFailed();
};

// Dots per inch as the pixels per metre PNG and BMP store, rounded: 96 is 3780, 300 is 11811.
inline uint32_t PixelsPerMetre(int32_t dpi) {
  return dpi > 0 ? static_cast<uint32_t>((int64_t{dpi} * 10000 + 127) / 254) : 0;
}

class CRvImageBMP final : public CRvImage {
 public:
  bool Load(const std::string& path) override;
  // Writes a bottom-up 32-bit BMP: a bottom-up bitmap as it is, a top-down one from a flipped copy. The image's
  // own bitmap is not changed.
  bool Save(const std::string& path) override;
};

class CRvImagePNG final : public CRvImage {
 public:
  CRvImagePNG();
  ~CRvImagePNG() override;

  // Palette, low-depth grey and transparency chunks are expanded; 16-bit samples are reduced to 8 bits.
  bool Load(const std::string& path) override;
  // 8-bit RGB, no alpha, by our own writer (PngWriter.h); with m_allowPalette an 8-bit palette file when the
  // picture holds at most 256 colours.
  bool Save(const std::string& path) override;

  bool m_allowPalette = false;
  // Rows of the bitmap known to hold one colour (PngWriter.h): Save need not read them. The caller keeps the
  // flags alive and true to the bitmap until Save returns.
  PlainRows m_plainRows;

 private:
  // Kept from one Save to the next, so that a run of pages reuses its compressor and buffers.
  std::unique_ptr<PngWriter> m_writer;
};

class CRvImageJPG final : public CRvImage {
 public:
  // Grey, RGB/YCbCr and CMYK/YCCK pictures; fast integer DCT.
  bool Load(const std::string& path) override;
  // Quality 75, JFIF, fast integer DCT.
  bool Save(const std::string& path) override;
};

// Opens a picture by its extension (the last four characters, ASCII case-insensitive: ".bmp", ".png", ".jpg")
// and loads it. Null when the file does not open for reading or the extension is none of the three; otherwise
// the loaded image, whose bitmap is null when the file could not be decoded. The caller owns the result.
std::unique_ptr<CRvImage> OpenImage(const std::string& utf8Path);
std::unique_ptr<CRvImage> OpenImage(std::u16string_view path);

// OpenImage refusing pictures of more than `maxPixels`, and saying why it has no picture.
struct PictureLoad {
  std::unique_ptr<CRvImage> image;  // holds the bitmap; null when there is none
  ImageFailure failure = ImageFailure::None;
  ReadFailure readFailure;  // Unreadable: why
  PictureHeader header;     // what the file's header claims, when it was read
};
PictureLoad LoadPicture(const std::string& utf8Path, int64_t maxPixels);
// Opens the picture and reads its header only, decoding no pixel: `header` holds the size it claims when the file
// opens and its header can be read (failure None), else `failure` says why not. `image` stays null.
PictureLoad ReadPictureHeader(const std::string& utf8Path);

}  // namespace folivra
