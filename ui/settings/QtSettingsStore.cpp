#include "ui/settings/QtSettingsStore.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <QVariant>

#include <random>

#include "ui/common/Utf16.h"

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

constexpr int kCopiesKept = 3;

// Closes a quote left open on a line: the INI reader would otherwise run the value on to the end of the file
// and swallow every value after it. Quotes inside values are always written escaped, so an odd count of
// unescaped ones can only be damage.
bool CloseOpenQuotes(QByteArray& text) {
  bool mended = false;
  QByteArray out;
  out.reserve(text.size() + 16);
  qsizetype lineStart = 0;
  while (lineStart < text.size()) {
    qsizetype lineEnd = text.indexOf('\n', lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    qsizetype contentEnd = lineEnd;
    if (contentEnd > lineStart && text[contentEnd - 1] == '\r') --contentEnd;
    const qsizetype equals = text.indexOf('=', lineStart);
    int quotes = 0;
    if (equals >= 0 && equals < contentEnd && text[lineStart] != ';' && text[lineStart] != '[') {
      for (qsizetype i = equals + 1; i < contentEnd; ++i) {
        if (text[i] == '\\') {
          ++i;
        } else if (text[i] == '"') {
          ++quotes;
        }
      }
    }
    out.append(text.constData() + lineStart, contentEnd - lineStart);
    if (quotes % 2 != 0) {
      out.append('"');
      mended = true;
    }
    out.append(text.constData() + contentEnd, lineEnd - contentEnd);
    if (lineEnd < text.size()) out.append('\n');
    lineStart = lineEnd + 1;
  }
  if (mended) text = out;
  return mended;
}

// The entry a file cut short breaks off in, as "section/name": QSettings writes every line whole, ending in a
// line break, so a file that ends without one was cut. Empty when the last line is no entry.
QString CutEntry(const QByteArray& text) {
  const qsizetype lineStart = text.lastIndexOf('\n') + 1;
  const QByteArray line = text.mid(lineStart);
  const qsizetype equals = line.indexOf('=');
  if (equals <= 0 || line.startsWith('[') || line.startsWith(';')) return {};
  QByteArray section;
  for (qsizetype at = lineStart - 1; at > 0;) {
    const qsizetype start = text.lastIndexOf('\n', at - 1) + 1;
    const QByteArray previous = text.mid(start, at - start).trimmed();
    if (previous.startsWith('[') && previous.endsWith(']')) {
      section = previous.mid(1, previous.size() - 2);
      break;
    }
    at = start - 1;
  }
  if (section.isEmpty()) return {};
  return QString::fromUtf8(section + '/' + line.left(equals).trimmed());
}

// A free name beside the file for a copy of it: "<file>.<date>-<time>.bak", numbered when taken.
QString CopyName(const QString& path) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = path + u'.' + stamp + QStringLiteral(".bak");
  for (int n = 2; QFileInfo::exists(name); ++n) {
    name = path + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bak");
  }
  return name;
}

QStringList CopiesOf(const QString& path) {
  const QFileInfo info(path);
  QDir dir = info.absoluteDir();
  QStringList names =
      dir.entryList({info.fileName() + QStringLiteral(".*.bak")}, QDir::Files, QDir::Name | QDir::Reversed);
  for (QString& n : names) n = dir.filePath(n);
  return names;
}

// Waits up to `wait` for the lock. QLockFile's own wait doubles its pauses up to seconds, so that among a few
// dozen processes saving at once a waiter sleeps through the moments the lock is free and gives up; short pauses,
// a little random so that waiters do not keep step, give everyone a turn.
bool TakeLock(QLockFile& lock, std::chrono::milliseconds wait) {
  const QDeadlineTimer deadline(wait);
  std::minstd_rand random(static_cast<unsigned>(QCoreApplication::applicationPid()) ^
                          static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
  for (;;) {
    if (lock.tryLock(0)) return true;
    // No lock file can be made here (a folder that cannot be written): nor can the settings be written.
    if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
    QThread::msleep(2 + random() % 15);
  }
}

// Keeps the newest copies only: a file damaged again and again must not fill the folder.
void DropOldCopies(const QString& path) {
  const QStringList copies = CopiesOf(path);
  for (qsizetype i = kCopiesKept; i < copies.size(); ++i) QFile::remove(copies[i]);
}

}  // namespace

