#pragma once
// The pictures a theme names (paper texture and watermark) are absolute paths kept in the user's settings. When
// the program is moved or installed under another prefix, the built-in textures' paths go stale: they are found
// again by file name in the current install's texture folder, and what is still missing is told to the user
// instead of pages coming out on a plain background without a word.

#include <string>
#include <vector>

#include "themes/Theme.h"

namespace folivra {

// For the texture and the watermark of `theme`: a path that names no file, but whose file name (after the last
// '/') is a file in `textureFolder` (ending in '/'), is replaced by that file's path. Existing paths, empty paths
// and paths not found there are left alone. True when a path changed.
bool RelocateThemePictures(Theme& theme, const std::string& textureFolder);

struct MissingPicture {
  bool watermark = false;  // else the paper texture
  std::u16string path;
};

// The texture and watermark paths of `theme` that are set but name no readable file, texture first.
std::vector<MissingPicture> MissingThemePictures(const Theme& theme);

}  // namespace folivra
