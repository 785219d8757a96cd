/*
 * Builds main frames over a settings store and checks what choosing an application look changes:
 * the checked action, the dock options, the colour around the pages, the stored number, and the
 * palette and style of the application. A stored look is read back by building a second frame over
 * the same settings. Palette and style belong to the whole QApplication and outlive a frame, so
 * two of the tests dispatch kDefaultLook near their end to keep their look from leaking into later
 * tests.
 */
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
    // Store and frame end with this block, so the second store below can only know the look from
    // the ini file.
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
  // The number is written out rather than taken from kCmdLookOffice2003, so renumbering the
  // constant, which would change the meaning of settings already stored, fails here.
  EXPECT_EQ(settings.ReadInt("Workspace", "ApplicationLook"), 213u);
  CMainFrame frame(settings, new FakeReaderView);
  EXPECT_EQ(frame.ApplicationLook(), kCmdLookOffice2003);
  EXPECT_TRUE(frame.CommandAction(kCmdLookOffice2003)->isChecked());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), LookPalette(kCmdLookOffice2003).color(QPalette::Window));

  // Windows 2000 is 210, below the 213 where smart docking starts, so the option set by the stored
  // look has to be cleared again.
  frame.Dispatch(kCmdLookWindows2000);
  EXPECT_FALSE(frame.dockOptions() & QMainWindow::AnimatedDocks);
  EXPECT_EQ(LookStyleName().toLower(), "windows");
  frame.Dispatch(kDefaultLook);
}

TEST(Looks, EveryLookIsVisiblyItsOwn) {
  int count = 0;
  const LookInfo* looks = Looks(&count);
  // Stops the test on a wrong count, because looks[9] is read next and a shorter table would be
  // read past its end.
  ASSERT_EQ(count, 10);
  EXPECT_EQ(looks[9].id, kCmdLookSystem) << "the desktop's own look comes last";
  // A set drops duplicates: two looks with the same window colour would leave 8 entries instead of
  // 9.
  std::set<QRgb> windows;
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(looks[i].id, kLookFirst + i);
    EXPECT_EQ(looks[i].smartDocking, looks[i].id >= kCmdLookOffice2003) << looks[i].id;
    const QPalette p = LookPalette(looks[i].id);
    windows.insert(p.color(QPalette::Window).rgb());
    // Text must stand out on its background in every look.
    const int contrast = std::abs(p.color(QPalette::Window).lightness() - p.color(QPalette::WindowText).lightness());
    // QColor lightness runs from 0 to 255, so black text on white gives 255, and the limit asks
    // for nearly half of the scale.
    EXPECT_GT(contrast, 120) << looks[i].id;
  }
  EXPECT_EQ(windows.size(), 9u);
}

TEST(Looks, TheSystemLookKeepsTheDesktopsStyleAndPaletteAndIsKept) {
  MemorySettingsStore settings;
  {
    auto* view = new FakeReaderView;
    CMainFrame frame(settings, view);
    EXPECT_EQ(view->surround, QColor(Qt::white)) << "the other looks keep white around the pages";
    // Asked for while the default look is applied, and then the reference for both later switches
    // to the System look.
    const QPalette desktop = LookPalette(kCmdLookSystem);
    ASSERT_TRUE(frame.Dispatch(kCmdLookSystem));
    EXPECT_EQ(view->surround, desktop.color(QPalette::Window)) << "a dark desktop gives a dark room around them";
    EXPECT_TRUE(frame.CommandAction(kCmdLookSystem)->isChecked());
    EXPECT_FALSE(frame.CommandAction(kCmdLookBlue)->isChecked());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
    // Without this, a System look that merely left the Blue palette in place could go unnoticed.
    EXPECT_NE(QApplication::palette().color(QPalette::Window), LookPalette(kCmdLookBlue).color(QPalette::Window));
    // Another look and back: the desktop's palette is the one taken at the start, not the last look's.
    ASSERT_TRUE(frame.Dispatch(kCmdLookBlack));
    EXPECT_EQ(view->surround, QColor(Qt::white));
    ASSERT_TRUE(frame.Dispatch(kCmdLookSystem));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
  }
  EXPECT_EQ(settings.ReadInt("Workspace", "ApplicationLook"), static_cast<uint32_t>(kCmdLookSystem));
  CMainFrame frame(settings, new FakeReaderView);
  EXPECT_EQ(frame.ApplicationLook(), kCmdLookSystem);
  frame.Dispatch(kDefaultLook);
  // The family colour is not the System look's to take.
  EXPECT_EQ(LookPalette(999).color(QPalette::Window), LookPalette(kCmdLookBlue).color(QPalette::Window));
}

TEST(Looks, AnUnknownStoredLookFallsBackToTheFamilyColour) {
  MemorySettingsStore settings;
  settings.WriteInt("Workspace", "ApplicationLook", 999);
  CMainFrame frame(settings, new FakeReaderView);
  // Only the colours fall back: no look in this range gets a check mark, not even Blue, although
  // the palette is Blue's.
  for (int id = kLookFirst; id <= kLookLast; ++id) EXPECT_FALSE(frame.CommandAction(id)->isChecked()) << id;
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), LookPalette(kCmdLookBlue).color(QPalette::Window));

  MemorySettingsStore wrongType;
  // A string where a number is expected counts as no stored look, so this frame starts with the
  // default.
  wrongType.WriteString("Workspace", "ApplicationLook", u"silver");
  CMainFrame other(wrongType, new FakeReaderView);
  EXPECT_EQ(other.ApplicationLook(), kDefaultLook);
}

}  // namespace
}  // namespace folivra
