#pragma once
// The main window: menu bar, toolbar, status bar, the bookmark pane docked on the left and the reader view
// in the middle. Every command (menu item, toolbar button, accelerator) is a QAction carrying its command
// id as data and goes through Dispatch(): the reader view first, then the theme list for ids 20000-20099,
// then the frame's own handlers. updateCommands() sets every action's enabled and checked state from the
// same routing; a command nobody handles is disabled.
//
// The frame reads and writes its settings through the SettingsStore it is given, which must outlive it:
// "Workspace" "ApplicationLook" (the look, 210-218), "store" "path" (the last folder, ending in '/'),
// "Workspace" "WindowGeometry" and "WindowState" (window placement and bars, written when it closes),
// "Workspace" "ToolbarButtons" (the customised toolbar); the theme list is kept in "Themes".

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "app/Commands.h"
#include "common/CommandTarget.h"
#include "common/ReaderViewBase.h"
#include "engine/TextDocument.h"
#include "platform/SettingsStore.h"
#include "themes/ThemeList.h"

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

namespace folivra {

class CFileView;
class ReaderEngine;

class CMainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  // `view` becomes the central widget (the frame takes it over); without one the frame shows an empty
  // white view.
  explicit CMainFrame(SettingsStore& settings, ReaderViewBase* view = nullptr, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Routes a command; false when it is disabled or nobody takes it.
  bool Dispatch(int id);
  // The state the routing gives a command.
  CommandState QueryCommand(int id);

  // The frame's own handlers.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // Where theme commands (20000-20099) go after the view: the frame's theme list unless another target is
  // set; null: nowhere, so they stay disabled. A target set here must outlive the frame or be detached.
  void SetThemeCommands(CommandTarget* target) { m_themeCommands = target; }
  // The theme list (loaded at construction; the built-in themes on a first start) and the open document.
  ThemeList& Themes() { return m_themes; }
  const TextDocument& Document() const { return m_document; }
  // Selects theme `index`, applies it to the open document, saves the list; false for no such theme or an
  // index past the theme commands' range.
  bool SelectTheme(int index);
  // Replaces the theme items of the context menu's "Themes" submenu (everything after "Themes...")
  // with one item per name, ids 20000 + index.
  void SetThemeMenuItems(const QStringList& names);

  // Opens a text file into the reader. A file that cannot be read is reported in a message box that
  // names it and the reason, and no document is shown. Does not touch the last folder.
  bool OpenDocumentFile(const QString& path);

  // The action of a command (shared by menu bar, context menu and toolbar); null when none exists.
  QAction* CommandAction(int id) const;
  // The actions that carry the accelerators (not shown in any menu).
  const std::vector<QAction*>& AcceleratorActions() const { return m_accelerators; }

  ReaderViewBase* View() const { return m_wndView; }
  // The engine a conversion renders from: the reader view's, while it shows a document; else null.
  const ReaderEngine* ConvertEngine() const;
  QMenu* ReaderContextMenu() const { return m_contextMenu; }
  QMenu* ThemesSubmenu() const { return m_themesMenu; }
  QToolBar* ToolBar() const { return m_wndToolBar; }
  QDockWidget* BookmarkDock() const;
  CFileView* FileView() const { return m_wndFileView; }

  int ApplicationLook() const { return m_appLook; }

  // The toolbar's buttons in order, 0 for a separator; stored as "Workspace" "ToolbarButtons".
  std::vector<int> ToolbarLayout() const;
  // Shows these buttons; ids that cannot go on the toolbar are left out. Stores the layout when `store`.
  void SetToolbarLayout(const std::vector<int>& ids, bool store = true);
  // The commands the toolbar can show: every menu command with an icon, in menu order.
  std::vector<int> ToolbarCandidates() const;
  const QString& LastFolder() const { return m_lastFolder; }

 public slots:
  void updateCommands();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  struct Handler {
    std::function<void()> run;
    std::function<CommandState()> update;
  };

  QAction* MakeAction(int id, const char* text);
  void BuildMenuEntries(QMenu* menu, std::span<const MenuEntry> entries, size_t& i, int depth);
  void BuildMenuBar();
  void BuildContextMenu();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildBookmarkPane();
  void BuildAccelerators();
  void FillToolbarsMenu(QMenu* menu);
  void RegisterHandlers();
  void On(int id, std::function<void()> run, std::function<CommandState()> update);

  void OnApplicationLook(int id);
  void OnFileOpen();
  void OnEditCopy();
  void OnAppAbout();
  void OnThemes();
  void OnConvert();
  void OnCustomize();
  void OnSwitchPane(bool forward);
  // Opens a book of the bookmark pane at the reading position it keeps (-1: at the start).
  void OpenBook(const QString& path, int32_t position);
  // Gives the theme's shared face the theme's own style before the theme is shown.
  static void UseThemeStyle(const Theme& theme);
  void LoadThemeList();
  void RefreshThemeMenu();
  void UpdateLockIndicators();

  SettingsStore& m_settings;
  int m_appLook;
  QString m_lastFolder;

  ReaderViewBase* m_wndView = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  CFileView* m_wndFileView = nullptr;
  TextDocument m_document;
  ThemeList m_themes;
  QMenu* m_contextMenu = nullptr;
  QMenu* m_themesMenu = nullptr;
  QMenu* m_toolbarsMenu = nullptr;
  QLabel* m_readyLabel = nullptr;
  QActionGroup* m_lookGroup = nullptr;
  std::vector<QLabel*> m_lockIndicators;

  std::map<int, QAction*> m_actions;
  std::vector<QAction*> m_themeActions;
  std::vector<QAction*> m_accelerators;
  std::map<int, Handler> m_handlers;

  // The theme list's side of the theme commands.
  class ThemeCommands final : public CommandTarget {
   public:
    explicit ThemeCommands(CMainFrame& frame) : m_frame(frame) {}
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

   private:
    CMainFrame& m_frame;
  };
  ThemeCommands m_themeTarget{*this};
  CommandTarget* m_themeCommands = &m_themeTarget;
};

}  // namespace folivra
