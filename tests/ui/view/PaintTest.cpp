// What the view shows: the cached pages pixel for pixel at the scroll position, gaps and margins in the surround
// colour (white unless set), the
// selection inverted (through the back buffer), white without a document.

#include <QImage>

#include "ViewTestSupport.h"

namespace folivra::testing {
namespace {

QImage Shot(CChildView& view) { return view.grab(QRect(QPoint(0, 0), view.ClientSize())).toImage(); }

// What the client area should show at (x, y), from the viewport's cache: 0x00RRGGBB. A window wider than the
// page shows it `offset` pixels in, the surround on both sides.
uint32_t Expected(const PageViewport& viewport, int x, int y, int offset = 0, uint32_t surround = 0xFFFFFF) {
  const int stride = viewport.PageStride();
  const Theme& t = viewport.Layout()->AppliedTheme();
  if (x < offset) return surround;
  const int docX = x - offset + viewport.ScrollX();
  const int docY = y + viewport.ScrollY();
  const int page = docY / stride;
  const int inPage = docY % stride;
  if (docX >= t.m_pageWidth || inPage >= t.m_pageHeight) return surround;
  const CRvBmp32* bitmap = viewport.CachedPage(page - viewport.TopPage());
  if (!bitmap) return 0xDEADBEEF;
  // Page bitmaps keep their bottom row first.
  return bitmap->PixelAt(docX, t.m_pageHeight - 1 - inPage) & 0xFFFFFF;
}

TEST(ReaderViewPaint, ShowsTheCachedPagesAtTheScrollPosition) {
  const struct {
    int clientWidth, clientHeight;
    int scrollX, scrollY;
    uint32_t surround = 0xFFFFFF;
  } cases[] = {
      {500, 400, 0, 0},              // the page and the white area right of it
      {500, 400, 0, 297},            // the gap between two pages crosses the window
      {300, 500, 60, 37},            // scrolled sideways too
      {500, 400, 0, 297, 0x2A2B30},  // a dark desktop's colour around the pages
  };
  for (const auto& c : cases) {
    ViewFixture f(c.clientWidth, c.clientHeight, ViewTheme(400, 300), NumberedLines(60));
    f.view.SetSurround(QColor::fromRgb(c.surround));
    f.Viewport().SetScrollX(c.scrollX);
    f.Viewport().SetScrollY(c.scrollY);
    const QImage shot = Shot(f.view);
    ASSERT_EQ(shot.size(), QSize(c.clientWidth, c.clientHeight));
    int wrong = 0, text = 0, page = 0, white = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        // At 100% a page pixel is a widget pixel.
        const uint32_t want = Expected(f.Viewport(), x, y, f.view.PageOffsetX().Int32(), c.surround);
        const uint32_t got = shot.pixel(x, y) & 0xFFFFFF;
        if (got != want && wrong++ == 0) {
          ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << got << " for " << want;
        }
        text += got < 0x404040;
        page += got == kPageRgb;
        white += got == c.surround;
      }
    }
    EXPECT_EQ(wrong, 0) << c.scrollY;
    // The picture holds text, page background and white alike.
    EXPECT_GT(text, 100) << c.scrollY;
    EXPECT_GT(page, 1000) << c.scrollY;
    if (c.clientWidth > 400 || c.scrollY > 0) {
      EXPECT_GT(white, 1000) << c.scrollY;
    }
  }
}

TEST(ReaderViewPaint, SelectionIsInvertedThroughTheBackBuffer) {
  ViewFixture f(500, 400, ViewTheme(400, 300), NumberedLines(60));
  // Shots with the hand tool, which shows no caret.
  const QImage plain = Shot(f.view);
  EXPECT_FALSE(f.view.PaintedThroughBackBuffer());

  // Lines 1 and 2 whole.
  f.view.SetTool(kToolSelection);
  f.Drag(PagePt(1, f.LineTop(1) + 10), PagePt(399, f.LineTop(2) + 10));
  ASSERT_EQ(f.view.SelectedText(), u"Line 001\r\nLine 002");
  f.view.SetTool(kToolHand);
  const QImage selected = Shot(f.view);
  EXPECT_TRUE(f.view.PaintedThroughBackBuffer());
  const int top = f.LineTop(1);
  const int bottom = f.LineTop(2) + static_cast<int>(FloorPixels(f.Layout().Metrics().LineHeight()));
  int inverted = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      const uint32_t a = plain.pixel(x, y) & 0xFFFFFF;
      const uint32_t b = selected.pixel(x, y) & 0xFFFFFF;
      if (a == b) continue;
      ++inverted;
      ASSERT_EQ(b, a ^ 0xFFFFFF) << x << "," << y;
      ASSERT_TRUE(y >= top && y < bottom && x < 400) << x << "," << y << " is outside the selected lines";
    }
  }
  EXPECT_GT(inverted, 2 * 8 * 10 * 15) << "two lines of eight characters";

  // Without a selection the pages go straight to the window again.
  f.view.SetTool(kToolSelection);
  f.Drag(PagePt(5, 5), PagePt(5, 5));
  f.view.SetTool(kToolHand);
  const QImage after = Shot(f.view);
  EXPECT_FALSE(f.view.PaintedThroughBackBuffer());
  EXPECT_EQ(after, plain);
}

