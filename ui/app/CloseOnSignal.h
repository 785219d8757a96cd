#pragma once
// SIGTERM and SIGINT close the window the way its close box does, so that everything saved on closing is
// saved. The signal handler only writes a byte to a pipe; the window is closed from the event loop.

class QWidget;

namespace folivra {

// Installs the handlers; false when the pipe or a handler could not be set up. Call once.
bool CloseOnTerminationSignals(QWidget* window);

}  // namespace folivra
