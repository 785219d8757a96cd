#pragma once
// The fonts installed on this machine, as fontconfig knows them. Paths are UTF-8; face indices count faces
// within a file from 0.

#include <string>
#include <vector>

namespace folivra {

struct InstalledFace {
  std::string path;
  int faceIndex = 0;
};

// Every installed font file, each once, sorted by path (so that the catalogue's "first file wins" does not
// depend on the order fontconfig happens to list them in).
std::vector<std::string> InstalledFontFiles();

// What fontconfig would choose for a family (or an alias such as "serif"), best first. With `lang` (e.g.
// "zh-cn") only faces that cover that language are given. `all` asks for the whole ranking instead of just the
// best match.
std::vector<InstalledFace> RankedInstalledFaces(const std::string& family, bool bold, bool italic,
                                                const std::string& lang, bool all);

class FontCatalogue;
class FontFace;

// The face fontconfig ranks first for a character among those of the catalogue that have it, for the family of
// the face that lacks it and the language of the character's script, as text renderers rank fallbacks; null
// when none has it. The catalogue's character finder.
FontFace* FindInstalledFaceForChar(FontCatalogue& catalogue, char32_t c, const std::string& family = {});
// The colour face fontconfig gives for "emoji", as text renderers ask for it, when the catalogue holds it; null
// when none. The catalogue's colour finder.
FontFace* FindInstalledColourEmojiFace(FontCatalogue& catalogue);
// The language fontconfig is asked for with a character of a script (RFC 3066 as fontconfig takes it), or "".
const char* SampleLanguageOf(char32_t c);

}  // namespace folivra
