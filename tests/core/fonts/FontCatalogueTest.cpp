/*
 * Checks which face a font name leads to in FontCatalogue, first with small made-up files and then
 * with the fonts installed on the machine. MadeCatalogue writes files whose names clash on purpose
 * and adds them in one call; its tests look names up from that state or add to it. The first claim
 * on a name wins, with TrueType files and collections ahead of OpenType files and the last face of
 * a collection ahead of its first. The installed tests share one catalogue, built on first use,
 * and take many of their expected answers from FreeType and fontconfig, so they follow the fonts
 * present.
 */
#include <gtest/gtest.h>

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include <algorithm>
#include <cstdio>
#include <map>

#include "FontFixtures.h"
#include "InstalledFontFiles.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontTables.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace folivra {
namespace {

using namespace folivra::testing;

// Writes one full-name record per string, in the order given, and pairs the table with its tag so
// that the result can go straight into FontFile or Collection.
Table Names(const std::vector<std::u16string>& fullNames) {
  std::vector<NameRecord> records;
  for (const auto& name : fullNames) records.push_back(FullName(name));
  return {kTagName, NameTable(records)};
}

// googletest makes a new fixture for each test, so every test starts from the same seven listed
// paths and can add files, names or defaults without affecting another test.
class MadeCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Name id 6 is the PostScript name, written without a space, so this one face must answer to
    // both "Beta Sans" and "BetaSans".
    Write("b.ttf", FontFile({{kTagName, NameTable({FullName(u"Shared Name"), FullName(u"Beta Sans"),
                                                   NameRecord{3, 1, 0x409, 6, Utf16Be(u"BetaSans")}})}}));
    Write("a.TTF", FontFile({Names({u"Alpha", u"Shared Name"})}));
    // Each face has a name of its own plus the common "Coll Family", which makes the faces of a
    // single file compete for a name.
    Write("c.ttc", Collection({{Names({u"Coll Zero", u"Coll Family"})},
                               {Names({u"Coll One", u"Coll Family"})},
                               {Names({u"Coll Two", u"Coll Family"})}}));
    Write("d.otf", FontFile({Names({u"Open Type", u"Shared Name"})}));
    // Seventy letters are more than the catalogue keeps of a name; only the first 63 are stored.
    Write("long.ttf", FontFile({Names({std::u16string(70, u'L')})}));
    // A font with a `head` table but no `name` table: it gets a file entry, yet no name leads to
    // it.
    Write("noname.ttf", FontFile({{FontTag('h', 'e', 'a', 'd'), Bytes(54, 0)}}));
    // The list order is part of the tests. d.otf stands first and must still lose "Shared Name",
    // b.ttf stands before a.TTF and so wins it, and missing.ttf was never written, so it must be
    // passed over without an entry.
    m_catalogue.AddFiles({Path("d.otf"), Path("b.ttf"), Path("a.TTF"), Path("c.ttc"), Path("missing.ttf"),
                          Path("long.ttf"), Path("noname.ttf")},
                         1252);
  }

  void Write(const std::string& name, const Bytes& bytes) {
    // A failed ASSERT returns from this helper only, so the caller carries on; the test is still
    // marked as failed.
    ASSERT_TRUE(WriteWholeFile(Path(name), bytes.data(), bytes.size()));
  }
  std::string Path(const std::string& name) const { return m_folder.File(name); }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the catalogue
  // whose faces point at files in it.
  ScratchFolder m_folder;
  FontCatalogue m_catalogue;
};

