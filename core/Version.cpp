/*
 * Returns the version text that FOLIVRA_VERSION holds at compile time.
 */
#include "Version.h"

namespace folivra {

const char* Version() { return FOLIVRA_VERSION; }

}  // namespace folivra
