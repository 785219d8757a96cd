#pragma once
// The open text file: the path it was loaded from and its whole content decoded to UTF-16.
// The text keeps the file's line breaks (CR, LF, CR LF, LF CR) and every other character as it is; it ends at
// the file's first zero character and never contains a zero code unit (c_str() gives the terminated form).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ReadFailure.h"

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
  // The encoding the text was decoded from (a TextEncodings() name, or the detector's for one the table
  // lacks), and whether the caller chose it rather than detection; empty before a load that read the file.
  std::string encoding;
  bool encodingChosen = false;
  // Control characters of the file (NUL and the C0 controls but tab, line feed, carriage return and form feed)
  // shown as U+FFFD, one for one; zeros at the file's end are dropped instead.
  size_t controlsReplaced = 0;

  bool HasText() const { return text.has_value(); }
};

// Replaces the document's text with the decoded content of the file at `path` (UTF-16; the file system sees it
// as UTF-8). The encoding comes from the byte-order mark: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8 (each
// mark dropped); without a mark valid UTF-8 is UTF-8, else the encoding detection picks one, else the locale's
// legacy code page; bytes invalid in the chosen encoding become U+FFFD.
// Returns false, leaving the new path and no text, when the file cannot be opened or is 2 GiB or larger; the
// reason goes to `failure` (may be null). A pipe or device is refused (ReadFailure::NotAFile), never waited for.
// `encoding` (a TextEncodings() name or any charset iconv knows) decodes the file as that instead, a mark of
// that same encoding dropped; one iconv does not know is detected as without it.
bool Load(TextDocument& document, std::u16string_view path, std::string_view encoding = {},
          ReadFailure* failure = nullptr);

// Decodes the open document's file again as `encoding` (empty: detected) and answers the reading position
// (UTF-16 units before it, line breaks not counted) in the new text that stands at the same byte of the file
// as `position` did in the old one. Empty when the file cannot be read any more (no text then, as after a
// failed Load), the reason in `failure` (may be null).
std::optional<int32_t> Reload(TextDocument& document, std::string_view encoding, int32_t position,
                              ReadFailure* failure = nullptr);

// Load on a pipe, device or file read to its end (a pipe's writer is waited for), in `encoding` (empty:
// detected). False, with no text, on a read error or 2 GiB or more, the reason in `failure` (may be null).
bool LoadStream(TextDocument& document, std::u16string_view path, std::string_view encoding = {},
                ReadFailure* failure = nullptr);
// LoadStream on standard input: the path becomes "-".
bool LoadStandardInput(TextDocument& document, std::string_view encoding = {}, ReadFailure* failure = nullptr);

// The decoding step of Load on bytes already in memory (the whole file, mark included).
std::u16string DecodeTextFile(std::string_view bytes);
// The same as `encoding` (empty: detected); `used` (may be null) gets the encoding's name, `controlsReplaced`
// (may be null) how many control characters became U+FFFD.
std::u16string DecodeTextFileAs(std::string_view bytes, std::string_view encoding, std::string* used,
                                size_t* controlsReplaced = nullptr);

}  // namespace folivra