TEST_F(MadeCatalogue, FindsFacesByTheNamesInTheirFiles) {
  const struct {
    const char* name;
    const char* file;  // "" for none
    int faceIndex;
  } cases[] = {
      {"Alpha", "a.TTF", 0},
      {"ALPHA", "a.TTF", 0},
      {"alpha", "a.TTF", 0},
      {"Beta Sans", "b.ttf", 0},
      {"betasans", "b.ttf", 0},
      {"Shared Name", "b.ttf", 0},  // the TrueType file listed first keeps it, before any OpenType one
      {"Coll Zero", "c.ttc", 0},
      {"Coll One", "c.ttc", 1},
      {"coll two", "c.ttc", 2},
      {"Coll Family", "c.ttc", 2},  // faces are read from the last one down
      {"Open Type", "d.otf", 0},    // OpenType files join after the TrueType ones
      {"Alph", "", 0},
      {"Alpha ", "", 0},
      {"", "", 0},
  };
  // Names match whole and without regard to case: the cut "Alph", the trailing space of "Alpha "
  // and the empty name must all give null, not the nearest face.
  for (const auto& c : cases) {
    FontFace* face = m_catalogue.FindFace(c.name);
    if (!*c.file) {
      EXPECT_EQ(face, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(face, nullptr) << c.name;
    EXPECT_EQ(face->Path(), Path(c.file)) << c.name;
    EXPECT_EQ(face->FaceIndex(), c.faceIndex) << c.name;
    EXPECT_FALSE(face->HasFace()) << c.name;  // these files hold no glyphs: the face exists without them
  }
  EXPECT_EQ(m_catalogue.FileCount(), 8u);  // d, b, a, three faces of c, long, noname
  EXPECT_TRUE(m_catalogue.HasFile(Path("noname.ttf"), 0));
  // c.ttc has faces 0 to 2, so 3 is the first index outside it.
  EXPECT_FALSE(m_catalogue.HasFile(Path("c.ttc"), 3));
}

// Compares pointers, not paths: however a face is reached, by full name, PostScript name or file
// and index, the catalogue must hand out the same object, so that its state is shared.
TEST_F(MadeCatalogue, NamesOfOneFaceShareOneFontFace) {
  FontFace* face = m_catalogue.FindFace("Beta Sans");
  EXPECT_EQ(m_catalogue.FindFace("BetaSans"), face);
  EXPECT_EQ(m_catalogue.FindFace("shared name"), face);
  EXPECT_EQ(m_catalogue.FaceForFile(Path("b.ttf"), 0), face);
  EXPECT_EQ(m_catalogue.FaceForFile(Path("b.ttf"), 1), nullptr);
}

TEST_F(MadeCatalogue, LongNamesAreFoundOnlyInTheirCutForm) {
  // The query itself is not shortened. A caller with a longer name must cut it to 63 bytes first,
  // or the lookup fails even though the file is catalogued.
  EXPECT_EQ(m_catalogue.FindFace(std::string(70, 'L')), nullptr);
  FontFace* face = m_catalogue.FindFace(std::string(63, 'l'));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Path(), Path("long.ttf"));
}

TEST_F(MadeCatalogue, NamesAreSortedAndUnique) {
  const auto names = m_catalogue.Names();
  EXPECT_EQ(names.size(), m_catalogue.NameCount());
  std::vector<std::string> got;
  for (const auto& n : names) got.push_back(n.name);
  // "Shared Name" is in three files but is listed once. The space sorts before letters, which puts
  // "Beta Sans" ahead of "BetaSans".
  const std::vector<std::string> expected = {"Alpha",     "Beta Sans",  "BetaSans",  "Coll Family",
                                             "Coll One",  "Coll Two",   "Coll Zero", std::string(63, 'L'),
                                             "Open Type", "Shared Name"};
  EXPECT_EQ(got, expected);
}

TEST_F(MadeCatalogue, EachNameKeepsTheIdOfItsRecordAndAFullNameWinsOnItsOwnFace) {
  // Records as fonts carry them: Mac first, then Windows; the catalogue reads them last first.
  Write("gamma.ttf", FontFile({{kTagName, NameTable({NameRecord{1, 0, 0, 4, Raw("Gamma Sans")},
                                                     NameRecord{3, 1, 0x409, 3, Utf16Be(u"Gamma Sans")},
                                                     NameRecord{3, 1, 0x409, 3, Utf16Be(u"2.001;GOOG;Gamma")},
                                                     NameRecord{3, 1, 0x409, 6, Utf16Be(u"Gamma-Regular")},
                                                     NameRecord{3, 1, 0x409, 18, Utf16Be(u"Gamma Compat")}})}}));
  // Another file's unique identifier that equals a full name of a face listed earlier.
  Write("delta.ttf", FontFile({{kTagName, NameTable({NameRecord{3, 1, 0x409, 3, Utf16Be(u"Alpha")}})}}));
  // This second call adds to the catalogue filled in SetUp, so a.TTF already owns "Alpha" when
  // delta.ttf claims it.
  m_catalogue.AddFiles({Path("gamma.ttf"), Path("delta.ttf")}, 1252);
  m_catalogue.AddName("Gamma-Added", Path("gamma.ttf"), 0);
  std::map<std::string, uint16_t> ids;
  for (const FontCatalogueName& n : m_catalogue.Names()) ids[n.name] = n.nameId;
  // "Gamma Sans" is in the file with id 3 and id 4. The id 3 record is read first, yet the full
  // name's 4 must be kept. A name given through AddName is listed with id 6.
  const std::map<std::string, uint16_t> expected = {
      {"Gamma Sans", 4},    {"2.001;GOOG;Gamma", 3}, {"Gamma-Regular", 6},
      {"Gamma Compat", 18}, {"Gamma-Added", 6},      {"Alpha", 4},
  };
  // Indexing the map with an absent name yields 0, which equals none of the expected ids, so a
  // lost name fails here too.
  for (const auto& [name, id] : expected) EXPECT_EQ(ids[name], id) << name;
  EXPECT_EQ(m_catalogue.FindFace("Alpha")->Path(), Path("a.TTF"));
  EXPECT_EQ(m_catalogue.FindFace("2.001;GOOG;Gamma")->Path(), Path("gamma.ttf")) << "every name is still found";
}

TEST_F(MadeCatalogue, ManyFilesReadAtOnceKeepTheNamesOfReadingThemOneByOne) {
  // Enough files for several reading threads; names shared across files, collections and OpenType files, so
  // that any file read out of turn would take a name from the one before it.
  std::vector<std::string> files;
  for (int k = 0; k < 300; ++k) {
    const std::u16string own = u"Face " + Utf8ToUtf16(std::to_string(k));
    // Only seven such names exist for 300 files, so about 43 files compete for each one.
    const std::u16string shared = u"Shared " + Utf8ToUtf16(std::to_string(k % 7));
    char name[32];
    // The .otf ending is chosen first, while the content below depends on k % 11 alone. So k = 11
    // is a collection named .ttc, and k = 55 is a collection named .otf that has to wait with the
    // OpenType files.
    std::snprintf(name, sizeof name, "many%03d.%s", k, k % 5 == 0 ? "otf" : (k % 11 == 0 ? "ttc" : "ttf"));
    if (k % 11 == 0) {
      Write(name, Collection({{Names({own, shared})}, {Names({own + u" Bold", shared})}}));
    } else {
      Write(name, FontFile({Names({own, shared, u"Shared Everywhere"})}));
    }
    files.push_back(Path(name));
  }
  FontCatalogue atOnce;
  atOnce.AddFiles(files, 1252);
  FontCatalogue oneByOne;
  // Two passes repeat by hand the order that a single call applies to its list: everything but
  // OpenType in list order, then OpenType. In plain list order many000.otf would come first and
  // claim "Shared 0".
  for (const std::string& file : files) {
    if (!file.ends_with("otf")) oneByOne.AddFiles({file}, 1252);
  }
  for (const std::string& file : files) {
    if (file.ends_with("otf")) oneByOne.AddFiles({file}, 1252);
  }
  const auto a = atOnce.Names();
  const auto b = oneByOne.Names();
  // Must stop the test on a mismatch, since the loop indexes both lists. Comparing by position
  // works because Names() is sorted.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].path, b[i].path) << a[i].name;
    EXPECT_EQ(a[i].faceIndex, b[i].faceIndex) << a[i].name;
    EXPECT_EQ(a[i].nameId, b[i].nameId) << a[i].name;
  }
  EXPECT_EQ(atOnce.FileCount(), oneByOne.FileCount());
  EXPECT_EQ(atOnce.FindFace("Shared Everywhere")->Path(), Path("many001.ttf"));
  // many000.otf carries it too, but OpenType files come after every TrueType one.
  EXPECT_EQ(atOnce.FindFace("Shared 0")->Path(), Path("many007.ttf"));
  // 11 is divisible by 11 but not by 5, so many011.ttc is a collection, and its second face
  // carries the "Bold" name.
  EXPECT_EQ(atOnce.FindFace("Face 11 Bold")->FaceIndex(), 1);
}

