#pragma once
// Where the reader is, in words for the status bar, and where "Go to..." takes it. Pages are counted from 0
// inside and shown from 1; the percentage read counts the page at the top as read.

#include <QString>

#include <optional>

namespace folivra {

// The percentage of the book read with page `topPage` (from 0) at the top: (topPage + 1) * 100 / pageCount,
// truncated; 0 without pages.
int PercentRead(int topPage, int pageCount);
// "page N / M   P%"; empty without pages.
QString PlaceText(int topPage, int pageCount);
// The page (from 0) that `text` names in a book of `pageCount` pages: a page number from 1 to pageCount, or a
// percentage from 0 to 100 with '%' after it (the page where that much of the book is read). Empty when the
// text is neither.
std::optional<int> GoToTarget(const QString& text, int pageCount);

}  // namespace folivra
