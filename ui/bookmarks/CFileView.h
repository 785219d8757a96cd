#pragma once
// The bookmark pane: a dock titled "Book Marks" holding the bookmark tree (CViewTree) and its context menu
// "Explorer" (Open, New Folder, Rename, Remove, Properties). The tree is read from the settings ("store"
// "data") when the pane is made, written back after every change, flushed at once so that a run ended by a
// crash or a kill keeps it, and written once more when the pane is destroyed. The pane does not tell the user
// when saving after a change fails: it says so with storeSaved(), and the tree it shows stays as it is.
//
// Opening a book posts an OpenBookEvent to the receiver (by default the main window the pane sits in).
// The settings store must outlive the pane.

#include <QDockWidget>
#include <QPersistentModelIndex>
#include <QPointer>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/ThreeWayMerge.h"

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace folivra {

class CTxtBook;
class CViewTree;

// Commands of the pane's context menu.
enum BookmarkCommand : int {
  kCmdBookOpen = 32811,
  kCmdBookNewFolder = 32813,
  kCmdBookRemove = 32814,
  kCmdBookProperties = 32815,
  kCmdBookRename = 32817,
};

class CFileView : public QDockWidget {
  Q_OBJECT

 public:
  explicit CFileView(SettingsStore& settings, QWidget* parent = nullptr);
  ~CFileView() override;

  CViewTree* Tree() const { return m_wndFileView; }
  QMenu* ContextMenu() const { return m_menu; }
  QAction* CommandAction(int id) const;

  // Reads the tree from the settings (the default tree when there is none) / writes it, merged with what
  // another process stored since it was read, and flushes; false when writing or flushing failed.
  void LoadStore();
  bool SaveStore();

  // Puts the tree back as it was before the last change (while the program runs, up to kUndoSteps changes)
  // and saves it; false when there is nothing to undo.
  static constexpr size_t kUndoSteps = 100;
  bool Undo();
  bool CanUndo() const { return !m_undo.empty(); }

  // The item the context-menu commands act on; may be null.
  QTreeWidgetItem* CurrentItem() const;
  // What a context menu asked for at a point of the tree's viewport does before it shows: the item there
  // (from the keyboard: the tree's current item) becomes the current item and the selection, and the
  // commands are enabled for it.
  void PrepareContextMenu(const QPoint& viewportPos, bool fromKeyboard);
  // Runs a context-menu command on the current item; false when it is not one or is disabled.
  bool OnCommand(int id);

  // "Add to book marks": the New book dialog for a document's path and reading position. True when a
  // book was filed.
  bool AddBookmark(const QString& path, int32_t position);

  // Where OpenBookEvent goes; null: the main window the pane belongs to.
  void SetOpenBookReceiver(QObject* receiver) { m_openBookReceiver = receiver; }
  // Posts OpenBookEvent for the book of an item; false when the item is not a book or nobody receives it.
  bool OpenBook(QTreeWidgetItem* item);

 signals:
  // The tree was saved after a change; `ok` false when that failed.
  void storeSaved(bool ok);

 private:
  void UpdateCommands();
  void ShowContextMenu(const QPoint& viewportPos, const QPoint& globalPos, bool fromKeyboard);
  void OnNewFolder();
  void OnRemove(QTreeWidgetItem* item);
  void OnProperties();
  QObject* OpenBookReceiver() const;

  SettingsStore& m_settings;
  CViewTree* m_wndFileView = nullptr;
  QMenu* m_menu = nullptr;
  std::map<int, QAction*> m_actions;
  QPersistentModelIndex m_current;
  QPointer<QObject> m_openBookReceiver;
  std::vector<uint8_t> m_base;  // the stored tree as this pane last read or wrote it
  std::vector<MergeItem> m_shown;              // the tree as after the last load or save
  std::vector<std::vector<MergeItem>> m_undo;  // the tree before each change, oldest first
};

}  // namespace folivra