TEST_F(MadeCatalogue, AddedNamesNeverReplaceNamesFromFiles) {
  EXPECT_TRUE(m_catalogue.AddName("Helvetica", Path("a.TTF"), 0));
  EXPECT_EQ(m_catalogue.FindFace("HELVETICA"), m_catalogue.FindFace("Alpha"));
  // False means the name was taken. The check ignores case, and the face that owned the name keeps
  // it.
  EXPECT_FALSE(m_catalogue.AddName("alpha", Path("b.ttf"), 0));
  EXPECT_EQ(m_catalogue.FindFace("Alpha")->Path(), Path("a.TTF"));
  // A name for a file that is not catalogued yet adds its file entry.
  EXPECT_TRUE(m_catalogue.AddName("Courier", Path("missing.ttf"), 0));
  FontFace* courier = m_catalogue.FindFace("Courier");
  ASSERT_NE(courier, nullptr);
  EXPECT_FALSE(courier->HasFace());
  EXPECT_TRUE(m_catalogue.HasName("courier"));
}

TEST_F(MadeCatalogue, FaceForOrderingFallsBackToTheGeneralDefault) {
  FontFace* alpha = m_catalogue.FindFace("Alpha");
  FontFace* beta = m_catalogue.FindFace("Beta Sans");
  FontFace* one = m_catalogue.FindFace("Coll One");
  FontFace* two = m_catalogue.FindFace("Coll Two");
  EXPECT_EQ(m_catalogue.FaceForOrdering("GB1"), nullptr);  // nothing set yet

  // General is the last resort: orderings with no face set, such as Japan1, and unknown names such
  // as "GB" all end at alpha. "GB" also shows that a prefix of GB1 does not count as GB1.
  m_catalogue.SetDefaultFaces(FontOrdering::General, alpha, beta);
  m_catalogue.SetDefaultFaces(FontOrdering::GB1, nullptr, one);  // fixed width stands in
  m_catalogue.SetDefaultFaces(FontOrdering::CNS1, two, nullptr);
  const struct {
    const char* ordering;
    FontFace* face;
  } cases[] = {
      {"GB1", one},      {"gb1", one}, {"CNS1", two},       {"cns1", two}, {"Japan1", alpha},
      {"Korea1", alpha}, {"", alpha},  {"Identity", alpha}, {"GB", alpha},
  };
  for (const auto& c : cases) EXPECT_EQ(m_catalogue.FaceForOrdering(c.ordering), c.face) << c.ordering;
  EXPECT_EQ(m_catalogue.FixedWidthDefaultFace(FontOrdering::General), beta);
  EXPECT_EQ(m_catalogue.DefaultFace(FontOrdering::GB1), one);
  EXPECT_EQ(m_catalogue.FixedWidthDefaultFace(FontOrdering::CNS1), nullptr);
}

