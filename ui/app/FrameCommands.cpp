// The frame's own commands: opening a file, the window's bars and panes, the looks, the about box, the
// conversion and quitting, with the prompts of the standard commands nobody handles yet.
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QStatusBar>

#include "ui/app/CAboutDlg.h"
#include "ui/app/CDlgCustomize.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "ui/app/GoToPage.h"
#include "ui/app/Looks.h"
#include "ui/bookmarks/CFileView.h"
#include "ui/common/CommandIds.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Utf16.h"
#include "ui/common/Translate.h"
#include "platform/SettingsKeys.h"

namespace folivra {

namespace {

// Label and pattern alternate between single bars and a double bar closes the list, so a
// translation has to keep the bars and patterns as they are. The macro only marks the text for
// extraction; OnFileOpen passes it through CommandText when the dialog opens.
const char* const kOpenFilter = QT_TRANSLATE_NOOP("Command", "Text files(*.txt)|*.txt|All files(*.*)|*.*||");

// The texts stay untranslated literals, which lets the table be constexpr. An entry describes a
// command but gives it no action: that takes an On() call in RegisterFrameCommands. The last field
// is true here just for the status bar, whose state function also reports a check mark.
constexpr CommandInfo kFrameCommands[] = {
    {kCmdOpen, QT_TRANSLATE_NOOP("Command", "Open Txt Files."), QT_TRANSLATE_NOOP("Command", "Open"), false},
    {kCmdConvert, QT_TRANSLATE_NOOP("Command", "Convert current document to images."),
     QT_TRANSLATE_NOOP("Command", "Convert"), false},
    // The standard commands keep the prompts desktop programs have always shown for them.
    {kCmdSave, QT_TRANSLATE_NOOP("Command", "Save the active document"), QT_TRANSLATE_NOOP("Command", "Save"), false},
    {kCmdExit, QT_TRANSLATE_NOOP("Command", "Quit the application; prompts to save documents"),
     QT_TRANSLATE_NOOP("Command", "Exit"), false},
    {kCmdUndo, QT_TRANSLATE_NOOP("Command", "Undo the last action"), QT_TRANSLATE_NOOP("Command", "Undo"), false},
    {kCmdRedo, QT_TRANSLATE_NOOP("Command", "Redo the previously undone action"), QT_TRANSLATE_NOOP("Command", "Redo"),
     false},
    {kCmdCut, QT_TRANSLATE_NOOP("Command", "Cut the selection and put it on the Clipboard"),
     QT_TRANSLATE_NOOP("Command", "Cut"), false},
    {kCmdPaste, QT_TRANSLATE_NOOP("Command", "Insert Clipboard contents"), QT_TRANSLATE_NOOP("Command", "Paste"),
     false},
    {kCmdReplace, QT_TRANSLATE_NOOP("Command", "Replace specific text with different text"),
     QT_TRANSLATE_NOOP("Command", "Replace"), false},
    {kCmdStatusBar, QT_TRANSLATE_NOOP("Command", "Show or hide the status bar"),
     QT_TRANSLATE_NOOP("Command", "Toggle Status Bar"), true},
    {kCmdToolbarsAndDocking, QT_TRANSLATE_NOOP("Command", "Show or hide the toolbar"),
     QT_TRANSLATE_NOOP("Command", "Toggle ToolBar"), false},
    {kCmdAbout, QT_TRANSLATE_NOOP("Command", "Display program information, version number and copyright"),
     QT_TRANSLATE_NOOP("Command", "About"), false},
    {kCmdNextPane, QT_TRANSLATE_NOOP("Command", "Switch to the next window pane"),
     QT_TRANSLATE_NOOP("Command", "Next Pane"), false},
    {kCmdPreviousPane, QT_TRANSLATE_NOOP("Command", "Switch back to the previous window pane"),
     QT_TRANSLATE_NOOP("Command", "Previous Pane"), false},
    {kCmdCustomize, QT_TRANSLATE_NOOP("Command", "Customize the toolbar"), QT_TRANSLATE_NOOP("Command", "Customize"),
     false},
    {kCmdRecentClear, QT_TRANSLATE_NOOP("Command", "Empty the list of books opened lately"),
     QT_TRANSLATE_NOOP("Command", "Clear"), false},
    {kCmdGoTo, QT_TRANSLATE_NOOP("Command", "Go to a page or a percentage of the book"),
     QT_TRANSLATE_NOOP("Command", "Go to"), false},
};

CommandState Enabled(bool enabled, bool checked = false) { return CommandState{enabled, checked}; }

}  // namespace

// Each On() call pairs an action with a function that works out the command's state from the frame
// when asked, so no enabled or checked flag has to be kept in step. The handlers hold the bare
// frame pointer and must not run once the frame is gone.
void CMainFrame::RegisterFrameCommands() {
  m_router.Describe(kFrameCommands);
  // The range stops at kLookLast; the System look lies outside it and is described separately
  // below.
  m_router.DescribeRange(kLookFirst, kLookLast, true);
  const auto always = [] { return Enabled(true); };

  m_router.On(
      kCmdOpen, [this] { OnFileOpen(); }, always);
  m_router.On(
      kCmdAbout, [this] { OnAppAbout(); }, always);
  // Converting is offered only while ConvertSnapshot() yields something that tests true.
  m_router.On(
      kCmdConvert, [this] { OnConvert(); }, [this] { return Enabled(static_cast<bool>(ConvertSnapshot())); });
  m_router.On(
      kCmdExit, [this] { close(); }, always);
  // isHidden() is the bar's own flag. isVisible() would also be false while the whole frame is
  // hidden, and the check mark and the toggle would then go wrong.
  m_router.On(
      kCmdStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
      [this] { return Enabled(true, !statusBar()->isHidden()); });
  m_router.On(
      kCmdCustomize, [this] { OnCustomize(); }, always);
  m_router.On(
      kCmdNextPane, [this] { OnSwitchPane(true); }, always);
  m_router.On(
      kCmdPreviousPane, [this] { OnSwitchPane(false); }, always);
  // Slot i has the id kCmdRecentFirst + i and is enabled while the list reaches that far: with
  // three books, slots 0 to 2. The lambdas copy i, because the loop variable is gone when they
  // run.
  for (int i = 0; i < kRecentCommandCount; ++i) {
    m_router.On(
        kCmdRecentFirst + i, [this, i] { OnOpenRecent(i); },
        [this, i] { return Enabled(i < m_reading.Recent().size()); });
  }
  m_router.On(
      kCmdGoTo, [this] { OnGoTo(); }, [this] { return Enabled(m_wndView->PageCount() > 0); });
  m_router.On(
      kCmdRecentClear, [this] { OnClearRecent(); }, [this] { return Enabled(!m_reading.Recent().isEmpty()); });
  m_router.Describe({kCmdLookSystem, "Use the desktop's own style and colours", "System", true});
  // Walks kLookFirst to kLookLast, then jumps over the gap to kCmdLookSystem, after which id + 1
  // ends the loop. This relies on kCmdLookSystem being greater than the ids of the range.
  for (int id = kLookFirst; id <= kCmdLookSystem; id = id == kLookLast ? kCmdLookSystem : id + 1) {
    m_router.On(
        id, [this, id] { OnApplicationLook(id); }, [this, id] { return Enabled(true, m_appLook == id); });
  }
}

// Applies a look to the running program first and stores the choice afterwards, so a failed write
// leaves the new look in force for this session.
void CMainFrame::OnApplicationLook(int id) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The id asked for is kept, not the one applied: ApplyLook falls back to a family look for an id
  // outside its table.
  m_appLook = id;
  // This has to come before SurroundPagesFor, which for the System look reads the application
  // palette set here.
  const LookInfo& look = ApplyLook(id);
  setDockOptions(look.smartDocking ? (AnimatedDocks | AllowTabbedDocks | AllowNestedDocks)
                                   : (AllowTabbedDocks | AllowNestedDocks));
  SurroundPagesFor(look);
  update();
  QApplication::restoreOverrideCursor();
  // The function may run again later as a retry. It reads m_appLook at that moment, so it writes
  // the look then current and not an older one.
  m_saves.Save(tr("look"), [this] {
    const bool written =
        m_settings.WriteInt(keys::kWorkspaceSection, keys::kApplicationLook, static_cast<uint32_t>(m_appLook));
    // Flush() stands first so that it runs even when the write was refused; both must succeed.
    return m_settings.Flush() && written;
  });
}

