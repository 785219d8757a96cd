#include "ui/app/CloseOnSignal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace folivra {

namespace {

int g_signalFds[2] = {-1, -1};

void OnSignal(int signal) {
  const unsigned char byte = static_cast<unsigned char>(signal);
  // Nothing but a write is safe here; a full pipe means a close is pending already.
  [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
}

}  // namespace

bool CloseOnTerminationSignals(QWidget* window) {
  if (g_signalFds[0] >= 0) return false;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0) return false;

  auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, QCoreApplication::instance());
  QPointer<QWidget> target(window);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [target] {
    unsigned char byte = 0;
    while (::read(g_signalFds[1], &byte, 1) == 1) {
    }
    // The window may refuse to close; a second signal then ends the loop anyway.
    static int pending = 0;
    if (target && ++pending == 1) {
      target->close();
    } else {
      QCoreApplication::quit();
    }
  });

  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace folivra