TEST(ReaderViewPaint, CaretIsDrawnInvertedWhereItStands) {
  const int flash = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);  // a steady caret
  ViewFixture f(500, 400, ViewTheme(400, 300), NumberedLines(60));
  f.view.activateWindow();
  f.view.setFocus();
  const QImage plain = Shot(f.view);
  f.view.SetTool(kToolSelection);
  f.Click(Qt::Key_Down);
  f.Click(Qt::Key_End);
  ASSERT_TRUE(f.view.hasFocus()) << "the caret is drawn only in the focused view";
  const PageRect caret = f.view.CaretRect();
  EXPECT_EQ(caret, PageRectOf(97, f.LineTop(1), 2, f.LineHeightPixels()));
  const QImage shot = Shot(f.view);
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const uint32_t want = (plain.pixel(x, y) ^ (f.view.ToWidget(caret).contains(x, y) ? 0xFFFFFF : 0)) & 0xFFFFFF;
      ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
    }
  }
  f.view.SetTool(kToolHand);
  EXPECT_EQ(Shot(f.view), plain);
  QApplication::setCursorFlashTime(flash);
}

TEST(ReaderViewPaint, WhiteWithoutADocument) {
  ViewFixture f(300, 200, ViewTheme(400, 300), NumberedLines(10));
  f.view.CloseDocument();
  EXPECT_FALSE(f.view.HasDocument());
  const QImage shot = Shot(f.view);
  for (int y = 0; y < shot.height(); y += 7)
    for (int x = 0; x < shot.width(); x += 7) ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
  EXPECT_FALSE(f.view.VerticalBar()->isEnabled());

  // A document whose file did not load shows nothing either.
  f.view.OpenDocument(PageSnapshot{});
  EXPECT_FALSE(f.view.HasDocument());
  EXPECT_EQ(f.view.ReadingPosition(), 0);
}

TEST(ReaderViewPaint, ThemeChangeRedrawsAndKeepsThePlace) {
  ViewFixture f(500, 400, ViewTheme(400, 300), NumberedLines(200));
  f.view.GoToPage(4);
  const int32_t position = f.view.ReadingPosition();
  ASSERT_GT(position, 0);
  Theme bigger = ViewTheme(400, 300, 26);
  bigger.m_backColor = ThemeColor{0xFF, 0xE0, 0xE0, 0};
  f.view.ShowRelaid(ApplyTheme(f.view.Snapshot(), f.document, bigger));
  // The line that was at the top is at the top again, in the new colours.
  const int32_t now = f.view.ReadingPosition();
  EXPECT_LE(now, position);
  EXPECT_GT(now, position - 10);
  EXPECT_EQ(f.view.VerticalBar()->maximum(), f.Viewport().DocHeight() - 400);
  const QImage shot = Shot(f.view);
  // At 100% a page pixel is a widget pixel.
  const int x = 399 + f.view.PageOffsetX().Int32();
  EXPECT_EQ(shot.pixel(x, 0) & 0xFFFFFF, Expected(f.Viewport(), x, 0, f.view.PageOffsetX().Int32()));
  int recoloured = 0;
  for (int y = 0; y < 400; ++y) recoloured += (shot.pixel(x, y) & 0xFFFFFF) == 0xE0E0FFu;
  EXPECT_GT(recoloured, 200);

  // At the very end, a re-layout with fewer pages still leaves the window within the document.
  f.view.GoToPage(100000);
  f.view.ShowRelaid(ApplyTheme(f.view.Snapshot(), f.document, ViewTheme(400, 300, 20)));
  EXPECT_LE(f.Viewport().ScrollY(), f.Viewport().DocHeight() - 400);
}

}  // namespace
}  // namespace folivra::testing
