#pragma once

namespace folivra {

// The program's version, "major.minor.patch".
const char* Version();

}  // namespace folivra
