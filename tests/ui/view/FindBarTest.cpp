// The find bar in the main frame driving the real reader view: Ctrl+F, typing a term, stepping with Enter,
// Shift+Enter and F3 through hits far apart in the book, going round its end, and closing with Escape.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <set>

#include "ViewTestSupport.h"
#include "engine/PageLayout.h"
#include "graphics/FixedPoint.h"
#include "ui/app/CMainFrame.h"
#include "ui/find/FindBar.h"
#include "platform/SettingsStore.h"

namespace folivra::testing {
namespace {

// The length of every paragraph without a hit.
constexpr int32_t kPlain = 40;

struct FindInFrame : ::testing::Test {
  QTemporaryDir dir;
  MemorySettingsStore settings;
  CChildView* view = new CChildView;
  CMainFrame frame{settings, view};

  void SetUp() override {
    // "Lantern" in paragraphs 10, 900 and 1800 of 2000, in three spellings.
    QByteArray text;
    for (int i = 0; i < 2000; ++i) {
      if (i == 10)
        text += "The LANTERN was lit.\n";
      else if (i == 900)
        text += "A lantern swung.\n";
      else if (i == 1800)
        text += "Her Lantern went out.\n";
      else
        text += "Nothing to see in this paragraph at all.\n";
    }
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    frame.resize(800, 600);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(frame.OpenDocumentFile(path));
  }

  FindBar& bar() { return *frame.Finder(); }

  // Runs the smooth scroll to its end, as its timer would.
  void SettleScroll() {
    for (int i = 0; i < 1000 && view->PendingScroll() != 0; ++i) view->OnTimer(ViewTimer::SmoothScroll);
  }

  // The hit shown is the selection, and its whole line and its start are within the window once the scroll has
  // settled: in page pixels, the window's size as the zoom shows it.
  void ExpectShown(int32_t offset) {
    SettleScroll();
    EXPECT_EQ(bar().LastHit(), offset);
    EXPECT_EQ(QString::fromStdU16String(view->SelectedText()).toLower(), QStringLiteral("lantern"));
    const PageLayout& layout = *view->ShownLayout();
    const TextPos at = layout.PositionAt(offset);
    const PagePx row(layout.RowOfLine(at.line));
    const PagePx line(RoundPixels(layout.Metrics().LineHeight()));
    const PagePx top(view->Viewport().ScrollY());
    const PageSize window = view->ViewSize();
    EXPECT_GE(row, top) << offset;
    EXPECT_LE(row + line, top + window.height) << offset;
    const PagePx x(CeilPixels(layout.PenAt(at.line, at.index)));
    const PagePx left(view->Viewport().ScrollX());
    EXPECT_GE(x, left) << offset;
    EXPECT_LT(x, left + window.width) << offset;
  }

  void Search(const QString& term) {
    QSignalSpy searched(&bar(), &FindBar::searched);
    frame.Dispatch(kCmdFind);
    bar().TermField()->setText(term);
    ASSERT_TRUE(searched.wait(5000));
  }
};

TEST_F(FindInFrame, StepsThroughTheHitsAndGoesRoundTheEnd) {
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(bar().isVisible());
  EXPECT_TRUE(bar().TermField()->hasFocus());

  QSignalSpy searched(&bar(), &FindBar::searched);
  QTest::keyClicks(bar().TermField(), QStringLiteral("lantern"));
  ASSERT_TRUE(searched.wait(5000));
  ASSERT_EQ(bar().HitCount(), 3u);
  EXPECT_EQ(bar().StatusText(), QStringLiteral("3 hits"));

  // Offsets: the paragraphs before the hit without their breaks, and the place in the line.
  const int32_t first = 10 * kPlain + 4;
  const int32_t second = 899 * kPlain + 20 + 2;
  const int32_t third = 1798 * kPlain + 20 + 16 + 4;

  QTest::keyClick(bar().TermField(), Qt::Key_Return);
  ExpectShown(first);
  EXPECT_EQ(bar().StatusText(), QStringLiteral("1 of 3"));
  QTest::keyClick(bar().TermField(), Qt::Key_Return);
  ExpectShown(second);
  QTest::keyClick(view, Qt::Key_F3);
  ExpectShown(third);
  QTest::keyClick(bar().TermField(), Qt::Key_Return);
  ExpectShown(first);
  EXPECT_EQ(bar().StatusText(), QStringLiteral("1 of 3, went on from the start"));
  QTest::keyClick(bar().TermField(), Qt::Key_Return, Qt::ShiftModifier);
  ExpectShown(third);
  EXPECT_EQ(bar().StatusText(), QStringLiteral("3 of 3, went on from the end"));

  bar().MatchCaseBox()->setChecked(true);
  ASSERT_TRUE(searched.wait(5000));
  EXPECT_EQ(bar().HitCount(), 1u);

  QTest::keyClick(bar().TermField(), Qt::Key_Escape);
  EXPECT_FALSE(bar().isVisible());
}

// Zoomed in, the window shows fewer page pixels than it has widget pixels: each hit is still brought into it.
TEST_F(FindInFrame, EveryHitComesIntoViewAtEveryZoom) {
  const int32_t hits[] = {10 * kPlain + 4, 899 * kPlain + 20 + 2, 1798 * kPlain + 20 + 16 + 4};
  for (const int percent : {100, 200, 300}) {
    SCOPED_TRACE(percent);
    view->SetZoom(percent, false);
    view->GoToPage(0);
    SettleScroll();
    if (percent == 100) Search(QStringLiteral("lantern"));
    ASSERT_EQ(bar().HitCount(), 3u);
    // Four steps: every hit, and round the end of the book once, whichever hit the last zoom stopped at.
    std::set<int32_t> shown;
    for (int step = 0; step < 4; ++step) {
      QTest::keyClick(bar().TermField(), Qt::Key_Return);
      ASSERT_NE(std::find(std::begin(hits), std::end(hits), bar().LastHit()), std::end(hits));
      ExpectShown(bar().LastHit());
      shown.insert(bar().LastHit());
    }
    EXPECT_EQ(shown.size(), 3u);
  }
}

TEST_F(FindInFrame, AStepBeforeTheCountSearchesOnItsOwn) {
  frame.Dispatch(kCmdFind);
  QSignalSpy searched(&bar(), &FindBar::searched);
  bar().TermField()->setText(QStringLiteral("LANTERN went"));
  // Straight away, before the count has started.
  QTest::keyClick(bar().TermField(), Qt::Key_Return);
  ASSERT_TRUE(searched.wait(5000));
  SettleScroll();
  EXPECT_EQ(bar().LastHit(), 1798 * kPlain + 20 + 16 + 4);
  EXPECT_EQ(QString::fromStdU16String(view->SelectedText()), QStringLiteral("Lantern went"));

  bar().TermField()->setText(QStringLiteral("lanterns"));
  QTest::keyClick(bar().TermField(), Qt::Key_Return);
  ASSERT_TRUE(searched.wait(5000));
  EXPECT_TRUE(bar().StatusText().contains(QStringLiteral("Not found"))) << bar().StatusText().toStdString();

  // Another book: the bar counts its hits.
  const QString other = dir.filePath(QStringLiteral("other.txt"));
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Two lanterns.\nThree LANTERNS.\n");
  file.close();
  ASSERT_TRUE(frame.OpenDocumentFile(other));
  while (bar().HitCount() != 2u && searched.wait(5000)) {
  }
  EXPECT_EQ(bar().HitCount(), 2u);
}

}  // namespace
}  // namespace folivra::testing
