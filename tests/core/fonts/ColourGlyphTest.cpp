// Colour glyphs of a face: the images of Noto Color Emoji (CBDT), COLR layers of a face built from DejaVu Sans,
// and the outlines of a face that has both outlines and colour images (sbix), which the colour loads leave alone.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "FontFixtures.h"
#include "InstalledFontFiles.h"
#include "fonts/ColourGlyph.h"
#include "fonts/FontFace.h"
#include "fonts/FontTables.h"
#include "platform/Files.h"

namespace folivra {
namespace {

using namespace folivra::testing;

constexpr uint32_t kTagColr = FontTag('C', 'O', 'L', 'R');
constexpr uint32_t kTagCpal = FontTag('C', 'P', 'A', 'L');

// True when some pixel is clearly coloured: its channels differ by more than a grey's rounding.
bool HasColouredPixels(const ColourBitmap& b) {
  for (size_t i = 0; i + 3 < b.pixels.size(); i += 4) {
    const int blue = b.pixels[i], green = b.pixels[i + 1], red = b.pixels[i + 2];
    if (b.pixels[i + 3] > 0 && (std::abs(red - green) > 40 || std::abs(green - blue) > 40)) return true;
  }
  return false;
}

TEST(ColourGlyph, NotoColorEmojiGivesPremultipliedImagesAtItsStrike) {
  const std::string path = NotoColorEmojiPath();
  ASSERT_FALSE(path.empty());
  const auto face = FontFace::Open(path, 0);
  ASSERT_TRUE(face->HasFace());
  EXPECT_TRUE(face->HasColourGlyphs());

  const uint16_t grinning = face->GlyphForCodePoint(U'\U0001F600');
  ASSERT_NE(grinning, 0);
  const ColourGlyph* colour = face->ColourGlyphFor(grinning);
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->kind, ColourGlyph::Kind::Bitmap);
  EXPECT_TRUE(colour->layers.empty());
  const ColourBitmap& b = colour->bitmap;
  EXPECT_GT(b.ppem, 0);
  EXPECT_GT(b.width, b.ppem / 2);
  EXPECT_GT(b.height, b.ppem / 2);
  EXPECT_GT(b.top, 0);
  EXPECT_LE(b.top, b.height);
  ASSERT_EQ(b.pixels.size(), size_t(b.width) * size_t(b.height) * 4);
  EXPECT_TRUE(HasColouredPixels(b));
  // Premultiplied: no colour above its alpha; the corners of the face's round are transparent.
  for (size_t i = 0; i < b.pixels.size(); i += 4) {
    ASSERT_LE(std::max({b.pixels[i], b.pixels[i + 1], b.pixels[i + 2]}), b.pixels[i + 3]) << "byte " << i;
  }
  EXPECT_EQ(b.pixels[3], 0);

  // Kept: the same image every time.
  EXPECT_EQ(face->ColourGlyphFor(grinning), colour);
  // Glyph 0 is the missing-glyph box, drawn as such.
  EXPECT_EQ(face->ColourGlyphFor(0), nullptr);
}

TEST(ColourGlyph, AFaceOfImagesOnlyTakesItsEmAndHeightsFromItsTables) {
  // FreeType gives such a face no em and no ascender; its advances are still in the units of `head`.
  const auto face = FontFace::Open(NotoColorEmojiPath(), 0);
  ASSERT_TRUE(face->HasFace());
  FT_Library library = nullptr;
  FT_Face ft = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, face->Path().c_str(), 0, &ft), 0);
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HEAD));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  ASSERT_TRUE(head && hhea);
  EXPECT_EQ(face->UnitsPerEm(), head->Units_Per_EM);
  EXPECT_EQ(face->Ascender(), hhea->Ascender);
  EXPECT_EQ(face->Descender(), hhea->Descender);
  FT_Done_Face(ft);
  FT_Done_FreeType(library);
  // An emoji is a little wider than its em, as its image is.
  const uint16_t grinning = face->GlyphForCodePoint(U'\U0001F600');
  EXPECT_GT(face->GlyphAdvance(grinning), face->UnitsPerEm());
}

