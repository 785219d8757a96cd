// Settings files that are garbage, hold values of the wrong type, or keep theme and bookmark values cut short:
// the reader starts with its defaults for whatever cannot be read, keeps what can, and writes sound settings
// back. Also what a damaged value that does read (a theme of absurd numbers) does to the pages.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <random>
#include <string>
#include <vector>

#include "FakeReaderView.h"
#include "../../support/CutSettings.h"
#include "ui/app/CMainFrame.h"
#include "bookmarks/BookmarkStore.h"
#include "ui/bookmarks/CFileView.h"
#include "ui/bookmarks/CViewTree.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "ui/common/CommandIds.h"
#include "engine/PageViewport.h"
#include "fonts/FontCatalogue.h"
#include "ui/settings/QtSettingsStore.h"
#include "themes/ThemeBlob.h"
#include "platform/SettingsKeys.h"
#include "positions/RecentBooks.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

// The INI text of a binary value as QSettings writes it: @ByteArray(...) with every byte escaped.
QByteArray IniBytes(const std::vector<uint8_t>& bytes) {
  QByteArray out = "@ByteArray(";
  for (uint8_t b : bytes) out += "\\x" + QByteArray::number(b, 16).rightJustified(2, '0');
  return out + ")";
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// The stored themes and bookmarks a user might have: two themes and a small tree.
struct Stored {
  Stored() {
    Theme a;
    InitTheme(a);
    SetThemeFont(TheFontCatalogue(), a, u"DejaVu Sans", 17, 0);
    a.m_name = u"mine";
    a.m_pageWidth = 500;
    a.m_pageHeight = 700;
    themeA = WriteThemeBlob(a);
    a.m_name = u"absurd";
    a.m_fontSize = INT32_MIN;
    a.m_pageGap = INT32_MAX;
    a.m_lineWidth = int64_t{1} << 60;
    a.m_lineSpacing = -(int64_t{1} << 60);
    absurdTheme = WriteThemeBlob(a);

    MemoryBookmarkTree tree;
    const TreeItem root =
        tree.InsertItem(nullptr, nullptr, u"shelf", kFolderImage, std::make_unique<CTxtFolder>(u"shelf"));
    tree.InsertItem(root, nullptr, u"first", kBookImage, std::make_unique<CTxtBook>(u"first", u"/books/first.txt", 10));
    tree.InsertItem(root, nullptr, u"second", kBookImage,
                    std::make_unique<CTxtBook>(u"second", u"/books/second.txt", 20));
    bookmarks = StoreBytes(tree);
  }
  std::vector<uint8_t> themeA;
  std::vector<uint8_t> absurdTheme;
  std::vector<uint8_t> bookmarks;
};

std::vector<std::string> TopLevelTree(const CFileView& pane) {
  std::vector<std::string> names;
  const QTreeWidget* tree = pane.Tree();
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* top = tree->topLevelItem(i);
    std::string entry = top->text(0).toStdString() + "{";
    for (int c = 0; c < top->childCount(); ++c) entry += (c ? "," : "") + top->child(c)->text(0).toStdString();
    names.push_back(entry + "}");
  }
  return names;
}

