/*
 * Runs commands through a real CMainFrame backed by an in-memory settings store and a fake view
 * that records its calls. The tests set the view's state, let the frame refresh its actions, then
 * start commands by Dispatch, by triggering an action, by key press or by a posted event. They
 * compare the returned result, the action's enabled and checked state, the recorded calls and the
 * stored settings. File choosers and message boxes are answered or captured by helpers whose
 * lifetime is the scope of one test. Menu and accelerator actions show the state of the last
 * refresh, so a test that changes the view directly must emit commandStateChanged or call
 * updateCommands before it reads an action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FakeReaderView.h"
#include "ui/app/CMainFrame.h"
#include "ui/common/AppEvents.h"
#include "ui/common/CommandIds.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Utf16.h"

namespace folivra {
namespace {

// Answers every file chooser with `answer`, keeping the requests.
class FileDialogAnswer {
 public:
  // The hook captures this and reads m_answer at the time of each request, so a later Answer()
  // call changes what the next chooser returns. The object has to stay at one address while the
  // hook is set. An empty answer means the user cancelled.
  explicit FileDialogAnswer(QString answer) : m_answer(std::move(answer)) {
    SetFileDialogHook([this](const FileDialogRequest& r) {
      requests.push_back(r);
      return m_answer;
    });
  }
  // The hook outlives this object unless it is cleared, and it would then push requests into a
  // destroyed vector.
  ~FileDialogAnswer() { SetFileDialogHook({}); }
  void Answer(QString answer) { m_answer = std::move(answer); }
  std::vector<FileDialogRequest> requests;

 private:
  QString m_answer;
};

// Members are initialised in declaration order, so the store and the view exist before the frame
// that receives them. Destruction runs backwards, which keeps the store alive until the frame is
// gone. Moving frame up would break both.
struct Fixture {
  MemorySettingsStore settings;
  FakeReaderView* view = new FakeReaderView;
  CMainFrame frame{settings, view};
};

// Commands that need an open document and nothing more. kCmdCopy is left out because it also needs
// a selection, so the tests check it on its own.
const int kDocumentCommands[] = {kCmdHandle,    kCmdSelection,     kCmdPageUp,      kCmdPageDown, kCmdAutoScroll,
                                 kCmdNextImage, kCmdPreviousImage, kCmdAddBookmark, kCmdFind};
// Commands that nothing in the reader handles.
const int kUnhandled[] = {kCmdSave, kCmdSaveAs, kCmdUndo, kCmdRedo, kCmdCut, kCmdPaste, kCmdReplace};

TEST(Commands, WithoutADocumentOnlyTheGeneralCommandsAreEnabled) {
  Fixture f;
  for (int id : kDocumentCommands) {
    // Checks the state twice: once as the frame computes it on request, once as it has been
    // written to the menu action. The two can differ if a refresh was missed.
    EXPECT_FALSE(f.frame.QueryCommand(id).enabled) << id;
    EXPECT_FALSE(f.frame.CommandAction(id)->isEnabled()) << id;
  }
  EXPECT_FALSE(f.frame.CommandAction(kCmdCopy)->isEnabled()) << "nothing selected";
  for (int id : kUnhandled) {
    EXPECT_FALSE(f.frame.CommandAction(id)->isEnabled()) << id;
    EXPECT_FALSE(f.frame.Dispatch(id)) << id;
  }
  for (int id : {kCmdOpen, kCmdAbout, kCmdExit, kCmdStatusBar, kCmdLookBlue, kCmdLookWindows2000}) {
    EXPECT_TRUE(f.frame.CommandAction(id)->isEnabled()) << id;
  }
  EXPECT_TRUE(f.frame.CommandAction(kCmdHandle)->isChecked()) << "the hand tool is checked though disabled";
  // The queries above must not reach the view as actions. This also gives the empty starting point
  // for the refused kCmdPageDown below.
  EXPECT_TRUE(f.view->calls.empty());
  EXPECT_FALSE(f.frame.Dispatch(kCmdPageDown));
  EXPECT_TRUE(f.view->calls.empty()) << "a disabled command does not run";
}

TEST(Commands, ADocumentEnablesTheReaderCommands) {
  Fixture f;
  f.view->hasDocument = true;
  // Page 4 lies in the middle, so next and previous both have somewhere to go and give different
  // numbers, 5 and 3. The second result is 3 and not 4 because the fake records GoToPage without
  // moving topPage.
  f.view->topPage = 4;
  emit f.view->commandStateChanged();
  for (int id : kDocumentCommands) EXPECT_TRUE(f.frame.CommandAction(id)->isEnabled()) << id;
  for (int id : kUnhandled) EXPECT_FALSE(f.frame.CommandAction(id)->isEnabled()) << id;

  for (int id : {kCmdPageUp, kCmdPageDown, kCmdNextImage, kCmdPreviousImage}) EXPECT_TRUE(f.frame.Dispatch(id));
  EXPECT_EQ(f.view->calls, (std::vector<std::string>{"PageUp", "PageDown", "GoToPage 5", "GoToPage 3"}));
}

TEST(Commands, HandleAndSelectionAreARadioPair) {
  Fixture f;
  f.view->hasDocument = true;
  emit f.view->commandStateChanged();
  QAction* hand = f.frame.CommandAction(kCmdHandle);
  QAction* selection = f.frame.CommandAction(kCmdSelection);
  // The second step chooses the selection tool again while it is already active. A plain checkable
  // action would toggle off on that trigger; in a radio pair it has to stay checked. The last two
  // steps then go to the hand and back.
  const struct {
    QAction* chosen;
    int tool;
  } steps[] = {
      {selection, kToolSelection}, {selection, kToolSelection}, {hand, kToolHand}, {selection, kToolSelection}};
  for (const auto& step : steps) {
    step.chosen->trigger();
    EXPECT_EQ(f.view->tool, step.tool);
    EXPECT_EQ(hand->isChecked(), step.tool == kToolHand);
    EXPECT_EQ(selection->isChecked(), step.tool == kToolSelection);
  }
}

TEST(Commands, AutoScrollTwiceStopsAndTheCheckFollows) {
  Fixture f;
  f.view->hasDocument = true;
  // Refreshes the actions directly instead of through the view's signal. Without it the action
  // would still be disabled from the time before the document, and trigger() does nothing on a
  // disabled action.
  f.frame.updateCommands();
  QAction* autoScroll = f.frame.CommandAction(kCmdAutoScroll);
  EXPECT_FALSE(autoScroll->isChecked());
  autoScroll->trigger();
  EXPECT_TRUE(f.view->autoScroll);
  EXPECT_TRUE(autoScroll->isChecked());
  // The same action both starts and stops scrolling, so the check mark must come from the view's
  // state after each run.
  autoScroll->trigger();
  EXPECT_FALSE(f.view->autoScroll);
  EXPECT_FALSE(autoScroll->isChecked());
}

TEST(Commands, CopyPutsTheSelectionOnTheClipboard) {
  Fixture f;
  f.view->hasDocument = true;
  // The clipboard is shared by the whole process, so a known text is put there first. Only then
  // can the refused copy below be seen to have left it untouched.
  QGuiApplication::clipboard()->setText("before");
  f.frame.updateCommands();
  EXPECT_FALSE(f.frame.CommandAction(kCmdCopy)->isEnabled());
  EXPECT_FALSE(f.frame.Dispatch(kCmdCopy));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

  // The sample mixes Chinese text, a CR LF pair and a character outside the basic plane, which
  // takes two UTF-16 units. Comparing as UTF-16 shows that the pair of units arrives whole.
  f.view->selection = u"第一章 The first line\r\nand \U0001F343 more";
  emit f.view->commandStateChanged();
  EXPECT_TRUE(f.frame.CommandAction(kCmdCopy)->isEnabled());
  EXPECT_TRUE(f.frame.Dispatch(kCmdCopy));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), u"第一章 The first line\nand \U0001F343 more");

  // Only CR LF pairs become a line feed; a lone CR (an old Mac line end inside a paragraph) stays.
  f.view->selection = u"a\r\n\r\nb\rc\n";
  // No signal follows the new selection, so this also shows that copying reads the view's
  // selection when it runs and not at the last refresh.
  EXPECT_TRUE(f.frame.Dispatch(kCmdCopy));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), u"a\n\nb\rc\n");
}

TEST(Commands, TheViewIsAskedFirstThenThemesThenTheFrame) {
  Fixture f;
  // The view takes Open itself: the frame's file chooser must not appear.
  FileDialogAnswer chooser(QString{});
  // Both commands are claimed by the view: kCmdOpen, which the frame could handle too, and
  // kCmdSave, which is otherwise unhandled. The first shows precedence, the second shows that the
  // view alone is enough to enable a command.
  f.view->ownCommands = {kCmdOpen, kCmdSave};
  f.frame.updateCommands();
  EXPECT_TRUE(f.frame.CommandAction(kCmdSave)->isEnabled()) << "the view enables a command the frame lacks";
  EXPECT_TRUE(f.frame.Dispatch(kCmdOpen));
  EXPECT_TRUE(chooser.requests.empty());
  EXPECT_EQ(f.view->calls, (std::vector<std::string>{"own 57601"}));

  // Theme commands reach the theme target and never the frame.
  struct Themes : CommandTarget {
    int selected = 0;
    std::vector<int> run;
    bool OnCommand(int id) override {
      // Three themes exist, with indexes 0 to 2. For example 20002 gives 2 and is taken, while
      // 20003 gives 3 and returns false, which leaves the command unhandled.
      if (id - kCmdThemeFirst >= 3) return false;
      run.push_back(id);
      selected = id - kCmdThemeFirst;
      return true;
    }
    bool OnUpdateCommand(int id, CommandState& s) override {
      if (id - kCmdThemeFirst >= 3) return false;
      // The check mark is derived from selected on every query, so choosing one theme unchecks the
      // previous one without further bookkeeping.
      s = CommandState{true, id - kCmdThemeFirst == selected};
      return true;
    }
  } themes;
  f.frame.SetThemeMenuItems({"theme1", "theme2", "theme3"});
  f.frame.SetThemeCommands(nullptr);
  f.frame.updateCommands();
  EXPECT_FALSE(f.frame.CommandAction(20001)->isEnabled()) << "no theme list";
  f.frame.SetThemeCommands(&themes);
  f.frame.updateCommands();
  EXPECT_TRUE(f.frame.CommandAction(20000)->isChecked());
  // No updateCommands() call follows, so the check marks read below must have been refreshed by
  // running the command itself.
  f.frame.CommandAction(20001)->trigger();
  EXPECT_EQ(themes.run, std::vector<int>{20001});
  EXPECT_TRUE(f.frame.CommandAction(20001)->isChecked());
  EXPECT_FALSE(f.frame.CommandAction(20000)->isChecked());
  // themes is declared after the fixture and is destroyed before it. Detaching it here keeps the
  // frame from holding a pointer to a dead target during its own destruction.
  f.frame.SetThemeCommands(nullptr);
}

TEST(Commands, ThemeItemsPastTheHundredthAreDisabled) {
  Fixture f;
  // A target that accepts and enables whatever it is asked about, so a disabled entry below can
  // only be the frame's own limit.
  struct AllThemes : CommandTarget {
    bool OnCommand(int) override { return true; }
    bool OnUpdateCommand(int, CommandState& s) override {
      s = CommandState{true, false};
      return true;
    }
  } themes;
  f.frame.SetThemeCommands(&themes);
  QStringList names;
  for (int i = 0; i < 103; ++i) names << QStringLiteral("theme %1").arg(i);
  f.frame.SetThemeMenuItems(names);
  const QList<QAction*> items = f.frame.ThemesSubmenu()->actions();
  // One entry stands before the themes, so 103 names give 104 actions and theme n is at items[n +
  // 1]. The last enabled one is items[100], theme 99; items[101] is theme 100 with id 20000 + 100.
  ASSERT_EQ(items.size(), 104);
  EXPECT_TRUE(items[100]->isEnabled()) << "index 99, id 20099";
  EXPECT_EQ(items[101]->data().toInt(), 20100);
  EXPECT_FALSE(items[101]->isEnabled());
  EXPECT_FALSE(items[103]->isEnabled());
  // The limit holds for dispatching as well as for the menu state, since the target itself would
  // have returned true.
  EXPECT_FALSE(f.frame.Dispatch(20102));
  f.frame.SetThemeCommands(nullptr);
}

TEST(Commands, AcceleratorsMapKeysToCommands) {
  Fixture f;
  // A command may have several keys, hence the multimap. Entries with the same id keep their
  // insertion order and the comparison respects it, so for one id the expected list must follow
  // the order of shortcuts(): Ctrl+C before Ctrl+Ins. The order between different ids does not
  // matter.
  std::multimap<int, QString> keys;
  for (QAction* a : f.frame.AcceleratorActions()) {
    for (const QKeySequence& k : a->shortcuts())
      keys.emplace(a->data().toInt(), k.toString(QKeySequence::PortableText));
  }
  const std::multimap<int, QString> expected = {
      {57634, "Ctrl+C"},    {57634, "Ctrl+Ins"}, {57635, "Ctrl+X"},        {57635, "Shift+Del"},   {57637, "Ctrl+V"},
      {57637, "Shift+Ins"}, {57643, "Ctrl+Z"},   {57643, "Alt+Backspace"}, {57601, "Ctrl+O"},      {57603, "Ctrl+S"},
      {57680, "F6"},        {57681, "Shift+F6"}, {32797, "PgDown"},        {32796, "PgUp"},        {32851, "Ctrl+G"},
      {57636, "Ctrl+F"},    {32900, "F3"},       {32901, "Shift+F3"},      {32903, "Ctrl+PgDown"}, {32904, "Ctrl+PgUp"},
      {57665, "Ctrl+Q"},     {33100, "F11"},         {33102, "Ctrl++"},      {33102, "Ctrl+="},
      {33103, "Ctrl+-"},    {33104, "Ctrl+0"},   {33110, "+"},             {33110, "="},           {33111, "-"},
      {33112, "P"},         {33112, "Pause"},    {33120, "Ctrl+]"},        {33121, "Ctrl+["},
  };
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(f.frame.CommandAction(kCmdCopy)->shortcuts().isEmpty()) << "menu items show their keys as text only";

  // Pressing the keys runs the commands, through the same enablement.
  f.frame.show();
  // Shortcuts are matched in the active window, so the frame has to be on screen and the view
  // focused before any key is sent.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.frame));
  f.frame.View()->setFocus();
  QTest::keyClick(f.frame.View(), Qt::Key_PageDown);
  EXPECT_TRUE(f.view->calls.empty()) << "no document: Page down is disabled";
  // The state changes without a signal or a refresh, so the next key press works only if
  // enablement is worked out anew when the key arrives.
  f.view->hasDocument = true;
  QTest::keyClick(f.frame.View(), Qt::Key_PageDown);
  QTest::keyClick(f.frame.View(), Qt::Key_PageUp);
  EXPECT_EQ(f.view->calls, (std::vector<std::string>{"PageDown", "PageUp"}));

  FileDialogAnswer chooser(QString{});
  QTest::keyClick(f.frame.View(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(chooser.requests.size(), 1u);
}

TEST(Commands, OpenStartsInTheLastFolderAndStoresTheNewOne) {
  QTemporaryDir dir;
  const QString book = dir.filePath("books/novel.txt");
  QDir(dir.path()).mkpath("books");
  {
    // The inner block closes the file at its end, so the text is on disk before the frame reads
    // it.
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Once upon a time.\n");
  }

  Fixture f;
  FileDialogAnswer chooser(QString{});
  EXPECT_TRUE(f.frame.Dispatch(kCmdOpen));  // cancelled
  ASSERT_EQ(chooser.requests.size(), 1u);
  // Folders are kept with a trailing slash, and the start folder follows the same form as the
  // stored one checked below.
  EXPECT_EQ(chooser.requests[0].startFolder, QDir::homePath() + "/") << "first start: the home folder";
  EXPECT_EQ(chooser.requests[0].filter, "Text files(*.txt);;All files(*.*)");
  EXPECT_FALSE(f.settings.ReadString("store", "path").has_value()) << "cancel stores nothing";
  EXPECT_TRUE(f.view->calls.empty());

  chooser.Answer(book);
  f.frame.Dispatch(kCmdOpen);
  const QString folder = dir.filePath("books") + "/";
  EXPECT_EQ(f.frame.LastFolder(), folder);
  EXPECT_EQ(f.settings.ReadString("store", "path"), folder.toStdU16String());
  // The text went to the view with the selected theme.
  EXPECT_EQ(f.view->calls, (std::vector<std::string>{"CloseDocument", "OpenDocument"}));
  // Must stop the test when nothing was shown, because the following lines read through shown.
  ASSERT_TRUE(f.view->shown);
  EXPECT_EQ(f.view->shown.layout, f.frame.Session().Snapshot().layout) << "the session's snapshot, not a copy";
  EXPECT_EQ(f.frame.Document().text, u"Once upon a time.\n");
  EXPECT_EQ(f.view->ShownTheme().m_name, f.frame.Themes().Selected()->m_name);
  EXPECT_TRUE(f.frame.CommandAction(kCmdHandle)->isEnabled());

  f.frame.Dispatch(kCmdOpen);
  EXPECT_EQ(chooser.requests.back().startFolder, folder);

  // The next start begins there too.
  CMainFrame next(f.settings, new FakeReaderView);
  // The second frame shares only the settings store with the first, so the folder can have come
  // from nowhere else.
  EXPECT_EQ(next.LastFolder(), folder);
}

TEST(Commands, AFailedOpenLeavesTheBookShown) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.txt");
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text");
  }
  Fixture f;
  ASSERT_TRUE(f.frame.OpenDocumentFile(good));
  EXPECT_TRUE(f.view->hasDocument);

  ScopedMessageCapture messages;
  // Each case pairs a path with a fragment of the expected message, so the wording around it may
  // change freely. Both run against the same frame, so the second also shows that one failure does
  // not spoil the next.
  const struct {
    QString path;
    const char* reason;
  } cases[] = {
      {dir.filePath("missing.txt"), "does not exist"},
      {dir.path(), "folder"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(f.frame.OpenDocumentFile(c.path));
    EXPECT_TRUE(f.view->hasDocument) << "the book shown stays";
    EXPECT_EQ(f.frame.Document().path, ToU16(good));
    EXPECT_EQ(f.frame.Document().text, u"text");
    EXPECT_TRUE(f.frame.CommandAction(kCmdHandle)->isEnabled());
    // Messages pile up over the loop and back() is the newest one. Calling it on an empty list
    // would be undefined, hence the ASSERT.
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages().back().text.contains(c.path));
    EXPECT_TRUE(messages.Messages().back().text.contains(c.reason)) << messages.Messages().back().text.toStdString();
  }
}

TEST(Commands, AThemeCommandChecksAppliesAndSaves) {
  Fixture f;
  // A first start: the seven built-in themes, "theme4" selected and stored.
  ASSERT_EQ(f.frame.Themes().Count(), 7);
  EXPECT_EQ(f.settings.ReadInt("Themes", ""), 7u);
  // The stored selection counts from zero: 3 is "theme4", whose command id is 20000 + 3. In the
  // submenu the same theme is one place further on, at items[4].
  EXPECT_EQ(f.settings.ReadInt("Themes", "select"), 3u);
  const QList<QAction*> items = f.frame.ThemesSubmenu()->actions();
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items[1]->text(), "theme1");
  EXPECT_EQ(items[5]->text(), "A4 paper");
  EXPECT_EQ(items[7]->text(), "Sepia");
  EXPECT_TRUE(f.frame.CommandAction(20003)->isChecked());

  QTemporaryDir dir;
  const QString book = dir.filePath("b.txt");
  {
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("words");
  }
  ASSERT_TRUE(f.frame.OpenDocumentFile(book));
  f.view->calls.clear();
  // With the section emptied, whatever is read from it below must have been written by the theme
  // command.
  f.settings.RemoveSection("Themes");

  f.frame.CommandAction(20001)->trigger();
  EXPECT_TRUE(f.frame.CommandAction(20001)->isChecked());
  EXPECT_FALSE(f.frame.CommandAction(20003)->isChecked());
  // A new theme lays out the book already open again; the view sees neither CloseDocument nor
  // OpenDocument.
  EXPECT_EQ(f.view->calls, std::vector<std::string>{"ShowRelaid"});
  EXPECT_EQ(f.view->ShownTheme().m_name, f.frame.Themes().themes[1]->m_name);
  EXPECT_EQ(f.settings.ReadInt("Themes", "select"), 1u);
  EXPECT_EQ(f.settings.ReadInt("Themes", ""), 7u);
  EXPECT_TRUE(f.settings.ReadBinary("Themes", "0006").has_value()) << "the whole list is written again";

  EXPECT_FALSE(f.frame.SelectTheme(100)) << "past the theme commands";
  // With seven themes the highest index is 6, so 7 is the first that has no theme. Both refused
  // calls must leave the selection at 1.
  EXPECT_FALSE(f.frame.SelectTheme(7));
  EXPECT_EQ(f.frame.Themes().selected, 1);
}

TEST(Commands, AFileThatCannotBeOpenedIsNamedInAMessage) {
  Fixture f;
  ScopedMessageCapture messages;
  const QString missing = QDir::tempPath() + "/folivra-no-such-dir/missing book.txt";
  EXPECT_FALSE(f.frame.OpenDocumentFile(missing));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Folivra");
  EXPECT_TRUE(messages.Messages()[0].text.contains(missing)) << messages.Messages()[0].text.toStdString();
}

TEST(Commands, OpeningABookLeavesTheLastFolderAlone) {
  Fixture f;
  f.settings.WriteString("store", "path", u"/srv/texts/");
  // The fixture's own frame was built before the path was written, so a second frame is needed
  // that finds it at start.
  CMainFrame frame(f.settings, new FakeReaderView);
  ScopedMessageCapture messages;
  // The event queue takes ownership of the event, which is why it is allocated with new and not
  // deleted here. sendPostedEvents then delivers it at once, without a running event loop.
  QCoreApplication::postEvent(&frame, new OpenBookEvent(QDir::tempPath() + "/folivra-missing/book.txt"));
  QCoreApplication::sendPostedEvents(&frame);
  ASSERT_EQ(messages.Messages().size(), 1u) << "the book was opened (and found missing)";
  EXPECT_TRUE(messages.Messages()[0].text.contains("folivra-missing/book.txt"));
  EXPECT_EQ(frame.LastFolder(), "/srv/texts/");
  EXPECT_EQ(f.settings.ReadString("store", "path"), u"/srv/texts/");
}

TEST(Commands, AddToBookMarksOpensTheNewBookDialog) {
  Fixture f;
  f.view->hasDocument = true;
  emit f.view->commandStateChanged();
  QString shown;
  // Dispatch does not return while the modal dialog is open. The timer is set beforehand and fires
  // inside the dialog's own event loop, where reject() ends that loop and lets the test continue.
  QTimer::singleShot(0, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    shown = dlg->metaObject()->className();
    static_cast<QDialog*>(dlg)->reject();
  });
  EXPECT_TRUE(f.frame.Dispatch(kCmdAddBookmark));
  EXPECT_EQ(shown, "folivra::CDlgNewBook");
}

TEST(Commands, TheStatusBarCommandShowsAndHidesIt) {
  Fixture f;
  QAction* status = f.frame.CommandAction(kCmdStatusBar);
  EXPECT_TRUE(status->isChecked());
  status->trigger();
  // The frame is not shown in this test, so isVisible() would be false in both states. isHidden()
  // tells whether the bar itself was hidden.
  EXPECT_TRUE(f.frame.statusBar()->isHidden());
  EXPECT_FALSE(status->isChecked());
  status->trigger();
  EXPECT_FALSE(f.frame.statusBar()->isHidden());
  EXPECT_TRUE(status->isChecked());
}

}  // namespace
}  // namespace folivra