TEST(ColourGlyph, MonochromeFacesAndBrokenFacesHaveNone) {
  const auto dejaVu = FontFace::Open(DejaVuSansPath(), 0);
  ASSERT_TRUE(dejaVu->HasFace());
  EXPECT_FALSE(dejaVu->HasColourGlyphs());
  EXPECT_EQ(dejaVu->ColourGlyphFor(dejaVu->GlyphForChar(u'A', {})), nullptr);
  // DejaVu's own emoji are drawn in the text colour.
  const uint16_t grinning = dejaVu->GlyphForCodePoint(U'\U0001F600');
  ASSERT_NE(grinning, 0);
  EXPECT_EQ(dejaVu->ColourGlyphFor(grinning), nullptr);

  const auto missing = FontFace::Open("/nonexistent/font.ttf", 0);
  EXPECT_FALSE(missing->HasColourGlyphs());
  EXPECT_EQ(missing->ColourGlyphFor(5), nullptr);
}

// A copy of DejaVu Sans with more tables (replacing any of the same tag).
std::string DejaVuWith(const ScratchFolder& folder, const std::string& name, const std::vector<Table>& extra) {
  const auto original = ReadWholeFile(DejaVuSansPath());
  if (!original) return "";
  std::vector<Table> tables;
  for (Table& table : TablesOfFont(*original)) {
    bool replaced = false;
    for (const Table& e : extra) replaced = replaced || e.first == table.first;
    if (!replaced) tables.push_back(std::move(table));
  }
  tables.insert(tables.end(), extra.begin(), extra.end());
  const Bytes file = FontFile(tables);
  const std::string path = folder.File(name);
  EXPECT_TRUE(WriteWholeFile(path, file.data(), file.size()));
  return path;
}

struct Base {
  uint16_t glyph;
  std::vector<std::pair<uint16_t, uint16_t>> layers;  // glyph, palette index
};

// COLR version 0 with the base glyphs (ascending) and their layers.
Bytes Colr(const std::vector<Base>& bases) {
  Bytes b;
  size_t layerCount = 0;
  for (const Base& base : bases) layerCount += base.layers.size();
  PutU16(b, 0);
  PutU16(b, uint32_t(bases.size()));
  PutU32(b, 14);
  PutU32(b, uint32_t(14 + 6 * bases.size()));
  PutU16(b, uint32_t(layerCount));
  size_t first = 0;
  for (const Base& base : bases) {
    PutU16(b, base.glyph);
    PutU16(b, uint32_t(first));
    PutU16(b, uint32_t(base.layers.size()));
    first += base.layers.size();
  }
  for (const Base& base : bases) {
    for (const auto& [glyph, index] : base.layers) {
      PutU16(b, glyph);
      PutU16(b, index);
    }
  }
  return b;
}

// CPAL version 0 with one palette of 0xAARRGGBB colours.
Bytes Cpal(const std::vector<uint32_t>& colours) {
  Bytes b;
  PutU16(b, 0);
  PutU16(b, uint32_t(colours.size()));
  PutU16(b, 1);
  PutU16(b, uint32_t(colours.size()));
  PutU32(b, 14);
  PutU16(b, 0);
  for (uint32_t c : colours) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c >> 16));
    b.push_back(uint8_t(c >> 24));
  }
  return b;
}