// Finding the defaults asks fontconfig and opens East Asian faces: each ordering's wait for the first request for
// that default, or for a fallback, and are found once.
TEST_F(MadeCatalogue, DefaultsAreFoundOnTheFirstRequestOnly) {
  std::vector<FontOrdering> finds;
  // The finder calls back into the catalogue that is running it, so FindFace and SetDefaultFaces
  // must work from inside a search. It also holds `finds` by reference, so it may only run while
  // this test body does.
  m_catalogue.SetDefaultsFinder([&finds](FontCatalogue& c, FontOrdering ordering) {
    finds.push_back(ordering);
    if (ordering == FontOrdering::General) c.SetDefaultFaces(ordering, c.FindFace("Alpha"), nullptr);
    if (ordering == FontOrdering::Japan1) c.SetDefaultFaces(ordering, c.FindFace("Coll One"), nullptr);
  });
  FontFace* beta = m_catalogue.FindFace("Beta Sans");
  ASSERT_NE(beta, nullptr);
  EXPECT_TRUE(finds.empty()) << "opening a face by name finds no default";

  EXPECT_EQ(m_catalogue.FaceForOrdering(""), m_catalogue.FindFace("Alpha"));
  EXPECT_EQ(finds, std::vector<FontOrdering>{FontOrdering::General}) << "an English book needs no East Asian face";

  // The fallback is the first East Asian default: GB1 has none, Japan1 has one, Korea1 and CNS1 stay unasked.
  FontFace* one = m_catalogue.FindFace("Coll One");
  EXPECT_EQ(beta->Fallback(), one);
  EXPECT_EQ(m_catalogue.FindFace("Coll Two")->Fallback(), one) << "a face opened later falls back the same";
  EXPECT_EQ(one->Fallback(), nullptr) << "the fallback does not fall back on itself";
  // The finder set nothing for GB1, so the General default answers. The list checked next has GB1
  // once, although it was asked for twice: an empty result is remembered as well.
  EXPECT_EQ(m_catalogue.FaceForOrdering("GB1"), m_catalogue.FindFace("Alpha"));
  EXPECT_EQ(finds, (std::vector<FontOrdering>{FontOrdering::General, FontOrdering::GB1, FontOrdering::Japan1}));

  beta->SetFallback(nullptr);
  EXPECT_EQ(beta->Fallback(), nullptr) << "a fixed fallback replaces the catalogue's";
}

