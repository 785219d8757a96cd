#pragma once
// Naming the characters no installed face has, for the reader's status bar and the converter's warning.

#include <string>
#include <vector>

namespace folivra {

// "U+0378, U+1F600", the first `most` of them, then ", ..." when there are more.
std::string CodePointList(const std::vector<char32_t>& characters, size_t most = 5);
// The characters themselves in UTF-8, the first `most` of them.
std::string CharactersOf(const std::vector<char32_t>& characters, size_t most = 5);
// The Debian package whose fonts draw the character's script: CJK, emoji or the rest.
const char* FontPackageFor(char32_t c);

}  // namespace folivra
