#pragma once
// The pictures a theme names (paper texture and watermark) are absolute paths kept in the user's settings. When
// the program is moved or installed under another prefix, the built-in textures' paths go stale: they are found
// again by file name in the current install's texture folder, and what is still missing, cannot be decoded or is
// too large for the pages is told to the user instead of pages coming out on a plain background without a word.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/RvImage.h"
#include "themes/Theme.h"

namespace folivra {

// For the texture and the watermark of `theme`: a path that names no file, but whose file name (after the last
// '/') is a file in `textureFolder` (ending in '/'), is replaced by that file's path. Existing paths, empty paths
// and paths not found there are left alone. True when a path changed.
bool RelocateThemePictures(Theme& theme, const std::string& textureFolder);

// A picture of the theme that the pages are drawn without, and why.
struct PictureProblem {
  bool watermark = false;  // else the paper texture
  std::u16string path;
  ImageFailure failure = ImageFailure::Unreadable;
  ReadFailure readFailure;  // Unreadable: why the file could not be opened
  PictureHeader header;     // TooLarge: the size the file claims
  int64_t bound = 0;        // TooLarge: the most pixels a picture of this theme may have (ThemePictureBound)

  friend bool operator==(const PictureProblem&, const PictureProblem&) = default;
};

// The theme's paper texture (or watermark) decoded for drawing, refused from its header when it holds more
// pixels than ThemePictureBound(theme). Null without such a picture, or when it cannot be had: then `problem`
// (may be null) says why.
std::unique_ptr<CRvImage> LoadThemePicture(const Theme& theme, bool watermark, std::optional<PictureProblem>* problem);

// The texture and watermark of `theme` that cannot be drawn, texture first, as far as opening them and reading
// their headers tells: missing or unreadable files, pipes and devices, no picture of its kind, too large.
// Nothing is decoded (a damaged picture past its header shows when the pages are drawn: PageRenderer).
std::vector<PictureProblem> CheckThemePictures(const Theme& theme);

// The problem in English, for the converter's warning: "the paper texture /x/t.png cannot be read (No such file
// or directory); the pages are drawn without it".
std::string PictureProblemText(const PictureProblem& problem);

}  // namespace folivra
