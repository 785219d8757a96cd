#pragma once
// The file and folder choosers of the reader. All of them go through here so that tests can answer them
// (SetFileDialogHook) instead of a dialog appearing. Paths are absolute; an empty result means cancelled.

#include <QString>

#include <functional>

class QWidget;

namespace folivra {

struct FileDialogRequest {
  enum class Kind { OpenFile, Folder } kind = Kind::OpenFile;
  QString caption;
  QString startFolder;  // may be empty: the chooser's own default
  QString filter;       // Qt form ("Text files(*.txt);;All files(*.*)"); empty for folders
};

// A file to open, starting in `startFolder`. `windowsFilter` is in the "Name|*.ext|Name|*.*||" form.
QString GetOpenFilePath(QWidget* parent, const QString& caption, const QString& startFolder,
                        const QString& windowsFilter);
// A folder, starting in `startFolder`.
QString GetFolderPath(QWidget* parent, const QString& caption, const QString& startFolder);

// "Text files(*.txt)|*.txt|All files(*.*)|*.*||" -> "Text files(*.txt);;All files(*.*)"; a description
// that does not end in its patterns gets them appended: "Pictures|*.png;*.bmp||" -> "Pictures (*.png *.bmp)".
QString QtFilterFromWindowsFilter(const QString& windowsFilter);

using FileDialogHook = std::function<QString(const FileDialogRequest&)>;
// With a hook set, the choosers return its answer and show nothing; an empty hook restores them.
void SetFileDialogHook(FileDialogHook hook);

}  // namespace folivra
