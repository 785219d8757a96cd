#include "fonts/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "fonts/ColourGlyphs.h"
#include "fonts/FreeTypeLibrary.h"
#include "fonts/GlyphCache.h"
#include "fonts/VerticalForms.h"
#include "platform/Files.h"

namespace folivra {

namespace {

// Unscaled, unhinted outlines in font units; bitmaps never replace them.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

}  // namespace

// FreeType would map the file, and a mapped file that shrinks (a font tool saving over it) kills the process
// with SIGBUS at the next glyph loaded; read through a descriptor, the same glyph only fails to load.
// FreeType reads a glyph in several small pieces from a few tables (metrics, outline), so the last blocks read
// are kept: neighbouring glyphs mostly lie in them. Used only under the face's lock.
struct FontFace::FileStream {
  static constexpr uint64_t kBlock = 16384;
  static constexpr size_t kBlocks = 4;

  struct Block {
    uint64_t start = UINT64_MAX;
    std::vector<unsigned char> bytes;  // the file's bytes from start (short at the end of the file)
  };

  ReadOnlyFile file;
  FT_StreamRec stream{};
  Block blocks[kBlocks];
  size_t nextVictim = 0;

  size_t Read(uint64_t offset, unsigned char* buffer, size_t count) {
    const uint64_t start = offset / kBlock * kBlock;
    if (offset + count > start + kBlock) return file.ReadAt(offset, buffer, count);
    Block* block = nullptr;
    for (Block& b : blocks) {
      if (b.start == start) block = &b;
    }
    if (!block) {
      block = &blocks[nextVictim];
      nextVictim = (nextVictim + 1) % kBlocks;
      block->bytes.resize(kBlock);
      block->bytes.resize(file.ReadAt(start, block->bytes.data(), kBlock));
      block->start = start;
    }
    const size_t from = static_cast<size_t>(offset - start);
    const size_t n = from < block->bytes.size() ? std::min(count, block->bytes.size() - from) : 0;
    std::memcpy(buffer, block->bytes.data() + from, n);
    return n;
  }

  // FreeType's read callback. A count of 0 is a seek, which succeeds (0) inside the file. Bytes the file no
  // longer has come back short, which FreeType reports as an error.
  static unsigned long ReadCallback(FT_Stream s, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= s->size ? 0 : 1;
    return static_cast<FileStream*>(s->descriptor.pointer)->Read(offset, buffer, count);
  }
};

ShearMatrix ShearForStyle(bool italic, bool vertical) {
  ShearMatrix m;
  if (italic && vertical) {
    m.yx = -0x3000;
  } else if (italic) {
    m.xy = 0x3000;
  }
  return m;
}

int32_t EmboldenStrength(int unitsPerEm) { return ((unitsPerEm * 400) / 256) / 64; }

FontFace::FontFace(PassKey, const std::string& path, int faceIndex)
    : m_path(path), m_faceIndex(faceIndex), m_cache(std::make_unique<GlyphCache>()) {}

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int faceIndex) {
  auto face = std::make_unique<FontFace>(PassKey{}, path, faceIndex);
  face->m_library = FreeTypeLibrary::Acquire();
  if (!face->m_library || faceIndex < 0) return face;

  auto stream = std::make_unique<FileStream>();
  if (!stream->file.Open(path)) return face;
  stream->stream.size = static_cast<unsigned long>(stream->file.Size());
  stream->stream.descriptor.pointer = stream.get();
  stream->stream.read = FileStream::ReadCallback;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream->stream;
  FT_Face ftFace = nullptr;
  {
    std::lock_guard lock(face->m_library->FaceMutex());
    if (FT_Open_Face(face->m_library->Handle(), &args, faceIndex, &ftFace) != 0) return face;
  }
  face->m_stream = std::move(stream);
  face->m_face = ftFace;
  face->m_unicode = FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE) == 0;
  if (ftFace->family_name) face->m_familyName = ftFace->family_name;
  // Layout divides by the em size and by the line's height; a face that would make either zero keeps the
  // fallback metrics instead. FreeType gives a face of images only (colour emoji) no em and no heights, though
  // its advances are in the units of its `head` and `hhea`.
  int unitsPerEm = ftFace->units_per_EM;
  int ascender = ftFace->ascender;
  int descender = ftFace->descender;
  if (unitsPerEm == 0 && !FT_IS_SCALABLE(ftFace)) {
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_HEAD));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_HHEA));
    if (head && hhea) {
      unitsPerEm = head->Units_Per_EM;
      ascender = hhea->Ascender;
      descender = hhea->Descender;
    }
  }
  if (unitsPerEm > 0) {
    face->m_unitsPerEm = unitsPerEm;
    if (ascender > descender) {
      face->m_ascender = ascender;
      face->m_descender = descender;
    } else {
      face->m_ascender = unitsPerEm * kFallbackAscender / kFallbackUnitsPerEm;
      face->m_descender = unitsPerEm * kFallbackDescender / kFallbackUnitsPerEm;
    }
  }
  face->m_colour = ColourGlyphs::ForFace(ftFace);
  return face;
}

