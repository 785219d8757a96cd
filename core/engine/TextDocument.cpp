#include "engine/TextDocument.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Memory.h"

namespace folivra {
namespace {

// Enough of a file for the detector to be sure; feeding it more only costs time.
constexpr size_t kDetectionBytes = size_t{1} << 20;

std::atomic<uint64_t> g_lastTextId{0};

void CutAtFirstZero(std::u16string& text) {
  const auto zero = text.find(u'\0');
  if (zero != std::u16string::npos) text.resize(zero);
}

std::string_view CutAtFirstZero(std::string_view bytes) {
  const void* zero = std::memchr(bytes.data(), 0, bytes.size());
  return zero ? bytes.substr(0, static_cast<const char*>(zero) - bytes.data()) : bytes;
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
  CutAtFirstZero(text);
  return text;
}

// The charset the detector names for these bytes, or empty when it has no answer.
std::string DetectCharset(std::string_view bytes) {
  std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
  if (!detector) return {};
  const size_t n = std::min(bytes.size(), kDetectionBytes);
  if (uchardet_handle_data(detector.get(), bytes.data(), n) != 0) return {};
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  return name ? std::string(name) : std::string();
}

// Bytes without a byte-order mark: UTF-8 when valid, else the detected charset, else the locale's code page.
std::u16string DecodeUnmarked(std::string_view bytes) {
  bytes = CutAtFirstZero(bytes);
  if (auto text = ValidUtf8ToUtf16(bytes)) return std::move(*text);
  const std::string charset = DetectCharset(bytes);
  if (!charset.empty()) {
    if (auto text = DecodeCharset(bytes, charset)) {
      CutAtFirstZero(*text);  // a detected UTF-16 or UTF-32 may still hold zero units
      return std::move(*text);
    }
  }
  return DecodeCodePage(bytes, SystemCodePage());
}

}  // namespace

std::u16string DecodeTextFile(std::string_view bytes) {
  const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
  std::u16string text;
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    text = DecodeUtf16(bytes.substr(2), false);
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    text = DecodeUtf16(bytes.substr(2), true);
  } else if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    // Only the whole mark selects UTF-8; EF BB followed by anything else is ordinary data.
    text = Utf8ToUtf16(CutAtFirstZero(bytes.substr(3)));
  } else {
    text = DecodeUnmarked(bytes);
  }
  return text;
}

bool Load(TextDocument& document, std::u16string_view path) {
  document.text.reset();
  document.path.assign(path);
  document.textId = ++g_lastTextId;

  ReadOnlyFile file;
  if (!file.Open(Utf16ToUtf8(path))) return false;
  if (file.Size() >= kMaxTextFileBytes) return false;

  std::string bytes;
  ReserveLarge(bytes, static_cast<size_t>(file.Size()));
  bytes.resize(static_cast<size_t>(file.Size()));
  // A short read (the file shrank, an I/O error) keeps only what was actually read.
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  document.text = DecodeTextFile(bytes);
  return true;
}

bool LoadStandardInput(TextDocument& document) {
  document.text.reset();
  document.path = u"-";
  document.textId = ++g_lastTextId;
  const auto bytes = ReadFileOrStream("/dev/stdin", kMaxTextFileBytes - 1);
  if (!bytes) return false;
  document.text = DecodeTextFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  return true;
}

}  // namespace folivra
