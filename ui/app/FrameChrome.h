#pragma once
// The main window's chrome: menu bar, the reader's context menu with its "Themes" submenu, the toolbar, the
// status bar ("Ready" and the CAP/NUM/SCRL indicators) and the accelerators. Every command is one QAction,
// shared by menus, toolbar and context menu, carrying its command id as data; its status tip, tooltip and
// whether it is checkable come from the router's command table, and triggering it calls `dispatch`.
// UpdateCommands() sets every action's enabled and checked state from the router.
//
// The toolbar's layout is kept as "Workspace" "ToolbarButtons" in the settings given, which must outlive it.

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "ui/app/Commands.h"

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

namespace folivra {

class CommandRouter;
class SettingsStore;

class FrameChrome final : public QObject {
  Q_OBJECT

 public:
  FrameChrome(QMainWindow& window, CommandRouter& router, SettingsStore& settings, std::function<void(int)> dispatch);

  // Built in this order, once the router knows every command.
  void BuildContextMenu();
  void BuildMenuBar();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildAccelerators();
  // The panes "Toolbars and Docking Windows" offers beside the toolbar.
  void AddDockToggle(QDockWidget* dock) { m_docks.push_back(dock); }

  // The action of a command; null when none exists.
  QAction* CommandAction(int id) const;
  const std::vector<QAction*>& AcceleratorActions() const { return m_accelerators; }
  QMenu* ContextMenu() const { return m_contextMenu; }
  QMenu* ThemesSubmenu() const { return m_themesMenu; }
  QToolBar* ToolBar() const { return m_toolBar; }

  // Replaces the theme items of the "Themes" submenu (everything after "Themes...") with one item per name,
  // ids 20000 + index.
  void SetThemeMenuItems(const QStringList& names);
  // Fills "Open Recent" with these books (ids kCmdRecentFirst + index) and "Clear"; `shown` runs each time the
  // submenu is about to show, before its items are enabled.
  void SetRecentItems(const QStringList& paths);
  void OnRecentShown(std::function<void()> shown) { m_recentShown = std::move(shown); }
  QMenu* RecentMenu() const { return m_recentMenu; }

  // The toolbar's buttons in order, 0 for a separator.
  std::vector<int> ToolbarLayout() const;
  // Shows these buttons; ids that cannot go on the toolbar are left out. Stores the layout when `store`;
  // false when storing failed.
  bool SetToolbarLayout(const std::vector<int>& ids, bool store = true);
  // Writes the toolbar's layout to the settings and flushes them; false when that failed.
  bool StoreToolbarLayout();
  // The commands the toolbar can show: every menu command with an icon, in menu order.
  std::vector<int> ToolbarCandidates() const;

  // The window's popup for its bars: the same as "Toolbars and Docking Windows".
  QMenu* CreatePopupMenu(QWidget* parent);
  // A message in the status bar's first field for a while ("Ready" comes back afterwards).
  void ShowStatus(const QString& text, int milliseconds);
  // What could not be saved, shown in the status bar beside the indicators until it is replaced; empty: nothing.
  void ShowSaveWarning(const QString& text);
  QString SaveWarning() const { return m_saveWarningText; }
  // Where the reader is ("page N / M   P%"), beside the indicators; empty: nothing shown.
  void ShowPlace(const QString& text);
  QString Place() const { return m_placeText; }
  // The encoding the open book is read in, beside the place; empty: nothing shown.
  void ShowEncoding(const QString& text);
  QString Encoding() const { return m_encodingText; }

 public slots:
  void UpdateCommands();

 private:
  QAction* MakeAction(int id, const QString& text);
  void BuildMenuEntries(QMenu* menu, std::span<const MenuEntry> entries, size_t& i, int depth);
  void FillToolbarsMenu(QMenu* menu);
  void UpdateLockIndicators();
  // A field of the status bar beside the indicators, made on first use; empty text hides it.
  void ShowInField(QLabel*& field, const QString& name, QString& shown, const QString& text);

  QMainWindow& m_window;
  CommandRouter& m_router;
  SettingsStore& m_settings;
  std::function<void(int)> m_dispatch;

  std::map<int, QAction*> m_actions;
  std::vector<QAction*> m_themeActions;
  std::vector<QAction*> m_accelerators;
  std::vector<QDockWidget*> m_docks;
  QMenu* m_contextMenu = nullptr;
  QMenu* m_themesMenu = nullptr;
  QMenu* m_toolbarsMenu = nullptr;
  QMenu* m_recentMenu = nullptr;
  std::vector<QAction*> m_recentActions;
  std::function<void()> m_recentShown;
  QToolBar* m_toolBar = nullptr;
  QLabel* m_readyLabel = nullptr;
  QLabel* m_saveWarning = nullptr;
  QString m_saveWarningText;
  QLabel* m_place = nullptr;
  QString m_placeText;
  QLabel* m_encoding = nullptr;
  QString m_encodingText;
  QActionGroup* m_lookGroup = nullptr;
  std::vector<QLabel*> m_lockIndicators;
};

}  // namespace folivra
