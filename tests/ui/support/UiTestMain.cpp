#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

// Every UI test program runs offscreen (unless told otherwise) and keeps its settings in a folder of its
// own, so that no test reads or writes the user's settings. XDG_CONFIG_HOME must be set before the first
// QSettings is made: Qt reads it once.
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir configHome;
  if (!configHome.isValid()) return 1;
  setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", configHome.path().toLocal8Bit().constData(), 1);

  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
