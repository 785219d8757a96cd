// A process that changes the shared settings the way a reader window does: it reads the book marks and the
// themes, says "loaded", waits for a line on its input, then adds a book mark and a theme named after its
// argument, saves both and says "saved". Two of them, both loaded before either saves, are two windows open
// side by side. A save that fails (the lock held too long by another) says "not saved" once and is tried again
// a little later, as the reader does, for up to a minute. A third argument sets how long a save waits for the
// lock, in milliseconds.

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
  if (argc != 3 && argc != 4) return 2;
  const QString name = QString::fromLocal8Bit(argv[2]);
  QtSettingsStore settings(QString::fromLocal8Bit(argv[1]));
  if (argc == 4) settings.SetLockWait(std::chrono::milliseconds(std::atoi(argv[3])));
  bool toldNotSaved = false;
  const auto saveUntilSaved = [&](const std::function<bool()>& save) {
    for (int tries = 0; tries < 600; ++tries) {
      if (save()) return true;
      if (!toldNotSaved) {
        std::puts("not saved");
        std::fflush(stdout);
        toldNotSaved = true;
      }
      QThread::msleep(100);
    }
    return false;
  };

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
  if (!saveUntilSaved([&] { return SaveStoreMerged(settings, tree, base).saved; })) return 5;
  ThemeList themes = session.Themes().Copy();
  std::unique_ptr<Theme> theme = CopyTheme(*themes.Selected());
  theme->m_name = ToU16(name);
  themes.themes.push_back(std::move(theme));
  // A list not saved stays in the session; the next save takes it.
  if (session.ReplaceThemes(std::move(themes)) != ReaderSession::Outcome::Saved &&
      !saveUntilSaved([&] { return session.SaveThemes(); })) {
    return 6;
  }
  std::puts("saved");
  std::fflush(stdout);
  return 0;
}
