/*
 * Claims the open-book event number with Qt, once per process.
 */
#include "ui/common/AppEvents.h"

namespace folivra {

bool RegisterAppEvents() {
  // Qt returns a different number when the requested one is taken; the static keeps the first
  // answer, because registering again would fail.
  static const bool registered = QEvent::registerEventType(kOpenBookEvent) == kOpenBookEvent;
  return registered;
}

}  // namespace folivra
