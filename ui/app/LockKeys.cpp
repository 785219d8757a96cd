#include "ui/app/LockKeys.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace folivra {

namespace {

// Xlib is already loaded when Qt runs on X11; it is looked up at run time so that the reader neither
// links nor requires it elsewhere.
using XkbGetIndicatorStateFn = int (*)(void* display, unsigned int device, unsigned int* state);
constexpr unsigned int kXkbUseCoreKbd = 0x0100;

XkbGetIndicatorStateFn IndicatorStateFunction() {
  static const XkbGetIndicatorStateFn fn = [] {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return lib ? reinterpret_cast<XkbGetIndicatorStateFn>(dlsym(lib, "XkbGetIndicatorState")) : nullptr;
  }();
  return fn;
}

}  // namespace

std::optional<LockKeys> QueryLockKeys() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return std::nullopt;
  const XkbGetIndicatorStateFn fn = IndicatorStateFunction();
  unsigned int state = 0;
  if (!fn || fn(x11->display(), kXkbUseCoreKbd, &state) != 0) return std::nullopt;
  // The usual indicator map: bit 0 Caps Lock, bit 1 Num Lock, bit 2 Scroll Lock.
  return LockKeys{(state & 1u) != 0, (state & 2u) != 0, (state & 4u) != 0};
}

}  // namespace folivra
