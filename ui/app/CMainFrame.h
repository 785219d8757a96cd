#pragma once
// The main window, as wiring: the reader view in the middle, the bookmark pane docked on the left, the chrome
// (FrameChrome: menus, toolbar, status bar, accelerators) around them, and the session (ReaderSession: the
// document and the theme list) behind them. Every command goes through the CommandRouter: the reader view
// first, then the theme list for ids 20000-20099, then the handlers each feature registered (reader, bookmark,
// theme and the frame's own commands in FrameCommands.cpp).
//
// The frame reads and writes its settings through the SettingsStore it is given, which must outlive it; the
// keys are in platform/SettingsKeys.h. Every save goes through a SaveReporter, which shows a failed one and
// tries it again; whatever was changed stays in memory meanwhile.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

#include "ui/app/ReadingMemory.h"
#include "ui/app/SaveReporter.h"
#include "ui/common/CommandRouter.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/convert/CDlgConvert.h"
#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "platform/SettingsStore.h"
#include "session/ReaderSession.h"
#include "ui/themes/ThemeCommands.h"

class QDockWidget;
class QMenu;
class QTimer;
class QToolBar;

namespace folivra {

class CFileView;
class ContentsPane;
class FindBar;
class FrameChrome;
struct LookInfo;
class WindowCommands;

// Why a file could not be read, in words for a message box.
QString ReadFailureMessage(const ReadFailure& failure);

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

  // The handlers the features registered.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // Where theme commands (20000-20099) go after the view: the session's theme list unless another target is
  // set; null: nowhere, so they stay disabled. A target set here must outlive the frame or be detached.
  void SetThemeCommands(CommandTarget* target);
  ReaderSession& Session() { return m_session; }
  // The theme list (loaded at construction; the built-in themes on a first start) and the open document.
  const ThemeList& Themes() const { return m_session.Themes(); }
  const TextDocument& Document() const { return m_session.Document(); }
  // Selects theme `index`, applies it to the open document, saves the list; false for no such theme, an index
  // past the theme commands' range, or a theme the open document cannot be laid out in with the memory there
  // is (a message says so; the document stays in the theme it had and the selection is kept).
  bool SelectTheme(int index);
  // Writes the theme list as it is, as after any change of it (after reading a damaged settings file, so that
  // the file holds it whole again).
  void StoreThemes();
  // Replaces the theme items of the context menu's "Themes" submenu (everything after "Themes...")
  // with one item per name, ids 20000 + index.
  void SetThemeMenuItems(const QStringList& names);

  // Opens a text file into the reader. The book shown stays until the new text is read: a file that cannot be
  // read is reported in a message box that names it and the reason, and the reader stays where it was. A book
  // that does not fit in memory with its layout is reported too, and no document is shown then (the book shown
  // before is let go to make room). Does not touch the last folder.
  // A book read before opens at its place; the place of the book shown before is kept.
  // `quiet`: a file that cannot be opened is told in the status bar instead (as at start-up).
  bool OpenDocumentFile(const QString& path, bool quiet = false);
  // Several books at once (the command line, or another start handing them over): the first opens, the others
  // go onto the recent list behind it, in order, those that are files that can be read (the others are named
  // in the status bar).
  void OpenFiles(const QStringList& paths, bool quiet = false);
  // Brings the window to the front, out of the task bar when minimized.
  void ComeToFront();
  // At start-up without a file: the book read last, at its place; when none was ever read, `firstBook`
  // (the sample book on a first start; empty for none). A last book that is gone is told in the status bar.
  void OpenLastBook(const QString& firstBook);
  // Keeps the place of the open book now (it is also kept every few seconds, on closing the book and at quit).
  void KeepReadingPlace();
  ReadingMemory& Reading() { return m_reading; }
  // Makes the selected theme's text larger or smaller by `delta` pixels (kept within 4 to 400), lays the book
  // out again at the same place and saves the themes; false when there is no theme or nothing changed.
  bool ChangeTextSize(int delta);
  // "Go to..." with this answer: a page number or a percentage; false (nothing moves) when it is neither.
  bool GoToText(const QString& text);

