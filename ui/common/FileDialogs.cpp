/*
 * Shows the file and folder choosers, or hands the request to a hook when one is set. The
 * Windows-style filter is turned into Qt's form before that choice, so a hook sees the same filter
 * the real dialog would get.
 */
#include "ui/common/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace folivra {

namespace {

// Built on first use and shared by both choosers and the setter.
FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

}  // namespace

QString QtFilterFromWindowsFilter(const QString& windowsFilter) {
  const QStringList parts = windowsFilter.split(u'|');
  QStringList filters;
  // Names and patterns alternate. "Text files(*.txt)|*.txt||" splits into four parts: the pair at
  // 0 is converted, and the pair at 2 has an empty name and ends the loop. A last name without a
  // pattern is skipped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& name = parts[i];
    if (name.isEmpty()) break;  // the "||" that ends the list
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    patterns = patterns.simplified();
    // Qt reads the patterns from the parentheses at the end of the description.
    if (name.endsWith(u'(' + patterns + u')')) {
      filters << name;
    } else {
      filters << name + QStringLiteral(" (") + patterns + u')';
    }
  }
  return filters.join(QStringLiteral(";;"));
}

QString GetOpenFilePath(QWidget* parent, const QString& caption, const QString& startFolder,
                        const QString& windowsFilter) {
  FileDialogRequest request{FileDialogRequest::Kind::OpenFile, caption, startFolder,
                            QtFilterFromWindowsFilter(windowsFilter)};
  if (Hook()) return Hook()(request);
  return QFileDialog::getOpenFileName(parent, request.caption, request.startFolder, request.filter);
}

QString GetFolderPath(QWidget* parent, const QString& caption, const QString& startFolder) {
  FileDialogRequest request{FileDialogRequest::Kind::Folder, caption, startFolder, QString()};
  if (Hook()) return Hook()(request);
  return QFileDialog::getExistingDirectory(parent, request.caption, request.startFolder, QFileDialog::ShowDirsOnly);
}

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

}  // namespace folivra
