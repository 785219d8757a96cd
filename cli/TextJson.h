#pragma once
// What --chapters and --find print: one JSON object a line, in text order. An offset counts UTF-16 code units
// without line breaks, as reading positions do; pages count from 1 as in --dump-layout and the image files.

#include <cstdio>

namespace folivra {

class ChapterPattern;
class PageLayout;
class TextSearch;

// {"title":"...","offset":N,"page":P} for every chapter heading (the pattern's, when one is given, else the
// built-in rules'). False when a write fails.
bool WriteChaptersJson(std::FILE* out, const PageLayout& layout, const ChapterPattern* pattern);
// {"offset":N,"page":P} for every hit of the search. False when a write fails.
bool WriteHitsJson(std::FILE* out, const PageLayout& layout, const TextSearch& search);

}  // namespace folivra
