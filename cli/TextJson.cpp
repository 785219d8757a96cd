/*
 * Prints chapter headings and search hits as JSON lines. Each writer wraps the layout as a book,
 * gets the complete result list, then builds and writes one object at a time, reusing a single
 * string.
 */
#include "TextJson.h"

#include <memory>
#include <string>

#include "Json.h"
#include "chapters/ChapterFinder.h"
#include "engine/PageLayout.h"
#include "search/BookText.h"
#include "search/TextSearch.h"

namespace folivra {
namespace {

// A layout that nobody else holds, seen as a book without taking it over.
std::shared_ptr<const BookText> BookOf(const PageLayout& layout) {
  // The empty deleter leaves the layout with its owner, so the book must not be used after that
  // layout is gone.
  return BookText::OfLayout(std::shared_ptr<const PageLayout>(&layout, [](const PageLayout*) {}));
}

// Finishes an object the caller has opened, including the closing brace and line end. PageOf
// counts from 0, so its page 0 is printed as 1.
void AppendPlace(std::string& line, const PageLayout& layout, int32_t offset) {
  line += "\"offset\":" + std::to_string(offset) + ",\"page\":" + std::to_string(layout.PageOf(offset) + 1) + "}\n";
}

}  // namespace

bool WriteChaptersJson(std::FILE* out, const PageLayout& layout, const ChapterPattern* pattern) {
  const std::optional<std::vector<Chapter>> chapters = FindChapters(*BookOf(layout), pattern);
  std::string line;
  // No result is treated like an empty list: nothing is written and the function returns true.
  for (const Chapter& c : chapters.value_or(std::vector<Chapter>{})) {
    line = "{\"title\":";
    AppendJsonString(line, c.title);
    line += ',';
    AppendPlace(line, layout, c.offset);
    if (std::fputs(line.c_str(), out) < 0) return false;
  }
  return true;
}

bool WriteHitsJson(std::FILE* out, const PageLayout& layout, const TextSearch& search) {
  const std::optional<std::vector<int32_t>> hits = search.All(*BookOf(layout));
  std::string line;
  for (int32_t hit : hits.value_or(std::vector<int32_t>{})) {
    line = "{";
    AppendPlace(line, layout, hit);
    if (std::fputs(line.c_str(), out) < 0) return false;
  }
  return true;
}

}  // namespace folivra
