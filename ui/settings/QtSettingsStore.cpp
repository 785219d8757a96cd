#include "settings/QtSettingsStore.h"

#include <QByteArray>
#include <QVariant>

namespace folivra {

namespace {

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Only plain decimal digits that fit 32 bits: "0x10", "-1", "12abc" or an empty text are not integers.
std::optional<uint32_t> ParseDecimal(const QString& text) {
  if (text.isEmpty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c.unicode() - u'0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

QtSettingsStore::QtSettingsStore() : m_settings(QSettings::IniFormat, QSettings::UserScope, "Lumora", "Folivra") {}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : m_settings(iniPath, QSettings::IniFormat) {}

QString QtSettingsStore::KeyOf(std::string_view section, std::string_view name) {
  return FromUtf8(section) + u'/' + (name.empty() ? QStringLiteral("Default") : FromUtf8(name));
}

bool QtSettingsStore::Writable() const { return m_settings.isWritable(); }

std::optional<uint32_t> QtSettingsStore::ReadInt(std::string_view section, std::string_view name) const {
  const QVariant v = m_settings.value(KeyOf(section, name));
  // Everything in an INI file comes back as text; what we wrote ourselves is decimal text too.
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  return ParseDecimal(v.toString());
}

std::optional<std::vector<uint8_t>> QtSettingsStore::ReadBinary(std::string_view section,
                                                                std::string_view name) const {
  const QVariant v = m_settings.value(KeyOf(section, name));
  if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::u16string> QtSettingsStore::ReadString(std::string_view section, std::string_view name) const {
  const QVariant v = m_settings.value(KeyOf(section, name));
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = v.toString();
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

bool QtSettingsStore::WriteInt(std::string_view section, std::string_view name, uint32_t value) {
  if (!Writable()) return false;
  m_settings.setValue(KeyOf(section, name), QString::number(value));
  return true;
}

bool QtSettingsStore::WriteBinary(std::string_view section, std::string_view name,
                                  const std::vector<uint8_t>& bytes) {
  if (!Writable()) return false;
  m_settings.setValue(KeyOf(section, name),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  return true;
}

bool QtSettingsStore::WriteString(std::string_view section, std::string_view name, std::u16string_view value) {
  if (!Writable()) return false;
  m_settings.setValue(KeyOf(section, name), QString::fromUtf16(value.data(), static_cast<qsizetype>(value.size())));
  return true;
}

bool QtSettingsStore::RemoveSection(std::string_view section) {
  if (!Writable()) return false;
  m_settings.remove(FromUtf8(section));
  return true;
}

bool QtSettingsStore::Flush() {
  m_settings.sync();
  return m_settings.status() == QSettings::NoError;
}

}  // namespace folivra
