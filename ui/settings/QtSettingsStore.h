#pragma once
// The user's settings kept in an INI file through QSettings: by default
// $XDG_CONFIG_HOME/Lumora/Folivra.ini (usually ~/.config/Lumora/Folivra.ini).
// A section is an INI group; the unnamed value of a section is kept under the name "Default".
// Integers are written as decimal text, binary values as QByteArray (the exact bytes), strings as text.
// A value that does not parse as the type asked for reads as missing, never as a wrong value.
// A damaged file loses nothing that is still whole. Damage is: NUL bytes and an unterminated quote (which hide
// everything after them from the INI reader; mended when the store opens), a file that ends inside a line (cut
// short: the value it breaks off in reads as missing, a text as its whole lines), lines the INI reader cannot
// read, any value that is not of the type it is read as, and whatever a reader of the settings notes
// (NoteUnreadable: a blob that does not parse, a count that does not match its values). Before anything mended
// or damaged is first written over, the file as it was is copied beside it ("Folivra.ini.<date>-<time>.bak", the
// newest three kept). DamageReport() says what was found.
// Saving: Flush() answers for everything written since the last Flush; when it fails, the values written stay
// in memory (reads give them back and the next Flush tries them again) and LastFailure() says why.
// WriteExclusive never runs its update without the write lock: a save that cannot get it in time (another
// process holds it) fails, with LastFailure() saying so, and is for the caller to try again later.

#include <QSettings>
#include <QString>

#include <chrono>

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
  bool Contains(std::string_view section, std::string_view name) const override;
  std::vector<std::string> Names(std::string_view section) const override;
  void NoteUnreadable(std::string_view section, std::string_view name) const override;

  bool WriteInt(std::string_view section, std::string_view name, uint32_t value) override;
  bool WriteBinary(std::string_view section, std::string_view name, const std::vector<uint8_t>& bytes) override;
  bool WriteString(std::string_view section, std::string_view name, std::u16string_view value) override;

  bool RemoveSection(std::string_view section) override;
  bool Flush() override;
  // Under a lock file beside the settings ("<file>.write.lock"), after reading the file again. False, without
  // running `update`, when the lock cannot be had within LockWait().
  bool WriteExclusive(const std::function<bool()>& update) override;
  // How long WriteExclusive waits for another process to finish its write: 10 s unless set.
  void SetLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }
  std::chrono::milliseconds LockWait() const { return m_lockWait; }
  std::optional<Failure> LastFailure() const override { return m_lastFailure; }

  // The INI file behind the store.
  QString FilePath() const { return m_settings.fileName(); }

  // What was found damaged and where the copy of the file is; empty while nothing was. Copies kept, newest
  // first, by BackupFiles().
  QString DamageReport() const;
  QString BackupPath() const { return m_backupPath; }
  QStringList BackupFiles() const;
  // Copies the file as it is now beside it, once, when anything was found damaged (writes do this first
  // anyway); false when a copy was needed and could not be made.
  bool KeepCopy() const;

  // The INI key of a value: "section/name", the unnamed value as "section/Default".
  static QString KeyOf(std::string_view section, std::string_view name);

 private:
  struct Opening {
    QStringList damage;  // what was mended in the file before it was read
    QString backupPath;  // the copy kept of the file as it was, when anything was mended
    bool backupFailed = false;
    QString cut;       // what is told of a file cut short; empty when it ends as written
    QString cutEntry;  // the key of the value it breaks off in, when that is a value
  };
  // Mends what would hide values from the INI reader, keeping a copy of the file first, and finds a cut.
  static Opening MendFile(const QString& path);
  // Adds the damage found in the file as a whole to what was mended.
  void NoteFileDamage();
  // The value of that name when it is of `type` (a QMetaType id); invalid when missing, cut or of another type
  // (noted as damage).
  QVariant Value(std::string_view section, std::string_view name, int type) const;
  // A value written is whole again.
  void Wrote(const QString& key);
  static QString DefaultPath();
  // Refuses a write the file cannot take now, noting it for the next Flush.
  bool Writable();
  // Why the file cannot be written now, as the system words it.
  QString WhyNotWritten() const;

  Opening m_opening;
  mutable QSettings m_settings;
  mutable QStringList m_damage;
  mutable QString m_backupPath;
  mutable bool m_backupFailed = false;
  QString m_cutEntry;  // the key of the value the file breaks off in, until it is written again
  bool m_writeRefused = false;
  std::optional<Failure> m_lastFailure;
  std::chrono::milliseconds m_lockWait{10000};
};

}  // namespace folivra
