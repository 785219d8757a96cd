#pragma once
// A one-line box with a browse button beside it. The box is read-only: the user changes its text through the
// button (a program may set it). File mode opens a file chooser with the owner's filter; folder mode opens a
// folder chooser titled "Select image path". A choice that changes the text marks the box modified and emits
// afterUpdate; a cancelled chooser changes nothing.

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace folivra {

class CEditBrowser : public QWidget {
  Q_OBJECT

 public:
  enum class BrowseMode { None, Default, File, Folder };

  explicit CEditBrowser(QWidget* parent = nullptr);

  // File mode. `filter` is in the "Description|*.a;*.b||" form; both may be empty.
  void EnableFileBrowseButton(const QString& defaultExtension = QString(), const QString& filter = QString());
  void EnableFolderBrowseButton();
  // Default mode (a button without an action of its own) or no button at all.
  void EnableBrowseButton(bool enable);
  BrowseMode Mode() const { return m_mode; }
  const QString& DefaultExtension() const { return m_defaultExtension; }
  const QString& Filter() const { return m_filter; }

  QString text() const;
  void setText(const QString& text);
  bool IsModified() const;
  void SetModified(bool modified);

  QLineEdit* Edit() const { return m_edit; }
  QToolButton* BrowseButton() const { return m_button; }

  // What the browse button runs.
  void OnBrowse();

  // The file name a file chooser starts with: empty when the box is empty or its file-name part (without
  // folder and extension) is blank, else the whole text.
  static QString InitialFileName(const QString& text);

 signals:
  // The user chose a new path through the button.
  void afterUpdate();

 private:
  QLineEdit* m_edit = nullptr;
  QToolButton* m_button = nullptr;
  BrowseMode m_mode = BrowseMode::None;
  QString m_defaultExtension;
  QString m_filter;
};

}  // namespace folivra
