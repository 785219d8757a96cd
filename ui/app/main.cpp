/*
 * Answers what needs no window, then starts the application and returns its exit code.
 */
#include "ui/app/CPagrixApp.h"
#include "ui/app/ReaderCommandLine.h"

int main(int argc, char** argv) {
  // --help and --version need no display.
  if (const std::optional<int> status = folivra::AnswerWithoutDisplay(argc, argv)) return *status;
  folivra::CPagrixApp app(argc, argv);
  if (!app.InitInstance()) return app.ExitCode();
  return app.exec();
}
