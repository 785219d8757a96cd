#pragma once
// The little JSON the command line writes: strings from UTF-16 as UTF-8 with the escapes JSON requires; a
// surrogate without its partner is written as \uXXXX so that nothing of the text is lost.

#include <string>
#include <string_view>

namespace folivra {

// Appends `text` as a quoted JSON string.
void AppendJsonString(std::string& out, std::u16string_view text);
std::string JsonString(std::u16string_view text);
// The same for UTF-8 text (invalid bytes become U+FFFD first).
std::string JsonString(std::string_view utf8);

}  // namespace folivra