QString QtSettingsStore::DefaultPath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "Lumora", "Folivra").fileName();
}

QtSettingsStore::Opening QtSettingsStore::MendFile(const QString& path) {
  Opening opening;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return opening;
  const QByteArray original = file.readAll();
  file.close();
  QByteArray text = original;
  // Cut short, the last value is not read as anything, and whatever came after it is lost; nothing to mend.
  if (!original.isEmpty() && !original.endsWith('\n')) {
    opening.cutEntry = CutEntry(original);
    opening.cut = opening.cutEntry.isEmpty()
                      ? QCoreApplication::translate("folivra::QtSettingsStore", "the end of the file, cut off")
                      : QCoreApplication::translate("folivra::QtSettingsStore", "the end of the file, cut off in %1")
                            .arg(opening.cutEntry);
  }
  if (text.contains('\0')) {
    text.replace(QByteArray(1, '\0'), QByteArray());
    opening.damage << QCoreApplication::translate("folivra::QtSettingsStore", "NUL bytes");
  }
  if (CloseOpenQuotes(text))
    opening.damage << QCoreApplication::translate("folivra::QtSettingsStore", "a quote left open");
  if (opening.damage.isEmpty()) return opening;

  opening.backupPath = CopyName(path);
  if (!QFile::copy(path, opening.backupPath)) {
    // Without a copy the file is left exactly as it is: nothing may be written over it.
    opening.backupFailed = true;
    opening.backupPath.clear();
    return opening;
  }
  DropOldCopies(path);
  QSaveFile mended(path);
  if (mended.open(QIODevice::WriteOnly)) {
    mended.write(text);
    mended.commit();
  }
  return opening;
}

QtSettingsStore::QtSettingsStore()
    : m_opening(MendFile(DefaultPath())),
      m_settings(QSettings::IniFormat, QSettings::UserScope, "Lumora", "Folivra"),
      m_damage(m_opening.damage),
      m_backupPath(m_opening.backupPath),
      m_backupFailed(m_opening.backupFailed),
      m_cutEntry(m_opening.cutEntry) {
  NoteFileDamage();
}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : m_opening(MendFile(iniPath)),
      m_settings(iniPath, QSettings::IniFormat),
      m_damage(m_opening.damage),
      m_backupPath(m_opening.backupPath),
      m_backupFailed(m_opening.backupFailed),
      m_cutEntry(m_opening.cutEntry) {
  NoteFileDamage();
}

void QtSettingsStore::NoteFileDamage() {
  if (!m_opening.cut.isEmpty()) m_damage.prepend(m_opening.cut);
  // QSettings reads the file on first use and only then knows whether it met lines it could not read.
  (void)m_settings.allKeys();
  if (m_settings.status() == QSettings::FormatError) {
    m_damage << QCoreApplication::translate("folivra::QtSettingsStore", "lines that are not settings");
  }
}

std::vector<std::string> QtSettingsStore::Names(std::string_view section) const {
  m_settings.beginGroup(FromUtf8(section));
  const QStringList keys = m_settings.childKeys();
  m_settings.endGroup();
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(keys.size()));
  for (const QString& key : keys) names.push_back(key == QStringLiteral("Default") ? std::string() : key.toStdString());
  return names;
}