FontFace::~FontFace() {
  if (m_face) {
    std::lock_guard lock(m_library->FaceMutex());
    FT_Done_Face(m_face);
  }
}

const VerticalForms* FontFace::VerticalTables() const {
  if (!m_verticalTried) {
    m_verticalTables = VerticalForms::Load(m_path, m_faceIndex);
    m_verticalTried = true;
  }
  return m_verticalTables.get();
}

bool FontFace::HasVerticalForms() const {
  std::lock_guard lock(m_mutex);
  return VerticalTables() != nullptr;
}

void FontFace::ApplyTransform(const FontStyle& style) const {
  if (!m_face) return;
  const ShearMatrix shear = ShearForStyle(style.italic, style.vertical);
  FT_Matrix matrix{shear.xx, shear.xy, shear.yx, shear.yy};
  FT_Set_Transform(m_face, &matrix, nullptr);
}

uint16_t FontFace::GlyphForChar(char16_t codeUnit, const FontStyle& style) const {
  if (!m_unicode) return 0;
  std::lock_guard lock(m_mutex);
  const uint16_t glyph = uint16_t(FT_Get_Char_Index(m_face, codeUnit));
  if (style.vertical) {
    if (const VerticalForms* tables = VerticalTables()) {
      const uint16_t vertical = tables->Substitute(glyph);
      if (vertical != 0) return vertical;
    }
  }
  return glyph;
}

uint16_t FontFace::GlyphForCodePoint(char32_t codePoint) const {
  if (!m_unicode) return 0;
  std::lock_guard lock(m_mutex);
  return uint16_t(FT_Get_Char_Index(m_face, codePoint));
}

const FontOutline* FontFace::MissingGlyphOutline(const FontStyle& style) const {
  if (m_face) {
    std::unique_lock lock(m_mutex);
    const GlyphCacheKey key{0, style.bold, style.italic, style.italic && style.vertical};
    const FontOutline* outline = m_cache->Find(key);
    if (!outline) outline = LoadOutline(0, style);
    if (outline && outline->n_contours > 0) return outline;
  }
  // A face whose glyph 0 is blank still shows that something is missing: a box of 0.6 by 0.7 em.
  std::lock_guard lock(m_mutex);
  if (!m_missingBox) {
    auto box = std::make_unique<FontOutline>();
    const int32_t em = m_unitsPerEm;
    const int32_t x0 = em / 20, x1 = em * 11 / 20, y0 = 0, y1 = em * 7 / 10, t = std::max(em / 20, 1);
    // An outer contour and an inner one the other way round: a frame.
    box->points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0 + t, y0 + t}, {x1 - t, y0 + t}, {x1 - t, y1 - t},
                   {x0 + t, y1 - t}};
    box->tags.assign(8, kOutlineTagOn);
    box->contours = {3, 7};
    box->n_points = 8;
    box->n_contours = 2;
    m_missingBox = std::move(box);
  }
  return m_missingBox.get();
}

