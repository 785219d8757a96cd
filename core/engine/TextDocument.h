#pragma once
// The open text file: the path it was loaded from and its whole content decoded to UTF-16.
// The text keeps the file's line breaks (CR, LF, CR LF, LF CR) and every other character as it is; it ends at
// the file's first zero character and never contains a zero code unit (c_str() gives the terminated form).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folivra {

// Files this large or larger are refused: every length in the page engine and the reading position that
// bookmarks store are 32-bit counts.
inline constexpr uint64_t kMaxTextFileBytes = uint64_t{1} << 31;

struct TextDocument {
  // The path given to the last load, whether or not it could be read.
  std::u16string path;
  // The decoded content, or none before the first load and after a load that failed.
  std::optional<std::u16string> text;
  // Identifies the text of one load: a new value at every load, never 0 after one, never reused.
  uint64_t textId = 0;

  bool HasText() const { return text.has_value(); }
};

// Replaces the document's text with the decoded content of the file at `path` (UTF-16; the file system sees it
// as UTF-8). The encoding comes from the byte-order mark: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8 (each
// mark dropped); without a mark valid UTF-8 is UTF-8, else the encoding detection picks one, else the locale's
// legacy code page; bytes invalid in the chosen encoding become U+FFFD.
// Returns false, leaving the new path and no text, when the file cannot be opened or is 2 GiB or larger.
bool Load(TextDocument& document, std::u16string_view path);

// Load on standard input read to its end (a pipe is waited for): the path becomes "-". False, with no text, on a
// read error or 2 GiB or more.
bool LoadStandardInput(TextDocument& document);

// The decoding step of Load on bytes already in memory (the whole file, mark included).
std::u16string DecodeTextFile(std::string_view bytes);

}  // namespace folivra