QVariant QtSettingsStore::Value(std::string_view section, std::string_view name, int type) const {
  const QString key = KeyOf(section, name);
  QVariant v = m_settings.value(key);
  // The value a cut file breaks off in is not whole, whatever it reads as; of a text kept one item a line (the
  // recent books) the lines before the cut are.
  if (key == m_cutEntry) {
    if (type != QMetaType::QString || v.typeId() != QMetaType::QString) return {};
    const QString text = v.toString();
    return text.left(text.lastIndexOf(u'\n') + 1);
  }
  if (v.isValid() && v.typeId() != type) {
    // There, but not what was written there: damage, kept in the copy before it is written over.
    NoteUnreadable(section, name);
    return {};
  }
  return v;
}

void QtSettingsStore::Wrote(const QString& key) {
  // Written again, the value is whole.
  if (key == m_cutEntry) m_cutEntry.clear();
}

bool QtSettingsStore::Contains(std::string_view section, std::string_view name) const {
  return m_settings.contains(KeyOf(section, name));
}

void QtSettingsStore::NoteUnreadable(std::string_view section, std::string_view name) const {
  const QString key = KeyOf(section, name);
  // The value the file breaks off in is told with the cut.
  if (key != m_opening.cutEntry && !m_damage.contains(key)) m_damage << key;
}

bool QtSettingsStore::KeepCopy() const {
  if (m_damage.isEmpty() || !m_backupPath.isEmpty()) return true;
  if (m_backupFailed) return false;
  const QString path = m_settings.fileName();
  if (!QFileInfo::exists(path)) return true;  // nothing on disk to lose
  const QString copy = CopyName(path);
  if (!QFile::copy(path, copy)) {
    m_backupFailed = true;
    return false;
  }
  m_backupPath = copy;
  DropOldCopies(path);
  return true;
}

QString QtSettingsStore::DamageReport() const {
  if (m_damage.isEmpty()) return {};
  const QString what = m_damage.join(QStringLiteral(", "));
  if (m_backupPath.isEmpty() && !m_backupFailed) {
    // Nothing was written, so nothing needed a copy yet (the converter only reads).
    return QCoreApplication::translate("folivra::QtSettingsStore",
                                       "Some settings in %1 could not be read (%2). The file is left as it is.")
        .arg(QDir::toNativeSeparators(m_settings.fileName()), what);
  }
  if (m_backupPath.isEmpty()) {
    return QCoreApplication::translate(
               "folivra::QtSettingsStore",
               "Some settings in %1 could not be read (%2). No copy of the file could be kept, so it "
               "is left as it is.")
        .arg(QDir::toNativeSeparators(m_settings.fileName()), what);
  }
  return QCoreApplication::translate("folivra::QtSettingsStore",
                                     "Some settings in %1 could not be read (%2). The file as it was is kept in %3.")
      .arg(QDir::toNativeSeparators(m_settings.fileName()), what, QDir::toNativeSeparators(m_backupPath));
}

QStringList QtSettingsStore::BackupFiles() const { return CopiesOf(m_settings.fileName()); }

QString QtSettingsStore::KeyOf(std::string_view section, std::string_view name) {
  return FromUtf8(section) + u'/' + (name.empty() ? QStringLiteral("Default") : FromUtf8(name));
}

// A damaged file is copied before the first write over it; without a copy nothing is written, since that
// would lose what could not be read.
bool QtSettingsStore::Writable() {
  if (m_settings.isWritable() && KeepCopy()) return true;
  m_writeRefused = true;
  return false;
}

QString QtSettingsStore::WhyNotWritten() const {
  if (m_backupFailed)
    return QCoreApplication::translate("folivra::QtSettingsStore",
                                       "No copy of the damaged file could be kept beside it.");
  // QSettings does not say why; the same kind of save of our own does, without touching the file.
  const QString path = m_settings.fileName();
  QSaveFile probe(path);
  if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
  // A full disk takes the new file but not its bytes: as many as the settings hold now, and some more.
  probe.write(QByteArray(QFileInfo(path).size() + 4096, '\n'));
  const QString reason = probe.flush() ? QString() : probe.errorString();
  probe.cancelWriting();
  return reason.isEmpty() ? QCoreApplication::translate("folivra::QtSettingsStore", "The file could not be written.")
                          : reason;
}