TEST(BadSettings, TheReaderStartsWithDefaultsForWhatItCannotRead) {
  BuildFontCatalogue();
  const Stored stored;
  std::mt19937 random(99);
  QByteArray noise(8192, '\0');
  for (char& b : noise) b = static_cast<char>(random());

  const std::vector<std::string> defaultTree = {"book marks{favourite}"};
  const struct {
    const char* what;
    QByteArray file;
    int themes;                     // themes after the start
    std::vector<std::string> tree;  // the bookmark pane's top level
  } cases[] = {
      {"random bytes", noise, 7, defaultTree},
      {"an empty file", "", 7, defaultTree},
      {"values of the wrong type",
       "[Themes]\nDefault=@ByteArray(\\x2)\nselect=first\n0000=3\n0001=" + IniBytes(stored.themeA) +
           "\n[store]\ndata=12\npath=@ByteArray(/x/)\n"
           "[Workspace]\nApplicationLook=@ByteArray(\\xd7)\nWindowGeometry=text\nWindowState=@Rect(1 2 3 4)\n"
           "ToolbarButtons=@ByteArray(1,2)\n",
       1, defaultTree},  // the count is no number, so the themes are read up to the first gap: one is whole
      {"theme and bookmark values cut short",
       "[Themes]\nDefault=3\nselect=2\n0000=" + IniBytes(Cut(stored.themeA, stored.themeA.size() / 2)) +
           "\n0001=" + IniBytes(Cut(stored.themeA, 1)) +
           "\n0002=@ByteArray()\n[store]\ndata=" + IniBytes(Cut(stored.bookmarks, 5)) + "\n",
       7, defaultTree},
      {"one whole theme among cut ones, a bookmark value cut inside its last book",
       "[Themes]\nDefault=2\nselect=1\n0000=" + IniBytes(stored.themeA) +
           "\n0001=" + IniBytes(Cut(stored.themeA, stored.themeA.size() - 3)) +
           "\n[store]\ndata=" + IniBytes(Cut(stored.bookmarks, stored.bookmarks.size() - 2)) + "\n",
       1,
       {"shelf{first}"}},
      {"a count of four billion and no themes",
       "[Themes]\nDefault=4294967295\nselect=4294967295\n[Workspace]\nApplicationLook=4294967295\n", 7, defaultTree},
      {"broken INI syntax",
       "[Themes\nDefault=@ByteArray(\\x\n0000=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10garbage)\n[[store]]]\n"
       "data=@ByteArray(unterminated\n=\n\\\n",
       7, defaultTree},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("Folivra.ini");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
    }
    {
      QtSettingsStore settings(path);
      CMainFrame frame(settings, new FakeReaderView);
      EXPECT_EQ(frame.Themes().Count(), c.themes);
      ASSERT_NE(frame.Themes().Selected(), nullptr);
      EXPECT_NE(frame.Themes().Selected()->m_face, nullptr);
      EXPECT_EQ(TopLevelTree(*frame.FileView()), c.tree);
      EXPECT_FALSE(frame.ToolBar()->actions().isEmpty()) << "the standard buttons at least";
    }
    // What the reader wrote back reads as it was left.
    QtSettingsStore again(path);
    ThemeList themes;
    EXPECT_EQ(LoadThemes(themes, again, TheFontCatalogue()), c.themes);
    MemoryBookmarkTree tree;
    EXPECT_FALSE(LoadStore(again, tree).defaultTree);
  }
}

// A theme value that reads but holds numbers no editor allows is kept, and laying out and drawing with it
// neither crashes nor asks for memory no page needs.
TEST(BadSettings, AnAbsurdButReadableThemeLaysOutAndRenders) {
  BuildFontCatalogue();
  const Stored stored;
  QTemporaryDir dir;
  const QString path = dir.filePath("Folivra.ini");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Themes]\nDefault=2\nselect=1\n0000=" + IniBytes(stored.themeA) +
            "\n0001=" + IniBytes(stored.absurdTheme) + "\n");
  }
  QtSettingsStore settings(path);
  ThemeList themes;
  ASSERT_EQ(LoadThemes(themes, settings, TheFontCatalogue()), 2);
  ASSERT_EQ(themes.selected, 1);
  const Theme& absurd = *themes.Selected();
  EXPECT_EQ(absurd.m_fontSize, INT32_MIN);

  TextDocument document;
  document.text = u"A few words\non a few lines\n\twith a tab.";
  document.textId = 4242;
  PageViewport viewport;
  viewport.Open(MakeSnapshot(document, absurd));
  const PageSnapshot& shown = viewport.Snapshot();
  CRvBmp32 page(shown.renderer->AppliedTheme().m_pageWidth, shown.renderer->AppliedTheme().m_pageHeight);
  RvRaster raster;
  shown.renderer->ClearPage(page);
  shown.renderer->RenderPage(*shown.layout, 0, raster, page);
  viewport.SetViewSize(600, 800);
  viewport.SetScrollY(100);
  viewport.Replace(ApplyTheme(viewport.Snapshot(), document, *themes.themes[0]));
  EXPECT_EQ(viewport.Snapshot().renderer->AppliedTheme().m_pageWidth, 500);
}

