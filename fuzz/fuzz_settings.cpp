// The settings file as the store reads it: any bytes in place of Folivra.ini give defaults, never a crash.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "settings/QtSettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.path() + "/Folivra.ini";
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  folivra::QtSettingsStore store(path);
  store.ReadInt("Themes", "");
  store.ReadInt("Themes", "select");
  store.ReadBinary("Themes", "0000");
  store.ReadBinary("store", "data");
  store.ReadString("store", "path");
  store.ReadInt("Workspace", "ApplicationLook");
  return 0;
}
