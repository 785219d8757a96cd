// The settings file as the reader reads it at start: any bytes in place of Folivra.ini give the themes and the
// book marks that could be read (or the defaults), never a crash.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "fonts/FontCatalogue.h"
#include "ui/settings/QtSettingsStore.h"
#include "themes/ThemeList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<folivra::FontCatalogue> catalogue = folivra::BuildInstalledFontCatalogue();
  static QTemporaryDir dir;
  const QString path = dir.path() + "/Folivra.ini";
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  folivra::QtSettingsStore store(path);
  folivra::ThemeList themes;
  // No saving: the harness reads what start-up reads, without writing a copy of the file per run.
  folivra::LoadOrMakeThemes(themes, store, *catalogue, "/nonexistent/", false);
  if (themes.Count() == 0 || themes.Selected() == nullptr) __builtin_trap();
  folivra::MemoryBookmarkTree tree;
  folivra::LoadStore(store, tree);
  store.ReadInt("Workspace", "ApplicationLook");
  (void)store.DamageReport();
  return 0;
}
