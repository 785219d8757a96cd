#pragma once
// The user's settings kept in an INI file through QSettings: by default
// $XDG_CONFIG_HOME/Lumora/Folivra.ini (usually ~/.config/Lumora/Folivra.ini).
// A section is an INI group; the unnamed value of a section is kept under the name "Default".
// Integers are written as decimal text, binary values as QByteArray (the exact bytes), strings as text.
// A value that does not parse as the type asked for reads as missing, never as a wrong value.

#include <QSettings>
#include <QString>

#include "platform/SettingsStore.h"

namespace folivra {

class QtSettingsStore final : public SettingsStore {
 public:
  // The per-user store of the program ("Lumora", "Folivra").
  QtSettingsStore();
  // A store over the given INI file (tests, or a settings file chosen by the user).
  explicit QtSettingsStore(const QString& iniPath);

  std::optional<uint32_t> ReadInt(std::string_view section, std::string_view name) const override;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view section, std::string_view name) const override;
  std::optional<std::u16string> ReadString(std::string_view section, std::string_view name) const override;

  bool WriteInt(std::string_view section, std::string_view name, uint32_t value) override;
  bool WriteBinary(std::string_view section, std::string_view name, const std::vector<uint8_t>& bytes) override;
  bool WriteString(std::string_view section, std::string_view name, std::u16string_view value) override;

  bool RemoveSection(std::string_view section) override;
  bool Flush() override;

  // The INI file behind the store.
  QString FilePath() const { return m_settings.fileName(); }

  // The INI key of a value: "section/name", the unnamed value as "section/Default".
  static QString KeyOf(std::string_view section, std::string_view name);

 private:
  bool Writable() const;

  mutable QSettings m_settings;
};

}  // namespace folivra