TEST(FontOrdering, CodePagesMapToOrderings) {
  const struct {
    int codePage;
    const char* ordering;
  } cases[] = {{932, "Japan1"}, {51932, "Japan1"}, {936, "GB1"}, {54936, "GB1"}, {950, "CNS1"}, {20000, "CNS1"},
               {949, "Korea1"}, {1361, "Korea1"},  {1252, ""},   {65001, ""},    {0, ""}};
  // EXPECT_STREQ tells null from "", so code pages without an ordering must return an empty
  // string, which FaceForOrdering turns into the General default.
  for (const auto& c : cases) EXPECT_STREQ(OrderingForCodePage(c.codePage), c.ordering) << c.codePage;
  EXPECT_EQ(ParseFontOrdering("japan1"), FontOrdering::Japan1);
  EXPECT_STREQ(FontOrderingName(FontOrdering::Korea1), "Korea1");
}

// The English full name of each face of a collection, read by FreeType.
std::vector<std::string> FullNamesOf(const std::string& path) {
  std::vector<std::string> names;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return names;
  // The number of faces is known only once a face is open, so the loop has no bound here and stops
  // at the end of its body, or at the first face that fails to open.
  for (FT_Long index = 0;; ++index) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) break;
    std::string fullName;
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
      if (name.name_id == 4 && name.platform_id == 3 && name.encoding_id == 1 && name.language_id == 0x409) {
        // Windows names are big-endian UTF-16, so the odd bytes are the low halves: 00 41 gives
        // 'A'. This is right for ASCII names, since the high byte is dropped.
        for (FT_UInt k = 1; k < name.string_len; k += 2) fullName.push_back(char(name.string[k]));
      }
    }
    // Added even when empty, so that a position in the result is the face index; the caller
    // compares the two.
    names.push_back(fullName);
    // Read before FT_Done_Face, which frees the face.
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    if (index + 1 >= count) break;
  }
  FT_Done_FreeType(library);
  return names;
}

const FontCatalogue& Installed() {
  // A local static is built on the first call and then shared by the tests in this process, so
  // reading the installed fonts is paid for once.
  static const std::unique_ptr<FontCatalogue> catalogue = BuildInstalledFontCatalogue();
  return *catalogue;
}
// Casting const away is valid because the catalogue itself was not created const. Tests use this
// for FindFace, and changes made through it are seen by later tests.
FontCatalogue& InstalledMutable() { return const_cast<FontCatalogue&>(Installed()); }

