// Font files in the font list that are damaged: empty, cut short at every interesting place, a collection that
// promises faces it lacks. Cataloguing them, looking names up and drawing with whatever face comes out never
// crashes; a face FreeType cannot use has no glyphs and safe metrics.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FontFixtures.h"
#include "InstalledFontFiles.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontFace.h"
#include "platform/Files.h"

namespace folivra {
namespace {

using namespace folivra::testing;

Bytes ReadAll(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  return bytes ? *bytes : Bytes{};
}

// Every glyph query a layout and a rendering would make, on a few characters, in every style.
void UseFace(const FontFace& face) {
  EXPECT_GT(face.UnitsPerEm(), 0);
  EXPECT_GT(face.Ascender(), face.Descender());
  for (bool bold : {false, true}) {
    for (bool italic : {false, true}) {
      const FontStyle style{bold, italic, false};
      for (char16_t c : {u'A', u'g', u' ', u'\u00e9', u'\u4e2d', u'\uffff'}) {
        const uint16_t glyph = face.GlyphForChar(c, style);
        (void)face.GlyphAdvance(glyph);
        if (const FontOutline* outline = face.GlyphOutline(glyph, style)) {
          EXPECT_EQ(outline->points.size(), static_cast<size_t>(outline->n_points));
          EXPECT_EQ(outline->contours.size(), static_cast<size_t>(outline->n_contours));
          for (int16_t last : outline->contours) EXPECT_LT(last, outline->n_points);
        }
      }
    }
  }
  (void)face.GlyphForChar(u'\u3001', {false, false, true});  // vertical forms read the GSUB table
}

TEST(BadFont, TruncatedAndEmptyFilesInTheFontList) {
  const std::string dejaVu = DejaVuSansPath();
  ASSERT_FALSE(dejaVu.empty());
  const Bytes whole = ReadAll(dejaVu);
  ASSERT_GT(whole.size(), 100000u);
  const auto u16 = [&](size_t at) { return size_t{whole[at]} << 8 | whole[at + 1]; };
  const auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  const size_t tables = u16(4);
  const size_t directoryEnd = 12 + 16 * tables;
  // Where each table ends, and the `name` table's own place.
  size_t nameStart = 0;
  size_t nameEnd = 0;
  std::vector<size_t> cuts = {0, 1, 4, 11, 12, 13, 12 + 16 * 3 + 7, directoryEnd - 1, directoryEnd};
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * i;
    const size_t start = u32(record + 8);
    const size_t end = start + u32(record + 12);
    if (u32(record) == 0x6E616D65) nameStart = start, nameEnd = end;  // 'name'
    cuts.push_back(start + 1);
    cuts.push_back(end - 1);
  }
  ASSERT_GT(nameEnd, nameStart);
  cuts.push_back(nameStart + (nameEnd - nameStart) / 2);
  cuts.push_back(whole.size() / 2);
  cuts.push_back(whole.size() - 1);

  ScratchFolder folder;
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    const std::string path = folder.File("cut-" + std::to_string(cut) + ".ttf");
    WriteWholeFile(path, whole.data(), cut);
    FontCatalogue catalogue;
    catalogue.AddFiles({path}, 1252);
    const std::vector<FontCatalogueName> names = catalogue.Names();
    if (cut <= nameStart) {
      EXPECT_TRUE(names.empty()) << "a file cut before its name table gives no names";
    }
    for (const FontCatalogueName& n : names) {
      EXPECT_EQ(n.path, path);
      EXPECT_EQ(n.name.rfind("DejaVu", 0), 0u) << "only names the file really holds: " << n.name;
      FontFace* face = catalogue.FindFace(n.name);
      ASSERT_NE(face, nullptr) << n.name;
      UseFace(*face);
    }
    // The face of the file entry, looked up directly, whatever its names.
    if (catalogue.HasFile(path, 0)) {
      FontFace* face = catalogue.FaceForFile(path, 0);
      ASSERT_NE(face, nullptr);
      UseFace(*face);
    }
  }
}

// A font file cut short in place while its face is open (a font tool saving over it): the glyphs not loaded
// yet fail to load; those loaded before stay.
TEST(BadFont, AFileCutShortWhileItsFaceIsOpen) {
  ScratchFolder folder;
  const std::string path = folder.File("shrinking.ttf");
  const Bytes whole = ReadAll(DejaVuSansPath());
  ASSERT_TRUE(WriteWholeFile(path, whole.data(), whole.size()));
  auto face = FontFace::Open(path, 0);
  ASSERT_TRUE(face->HasFace());
  const FontOutline* before = face->GlyphOutline(face->GlyphForChar(u'A', {}), {});
  ASSERT_NE(before, nullptr);
  const int pointsBefore = before->n_points;

  ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
  int tried = 0;
  int loaded = 0;
  for (char16_t c = u'!'; c < u'\u0500'; ++c) {
    if (const uint16_t glyph = face->GlyphForChar(c, {})) {
      const FontOutline* outline = face->GlyphOutline(glyph, {});
      ++tried;
      loaded += outline && outline->n_contours > 0;
    }
    (void)face->GlyphAdvance(face->GlyphForChar(c, {}));
  }
  // Only what was read before the cut (a few blocks around the first glyph) can still load.
  EXPECT_LT(loaded, tried / 4) << "glyph data past the new end of the file cannot load";
  EXPECT_EQ(face->GlyphOutline(face->GlyphForChar(u'A', {}), {}), before) << "cached outlines stay";
  EXPECT_EQ(before->n_points, pointsBefore);
  (void)face->GlyphForChar(u'\u3001', {false, false, true});  // vertical forms read the file too
}

TEST(BadFont, EmptyFilesAndLyingCollectionsBesideAGoodFont) {
  ScratchFolder folder;
  const std::string empty = folder.File("empty.ttf");
  const std::string emptyCollection = folder.File("empty.ttc");
  const std::string lying = folder.File("lying.ttc");
  WriteWholeFile(empty, "", 0);
  WriteWholeFile(emptyCollection, "", 0);
  // A collection header that counts a million faces and gives one offset.
  Bytes header;
  PutU32(header, 0x74746366);
  PutU32(header, 0x00010000);
  PutU32(header, 1000000);
  PutU32(header, 16);
  WriteWholeFile(lying, header.data(), header.size());
  const std::string dejaVu = DejaVuSansPath();

  FontCatalogue catalogue;
  catalogue.AddFiles({empty, emptyCollection, lying, dejaVu}, 1252);
  for (const std::string& bad : {empty, emptyCollection, lying}) {
    for (const FontCatalogueName& n : catalogue.Names()) EXPECT_NE(n.path, bad) << n.name;
  }
  FontFace* good = catalogue.FindFace("DejaVu Sans");
  ASSERT_NE(good, nullptr) << "the damaged files keep no good font out";
  EXPECT_TRUE(good->HasFace());

  // Faces FreeType cannot open at all: no glyphs, safe metrics.
  for (const std::string& bad : {empty, lying}) {
    auto face = FontFace::Open(bad, 0);
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->HasFace());
    EXPECT_EQ(face->GlyphForChar(u'A', {}), 0);
    EXPECT_EQ(face->GlyphOutline(36, {}), nullptr);
    EXPECT_EQ(face->GlyphAdvance(36), 0);
    UseFace(*face);
  }
}

}  // namespace
}  // namespace folivra
