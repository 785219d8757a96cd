#include "ui/common/AppEvents.h"

namespace folivra {

bool RegisterAppEvents() {
  static const bool registered = [] {
    bool ok = true;
    for (const QEvent::Type t : {kOpenBookEvent, kConvertFinishedEvent, kConvertCancelledEvent}) {
      ok = QEvent::registerEventType(t) == t && ok;
    }
    return ok;
  }();
  return registered;
}

}  // namespace folivra
