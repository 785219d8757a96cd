/*
 * Runs the theme and convert dialogs from the frame's commands and checks what reaches the theme
 * list, the settings store, the submenu and the view. A modal dialog blocks Dispatch, so its
 * script is queued with WhenOpen before the command is dispatched and must end by closing the
 * dialog. The theme editor opened from within that script is driven by a runner set on the dialog.
 * The convert dialog is not modal, so that test works on it after Dispatch has returned and waits
 * for its end signal.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "FakeReaderView.h"
#include "ui/app/CMainFrame.h"
#include "ui/common/CommandIds.h"
#include "ui/common/MessageBox.h"
#include "ui/convert/CDlgConvert.h"
#include "fonts/FontFace.h"
#include "ui/widgets/CDlgFont.h"
#include "ui/themes/CDlgFormText.h"
#include "ui/themes/CDlgSetting.h"
#include "ui/themes/CDlgTheme.h"
#include "ui/widgets/CEditBrowser.h"
#include "ui/view/CChildView.h"

namespace folivra {
namespace {

// Runs `act` on the modal dialog of type D as soon as it is open.
template <typename D>
void WhenOpen(std::function<void(D&)> act) {
  // The zero timer waits for the next event loop, which is the one the dialog starts. act is
  // captured by value because this function has returned by then.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the dialog did not open";
    act(*dialog);
  });
}

// The name is fixed, so a second call with the same folder replaces the first file. The local
// QFile closes on return, so the caller can open the path straight away.
QString WriteText(const QTemporaryDir& dir, const char* text) {
  const QString path = dir.filePath("book.txt");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

QStringList SubmenuThemes(CMainFrame& frame) {
  QStringList names;
  for (QAction* a : frame.ThemesSubmenu()->actions()) {
    // Skips the entry that opens the theme dialog, leaving the theme names in menu order.
    if (a->data().toInt() != kCmdThemes) names << a->text();
  }
  return names;
}

TEST(DialogCommands, ThemesCancelChangesNothing) {
  QTemporaryDir dir;
  MemorySettingsStore settings;
  auto* view = new FakeReaderView;
  CMainFrame frame(settings, view);
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText(dir, "text")));
  const std::vector<std::u16string> before = frame.Themes().Names();
  const auto stored = settings.ReadBinary("Themes", "0000");
  EXPECT_TRUE(frame.QueryCommand(kCmdThemes).enabled);

  WhenOpen<CDlgSetting>([](CDlgSetting& dlg) {
    EXPECT_EQ(dlg.Selection(), 3) << "opens on the theme in use";
    // The deletion touches the dialog's own list. Leaving by button "2" has to drop it, so names,
    // selection and stored data are compared with the copies taken before.
    dlg.OnDelete();
    dlg.findChild<QPushButton*>("2")->click();
  });
  EXPECT_TRUE(frame.Dispatch(kCmdThemes));
  EXPECT_EQ(frame.Themes().Names(), before);
  EXPECT_EQ(frame.Themes().selected, 3);
  EXPECT_EQ(settings.ReadBinary("Themes", "0000"), stored);
  EXPECT_EQ(view->calls, (std::vector<std::string>{"CloseDocument", "OpenDocument"}));
}

TEST(DialogCommands, AFontTriedInACancelledEditorLeavesTheReadersStyleAlone) {
  MemorySettingsStore settings;
  CMainFrame frame(settings, new FakeReaderView);
  const Theme* inUse = frame.Themes().Selected();
  ASSERT_NE(inUse->m_face, nullptr);
  // The test needs a plain style at the start, otherwise a leaked bold or italic could not be told
  // from the original.
  ASSERT_EQ(inUse->m_fontStyle, 0u);
  const QString face = QString::fromUtf16(inUse->m_faceName.data(), static_cast<qsizetype>(inUse->m_faceName.size()));
  // The tried font keeps the face in use, and its 700 and true come out as bold and italic in the
  // editor's working theme.
  SetFontDialogHook([face](const FontChoice&) { return FontChoice{face, 30, 700, true}; });
  WhenOpen<CDlgSetting>([](CDlgSetting& dlg) {
    // The runner takes the place of showing the editor: OnEdit hands over the prepared dialog and
    // gets its result code back. Here both the editor and the dialog around it are cancelled.
    dlg.SetEditorRunner([](CDlgTheme& editor) {
      editor.TextForm()->OnSelectFont();
      EXPECT_EQ(editor.WorkingTheme().m_fontStyle, kStyleBold | kStyleItalic);
      editor.reject();
      return editor.result();
    });
    dlg.OnEdit();
    dlg.findChild<QPushButton*>("2")->click();
  });
  EXPECT_TRUE(frame.Dispatch(kCmdThemes));
  // The hook is global and would otherwise answer font choices in later tests.
  SetFontDialogHook({});
  EXPECT_EQ(frame.Themes().Selected()->m_fontStyle, 0u);
}

TEST(DialogCommands, ThemesSelectAdoptsAppliesAndSavesTheList) {
  QTemporaryDir dir;
  MemorySettingsStore settings;
  auto* view = new FakeReaderView;
  CMainFrame frame(settings, view);
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText(dir, "text")));

  WhenOpen<CDlgSetting>([](CDlgSetting& dlg) {
    dlg.SetEditorRunner([](CDlgTheme& editor) {
      editor.NameBox()->setText("mine");
      editor.findChild<QLineEdit*>("1012")->setText("500");
      editor.findChild<QLineEdit*>("1013")->setText("700");
      editor.accept();
      return editor.result();
    });
    // Deleting row 0 removes "theme1" and leaves six themes; the new one is appended as the
    // seventh. That is why "mine" ends up at index 6, in the selection, the stored value and the
    // command id alike.
    dlg.List()->setCurrentRow(0);
    dlg.OnDelete();
    dlg.OnNew();
    dlg.findChild<QPushButton*>("1")->click();
  });
  EXPECT_TRUE(frame.Dispatch(kCmdThemes));
  const std::vector<std::u16string> names{u"theme2", u"theme3", u"theme4", u"A4 paper", u"Night", u"Sepia", u"mine"};
  EXPECT_EQ(frame.Themes().Names(), names);
  EXPECT_EQ(frame.Themes().selected, 6);
  EXPECT_EQ(view->calls.back(), "ShowRelaid");
  EXPECT_EQ(view->ShownTheme().m_name, frame.Themes().Selected()->m_name);
  EXPECT_EQ(view->ShownTheme().m_pageWidth, 500);
  EXPECT_EQ(settings.ReadInt("Themes", ""), 7u);
  EXPECT_EQ(settings.ReadInt("Themes", "select"), 6u);
  EXPECT_TRUE(settings.ReadBinary("Themes", "0006").has_value());
  // Seven themes use the keys 0000 to 0006, so 0007 must not exist.
  EXPECT_FALSE(settings.ReadBinary("Themes", "0007").has_value());
  EXPECT_EQ(SubmenuThemes(frame), (QStringList{"theme2", "theme3", "theme4", "A4 paper", "Night", "Sepia", "mine"}));
  EXPECT_TRUE(frame.CommandAction(kCmdThemeFirst + 6)->isChecked());
}

TEST(DialogCommands, ConvertWritesTheOpenDocumentAsTheReaderShowsIt) {
  QTemporaryDir dir;
  QTemporaryDir out;
  MemorySettingsStore settings;
  // Converting needs the real view with its layout engine; the last part of the test shows the
  // fake being refused.
  CMainFrame frame(settings, new CChildView);
  EXPECT_FALSE(frame.QueryCommand(kCmdConvert).enabled) << "no document";
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText(dir, "A short book.\nIts only page.\n")));
  ASSERT_TRUE(frame.QueryCommand(kCmdConvert).enabled);

  ScopedMessageCapture capture;
  EXPECT_TRUE(frame.Dispatch(kCmdConvert));
  CDlgConvert* dlg = frame.ConvertDialog();
  ASSERT_NE(dlg, nullptr) << "the dialog stays open beside the reader";
  dlg->PrefixBox()->setText("page");
  dlg->FolderBox()->setText(out.path());
  // The spy has to be connected before the click, or an early end signal would be missed. wait()
  // then runs the event loop for up to 60000 ms and returns false if the signal does not come.
  QSignalSpy ended(dlg, &CDlgConvert::runEnded);
  dlg->ConvertButton()->click();
  ASSERT_TRUE(ended.wait(60000));
  EXPECT_EQ(capture.Messages().size(), 1u);
  EXPECT_EQ(capture.Messages().at(0).text, "Conversion finished.");
  // The two short lines fit on one page, so the run writes a single file: the prefix, a four-digit
  // page number from 1 and the extension.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"page0001.png"});

  MemorySettingsStore other;
  auto* fake = new FakeReaderView;
  CMainFrame withoutEngine(other, fake);
  // With a document present, the missing engine is the only reason left for the command to be
  // disabled.
  fake->hasDocument = true;
  EXPECT_FALSE(withoutEngine.QueryCommand(kCmdConvert).enabled) << "a view without an engine converts nothing";
}

}  // namespace
}  // namespace folivra
