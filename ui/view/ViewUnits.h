#pragma once
// The two units of the reader view, which must never be mixed. Page pixels are the layout's: what the viewport
// scrolls by, what the selection hits and where the caret stands, the same at every zoom. Widget pixels are Qt's
// logical pixels of the client area: what the mouse, the window's size and the painter before its scale give.
//
// Qt's own geometry types (QPoint, QPointF, QSize, QRect) are widget pixels in the view; page pixels have the types
// below. Adding, comparing or passing one for the other does not compile: a page-pixel length is made only from
// the viewport's numbers or through ViewZoom, the one place that turns one unit into the other.

#include <QPointF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <ostream>

namespace folivra {

// A length or a coordinate in page pixels.
class PagePx {
 public:
  constexpr PagePx() = default;
  constexpr explicit PagePx(int64_t value) : m_value(value) {}

  constexpr int64_t Value() const { return m_value; }
  // For the core's 32-bit page pixels (PageViewport, TextSelection, SmoothScroller), held within their range.
  constexpr int32_t Int32() const {
    return static_cast<int32_t>(
        std::clamp<int64_t>(m_value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }

  friend constexpr PagePx operator+(PagePx a, PagePx b) { return PagePx(a.m_value + b.m_value); }
  friend constexpr PagePx operator-(PagePx a, PagePx b) { return PagePx(a.m_value - b.m_value); }
  friend constexpr PagePx operator-(PagePx a) { return PagePx(-a.m_value); }
  constexpr PagePx& operator+=(PagePx b) { return m_value += b.m_value, *this; }
  constexpr PagePx& operator-=(PagePx b) { return m_value -= b.m_value, *this; }
  // Scaled by a plain count (a third of the window, twice its height), truncated towards zero.
  friend constexpr PagePx operator*(PagePx a, int64_t n) { return PagePx(a.m_value * n); }
  friend constexpr PagePx operator*(int64_t n, PagePx a) { return PagePx(a.m_value * n); }
  friend constexpr PagePx operator/(PagePx a, int64_t n) { return PagePx(a.m_value / n); }
  friend constexpr auto operator<=>(PagePx, PagePx) = default;
  friend std::ostream& operator<<(std::ostream& out, PagePx v) { return out << v.m_value << " page px"; }

 private:
  int64_t m_value = 0;
};

// A length or a coordinate in widget pixels, fractions kept (the mouse gives them).
class WidgetPx {
 public:
  constexpr WidgetPx() = default;
  constexpr explicit WidgetPx(double value) : m_value(value) {}
  constexpr double Value() const { return m_value; }
  friend constexpr auto operator<=>(WidgetPx, WidgetPx) = default;

 private:
  double m_value = 0;
};

struct PagePoint {
  PagePx x;
  PagePx y;
  friend constexpr bool operator==(const PagePoint&, const PagePoint&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PagePoint& p) {
    return out << "(" << p.x.Value() << ", " << p.y.Value() << ") page px";
  }
};

struct PageSize {
  PagePx width;
  PagePx height;
  friend constexpr bool operator==(const PageSize&, const PageSize&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PageSize& s) {
    return out << s.width.Value() << " x " << s.height.Value() << " page px";
  }
};

struct PageRect {
  PagePx x;
  PagePx y;
  PagePx width;
  PagePx height;

  constexpr PagePoint TopLeft() const { return {x, y}; }
  constexpr bool IsEmpty() const { return width <= PagePx(0) || height <= PagePx(0); }
  friend constexpr bool operator==(const PageRect&, const PageRect&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PageRect& r) {
    return out << "(" << r.x.Value() << ", " << r.y.Value() << ") " << r.width.Value() << " x " << r.height.Value()
               << " page px";
  }
};

// The zoom in force and the columns a narrow page is moved right by: the one conversion between the two units.
// Widget to page floors (a pixel of the page under the point); page to widget gives the widget pixels a page
// rectangle covers.
class ViewZoom {
 public:
  explicit ViewZoom(double zoom, PagePx offsetX = PagePx(0)) : m_zoom(zoom > 0 ? zoom : 1.0), m_offsetX(offsetX) {}

  double Factor() const { return m_zoom; }
  PagePx OffsetX() const { return m_offsetX; }

  // A length, without the page's offset: the client area's height in page pixels, say.
  PagePx ToPage(WidgetPx length) const { return PagePx(static_cast<int64_t>(std::floor(length.Value() / m_zoom))); }
  WidgetPx ToWidget(PagePx length) const { return WidgetPx(static_cast<double>(length.Value()) * m_zoom); }
  // The client area's size.
  PageSize ToPage(QSize widget) const { return {ToPage(WidgetPx(widget.width())), ToPage(WidgetPx(widget.height()))}; }
  // A point of the widget on the page.
  PagePoint ToPage(QPointF widget) const {
    return {ToPage(WidgetPx(widget.x())) - m_offsetX, ToPage(WidgetPx(widget.y()))};
  }
  // The page pixels a rectangle of the widget touches.
  PageRect ToPage(const QRect& widget) const {
    const QRect r = QRectF(widget.x() / m_zoom - static_cast<double>(m_offsetX.Value()), widget.y() / m_zoom,
                           widget.width() / m_zoom, widget.height() / m_zoom)
                        .toAlignedRect();
    return {PagePx(r.x()), PagePx(r.y()), PagePx(r.width()), PagePx(r.height())};
  }
  // The widget pixels a rectangle of the page covers.
  QRect ToWidget(const PageRect& page) const {
    const QRectF r(static_cast<double>((page.x + m_offsetX).Value()) * m_zoom,
                   static_cast<double>(page.y.Value()) * m_zoom, static_cast<double>(page.width.Value()) * m_zoom,
                   static_cast<double>(page.height.Value()) * m_zoom);
    return r.toAlignedRect();
  }

 private:
  double m_zoom;
  PagePx m_offsetX;
};

}  // namespace folivra