std::vector<unsigned char> FontFace::ReadTable(uint32_t tag) const {
  std::vector<unsigned char> bytes;
  if (!m_face) return bytes;
  std::lock_guard lock(m_mutex);
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(m_face, tag, 0, nullptr, &length) != 0 || length == 0) return bytes;
  bytes.resize(length);
  if (FT_Load_Sfnt_Table(m_face, tag, 0, bytes.data(), &length) != 0) bytes.clear();
  return bytes;
}

const FontOutline* FontFace::GlyphOutline(uint16_t glyph, const FontStyle& style) const {
  if (!m_face || glyph == 0) return nullptr;
  std::lock_guard lock(m_mutex);
  const GlyphCacheKey key{glyph, style.bold, style.italic, style.italic && style.vertical};
  if (const FontOutline* cached = m_cache->Find(key)) return cached;
  return LoadOutline(glyph, style);
}

const FontOutline* FontFace::LoadOutline(uint16_t glyph, const FontStyle& style) const {
  // Set the shear for this load, so that the outline always matches the key it is stored under.
  ApplyTransform(style);
  auto outline = std::make_unique<FontOutline>();
  FT_GlyphSlot slot = m_face->glyph;
  if (FT_Load_Glyph(m_face, glyph, kLoadFlags) == 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& source = slot->outline;
    if (style.bold) FT_Outline_Embolden(&source, EmboldenStrength(m_face->units_per_EM));
    if (source.n_contours > 0 && source.n_points > 0) {
      outline->n_points = source.n_points;
      outline->n_contours = source.n_contours;
      outline->points.resize(size_t(source.n_points));
      outline->tags.assign(source.tags, source.tags + source.n_points);
      outline->contours.assign(source.contours, source.contours + source.n_contours);
      for (int i = 0; i < source.n_points; ++i) {
        outline->points[size_t(i)] = OutlinePoint{int32_t(source.points[i].x), int32_t(source.points[i].y)};
      }
    }
  }
  const GlyphCacheKey key{glyph, style.bold, style.italic, style.italic && style.vertical};
  return m_cache->Add(key, std::move(outline));
}

int32_t FontFace::GlyphAdvance(uint16_t glyph) const {
  if (!m_face) return 0;
  std::lock_guard lock(m_mutex);
  if (FT_Load_Glyph(m_face, glyph, kLoadFlags) != 0) return 0;
  return int32_t(m_face->glyph->metrics.horiAdvance);
}

const ColourGlyph* FontFace::ColourGlyphFor(uint16_t glyph) const {
  if (!m_colour || glyph == 0) return nullptr;
  std::lock_guard lock(m_mutex);
  return m_colour->Get(m_face, glyph);
}

size_t FontFace::CachedOutlineCount() const {
  std::lock_guard lock(m_mutex);
  return m_cache->Count();
}

const FontFace* FontFace::Fallback() const {
  const FontFace* fallback = m_fallbackFixed.load(std::memory_order_acquire)
                                 ? m_fallback.load(std::memory_order_acquire)
                             : m_fallbackSource ? m_fallbackSource()
                                                : nullptr;
  return fallback != this ? fallback : nullptr;
}

const FontFace* FontFace::FallbackFor(char16_t c) const {
  const FontFace* first = Fallback();
  if (first && first->GlyphForChar(c, {}) != 0) return first;
  if (m_fallbackFixed.load(std::memory_order_acquire) || !m_charFallbackSource) return nullptr;
  const FontFace* found = m_charFallbackSource(c);
  return found && found != this && found->GlyphForChar(c, {}) != 0 ? found : nullptr;
}

const FontFace* FontFace::FallbackForCodePoint(char32_t c) const {
  if (c < 0x10000) return FallbackFor(static_cast<char16_t>(c));
  const FontFace* first = Fallback();
  if (first && first->GlyphForCodePoint(c) != 0) return first;
  if (m_fallbackFixed.load(std::memory_order_acquire) || !m_charFallbackSource) return nullptr;
  const FontFace* found = m_charFallbackSource(c);
  return found && found != this && found->GlyphForCodePoint(c) != 0 ? found : nullptr;
}

}  // namespace folivra
