#pragma once
// Closing a picture file written by one of the image classes. Internal to core/graphics.

#include <cstdio>
#include <string>

namespace folivra {

// Closes `file` and returns true when `written` holds and the close succeeds too (buffered data reached the
// disk). Otherwise the half-made file is removed, if it is a regular file (never a device), and false returned.
bool FinishWriting(std::FILE* file, const std::string& path, bool written);

}  // namespace folivra