TEST(ColourGlyph, ColrLayersWithPaletteColoursAndTheTextColour) {
  const auto dejaVu = FontFace::Open(DejaVuSansPath(), 0);
  const uint16_t a = dejaVu->GlyphForChar(u'A', {});
  const uint16_t o = dejaVu->GlyphForChar(u'O', {});
  const uint16_t dot = dejaVu->GlyphForChar(u'.', {});
  const uint16_t bar = dejaVu->GlyphForChar(u'|', {});
  ASSERT_TRUE(a && o && dot && bar);
  std::vector<Base> bases = {{a, {{o, 1}, {dot, 0xFFFF}, {bar, 0}}}, {dot, {{bar, 7}}}};
  std::sort(bases.begin(), bases.end(), [](const Base& x, const Base& y) { return x.glyph < y.glyph; });

  ScratchFolder folder;
  const std::string path =
      DejaVuWith(folder, "colr.ttf", {{kTagColr, Colr(bases)}, {kTagCpal, Cpal({0xFF102030, 0x80C0B0A0})}});
  const auto face = FontFace::Open(path, 0);
  ASSERT_TRUE(face->HasFace());
  ASSERT_TRUE(face->HasColourGlyphs());

  const ColourGlyph* colourA = face->ColourGlyphFor(a);
  ASSERT_NE(colourA, nullptr);
  ASSERT_EQ(colourA->kind, ColourGlyph::Kind::Layers);
  ASSERT_EQ(colourA->layers.size(), 3u);
  EXPECT_EQ(colourA->layers[0].glyph, o);
  EXPECT_FALSE(colourA->layers[0].textColour);
  EXPECT_EQ(colourA->layers[0].argb, 0x80C0B0A0u);
  EXPECT_EQ(colourA->layers[1].glyph, dot);
  EXPECT_TRUE(colourA->layers[1].textColour);
  EXPECT_EQ(colourA->layers[2].glyph, bar);
  EXPECT_EQ(colourA->layers[2].argb, 0xFF102030u);
  EXPECT_EQ(LayerColour(colourA->layers[0], 0xFF000000u), 0x80C0B0A0u);
  EXPECT_EQ(LayerColour(colourA->layers[1], 0xFF336699u), 0xFF336699u);

  // A layer of a colour past the palette is damage: the glyph is drawn as its outline.
  EXPECT_EQ(face->ColourGlyphFor(dot), nullptr);

  // Not a base glyph: drawn as its outline. The layers' outlines are the face's own.
  EXPECT_EQ(face->ColourGlyphFor(o), nullptr);
  const FontOutline* layerOutline = face->GlyphOutline(o, {});
  ASSERT_NE(layerOutline, nullptr);
  EXPECT_GT(layerOutline->n_contours, 0);

  // COLR without a palette gives nothing to colour with.
  const auto noPalette = FontFace::Open(DejaVuWith(folder, "nocpal.ttf", {{kTagColr, Colr(bases)}}), 0);
  ASSERT_TRUE(noPalette->HasFace());
  EXPECT_FALSE(noPalette->HasColourGlyphs());
  EXPECT_EQ(noPalette->ColourGlyphFor(a), nullptr);
}

