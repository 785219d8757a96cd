#pragma once
// A settings file as the reader writes it, and that file cut short part-way through a line, as a crash of
// another program, a full disk or a sync tool leaves it. For tests that use the real settings store (Qt).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <string>

#include "fonts/FontCatalogue.h"
#include "platform/SettingsKeys.h"
#include "themes/ThemeList.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra::testing {

// The name of the user's theme `i` in UserThemesFile: "mine00", "mine01", ...
inline std::u16string UserThemeName(int i) {
  const std::string digits = std::to_string(100 + i).substr(1);
  return u"mine" + std::u16string(digits.begin(), digits.end());
}

// Writes at `ini` (a file of its own, overwritten) the seven built-in themes followed by `userThemes` of the
// user's own, with more values after them in the file (the reading places, the window's look), and answers the
// file's bytes.
inline QByteArray UserThemesFile(const QString& ini, FontCatalogue& fonts, int userThemes) {
  QFile::remove(ini);
  {
    QtSettingsStore store(ini);
    ThemeList list;
    MakeBuiltInThemes(list, fonts, "/usr/share/folivra/backgrounds/");
    for (int i = 0; i < userThemes; ++i) {
      std::unique_ptr<Theme> theme = CopyTheme(*list.themes[static_cast<size_t>(i % 7)]);
      theme->m_name = UserThemeName(i);
      theme->m_fontSize = 12 + i;
      list.themes.push_back(std::move(theme));
    }
    list.selected = 9;
    SaveThemes(list, store);
    store.WriteString(keys::kReadingSection, keys::kRecentFiles, u"/books/a.txt\n/books/b.txt");
    store.WriteInt(keys::kWorkspaceSection, keys::kApplicationLook, 213);
    store.Flush();
  }
  QFile file(ini);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `file` cut half-way through the line that starts with `line` ("0050="); empty when there is no such line.
inline QByteArray CutInside(const QByteArray& file, const QByteArray& line) {
  const qsizetype at = file.indexOf('\n' + line);
  if (at < 0) return {};
  const qsizetype end = file.indexOf('\n', at + 1);
  return file.left(at + 1 + (end - at - 1) / 2);
}

}  // namespace folivra::testing
