#pragma once
// What --dump-layout and --show-theme print. Lengths are the engine's 20-fraction-bit fixed point written as
// integers; pages count from 1 as the image files do.

#include <cstdint>
#include <cstdio>
#include <string>

namespace folivra {

class PageLayout;
struct Theme;

// The metrics object: {"pages":N,"pageWidth":W,"pageHeight":H,"emWidth":E,"lineHeight":L,"ascent":A,
// "extraLeading":X,"unitsPerEm":U,"face":"..."}, without a line end.
std::string LayoutMetricsJson(const PageLayout& layout);
// One object per line of pages [firstPage, endPage) (0-based, endPage past the last page is cut), each
// {"page":P,"flags":F,"x":X,"y":Y,"text":"..."} on a line of its own, in page order, written to `out` as they
// are made: memory stays the same whatever the size of the book. False when a write fails (the rest is not
// written).
bool WriteLayoutLinesJson(std::FILE* out, const PageLayout& layout, int32_t firstPage, int32_t endPage);
// Every stored field of the theme under its m_ name, colours as {"blue","green","red","alpha"}, and m_face as
// the face's file, face index and family name (null without a face). One line.
std::string ThemeJson(const Theme& theme);

}  // namespace folivra