void CMainFrame::SurroundPagesFor(const LookInfo& look) {
  m_wndView->SetSurround(look.id == kCmdLookSystem ? QApplication::palette().color(QPalette::Window)
                                                   : QColor(Qt::white));
}

// A cancelled dialog gives an empty path and changes nothing. Otherwise the folder is remembered
// before the book is opened, whatever comes of the opening.
void CMainFrame::OnFileOpen() {
  const QString path = GetOpenFilePath(this, tr("Open"), m_lastFolder, CommandText(kOpenFilter));
  if (path.isEmpty()) return;
  // Keeps the final slash: "/books/a.txt" has its last slash at 6, so left(7) gives "/books/".
  // Without a slash the index is -1 and the folder becomes empty.
  m_lastFolder = path.left(path.lastIndexOf(u'/') + 1);
  m_saves.Save(tr("last folder"), [this] {
    const bool written = m_settings.WriteString(keys::kStoreSection, keys::kStorePath, ToU16(m_lastFolder));
    return m_settings.Flush() && written;
  });
  OpenDocumentFile(path);
}

void CMainFrame::OnOpenRecent(int index) {
  // The path is taken from a copy before DropMissingRecent changes the list; afterwards the same
  // index could mean another book.
  const QStringList recent = m_reading.Recent();
  if (index < 0 || index >= recent.size()) return;
  const QString path = recent[index];
  // A book gone since the menu was shown is only taken off the list.
  DropMissingRecent();
  if (QFileInfo(path).isFile()) OpenDocumentFile(path);
}

