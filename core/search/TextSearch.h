#pragma once
// Finding a term in a BookText: forwards and backwards from an offset with wrap-around, and every hit. A hit is
// the offset of its first unit; it never runs over a paragraph's end (a term is one line) nor begins or ends
// inside a surrogate pair. Matching compares folded units (TextFold.h), so a hit is as long as the term. Every
// search can be stopped through a std::stop_token, checked every few thousand units, so that a new term need
// not wait for the old one.
// A TextSearch is immutable once made and may be used from any thread.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "search/BookText.h"
#include "search/TextFold.h"

namespace folivra {

struct SearchOptions {
  bool matchCase = false;  // off: Latin, Greek and Cyrillic letters match either case
  bool foldWidth = false;  // on: full-width and half-width forms match each other

  friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

class TextSearch {
 public:
  enum class Status { Found, NotFound, Stopped };
  struct Result {
    Status status = Status::NotFound;
    int32_t offset = -1;
    bool wrapped = false;  // found only after going round the end (or, backwards, the start) of the text
  };

  TextSearch(std::u16string_view term, SearchOptions options);

  bool Empty() const { return m_term.empty(); }
  int32_t Length() const { return static_cast<int32_t>(m_term.size()); }
  const std::u16string& Term() const { return m_original; }
  const SearchOptions& Options() const { return m_options; }

  // The first hit at or after `from`; when none, the first from the start of the text (wrapped).
  Result Next(const BookText& book, int32_t from, std::stop_token stop = {}) const;
  // The last hit starting before `before`; when none, the last of the text (wrapped).
  Result Previous(const BookText& book, int32_t before, std::stop_token stop = {}) const;
  // Every hit in text order, each search going on after the hit before (hits do not overlap); none when stopped.
  std::optional<std::vector<int32_t>> All(const BookText& book, std::stop_token stop = {}) const;

  // The first hit starting in [from, to); -1 for none, -2 when stopped.
  int32_t FindIn(const BookText& book, int32_t from, int32_t to, const std::stop_token& stop) const;

 private:
  // The last hit starting in [from, to); -1 for none, -2 when stopped.
  int32_t FindLastIn(const BookText& book, int32_t from, int32_t to, const std::stop_token& stop) const;

  std::u16string m_original;
  std::u16string m_term;  // folded
  SearchOptions m_options;
  const char16_t* m_fold;
  // How far the window moves when its last unit (folded) is this one.
  std::vector<uint16_t> m_shift;
};

}  // namespace folivra
