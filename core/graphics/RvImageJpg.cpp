// JPEG pictures through libjpeg. Its error exit must not return, so it leaves by longjmp to the frame that set
// the jump buffer (JpegDecode, JpegEncode); those frames hold no C++ objects with destructors. Memory that must
// outlive a failure (the bitmap) is owned by the callers.

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>
#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed (Debian's libjpeg-dev has them)"
#endif

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "graphics/RvImage.h"
#include "graphics/RvImageFile.h"

namespace folivra {

namespace {

struct JpegErrors {
  jpeg_error_mgr pub;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  int sawEarlyEnd;  // the data ended before the picture: libjpeg would fill the rest with grey
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(cinfo->err)->sawEarlyEnd = 1;
}

void JpegOutputMessage(j_common_ptr) {}

void InitErrors(JpegErrors* errors) {
  std::memset(errors, 0, sizeof *errors);
  jpeg_std_error(&errors->pub);
  errors->pub.error_exit = JpegErrorExit;
  errors->pub.emit_message = JpegEmitMessage;
  errors->pub.output_message = JpegOutputMessage;
}

// Makes the destination bitmap once the size is known; returns its block (stride width * 4) or null.
using AllocFn = uint8_t* (*)(void* context, int width, int height);

// `header` gets the size from the frame header (SOF) before anything is decoded; a picture of more than
// `maxPixels` goes no further.
bool JpegDecode(std::FILE* file, JpegErrors* errors, jpeg_decompress_struct* cinfo, AllocFn alloc, void* context,
                int64_t maxPixels, PictureHeader* header) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_stdio_src(cinfo, file);
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0) return false;
  *header = PictureHeader{true, cinfo->image_width, cinfo->image_height};
  if (header->Pixels() > static_cast<uint64_t>(maxPixels)) return false;
  cinfo->dct_method = JDCT_IFAST;
  jpeg_start_decompress(cinfo);

  int components;
  switch (cinfo->out_color_space) {
    case JCS_GRAYSCALE:
      components = 1;
      break;
    case JCS_RGB:
    case JCS_YCbCr:
      components = 3;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      components = 4;
      break;
    default:
      return false;
  }
  if (cinfo->output_components != components) return false;
  const int width = static_cast<int>(cinfo->output_width);
  const int height = static_cast<int>(cinfo->output_height);
  uint8_t* block = alloc(context, width, height);
  if (!block) return false;
  JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * components), 1);
  while (cinfo->output_scanline < cinfo->output_height) {
    const int r = static_cast<int>(cinfo->output_scanline);
    if (jpeg_read_scanlines(cinfo, line, 1) != 1) return false;
    // The first scan line is the top of the picture: it goes to the last memory row.
    uint8_t* out = block + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width) * 4;
    const JSAMPLE* s = line[0];
    for (int x = 0; x < width; ++x, out += 4, s += components) {
      if (components == 1) {
        out[0] = out[1] = out[2] = s[0];
      } else if (components == 3) {
        out[0] = s[2];
        out[1] = s[1];
        out[2] = s[0];
      } else {
        const int k = s[3];
        out[2] = static_cast<uint8_t>(255 - ((s[0] * (256 - k)) >> 8) - k);
        out[1] = static_cast<uint8_t>(255 - ((s[1] * (256 - k)) >> 8) - k);
        out[0] = static_cast<uint8_t>(255 - ((s[2] * (256 - k)) >> 8) - k);
      }
      out[3] = 255;
    }
  }
  jpeg_finish_decompress(cinfo);
  return errors->sawEarlyEnd == 0;
}

// Rows go to libjpeg as they lie in the bitmap, in the file's order: its blue, green, red, x input needs no
// conversion pass of ours and gives the same file as red, green, blue rows would.
bool JpegEncode(std::FILE* file, JpegErrors* errors, jpeg_compress_struct* cinfo, const CRvBmp32* bmp, RowOrder order,
                int32_t dpi) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(cinfo);
  jpeg_stdio_dest(cinfo, file);
  const int height = bmp->m_height;
  cinfo->image_width = static_cast<JDIMENSION>(bmp->m_width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);  // quality 75, JFIF header
  cinfo->dct_method = JDCT_IFAST;
  if (dpi > 0) {
    // The JFIF header's density, in dots per inch.
    cinfo->density_unit = 1;
    cinfo->X_density = cinfo->Y_density = static_cast<UINT16>(std::min(dpi, 65535));
  }
  jpeg_start_compress(cinfo, TRUE);
  auto rows = static_cast<JSAMPARRAY>((*cinfo->mem->alloc_large)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                                 sizeof(JSAMPROW) * static_cast<size_t>(height)));
  for (int r = 0; r < height; ++r) {
    rows[r] = const_cast<JSAMPROW>(bmp->Row(order == RowOrder::BottomUp ? height - 1 - r : r));
  }
  while (cinfo->next_scanline < cinfo->image_height) {
    jpeg_write_scanlines(cinfo, rows + cinfo->next_scanline, cinfo->image_height - cinfo->next_scanline);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

bool CRvImageJPG::Load(const std::string& path) {
  BeginLoad();
  std::FILE* file = OpenPictureFile(path, &m_readFailure);
  if (!file) return LoadFailed();
  JpegErrors errors;
  InitErrors(&errors);
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = &errors.pub;
  std::unique_ptr<CRvBmp32> bmp;
  AllocFn alloc = [](void* context, int width, int height) -> uint8_t* {
    auto& target = *static_cast<std::unique_ptr<CRvBmp32>*>(context);
    target = std::make_unique<CRvBmp32>(width, height);
    return target->m_data;
  };
  const bool ok = JpegDecode(file, &errors, &cinfo, alloc, &bmp, std::min(m_maxPixels, kMaxBmpPixels), &m_header);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  if (!ok || !bmp || bmp->IsEmpty()) return LoadFailed();
  m_bitmap = std::move(bmp);
  return true;
}

bool CRvImageJPG::Save(const std::string& path) {
  if (!m_bitmap || m_bitmap->IsEmpty()) return false;
  const CRvBmp32& bmp = *m_bitmap;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  JpegErrors errors;
  InitErrors(&errors);
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = &errors.pub;
  const bool written = JpegEncode(file, &errors, &cinfo, &bmp, m_saveOrder, m_dpi);
  jpeg_destroy_compress(&cinfo);
  return FinishWriting(file, path, written);
}

}  // namespace folivra
