// Horspool's search over folded units: the window's last unit says how far the window may move, so a term of
// several characters looks at a fraction of the text; a single character is a plain scan.

#include "search/TextSearch.h"

#include <algorithm>

#include "text/CodeUnits.h"

namespace folivra {
namespace {

// Units scanned between two looks at the stop token.
constexpr int32_t kStopCheckUnits = 1 << 16;
// Backward searches look at the text in slices of this many units, the nearest first.
constexpr int32_t kBackwardSlice = 1 << 20;

// True when units [i, i + m) of a text of n units begin or end inside a surrogate pair: a term holding half of
// a pair matches that half, but a hit is whole characters.
bool SplitsPair(const char16_t* t, int32_t n, int32_t i, int32_t m) {
  return (i > 0 && IsLowSurrogate(t[i]) && IsHighSurrogate(t[i - 1])) ||
         (i + m < n && IsHighSurrogate(t[i + m - 1]) && IsLowSurrogate(t[i + m]));
}

uint32_t FlagsOf(const SearchOptions& options) {
  return (options.matchCase ? 0u : kFoldCase) | (options.foldWidth ? kFoldWidth : 0u);
}

}  // namespace

TextSearch::TextSearch(std::u16string_view term, SearchOptions options)
    : m_original(term), m_options(options), m_fold(FoldTable(FlagsOf(options))) {
  // A term is one line: it ends at its first line break.
  const size_t end = std::min(term.find_first_of(u"\r\n"), term.size());
  m_term.reserve(end);
  for (size_t i = 0; i < end; ++i) m_term.push_back(m_fold[term[i]]);
  // Shifts are kept in 16 bits; a longer term moves by at most that much, which is still correct.
  const size_t m = m_term.size();
  m_shift.assign(65536, static_cast<uint16_t>(std::min<size_t>(m, 65535)));
  for (size_t i = 0; i + 1 < m; ++i) m_shift[m_term[i]] = static_cast<uint16_t>(std::min<size_t>(m - 1 - i, 65535));
}

int32_t TextSearch::FindIn(const BookText& book, int32_t from, int32_t to, const std::stop_token& stop) const {
  const int32_t m = Length();
  const int32_t n = book.Length();
  if (m == 0 || m > n) return -1;
  from = std::max(from, 0);
  // The window's start runs up to `last`.
  const int32_t last = std::min(to, n - m + 1) - 1;
  const char16_t* t = book.Text().data();
  const char16_t* p = m_term.data();
  const char16_t* fold = m_fold;
  const char16_t pLast = p[m - 1];
  int32_t i = from;
  int32_t nextCheck = from + kStopCheckUnits;
  while (i <= last) {
    if (i >= nextCheck) {
      if (stop.stop_requested()) return -2;
      nextCheck = i + kStopCheckUnits;
    }
    const char16_t c = fold[t[i + m - 1]];
    if (c == pLast) {
      int32_t k = 0;
      while (k < m - 1 && fold[t[i + k]] == p[k]) ++k;
      if (k == m - 1 && (m == 1 || !book.CrossesParagraph(i, m)) && !SplitsPair(t, n, i, m)) return i;
    }
    i += m_shift[c];
  }
  return -1;
}

int32_t TextSearch::FindLastIn(const BookText& book, int32_t from, int32_t to, const std::stop_token& stop) const {
  // Slices from the end: the nearest hit is found after a slice or two however long the text is.
  for (int32_t end = to; end > from;) {
    const int32_t start = std::max(from, end - kBackwardSlice);
    int32_t lastHit = -1;
    for (int32_t at = start;;) {
      if (stop.stop_requested()) return -2;
      const int32_t hit = FindIn(book, at, end, stop);
      if (hit == -2) return -2;
      if (hit < 0) break;
      lastHit = hit;
      at = hit + 1;
    }
    if (lastHit >= 0) return lastHit;
    end = start;
  }
  return -1;
}

TextSearch::Result TextSearch::Next(const BookText& book, int32_t from, std::stop_token stop) const {
  from = std::clamp(from, 0, book.Length());
  int32_t hit = FindIn(book, from, book.Length(), stop);
  bool wrapped = false;
  if (hit == -1 && from > 0) {
    hit = FindIn(book, 0, from, stop);
    wrapped = true;
  }
  if (hit == -2) return {Status::Stopped};
  if (hit < 0) return {Status::NotFound};
  return {Status::Found, hit, wrapped};
}

TextSearch::Result TextSearch::Previous(const BookText& book, int32_t before, std::stop_token stop) const {
  before = std::clamp(before, 0, book.Length());
  int32_t hit = FindLastIn(book, 0, before, stop);
  bool wrapped = false;
  if (hit == -1 && before < book.Length()) {
    hit = FindLastIn(book, before, book.Length(), stop);
    wrapped = true;
  }
  if (hit == -2) return {Status::Stopped};
  if (hit < 0) return {Status::NotFound};
  return {Status::Found, hit, wrapped};
}

std::optional<std::vector<int32_t>> TextSearch::All(const BookText& book, std::stop_token stop) const {
  std::vector<int32_t> hits;
  if (Empty()) return hits;
  for (int32_t at = 0;;) {
    // FindIn looks at the token only in long stretches without a hit; a dense term must be stoppable too.
    if (stop.stop_requested()) return std::nullopt;
    const int32_t hit = FindIn(book, at, book.Length(), stop);
    if (hit == -2) return std::nullopt;
    if (hit < 0) return hits;
    hits.push_back(hit);
    at = hit + Length();
  }
}

}  // namespace folivra
