/*
 * Checks the outer parts of the program: the bars, pane and central view of the main frame, the
 * status bar's "Ready" text, the drawn toolbar icons, the about box and the message box. The icon
 * test renders each button's icon to an image and examines its pixels. The message test works
 * through ScopedMessageCapture, which records calls to ShowMessage and supplies the answer, so no
 * box waits for a user.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "FakeReaderView.h"
#include "ui/app/CAboutDlg.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/DrawnIcons.h"
#include "ui/common/CommandIds.h"
#include "ui/common/MessageBox.h"

namespace folivra {
namespace {

// Counts pixels that are not fully transparent; each comparison adds 0 or 1. Faint antialiased
// edges count too, and an image without pixels gives 0.
int OpaquePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
  }
  return n;
}

TEST(Shell, TheFrameHasItsBarsPaneAndView) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  EXPECT_EQ(frame.windowTitle(), "Folivra");
  EXPECT_EQ(frame.ToolBar()->windowTitle(), "Standard");
  EXPECT_EQ(frame.BookmarkDock()->windowTitle(), "Book Marks");
  EXPECT_EQ(frame.dockWidgetArea(frame.BookmarkDock()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame.centralWidget(), frame.View());
  const QList<QLabel*> labels = frame.statusBar()->findChildren<QLabel*>();
  QStringList texts;
  for (QLabel* l : labels) texts << l->text();
  EXPECT_EQ(texts, (QStringList{"Ready", "CAP", "NUM", "SCRL"}));
}

// A message over "Ready" stays alone even when a field comes into the bar after it (the bar's new layout used to
// show "Ready" again under the message), and "Ready" is back when the message goes.
TEST(Shell, AStatusMessageHidesReadyUntilItGoes) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  // isVisible() is false for a child of a window that isn't shown, so without this the check that
  // "Ready" is hidden would pass for the wrong reason.
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QLabel* ready = nullptr;
  for (QLabel* l : frame.statusBar()->findChildren<QLabel*>()) {
    if (l->text() == "Ready") ready = l;
  }
  ASSERT_NE(ready, nullptr);
  frame.statusBar()->showMessage("a note");
  // Has to come after showMessage: a field added while the message is up is the case being tested.
  frame.statusBar()->addPermanentWidget(new QLabel("page 1 / 2"));
  // Lets posted layout and show events run, because a label wrongly brought back would only appear
  // then.
  QCoreApplication::processEvents();
  EXPECT_FALSE(ready->isVisible());
  frame.statusBar()->clearMessage();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ready->isVisible());
}

TEST(Shell, ToolbarIconsAreDrawnSharpAtEveryScale) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  int buttons = 0;
  for (QAction* a : frame.ToolBar()->actions()) {
    if (a->isSeparator()) continue;
    ++buttons;
    const int id = a->data().toInt();
    EXPECT_FALSE(a->toolTip().isEmpty()) << id;
    for (const qreal scale : {1.0, 2.0}) {
      const QPixmap pm = a->icon().pixmap(QSize(16, 16), scale);
      // At scale 2 the 16 by 16 icon must come back as 32 by 32 device pixels.
      EXPECT_EQ(pm.size(), QSize(16, 16) * scale) << id;
      // Drawn, not blank, and drawn at the device size rather than scaled up.
      const QImage image = pm.toImage();
      // More than a sixth of the area must be painted: at least 43 of 256 pixels at scale 1, and
      // 171 of 1024 at scale 2.
      EXPECT_GT(OpaquePixels(image), image.width() * image.height() / 6) << id << " at " << scale;
    }
    const QImage normal = a->icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    const QImage disabled = a->icon().pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    EXPECT_NE(normal, disabled) << id << ": disabled buttons look disabled";
  }
  // Keeps the loop from passing without having checked anything, as it would on an empty toolbar.
  EXPECT_GE(buttons, 10);
  EXPECT_FALSE(AppIcon().isNull());
}

TEST(Shell, TheAboutBoxNamesTheProgramAndVersion) {
  const QString html = CAboutDlg::PageHtml();
  EXPECT_TRUE(html.contains("Folivra"));
  EXPECT_TRUE(html.contains(AppVersion()));
  EXPECT_FALSE(html.contains("%VERSION%"));
  CAboutDlg dlg;
  // Reads the text from the dialog's own browser, so it also covers that the page was put into it,
  // which PageHtml() alone cannot show.
  EXPECT_TRUE(dlg.Browser()->toPlainText().contains(QStringLiteral("Version %1").arg(AppVersion())));
}

TEST(Shell, EveryMessageGoesThroughOneCapturableBox) {
  ScopedMessageCapture capture;
  // Leaves out the optional arguments; the checks below pin what they default to: the caption
  // "Folivra", the warning icon and an Ok button.
  EXPECT_EQ(ShowMessage(nullptr, "Cannot read <b>it</b>"), QMessageBox::Ok);
  EXPECT_EQ(ShowMessage(nullptr, "Delete?", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No),
            QMessageBox::Yes);
  EXPECT_EQ(ShowMessage(nullptr, "Elsewhere", QMessageBox::Information, QMessageBox::Ok, "Book Marks"),
            QMessageBox::Ok);
  ASSERT_EQ(capture.Messages().size(), 3u);
  EXPECT_EQ(capture.Messages()[0].caption, "Folivra");
  EXPECT_EQ(capture.Messages()[0].text, "Cannot read <b>it</b>");
  EXPECT_EQ(capture.Messages()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(capture.Messages()[1].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(capture.Messages()[2].caption, "Book Marks");

  // Created while the first capture is still alive. The newer one answers, here with No instead of
  // the Yes given above for the same question.
  ScopedMessageCapture answerNo(QMessageBox::No);
  EXPECT_EQ(ShowMessage(nullptr, "Delete?", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No),
            QMessageBox::No);
}

}  // namespace
}  // namespace folivra
