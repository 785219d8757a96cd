// A process that changes the shared settings the way a reader window does: it reads the book marks and the
// themes, says "loaded", waits for a line on its input, then adds a book mark and a theme named after its
// argument, saves both and says "saved". Two of them, both loaded before either saves, are two windows open
// side by side.

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

#include "bookmarks/BookmarkEdits.h"
#include "bookmarks/BookmarkMerge.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "fonts/FontCatalogue.h"
#include "session/ReaderSession.h"
#include "ui/common/Utf16.h"
#include "ui/settings/QtSettingsStore.h"

int main(int argc, char** argv) {
  using namespace folivra;
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString name = QString::fromLocal8Bit(argv[2]);
  QtSettingsStore settings(QString::fromLocal8Bit(argv[1]));

  MemoryBookmarkTree tree;
  LoadStore(settings, tree);
  std::vector<uint8_t> base = StoreBytes(tree);
  BuildFontCatalogue();
  ReaderSession session(settings);
  if (!session.LoadThemes(TheFontCatalogue(), "/nowhere/")) return 3;
  std::puts("loaded");
  std::fflush(stdout);

  std::string line;
  std::getline(std::cin, line);
  if (!AddBook(tree, tree.TopItem(), ToU16(name), ToU16(QStringLiteral("/books/") + name + QStringLiteral(".txt")),
               7)) {
    return 4;
  }
  if (!SaveStoreMerged(settings, tree, base).saved) return 5;
  ThemeList themes = session.Themes().Copy();
  std::unique_ptr<Theme> theme = CopyTheme(*themes.Selected());
  theme->m_name = ToU16(name);
  themes.themes.push_back(std::move(theme));
  if (session.ReplaceThemes(std::move(themes)) != ReaderSession::Outcome::Saved) return 6;
  std::puts("saved");
  std::fflush(stdout);
  return 0;
}
