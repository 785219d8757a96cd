#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QTemporaryDir>

#include <set>

#include "FakeReaderView.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/Looks.h"
#include "ui/common/CommandIds.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

TEST(Looks, TheChosenLookIsStoredAndComesBackAtTheNextStart) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Folivra.ini");
  {
    QtSettingsStore settings(ini);
    CMainFrame frame(settings, new FakeReaderView);
    EXPECT_EQ(frame.ApplicationLook(), kCmdLookBlue) << "first start";
    EXPECT_TRUE(frame.CommandAction(kCmdLookBlue)->isChecked());
    EXPECT_TRUE(frame.Dispatch(kCmdLookOffice2003));
    EXPECT_TRUE(frame.CommandAction(kCmdLookOffice2003)->isChecked());
    EXPECT_FALSE(frame.CommandAction(kCmdLookBlue)->isChecked());
    EXPECT_TRUE(frame.dockOptions() & QMainWindow::AnimatedDocks) << "smart docking from 213 on";
  }
  QtSettingsStore settings(ini);
  EXPECT_EQ(settings.ReadInt("Workspace", "ApplicationLook"), 213u);
  CMainFrame frame(settings, new FakeReaderView);
  EXPECT_EQ(frame.ApplicationLook(), kCmdLookOffice2003);
  EXPECT_TRUE(frame.CommandAction(kCmdLookOffice2003)->isChecked());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), LookPalette(kCmdLookOffice2003).color(QPalette::Window));

  frame.Dispatch(kCmdLookWindows2000);
  EXPECT_FALSE(frame.dockOptions() & QMainWindow::AnimatedDocks);
  EXPECT_EQ(LookStyleName().toLower(), "windows");
  frame.Dispatch(kDefaultLook);
}

TEST(Looks, EveryLookIsVisiblyItsOwn) {
  int count = 0;
  const LookInfo* looks = Looks(&count);
  ASSERT_EQ(count, 9);
  std::set<QRgb> windows;
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(looks[i].id, kLookFirst + i);
    EXPECT_EQ(looks[i].smartDocking, looks[i].id >= kCmdLookOffice2003) << looks[i].id;
    const QPalette p = LookPalette(looks[i].id);
    windows.insert(p.color(QPalette::Window).rgb());
    // Text must stand out on its background in every look.
    const int contrast = std::abs(p.color(QPalette::Window).lightness() - p.color(QPalette::WindowText).lightness());
    EXPECT_GT(contrast, 120) << looks[i].id;
  }
  EXPECT_EQ(windows.size(), 9u);
}

TEST(Looks, AnUnknownStoredLookFallsBackToTheFamilyColour) {
  MemorySettingsStore settings;
  settings.WriteInt("Workspace", "ApplicationLook", 999);
  CMainFrame frame(settings, new FakeReaderView);
  for (int id = kLookFirst; id <= kLookLast; ++id) EXPECT_FALSE(frame.CommandAction(id)->isChecked()) << id;
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), LookPalette(kCmdLookBlue).color(QPalette::Window));

  MemorySettingsStore wrongType;
  wrongType.WriteString("Workspace", "ApplicationLook", u"silver");
  CMainFrame other(wrongType, new FakeReaderView);
  EXPECT_EQ(other.ApplicationLook(), kDefaultLook);
}

}  // namespace
}  // namespace folivra
