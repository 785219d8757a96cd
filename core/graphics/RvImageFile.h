#pragma once
// Opening a picture file to read and closing one written by the image classes. Internal to core/graphics.

#include <cstdio>
#include <string>

namespace folivra {

struct ReadFailure;

// Opens a regular file for reading ("rb"); null for anything else (a pipe or a device is refused without
// waiting for it), with the reason in `failure`.
std::FILE* OpenPictureFile(const std::string& path, ReadFailure* failure);

// Closes `file` and returns true when `written` holds and the close succeeds too (buffered data reached the
// disk). Otherwise the half-made file is removed, if it is a regular file (never a device), and false returned.
bool FinishWriting(std::FILE* file, const std::string& path, bool written);

}  // namespace folivra
