#include <cstdio>

#include "graphics/RvImage.h"
#include "graphics/RvImageFile.h"

namespace folivra {

bool CRvImageBMP::Load(const std::string& path) {
  BeginLoad();
  auto bmp = std::make_unique<CRvBmp32>(CRvBmp32::LoadBmpFile(path, m_maxPixels, &m_header, &m_readFailure));
  if (bmp->IsEmpty()) return LoadFailed();
  bmp->FlipRows();
  m_bitmap = std::move(bmp);
  return true;
}

bool CRvImageBMP::Save(const std::string& path) {
  if (!m_bitmap || m_bitmap->IsEmpty()) return false;
  // Files are bottom-up: a rendered page is written as it is; a top-down picture through a flipped copy, so
  // that the image's own rows stay as they were.
  std::unique_ptr<CRvBmp32> copy;
  if (m_saveOrder == RowOrder::TopDown) {
    copy = m_bitmap->Clone32();
    if (!copy) return false;
    copy->FlipRows();
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = (copy ? *copy : *m_bitmap).WriteBmp(file, false, PixelsPerMetre(m_dpi));
  return FinishWriting(file, path, written);
}

}  // namespace folivra
