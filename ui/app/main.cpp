#include "ui/app/CPagrixApp.h"

int main(int argc, char** argv) {
  folivra::CPagrixApp app(argc, argv);
  if (!app.InitInstance()) return app.ExitCode();
  return app.exec();
}
