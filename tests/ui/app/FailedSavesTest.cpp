// Settings that cannot be saved for a while (a read-only or a full configuration folder): the reader shows the
// failure in the status bar and once in a message naming the file and the reason, keeps every change in memory,
// and writes it all with the next save that works; at quit it says what is lost.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <unistd.h>

#include <functional>

#include "../../support/SmallDisk.h"
#include "FakeReaderView.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "bookmarks/BookmarkStore.h"
#include "ui/bookmarks/CFileView.h"
#include "ui/bookmarks/CViewTree.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "ui/common/MessageBox.h"
#include "fonts/FontCatalogue.h"
#include "ui/settings/QtSettingsStore.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

// What the file on disk holds, read through a copy: a store over the file itself would share the values this
// process has not written yet.
struct OnDisk {
  explicit OnDisk(const QString& ini) {
    const QString copy = m_dir.filePath("copy.ini");
    QFile::copy(ini, copy);
    QtSettingsStore store(copy);
    select = store.ReadInt(keys::kThemesSection, keys::kThemesSelect);
    MemoryBookmarkTree tree;
    LoadStore(store, tree);
    const TreeItem top = tree.FirstChild(nullptr);
    for (TreeItem child = top ? tree.FirstChild(top) : nullptr; child; child = tree.NextSibling(child)) {
      folders.push_back(tree.GetNode(child)->m_name);
    }
  }
  QTemporaryDir m_dir;
  std::optional<uint32_t> select;
  std::vector<std::u16string> folders;  // the names below the top-level folder
};

void Settle() { QCoreApplication::processEvents(); }

// A reader over settings in `folder` that `spoil` makes unwritable for a while and `mend` gives back.
void ChangesSurviveUntilTheFolderTakesThem(const QString& folder, const char* reason,
                                           const std::function<void()>& spoil, const std::function<void()>& mend) {
  BuildFontCatalogue();
  const QString ini = folder + "/Folivra.ini";
  ScopedMessageCapture messages;
  QtSettingsStore settings(ini);
  CMainFrame frame(settings, new FakeReaderView);
  ASSERT_EQ(OnDisk(ini).select, 3u) << "a first start stores the built-in themes";
  QTreeWidget* tree = frame.FileView()->Tree();
  QTreeWidgetItem* top = tree->topLevelItem(0);
  ASSERT_NE(top, nullptr);

  spoil();
  ASSERT_TRUE(frame.SelectTheme(0));
  ASSERT_NE(frame.FileView()->Tree()->NewFolder(top, QStringLiteral("kept")), nullptr);
  Settle();
  EXPECT_EQ(frame.Themes().selected, 0) << "the choice stays in memory";
  EXPECT_EQ(top->child(top->childCount() - 1)->text(0), QStringLiteral("kept")) << "the pane keeps the folder";
  EXPECT_EQ(frame.Chrome().SaveWarning(), QStringLiteral("Not saved: themes, book marks (%1)").arg(reason));
  ASSERT_EQ(messages.Messages().size(), 1u) << "one box for one failure";
  const QString told = messages.Messages()[0].text;
  EXPECT_TRUE(told.startsWith(QStringLiteral("The themes could not be saved to %1:\n%2\n").arg(ini, reason)))
      << told.toStdString();
  EXPECT_EQ(OnDisk(ini).select, 3u);

  // Another change that fails the same way shows in the status bar only.
  ASSERT_TRUE(frame.SelectTheme(1));
  Settle();
  EXPECT_EQ(messages.Messages().size(), 1u);

  // The next change once the folder takes files again writes everything.
  mend();
  ASSERT_TRUE(frame.SelectTheme(2));
  Settle();
  EXPECT_TRUE(frame.Chrome().SaveWarning().isEmpty());
  EXPECT_TRUE(frame.Saves().Unsaved().isEmpty());
  const OnDisk written(ini);
  EXPECT_EQ(written.select, 2u);
  EXPECT_EQ(written.folders, (std::vector<std::u16string>{u"favourite", u"kept"}));

  // A failure after that is news again; at quit the reader tries once more and says what is lost.
  spoil();
  ASSERT_NE(frame.FileView()->Tree()->NewFolder(top, QStringLiteral("lost")), nullptr);
  Settle();
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(messages.Messages()[1].text.startsWith(QStringLiteral("The book marks could not be saved")));
  frame.close();
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_EQ(messages.Messages()[2].text,
            QStringLiteral("The book marks could not be saved to %1:\n%2\n\nChanges made to them since the last "
                           "save are lost.")
                .arg(ini, reason));
  EXPECT_EQ(OnDisk(ini).folders, (std::vector<std::u16string>{u"favourite", u"kept"}));
  mend();
}

TEST(FailedSaves, AReadOnlyConfigurationFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  QTemporaryDir dir;
  const QString folder = dir.path();
  ChangesSurviveUntilTheFolderTakesThem(
      folder, "Permission denied",
      [&] { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
      [&] { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
}

TEST(FailedSaves, AFullConfigurationFolder) {
  QTemporaryDir dir;
  folivra::testing::SmallDisk disk(dir.path().toStdString());
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  ChangesSurviveUntilTheFolderTakesThem(
      dir.path(), "No space left on device", [&] { ASSERT_TRUE(disk.Fill()); }, [&] { disk.Free(); });
}

}  // namespace
}  // namespace folivra