std::optional<uint32_t> QtSettingsStore::ReadInt(std::string_view section, std::string_view name) const {
  // Everything in an INI file comes back as text; what we wrote ourselves is decimal text too.
  const QVariant v = Value(section, name, QMetaType::QString);
  if (!v.isValid()) return std::nullopt;
  const std::optional<uint32_t> value = ParseDecimal(v.toString());
  if (!value) NoteUnreadable(section, name);
  return value;
}

std::optional<std::vector<uint8_t>> QtSettingsStore::ReadBinary(std::string_view section, std::string_view name) const {
  const QVariant v = Value(section, name, QMetaType::QByteArray);
  if (!v.isValid()) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::u16string> QtSettingsStore::ReadString(std::string_view section, std::string_view name) const {
  const QVariant v = Value(section, name, QMetaType::QString);
  if (!v.isValid()) return std::nullopt;
  return ToU16(v.toString());
}

bool QtSettingsStore::WriteInt(std::string_view section, std::string_view name, uint32_t value) {
  if (!Writable()) return false;
  m_settings.setValue(KeyOf(section, name), QString::number(value));
  Wrote(KeyOf(section, name));
  return true;
}

bool QtSettingsStore::WriteBinary(std::string_view section, std::string_view name, const std::vector<uint8_t>& bytes) {
  if (!Writable()) return false;
  m_settings.setValue(KeyOf(section, name),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  Wrote(KeyOf(section, name));
  return true;
}

bool QtSettingsStore::WriteString(std::string_view section, std::string_view name, std::u16string_view value) {
  if (!Writable()) return false;
  m_settings.setValue(KeyOf(section, name), FromU16(value));
  Wrote(KeyOf(section, name));
  return true;
}

bool QtSettingsStore::RemoveSection(std::string_view section) {
  if (!Writable()) return false;
  m_settings.remove(FromUtf8(section));
  if (m_cutEntry.startsWith(FromUtf8(section) + u'/')) m_cutEntry.clear();
  return true;
}

bool QtSettingsStore::Flush() {
  m_settings.sync();
  // QSettings keeps the first error it met for good. Once there is one, a second QSettings over the same file,
  // which shares the values not yet written, writes them as it opens and tells how that went.
  const bool synced = m_settings.status() == QSettings::NoError ||
                      QSettings(m_settings.fileName(), QSettings::IniFormat).status() != QSettings::AccessError;
  const bool ok = synced && !m_writeRefused;
  m_writeRefused = false;
  if (ok) {
    m_lastFailure.reset();
  } else {
    m_lastFailure = Failure{ToU16(QDir::toNativeSeparators(m_settings.fileName())), ToU16(WhyNotWritten())};
  }
  return ok;
}

bool QtSettingsStore::WriteExclusive(const std::function<bool()>& update) {
  // QSettings takes "<file>.lock" for each sync, so this lock needs a name of its own. On a first start the
  // lock goes beside a file not written yet, into the folder QSettings would make for it.
  QDir().mkpath(QFileInfo(m_settings.fileName()).absolutePath());
  QLockFile lock(m_settings.fileName() + QStringLiteral(".write.lock"));
  // The lock of a process that ended, or of one that has hung on to it this long, is taken over.
  lock.setStaleLockTime(30000);
  if (!TakeLock(lock, m_lockWait)) {
    // Written without the lock, this save would undo what the holder is writing.
    const QString reason =
        lock.error() == QLockFile::LockFailedError
            ? QCoreApplication::translate("folivra::QtSettingsStore",
                                          "Another Folivra process kept the settings locked; saving is tried "
                                          "again later.")
            : WhyNotWritten();
    m_lastFailure = Failure{ToU16(QDir::toNativeSeparators(m_settings.fileName())), ToU16(reason)};
    return false;
  }
  // With nothing of ours pending, sync reads the file again whatever its time stamp says.
  m_settings.sync();
  const bool ok = update();
  lock.unlock();
  return ok;
}

}  // namespace folivra
