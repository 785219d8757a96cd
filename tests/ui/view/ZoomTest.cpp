// The view's zoom: the pages shown larger or smaller, rendered at that size, with the lines of the layout kept;
// a page narrower than the window in the middle of it; fit width; sideways scrolling only when zoomed in.

#include <QImage>

#include "ViewTestSupport.h"

namespace folivra::testing {
namespace {

TEST(ViewZoom, ScalesThePagesShownNotTheLines) {
  ViewFixture f(500, 400, ViewTheme(400, 300), NumberedLines(200));
  f.view.GoToPage(5);
  const PageLayout* layout = f.Viewport().Layout();
  const int32_t position = f.view.ReadingPosition();
  const int pages = f.view.PageCount();
  const qreal dpr = f.view.devicePixelRatioF();

  const struct {
    int percent;
    bool fit;
    double zoom;
  } cases[] = {{200, false, 2.0}, {50, false, 0.5}, {150, false, 1.5}, {100, true, 500.0 / 400.0}, {100, false, 1.0}};
  for (const auto& c : cases) {
    f.view.SetZoom(c.percent, c.fit);
    EXPECT_DOUBLE_EQ(f.view.Zoom(), c.zoom) << c.percent;
    // The same layout: the same lines on the same pages, and the same line at the top.
    EXPECT_EQ(f.Viewport().Layout(), layout) << c.percent;
    EXPECT_EQ(f.view.PageCount(), pages) << c.percent;
    EXPECT_EQ(f.view.ReadingPosition(), position) << c.percent;
    // Rendered at the zoom times the pixel density, from the outlines.
    const int64_t scale = std::llround(c.zoom * dpr * kOne);
    EXPECT_EQ(f.Viewport().RenderScale(), scale) << c.percent;
    ASSERT_NE(f.Viewport().CachedPage(0), nullptr);
    EXPECT_EQ(f.Viewport().CachedPage(0)->m_width, PageBitmapSize(400, scale)) << c.percent;
    // The viewport sees the window in page pixels.
    EXPECT_EQ(f.view.ViewSize(),
              (PageSize{PagePx(static_cast<int64_t>(500 / c.zoom)), PagePx(static_cast<int64_t>(400 / c.zoom))}))
        << c.percent;
  }
}

TEST(ViewZoom, NarrowPagesStandInTheMiddleAndScrollSidewaysOnlyWhenZoomedIn) {
  ViewFixture f(500, 400, ViewTheme(400, 300), NumberedLines(200));
  // Wider window: centred, nothing to scroll sideways.
  EXPECT_EQ(f.view.PageOffsetX(), PagePx(50));
  EXPECT_FALSE(f.view.HorizontalBar()->isEnabled());
  const QImage shot = f.view.grab(QRect(QPoint(0, 0), f.view.ClientSize())).toImage();
  EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu) << "white left of the page";
  EXPECT_EQ(shot.pixel(60, 2) & 0xFFFFFF, kPageRgb) << "the page starts 50 pixels in";

  // Fit width: the page fills the window's width.
  f.view.SetZoom(100, true);
  EXPECT_EQ(f.view.PageOffsetX(), PagePx(0));
  EXPECT_FALSE(f.view.HorizontalBar()->isEnabled());

  // Zoomed in past the window's width: sideways scrolling, and a point of the window is found on the page.
  f.view.SetZoom(200, false);
  EXPECT_EQ(f.view.PageOffsetX(), PagePx(0));
  EXPECT_TRUE(f.view.HorizontalBar()->isEnabled());
  f.Viewport().SetScrollX(100);
  EXPECT_EQ(f.view.ToView(QPointF(61, 33)), PagePt(30, 16));
  EXPECT_EQ(f.view.ToWidget(PageRectOf(30, 16, 2, 3)), QRect(60, 32, 4, 6));
}

}  // namespace
}  // namespace folivra::testing
