#include "engine/TextDocument.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/EncodingDetection.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/TextEncodings.h"

namespace folivra {
namespace {

std::atomic<uint64_t> g_lastTextId{0};

// Zeros at the end of a file (a download cut short, a preallocated file) hide nothing: they are dropped.
void DropTrailingZeros(std::u16string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == u'\0') --end;
  text.resize(end);
}

std::string_view DropTrailingZeros(std::string_view bytes) {
  size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == '\0') --end;
  return bytes.substr(0, end);
}

// A control character the layout would stop at or draw as nothing (NUL, and every C0 control but tab, line
// feed, carriage return and form feed) becomes U+FFFD, one unit for one, so that places keep their offsets.
size_t ReplaceControls(std::u16string& text) {
  size_t replaced = 0;
  for (char16_t& c : text) {
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') {
      c = u'\ufffd';
      ++replaced;
    }
  }
  return replaced;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  ReserveLarge(text, bytes.size() / 2);
  text.resize(bytes.size() / 2);  // an odd last byte is dropped
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const int hi = bigEndian ? 0 : 1;
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(in[2 * i + 1 - hi] | (in[2 * i + hi] << 8));
  }
  DropTrailingZeros(text);
  return text;
}

// Bytes of the byte-order mark of `encoding` at the start of the file; 0 when it has none there.
size_t MarkBytes(std::string_view bytes, std::string_view encoding) {
  const TextEncoding* e = FindTextEncoding(encoding);
  const std::string_view name = e ? e->name : std::string_view();
  if (name == "UTF-16LE" && bytes.starts_with("\xff\xfe")) return 2;
  if (name == "UTF-16BE" && bytes.starts_with("\xfe\xff")) return 2;
  if (name == "UTF-8" && bytes.starts_with("\xef\xbb\xbf")) return 3;
  return 0;
}

// Decodes the bytes after their mark in a known encoding (a table name or an iconv charset).
std::u16string DecodeKnown(std::string_view bytes, std::string_view encoding) {
  bytes.remove_prefix(MarkBytes(bytes, encoding));
  const TextEncoding* e = FindTextEncoding(encoding);
  const std::string_view name = e ? e->name : encoding;
  if (name == "UTF-16LE") return DecodeUtf16(bytes, false);
  if (name == "UTF-16BE") return DecodeUtf16(bytes, true);
  bytes = DropTrailingZeros(bytes);
  if (name == "UTF-8") return Utf8ToUtf16(bytes);
  std::u16string text = DecodeCharset(bytes, DecoderCharset(encoding)).value_or(std::u16string());
  DropTrailingZeros(text);  // a UTF-16 or UTF-32 named by its iconv name may end in zero units
  return text;
}

// Reads the whole file; false when it cannot be opened or is too large, saying why in `failure`.
bool ReadFile(std::u16string_view path, std::string& bytes, ReadFailure* failure) {
  ReadOnlyFile file;
  if (!file.Open(Utf16ToUtf8(path), failure)) return false;
  if (file.Size() >= kMaxTextFileBytes) {
    NoteReadFailure(failure, ReadFailure::TooLarge(kMaxTextFileBytes));
    return false;
  }
  ReserveLarge(bytes, static_cast<size_t>(file.Size()));
  bytes.resize(static_cast<size_t>(file.Size()));
  // A short read (the file shrank, an I/O error) keeps only what was actually read.
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return true;
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The index in `text` of a reading position (units before it, line breaks not counted).
size_t IndexOfPosition(std::u16string_view text, int32_t position) {
  size_t i = 0;
  for (int32_t counted = 0; i < text.size(); ++i) {
    if (IsBreak(text[i])) continue;
    if (counted++ == position) break;
  }
  return i;
}

int32_t PositionOfIndex(std::u16string_view text, size_t index) {
  index = std::min(index, text.size());
  const auto breaks = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(index), IsBreak);
  return static_cast<int32_t>(index - static_cast<size_t>(breaks));
}

void Decode(TextDocument& document, std::string_view bytes, std::string_view encoding) {
  document.encodingChosen = !encoding.empty() && !DecoderCharset(encoding).empty();
  document.text = DecodeTextFileAs(bytes, document.encodingChosen ? encoding : std::string_view(), &document.encoding,
                                   &document.controlsReplaced);
}

}  // namespace

std::u16string DecodeTextFileAs(std::string_view bytes, std::string_view encoding, std::string* used,
                                size_t* controlsReplaced) {
  std::string name = encoding.empty() ? DetectEncoding(bytes, LocaleEncoding()) : std::string(encoding);
  if (const TextEncoding* e = FindTextEncoding(name)) name = e->name;
  std::u16string text = DecodeKnown(bytes, name);
  const size_t replaced = ReplaceControls(text);
  if (controlsReplaced) *controlsReplaced = replaced;
  if (used) *used = std::move(name);
  return text;
}

std::u16string DecodeTextFile(std::string_view bytes) { return DecodeTextFileAs(bytes, {}, nullptr); }

bool Load(TextDocument& document, std::u16string_view path, std::string_view encoding, ReadFailure* failure) {
  document.text.reset();
  document.encoding.clear();
  document.encodingChosen = false;
  document.controlsReplaced = 0;
  document.path.assign(path);
  document.textId = ++g_lastTextId;

  std::string bytes;
  if (!ReadFile(path, bytes, failure)) return false;
  Decode(document, bytes, encoding);
  return true;
}

std::optional<int32_t> Reload(TextDocument& document, std::string_view encoding, int32_t position,
                              ReadFailure* failure) {
  std::optional<std::u16string> old = std::move(document.text);
  const std::string oldEncoding = document.encoding;
  document.text.reset();
  document.textId = ++g_lastTextId;
  std::string bytes;
  if (!ReadFile(document.path, bytes, failure)) return std::nullopt;
  Decode(document, bytes, encoding);
  if (!old || position <= 0) return 0;

  // The byte the old place stood at: its text encoded again, after the mark it was read with.
  const size_t index = IndexOfPosition(*old, position);
  const std::optional<size_t> encoded =
      EncodedSize(std::u16string_view(*old).substr(0, index), DecoderCharset(oldEncoding));
  size_t offset = MarkBytes(bytes, oldEncoding);
  if (encoded) {
    offset += *encoded;
  } else {
    offset = static_cast<size_t>(static_cast<double>(bytes.size()) * static_cast<double>(index) /
                                 static_cast<double>(std::max<size_t>(old->size(), 1)));
  }
  old.reset();
  // The text the new encoding makes of the bytes before it; a character the offset cuts in two counts.
  const std::u16string before =
      DecodeTextFileAs(std::string_view(bytes).substr(0, std::min(offset, bytes.size())), document.encoding, nullptr);
  return PositionOfIndex(*document.text, before.size());
}

bool LoadStream(TextDocument& document, std::u16string_view path, std::string_view encoding, ReadFailure* failure) {
  document.text.reset();
  document.encoding.clear();
  document.encodingChosen = false;
  document.controlsReplaced = 0;
  document.path.assign(path);
  document.textId = ++g_lastTextId;
  const auto bytes = ReadFileOrStream(Utf16ToUtf8(path), kMaxTextFileBytes - 1, failure);
  if (!bytes) return false;
  Decode(document, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), encoding);
  return true;
}

bool LoadStandardInput(TextDocument& document, std::string_view encoding, ReadFailure* failure) {
  const bool loaded = LoadStream(document, u"/dev/stdin", encoding, failure);
  document.path = u"-";
  return loaded;
}

}  // namespace folivra