TEST(InstalledFontCatalogue, FindsInstalledFacesByName) {
  const std::string dejaVu = DejaVuSansPath();
  for (const char* name : {"DejaVu Sans", "dejavu sans", "DEJAVU SANS", "DejaVuSans"}) {
    FontFace* face = InstalledMutable().FindFace(name);
    ASSERT_NE(face, nullptr) << name << ": is fonts-dejavu-core installed?";
    EXPECT_EQ(face->Path(), dejaVu) << name;
    EXPECT_TRUE(face->HasFace()) << name;
  }

  const std::string zenHei = ZenHeiPath();
  const std::vector<std::string> fullNames = FullNamesOf(zenHei);
  EXPECT_EQ(fullNames.size(), 3u);
  for (size_t i = 0; i < fullNames.size(); ++i) {
    FontFace* face = InstalledMutable().FindFace(fullNames[i]);
    ASSERT_NE(face, nullptr) << fullNames[i];
    EXPECT_EQ(face->Path(), zenHei) << fullNames[i];
    EXPECT_EQ(face->FaceIndex(), int(i)) << fullNames[i];
  }

  for (const auto& name : Installed().Names()) {
    EXPECT_LE(name.name.size(), kMaxFontNameBytes);
    // Takes the last three characters, so an ending must be wholly lower or wholly upper case to
    // pass.
    const std::string tail = name.path.substr(name.path.size() - 3);
    EXPECT_TRUE(tail == "ttf" || tail == "ttc" || tail == "otf" || tail == "TTF" || tail == "TTC" || tail == "OTF")
        << name.path;
  }
}

TEST(InstalledFontCatalogue, PostScriptNamesResolveToFontconfigsBestCataloguedChoice) {
  const struct {
    const char* name;
    const char* family;
    bool bold, italic;
  } cases[] = {
      {"Helvetica", "Helvetica", false, false}, {"Helvetica-BoldOblique", "Helvetica", true, true},
      {"Courier", "Courier", false, false},     {"Times-Roman", "Times", false, false},
      {"Times-Bold", "Times", true, false},
  };
  for (const auto& c : cases) {
    FontFace* face = InstalledMutable().FindFace(c.name);
    ASSERT_NE(face, nullptr) << c.name;
    EXPECT_TRUE(face->HasFace()) << c.name;
    // fontconfig may rank a face first that the catalogue does not hold (an .otf of ghostscript's fonts,
    // say); the name goes to the best-ranked face the catalogue has.
    const auto ranked = RankedInstalledFaces(c.family, c.bold, c.italic, "", true);
    // The ranking runs best first, so the first entry the catalogue holds is the face the name
    // should lead to.
    const auto best = std::find_if(ranked.begin(), ranked.end(),
                                   [](const auto& f) { return Installed().HasFile(f.path, f.faceIndex); });
    // Must stop the test when nothing was found, because `best` is dereferenced next.
    ASSERT_NE(best, ranked.end()) << c.name;
    EXPECT_EQ(face->Path(), best->path) << c.name;
  }
}

TEST(InstalledFontCatalogue, HasGeneralAndChineseDefaults) {
  FontFace* general = Installed().DefaultFace(FontOrdering::General);
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(general->HasFace());
  EXPECT_NE(general->GlyphForChar(u'A', {}), 0);
  ASSERT_NE(Installed().FixedWidthDefaultFace(FontOrdering::General), nullptr);

  FontFace* gb1 = Installed().FaceForOrdering("GB1");
  ASSERT_NE(gb1, nullptr) << "no Chinese face: is fonts-wqy-zenhei installed?";
  EXPECT_EQ(gb1, Installed().DefaultFace(FontOrdering::GB1));
  // A nonzero glyph for a Chinese character shows that the default really covers Chinese and is
  // not just some face that opened.
  EXPECT_NE(gb1->GlyphForChar(u'\u4e2d', {}), 0);
  EXPECT_EQ(Installed().FaceForOrdering("Latin"), general);
}

TEST(InstalledFontCatalogue, ProcessCatalogueIsBuiltOnce) {
  BuildFontCatalogue();
  const size_t names = TheFontCatalogue().NameCount();
  EXPECT_GT(names, 0u);
  EXPECT_NE(TheFontCatalogue().FindFace("DejaVu Sans"), nullptr);
  BuildFontCatalogue();
  // The count depends on the machine's fonts, so it is compared with the one taken after the first
  // build, not with a fixed number.
  EXPECT_EQ(TheFontCatalogue().NameCount(), names);
}

}  // namespace
}  // namespace folivra