// A PNG of RGBA pixels (0xAARRGGBB, not premultiplied) written with stored deflate blocks: no compressor needed.
Bytes Png(int width, int height, const std::vector<uint32_t>& argb) {
  auto crc = [](const Bytes& b, size_t from) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = from; i < b.size(); ++i) {
      c ^= b[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  auto chunk = [&](Bytes& png, const char* type, const Bytes& data) {
    PutU32(png, uint32_t(data.size()));
    const size_t from = png.size();
    Append(png, Raw(type));
    Append(png, data);
    PutU32(png, crc(png, from));
  };
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[size_t(y * width + x)];
      raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
  }
  Bytes z = {0x78, 0x01, 0x01};  // one final stored block
  z.push_back(uint8_t(raw.size()));
  z.push_back(uint8_t(raw.size() >> 8));
  z.push_back(uint8_t(~raw.size()));
  z.push_back(uint8_t(~raw.size() >> 8));
  Append(z, raw);
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  PutU32(z, b << 16 | a);
  Bytes ihdr;
  PutU32(ihdr, uint32_t(width));
  PutU32(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

// An sbix table with one strike at `ppem` holding a PNG for each glyph of `images` (others have none), with its
// bottom-left corner at (originX, originY) strike pixels from the pen.
Bytes Sbix(uint32_t glyphCount, int ppem, const std::vector<std::pair<uint16_t, Bytes>>& images, int originX,
           int originY) {
  Bytes strike;
  PutU16(strike, uint32_t(ppem));
  PutU16(strike, 72);
  const size_t offsets = strike.size();
  for (uint32_t g = 0; g <= glyphCount; ++g) PutU32(strike, 0);
  auto setOffset = [&](uint32_t g, size_t v) {
    SetU16(strike, offsets + 4 * g, uint32_t(v >> 16));
    SetU16(strike, offsets + 4 * g + 2, uint32_t(v & 0xFFFF));
  };
  for (uint32_t g = 0; g <= glyphCount; ++g) {
    setOffset(g, strike.size());
    for (const auto& [glyph, png] : images) {
      if (glyph != g) continue;
      PutU16(strike, uint32_t(originX) & 0xFFFF);
      PutU16(strike, uint32_t(originY) & 0xFFFF);
      Append(strike, Raw("png "));
      Append(strike, png);
    }
  }
  Bytes table;
  PutU16(table, 1);
  PutU16(table, 1);
  PutU32(table, 1);
  PutU32(table, 12);
  Append(table, strike);
  return table;
}

uint32_t GlyphCount(const Bytes& font) {
  for (const Table& t : TablesOfFont(font)) {
    if (t.first == FontTag('m', 'a', 'x', 'p')) return uint32_t(t.second[4] << 8 | t.second[5]);
  }
  return 0;
}

std::vector<int32_t> Flatten(const FontOutline* outline) {
  std::vector<int32_t> v;
  if (!outline) return v;
  for (const OutlinePoint& p : outline->points) v.insert(v.end(), {p.x, p.y});
  v.insert(v.end(), outline->tags.begin(), outline->tags.end());
  v.insert(v.end(), outline->contours.begin(), outline->contours.end());
  return v;
}

TEST(ColourGlyph, SbixImagesBesideOutlinesLeaveTheOutlinesAlone) {
  // DejaVu Sans with an sbix strike for two glyphs: FreeType keeps the outlines of such a face (unlike one with
  // CBDT). Outline loads are unscaled, so the strike a colour load selects must not change an outline or an
  // advance, whichever comes first and from whichever thread.
  const auto original = ReadWholeFile(DejaVuSansPath());
  ASSERT_TRUE(original);
  const auto plain = FontFace::Open(DejaVuSansPath(), 0);
  const uint16_t a = plain->GlyphForChar(u'A', {});
  const uint16_t g = plain->GlyphForChar(u'g', {});
  const uint16_t at = plain->GlyphForChar(u'@', {});
  // Opaque red, half-transparent green, transparent blue: FreeType premultiplies them.
  const Bytes image = Png(3, 2, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF, 0xFF000000, 0x40FFFFFF});
  ScratchFolder folder;
  const std::string path =
      DejaVuWith(folder, "sbix.ttf",
                 {{FontTag('s', 'b', 'i', 'x'), Sbix(GlyphCount(*original), 40, {{a, image}, {at, image}}, 2, -1)}});
  const auto face = FontFace::Open(path, 0);
  ASSERT_TRUE(face->HasFace());
  ASSERT_TRUE(face->HasColourGlyphs());

  const ColourGlyph* colour = face->ColourGlyphFor(a);
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->kind, ColourGlyph::Kind::Bitmap);
  const ColourBitmap& b = colour->bitmap;
  EXPECT_EQ(b.ppem, 40);
  ASSERT_EQ(b.width, 3);
  ASSERT_EQ(b.height, 2);
  const std::vector<uint8_t> premultiplied = {0,   0,   255, 255, 0, 128, 0, 128, 0,  0,  0,  0,
                                              255, 255, 255, 255, 0, 0,   0, 255, 64, 64, 64, 64};
  EXPECT_EQ(b.pixels, premultiplied);
  // The sbix origin is the image's bottom-left corner.
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.top, b.height - 1);
  // No image for 'g': drawn as its outline.
  EXPECT_EQ(face->ColourGlyphFor(g), nullptr);

  const std::vector<uint16_t> glyphs = {a, g, at, plain->GlyphForChar(u'Q', {})};
  const std::vector<FontStyle> styles = {{}, {true, false, false}, {false, true, false}, {true, true, false}};
  std::vector<std::vector<int32_t>> expected;
  for (const FontStyle& style : styles) {
    for (uint16_t glyph : glyphs) expected.push_back(Flatten(plain->GlyphOutline(glyph, style)));
  }
  std::vector<std::thread> threads;
  std::vector<int> faults(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        size_t k = 0;
        for (const FontStyle& style : styles) {
          for (uint16_t glyph : glyphs) {
            if ((round + t) % 2 == 0 && face->ColourGlyphFor(glyph) != face->ColourGlyphFor(glyph)) ++faults[t];
            if (Flatten(face->GlyphOutline(glyph, style)) != expected[k++]) ++faults[t];
            if (face->GlyphAdvance(glyph) != plain->GlyphAdvance(glyph)) ++faults[t];
          }
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(faults, std::vector<int>(4, 0));
  EXPECT_EQ(face->ColourGlyphFor(at)->bitmap.pixels, premultiplied);
}

}  // namespace
}  // namespace folivra