  // The action of a command (shared by menu bar, context menu and toolbar); null when none exists.
  QAction* CommandAction(int id) const;
  // The actions that carry the accelerators (not shown in any menu).
  const std::vector<QAction*>& AcceleratorActions() const;

  ReaderViewBase* View() const { return m_wndView; }
  // What a conversion renders: the reader view's snapshot, while it shows a document; else empty.
  PageSnapshot ConvertSnapshot() const;
  // The convert dialog once it has been asked for (it stays, hidden, between uses).
  CDlgConvert* ConvertDialog() const { return m_convertDialog; }
  QMenu* ReaderContextMenu() const;
  QMenu* ThemesSubmenu() const;
  QToolBar* ToolBar() const;
  QDockWidget* BookmarkDock() const;
  CFileView* FileView() const { return m_wndFileView; }
  FindBar* Finder() const { return m_findBar; }
  ContentsPane* Contents() const { return m_contents; }
  FrameChrome& Chrome() const { return *m_chrome; }
  SaveReporter& Saves() { return m_saves; }
  WindowCommands& Window() const { return *m_window; }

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
  // Files another start handed over (SingleInstance): the window comes to the front and opens them.
  void OpenHandedOver(const QStringList& paths);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A text file dropped on the window opens.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  // The frame's own commands (FrameCommands.cpp).
  void RegisterFrameCommands();
  void OnApplicationLook(int id);
  // The room around the pages: the desktop's window colour when the look follows the desktop (dark on a dark
  // desktop), white otherwise.
  void SurroundPagesFor(const LookInfo& look);
  void OnFileOpen();
  void OnAppAbout();
  void OnThemes();
  void OnConvert();
  void OnCustomize();
  void OnSwitchPane(bool forward);
  // Keeps the place of the book shown and lets the view go of it; the session keeps its document.
  void LetGoOfShownBook();
  void OnGoTo();
  void OnOpenRecent(int index);
  void OnClearRecent();
  // The encoding commands (EncodingCommands.cpp): reading the open book again in another encoding.
  void RegisterEncodingCommands();
  void OnChooseEncoding(const std::string& encoding);
  void ShowEncoding();
  // Typographic line breaking on or off, kept in its own settings key (TypographyCommand.cpp).
  void RegisterTypographyCommand();
  // Names in the status bar, once, the characters of the book no installed font has
  // (MissingCharactersNotice.cpp).
  void NoteMissingCharacters();
  QString m_missingNote;
  uint64_t m_controlsNotedFor = 0;
  // Takes the books whose files are gone off the recent list, saying so in the status bar; true when any were.
  bool DropMissingRecent();
  void RefreshRecentMenu();
  // Opens a book of the bookmark pane at the reading position it keeps (-1: where the reader left it).
  void OpenBook(const QString& path, int32_t position);
  // Gives the theme's shared face the theme's own style before the theme is shown.
  // Lays the open document out in `theme`. When memory runs out on the way, the document goes back to
  // `previous` (or is closed when that does not fit either), a message says so, and the answer is false.
  bool ApplyThemeWithinMemory(const Theme& theme, const Theme* previous);
  void LoadThemeList();
  // The selected theme's problems on the status bar: out of its bounds, pictures the pages go without.
  void ReportThemeProblems();
  void RefreshThemeMenu();
  void ThemesSaved(ReaderSession::Outcome outcome);
  void SaveReading();
  // The title names the open book; the status bar says on which page of how many the reader is.
  void UpdateTitle();
  void UpdatePlace();

  SettingsStore& m_settings;
  ReaderSession m_session;
  CommandRouter m_router;
  int m_appLook;
  QString m_lastFolder;

  ReaderViewBase* m_wndView = nullptr;
  CFileView* m_wndFileView = nullptr;
  FindBar* m_findBar = nullptr;
  ContentsPane* m_contents = nullptr;
  FrameChrome* m_chrome = nullptr;
  QPointer<CDlgConvert> m_convertDialog;
  ThemeCommands m_themeTarget;
  SaveReporter m_saves;
  ReadingMemory m_reading;
  QTimer* m_placeTimer = nullptr;
  WindowCommands* m_window = nullptr;
};

}  // namespace folivra