void CMainFrame::OnClearRecent() {
  m_reading.ClearRecent();
  RefreshRecentMenu();
  SaveReading();
}

// Takes off the list each path that is no longer a regular file, a directory included, and tells
// the reader once for all of them. True when something was dropped.
bool CMainFrame::DropMissingRecent() {
  QStringList gone;
  // Recent() builds a new list, so removing entries inside the loop does not disturb the
  // iteration.
  for (const QString& path : m_reading.Recent()) {
    if (QFileInfo(path).isFile()) continue;
    m_reading.RemoveRecent(path);
    gone << path;
  }
  // With nothing gone, the menu is not rebuilt and the settings are not written.
  if (gone.isEmpty()) return false;
  const QString text =
      gone.size() == 1 ? tr("\"%1\" is not there any more: it was taken off the recent books.").arg(gone[0])
                       : tr("%1 recent books are not there any more: they were taken off the list.").arg(gone.size());
  m_chrome->ShowStatus(text, 10000);
  RefreshRecentMenu();
  SaveReading();
  return true;
}

void CMainFrame::RefreshRecentMenu() { m_chrome->SetRecentItems(m_reading.Recent()); }

// Asks until the text names a place or the dialog is cancelled. The text is declared outside the
// loop so that a refused entry comes back for correction.
void CMainFrame::OnGoTo() {
  QString text;
  for (;;) {
    const int count = m_wndView->PageCount();
    bool ok = false;
    text = QInputDialog::getText(this, tr("Go to"), tr("Page (1 to %1) or percentage (such as 50%):").arg(count),
                                 QLineEdit::Normal, text, &ok);
    if (!ok || GoToText(text)) return;
    ShowMessage(this, tr("Give a page from 1 to %1, or a percentage from 0% to 100%.").arg(count));
  }
}

// False leaves the view where it was, and OnGoTo then asks again. On success the focus goes to the
// pages, so the keyboard acts on them.
bool CMainFrame::GoToText(const QString& text) {
  const std::optional<int> page = GoToTarget(text, m_wndView->PageCount());
  if (!page) return false;
  m_wndView->GoToPage(*page);
  m_wndView->setFocus();
  return true;
}

void CMainFrame::OnAppAbout() {
  CAboutDlg dlg(this);
  dlg.exec();
}

// The dialog works on the layout it is given; the frame takes the result only when the dialog is
// accepted.
void CMainFrame::OnCustomize() {
  CDlgCustomize dlg(*this, ToolbarCandidates(), ToolbarLayout(), this);
  if (dlg.exec() == QDialog::Accepted) SetToolbarLayout(dlg.Layout());
}

// Moves the focus around a ring of the page view and, when it is shown and has content, the file
// pane.
void CMainFrame::OnSwitchPane(bool forward) {
  std::vector<QWidget*> panes{m_wndView};
  if (m_wndFileView->isVisible() && m_wndFileView->widget()) panes.push_back(m_wndFileView->widget());
  // Focus outside both panes, or none at all, counts as being in the page view.
  size_t current = 0;
  for (size_t i = 0; i < panes.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) current = i;
  }
  const size_t n = panes.size();
  // Going back adds n - 1 because size_t cannot hold -1: with two panes, from 0, (0 + 1) % 2 gives
  // 1. With one pane the result is 0, the page view again.
  panes[(current + (forward ? 1 : n - 1)) % n]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace folivra