// A small damage loses nothing: a count that is not a number, a NUL byte before a section, a quote left open
// and a value cut short. Every intact theme and book mark is read, the reader tells once what it found, and the
// file as it was is kept beside it before anything is written over it.
TEST(BadSettings, SmallDamageKeepsEveryIntactValueAndACopyOfTheFile) {
  BuildFontCatalogue();
  const Stored stored;
  QByteArray themes6;
  for (int i = 0; i < 6; ++i) themes6 += QByteArray("000") + char('0' + i) + "=" + IniBytes(stored.themeA) + "\n";
  const QByteArray store = "[store]\ndata=" + IniBytes(stored.bookmarks) + "\npath=/books/\n";
  const struct {
    const char* what;
    QByteArray file;
    int themes;
    std::vector<std::string> tree;
    const char* damage;  // named in the report
  } cases[] = {
      {"a count that is not a number",
       "[Themes]\nDefault=6o\nselect=2\n" + themes6 + store,
       6,
       {"shelf{first,second}"},
       "Themes/Default"},
      {"a NUL byte before a section",
       "[Themes]\nDefault=6\nselect=2\n" + themes6 + QByteArray(1, '\0') + store,
       6,
       {"shelf{first,second}"},
       "NUL bytes"},
      {"a quote left open",
       "[Themes]\nDefault=6\nselect=2\n" + themes6 + "[store]\npath=\"/books/\ndata=" + IniBytes(stored.bookmarks) +
           "\n[Workspace]\nApplicationLook=213\n",
       6,
       {"shelf{first,second}"},
       "a quote left open"},
      {"a theme value cut short",
       "[Themes]\nDefault=2\nselect=0\n0000=" + IniBytes(stored.themeA) + "\n0001=" + IniBytes(Cut(stored.themeA, 9)) +
           "\n" + store,
       1,
       {"shelf{first,second}"},
       "Themes/0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("Folivra.ini");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
    }
    QString report;
    {
      QtSettingsStore settings(path);
      CMainFrame frame(settings, new FakeReaderView);
      EXPECT_EQ(frame.Themes().Count(), c.themes);
      EXPECT_EQ(TopLevelTree(*frame.FileView()), c.tree);
      EXPECT_TRUE(settings.KeepCopy());
      report = settings.DamageReport();
      EXPECT_TRUE(report.contains(QString::fromUtf8(c.damage))) << report.toStdString();
      ASSERT_EQ(settings.BackupFiles().size(), 1);
      EXPECT_TRUE(report.contains(settings.BackupFiles().first())) << report.toStdString();
      QFile copy(settings.BackupFiles().first());
      ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
      EXPECT_EQ(copy.readAll(), c.file) << "the copy is the file as it was";
      EXPECT_TRUE(frame.SelectTheme(0)) << "a save over the damaged file";
    }
    QtSettingsStore again(path);
    EXPECT_TRUE(again.DamageReport().isEmpty()) << again.DamageReport().toStdString();
    ThemeList themes;
    EXPECT_EQ(LoadThemes(themes, again, TheFontCatalogue()), c.themes);
    MemoryBookmarkTree tree;
    EXPECT_TRUE(LoadStore(again, tree).complete);
    EXPECT_EQ(again.BackupFiles().size(), 1) << "no new copy of a sound file";
  }
}

