#pragma once
// Scripts the page engine draws without the shaping they need: letters that join, change form with their
// neighbours, or run right to left (Arabic, Hebrew, the Indic scripts and others). Their characters are
// measured and drawn one by one, left to right; the reader says so once when a book holds them.

#include <string_view>

namespace folivra {

// The English name of the first such script in the text ("Arabic", "Hebrew", "Devanagari", ...); empty when the
// text holds none.
std::string_view UnshapedScript(std::u16string_view text);

}  // namespace folivra