// A file cut short in the middle of a theme, which loses the count and the selection written after the themes
// and everything after them: every theme still whole is read (the built-in ones and the user's own), the file as
// it was is kept before anything is written over it, the report says what was lost, and the next save writes
// them all back with their count.
TEST(BadSettings, AFileCutShortInsideAThemeKeepsEveryWholeTheme) {
  BuildFontCatalogue();
  QTemporaryDir dir;
  const QString path = dir.filePath("Folivra.ini");
  const QByteArray whole = testing::UserThemesFile(path, TheFontCatalogue(), 44);
  const QByteArray cut = testing::CutInside(whole, "0050=");
  ASSERT_FALSE(cut.isEmpty());
  ASSERT_FALSE(cut.contains("\nDefault=")) << "the count is lost with the cut";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cut);
  }
  std::vector<std::u16string> expected = {u"theme1", u"theme2", u"theme3", u"theme4", u"A4 paper", u"Night", u"Sepia"};
  for (int i = 0; i < 43; ++i) expected.push_back(testing::UserThemeName(i));
  {
    QtSettingsStore settings(path);
    CMainFrame frame(settings, new FakeReaderView);
    EXPECT_EQ(frame.Themes().Names(), expected);
    EXPECT_EQ(frame.Themes().selected, 0) << "the selection was lost with the cut";
    EXPECT_TRUE(settings.KeepCopy());
    const QString report = settings.DamageReport();
    EXPECT_TRUE(report.contains("the end of the file, cut off in Themes/0050")) << report.toStdString();
    EXPECT_TRUE(report.contains("Themes/Default")) << report.toStdString();
    ASSERT_EQ(settings.BackupFiles().size(), 1);
    EXPECT_TRUE(report.contains(settings.BackupFiles().first())) << report.toStdString();
    QFile copy(settings.BackupFiles().first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), cut) << "the copy is the file as it was";
    EXPECT_TRUE(frame.SelectTheme(9));
  }
  QtSettingsStore again(path);
  ThemeList themes;
  EXPECT_EQ(LoadThemes(themes, again, TheFontCatalogue()), 50);
  EXPECT_EQ(themes.Names(), expected);
  EXPECT_EQ(themes.selected, 9);
  EXPECT_EQ(again.ReadInt(keys::kThemesSection, keys::kThemesCount), 50u);
  EXPECT_TRUE(again.DamageReport().isEmpty()) << again.DamageReport().toStdString();
  EXPECT_EQ(again.BackupFiles().size(), 1);
}

// A value cut short that still parses as its type (a number cut to fewer digits) is never read as that wrong
// value; the whole values before it are, and so are the whole lines of a text cut short.
TEST(BadSettings, AValueCutShortIsNeverReadAsAWrongValue) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Folivra.ini");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Workspace]\nApplicationLook=213\nAutoScrollSpeed=12");  // written as 120
  }
  QtSettingsStore settings(path);
  EXPECT_EQ(settings.ReadInt(keys::kWorkspaceSection, keys::kApplicationLook), 213u);
  EXPECT_TRUE(settings.Contains(keys::kWorkspaceSection, keys::kAutoScrollSpeed));
  EXPECT_EQ(settings.ReadInt(keys::kWorkspaceSection, keys::kAutoScrollSpeed), std::nullopt);
  EXPECT_TRUE(settings.DamageReport().contains("cut off in Workspace/AutoScrollSpeed"))
      << settings.DamageReport().toStdString();
  // Written again, it is whole.
  ASSERT_TRUE(settings.WriteInt(keys::kWorkspaceSection, keys::kAutoScrollSpeed, 90));
  EXPECT_EQ(settings.ReadInt(keys::kWorkspaceSection, keys::kAutoScrollSpeed), 90u);
  ASSERT_TRUE(settings.Flush());
  EXPECT_EQ(settings.BackupFiles().size(), 1) << "kept before the first write";

  // Of the recent books, one a line, those before the cut are whole.
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Reading]\nRecentFiles=/books/a.txt\\n/books/b.txt\\n/books/c");
  }
  QtSettingsStore recent(path);
  RecentBooks books;
  books.Load(recent);
  EXPECT_EQ(books.Paths(), (std::vector<std::u16string>{u"/books/a.txt", u"/books/b.txt"}));
  EXPECT_TRUE(recent.DamageReport().contains("cut off in Reading/RecentFiles")) << recent.DamageReport().toStdString();
}

}  // namespace
}  // namespace folivra
