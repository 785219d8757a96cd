/*
 * Checks the settings store against real files: values are written through one QtSettingsStore,
 * flushed, and usually read back through a second one opened on the same path, so an answer kept
 * only in memory cannot pass. Input written by hand or at random goes to disk first and is then
 * read through the store, where a value that does not fit the asked type must read as missing. The
 * last tests make saving fail, by a bad path, a held lock, a read-only folder or a full disk, and
 * follow LastFailure from the failed save to the next one that succeeds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>

#include "../../support/SmallDisk.h"
#include "ui/common/Utf16.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

std::u16string U16(const char16_t* s) { return std::u16string(s); }

// Googletest builds a new fixture for each test, so each has its own empty temporary folder,
// deleted with the fixture. The settings file does not exist until a test writes it or flushes a
// store.
class QtSettingsStoreTest : public ::testing::Test {
 protected:
  QString Path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

  // The file is closed when f goes out of scope, so a store opened after the call sees all the
  // bytes. A failed ASSERT leaves only this helper; the test that called it goes on.
  void WriteFile(const QByteArray& bytes) {
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // A file that cannot be opened gives the same empty result as an empty file.
  QByteArray FileText() {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
};

TEST_F(QtSettingsStoreTest, DefaultStoreIsTheUsersIniFile) {
  // XDG_CONFIG_HOME has to be set before the test runs; without it the expected path would be
  // relative to the current folder.
  const QString expected = QDir(QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"))).filePath("Lumora/Folivra.ini");
  {
    QtSettingsStore store;
    EXPECT_EQ(store.FilePath(), expected);
    ASSERT_TRUE(store.WriteInt("Workspace", "ApplicationLook", 213));
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_TRUE(QFile::exists(expected));
  QtSettingsStore again;
  EXPECT_EQ(again.ReadInt("Workspace", "ApplicationLook"), 213u);
  // This file is not in m_dir and is not deleted with it, so the section is taken out again to
  // keep the value from later runs.
  EXPECT_TRUE(again.RemoveSection("Workspace"));
  EXPECT_TRUE(again.Flush());
}

TEST_F(QtSettingsStoreTest, EveryTypeSurvivesAReopen) {
  // The bytes include a backslash, line feed, carriage return, parentheses and an at sign, which
  // have a meaning in the INI text or in the @ByteArray(...) form, and nulls, at which a C string
  // would end.
  const std::vector<uint8_t> blob{0x00, 0xff, 0x5c, 0x0a, 0x0d, 0x28, 0x29, 0x40, 0x00, 0x7f, 0x80};
  const std::u16string path = U16(u"/home/读者/Bücher/");
  // The text starts like a stored byte array but must come back as a string; the quotes,
  // semicolon, equals sign, brackets and line break could each be taken for INI syntax.
  const std::u16string awkward = U16(u"@ByteArray(x) \\ \"quoted\" ;comment=[Section]\nsecond line");
  {
    QtSettingsStore store(Path());
    EXPECT_TRUE(store.WriteInt("Themes", "", 5));
    EXPECT_TRUE(store.WriteInt("Themes", "select", 3));
    // The largest value would turn into -1 if it passed through a signed 32-bit integer.
    EXPECT_TRUE(store.WriteInt("Workspace", "Max", UINT32_MAX));
    EXPECT_TRUE(store.WriteInt("Workspace", "Zero", 0));
    EXPECT_TRUE(store.WriteBinary("Themes", "0000", blob));
    EXPECT_TRUE(store.WriteBinary("Themes", "0001", {}));
    EXPECT_TRUE(store.WriteString("store", "path", path));
    EXPECT_TRUE(store.WriteString("store", "awkward", awkward));
    EXPECT_TRUE(store.WriteString("store", "empty", u""));
    // Read back before the file is written too: the same answers as after a reopen.
    EXPECT_EQ(store.ReadInt("Themes", ""), 5u);
    EXPECT_EQ(store.ReadBinary("Themes", "0000"), blob);
    EXPECT_TRUE(store.Flush());
  }
  QtSettingsStore store(Path());
  EXPECT_EQ(store.ReadInt("Themes", ""), 5u);
  EXPECT_EQ(store.ReadInt("Themes", "select"), 3u);
  EXPECT_EQ(store.ReadInt("Workspace", "Max"), UINT32_MAX);
  EXPECT_EQ(store.ReadInt("Workspace", "Zero"), 0u);
  EXPECT_EQ(store.ReadBinary("Themes", "0000"), blob);
  // An empty value is not a missing one: the optional must hold an empty vector, and nullopt would
  // fail the comparison.
  EXPECT_EQ(store.ReadBinary("Themes", "0001"), std::vector<uint8_t>{});
  EXPECT_EQ(store.ReadString("store", "path"), path);
  EXPECT_EQ(store.ReadString("store", "awkward"), awkward);
  EXPECT_EQ(store.ReadString("store", "empty"), std::u16string());
  EXPECT_FALSE(store.ReadInt("Themes", "0002").has_value());

  // The names in the file are the ones other tools and people look for.
  const QByteArray text = FileText();
  EXPECT_TRUE(text.contains("[Themes]"));
  // The value written under the empty name appears in the file as Default.
  EXPECT_TRUE(text.contains("Default=5"));
  EXPECT_TRUE(text.contains("select=3"));
  EXPECT_TRUE(text.contains("0000=@ByteArray("));
  EXPECT_TRUE(text.contains("[store]"));
}

TEST_F(QtSettingsStoreTest, AValueOfAnotherTypeReadsAsMissing) {
  QtSettingsStore store(Path());
  store.WriteInt("s", "int", 215);
  // These bytes are the characters of "215", yet ReadInt must refuse them: the stored type
  // decides, not whether the content looks like a number.
  store.WriteBinary("s", "bin", {'2', '1', '5'});
  store.WriteString("s", "word", u"blue");
  // The first pass reads the values from the store that wrote them, and the flush at its end puts
  // them in the file. The second pass then reads them through a store opened after that flush.
  for (int reopen = 0; reopen < 2; ++reopen) {
    SCOPED_TRACE(reopen ? "after a reopen" : "before the file is written");
    QtSettingsStore reopened(Path());
    QtSettingsStore& s = reopen ? reopened : store;
    EXPECT_FALSE(s.ReadInt("s", "bin").has_value());
    EXPECT_FALSE(s.ReadInt("s", "word").has_value());
    EXPECT_FALSE(s.ReadBinary("s", "int").has_value());
    EXPECT_FALSE(s.ReadBinary("s", "word").has_value());
    EXPECT_FALSE(s.ReadString("s", "bin").has_value());
    // An INI file keeps numbers as text: an integer read as a string is its decimal form.
    EXPECT_EQ(s.ReadString("s", "int"), U16(u"215"));
    store.Flush();
  }
}

TEST_F(QtSettingsStoreTest, HandEditedValuesParseOnlyWhenWhole) {
  WriteFile(
      "[Workspace]\n"
      "ApplicationLook=213\n"
      "Hex=0xD7\n"
      "Negative=-1\n"
      "Trailing=12abc\n"
      "TooBig=4294967296\n"
      "Empty=\n"
      "Spaced = 42 \n"
      "Float=2.5\n"
      "List=1, 2\n");
  QtSettingsStore store(Path());
  // Only a plain decimal number within 32 bits counts. 4294967296 is one more than UINT32_MAX and
  // is refused rather than wrapped to 0, an empty value is missing rather than 0, and 12abc does
  // not give 12. The blanks around 42 are dropped.
  const struct {
    const char* name;
    std::optional<uint32_t> expected;
  } cases[] = {
      {"ApplicationLook", 213u},
      {"Hex", std::nullopt},
      {"Negative", std::nullopt},
      {"Trailing", std::nullopt},
      {"TooBig", std::nullopt},
      {"Empty", std::nullopt},
      {"Spaced", 42u},
      {"Float", std::nullopt},
      {"List", std::nullopt},
      {"Missing", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store.ReadInt("Workspace", c.name), c.expected) << c.name;
  }
}

TEST_F(QtSettingsStoreTest, GarbageFilesNeverGiveWrongValues) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  QByteArray noise(4096, '\0');
  for (char& b : noise) b = static_cast<char>(random());
  // Three kinds of damage: random bytes, typed values and section headers that are cut short or
  // malformed, and a file with a byte order mark and CRLF line ends whose values have the wrong
  // type.
  const QByteArray files[] = {
      noise,
      QByteArray("[Themes]\nDefault=@ByteArray(\\x\nselect=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10garbage)\n"
                 "0000=@ByteArray(unterminated\n[store\npath\n=\n[[Workspace]]]\nApplicationLook=@Rect(1 2)\n"),
      QByteArray("\xef\xbb\xbf[Themes]\r\nDefault=\x01\x02\r\n0000=text, not bytes\r\n"),
  };
  for (const QByteArray& garbage : files) {
    WriteFile(garbage);
    QtSettingsStore store(Path());
    EXPECT_FALSE(store.ReadInt("Themes", "").has_value());
    EXPECT_FALSE(store.ReadInt("Themes", "select").has_value());
    EXPECT_FALSE(store.ReadInt("Workspace", "ApplicationLook").has_value());
    EXPECT_FALSE(store.ReadBinary("Themes", "0000").has_value());
    // The store still works: what is written now reads back after a reopen.
    EXPECT_TRUE(store.WriteInt("Themes", "", 2));
    EXPECT_TRUE(store.WriteBinary("Themes", "0000", {1, 2, 3}));
    store.Flush();
    QtSettingsStore reopened(Path());
    EXPECT_EQ(reopened.ReadInt("Themes", ""), 2u);
    EXPECT_EQ(reopened.ReadBinary("Themes", "0000"), (std::vector<uint8_t>{1, 2, 3}));
  }
}

TEST_F(QtSettingsStoreTest, RemovingASectionKeepsTheOthers) {
  {
    QtSettingsStore store(Path());
    for (const char* name : {"", "0000", "0001", "0002", "select"}) store.WriteInt("Themes", name, 1);
    store.WriteString("store", "path", u"/tmp/");
    store.WriteInt("Workspace", "ApplicationLook", 216);
    // No flush comes between the removal and the next write, so their order must survive until the
    // file is written: the removal takes the five earlier values, and the empty name written
    // afterwards stays.
    EXPECT_TRUE(store.RemoveSection("Themes"));
    store.WriteInt("Themes", "", 1);
    EXPECT_TRUE(store.Flush());
  }
  QtSettingsStore store(Path());
  EXPECT_EQ(store.ReadInt("Themes", ""), 1u);
  EXPECT_FALSE(store.ReadInt("Themes", "0002").has_value());
  EXPECT_FALSE(store.ReadInt("Themes", "select").has_value());
  EXPECT_EQ(store.ReadString("store", "path"), U16(u"/tmp/"));
  EXPECT_EQ(store.ReadInt("Workspace", "ApplicationLook"), 216u);
}

TEST_F(QtSettingsStoreTest, AStoreThatCannotBeWrittenSaysSo) {
  // A file where the settings folder should be: no one, not even root, can create the file below it.
  WriteFile("not a folder");
  QtSettingsStore store(Path() + "/Folivra.ini");
  EXPECT_FALSE(store.WriteInt("Workspace", "ApplicationLook", 215));
  EXPECT_FALSE(store.WriteString("store", "path", u"/tmp/"));
  EXPECT_FALSE(store.RemoveSection("Themes"));
  EXPECT_FALSE(store.ReadInt("Workspace", "ApplicationLook").has_value());
  // The refused writes fail one flush only. The next has nothing to store, succeeds and clears
  // LastFailure, unlike in FailThenRecover, where the values stay pending and each flush fails
  // until the cause is gone.
  EXPECT_FALSE(store.Flush()) << "the refused writes are not stored";
  ASSERT_TRUE(store.LastFailure());
  EXPECT_EQ(store.LastFailure()->file, ToU16(Path() + "/Folivra.ini"));
  EXPECT_FALSE(store.LastFailure()->reason.empty());
  EXPECT_TRUE(store.Flush()) << "nothing new to store";
  EXPECT_FALSE(store.LastFailure());
}

// WriteExclusive runs its update only under the write lock: while another process holds it the update does not
// run, the file is left alone and the failure says why; once the lock is free the same save goes through.
TEST_F(QtSettingsStoreTest, AnExclusiveWriteNeverRunsWithoutTheLock) {
  {
    QtSettingsStore first(Path());
    ASSERT_TRUE(first.WriteInt("Themes", "select", 1));
    ASSERT_TRUE(first.Flush());
  }
  QtSettingsStore store(Path());
  store.SetLockWait(std::chrono::milliseconds(100));
  // The name must be the one the store locks, the settings path with .write.lock added. A lock
  // held in this same process serves as well as another's, since a second QLockFile on that path
  // cannot take it.
  QLockFile held(Path() + ".write.lock");
  ASSERT_TRUE(held.tryLock(0));
  // WriteExclusive could also return false because the update failed; the count shows that it was
  // not called at all.
  int runs = 0;
  // The flush is part of the update, so the file is written while the lock is still held.
  const auto update = [&] {
    ++runs;
    return store.WriteInt("Themes", "select", 2) && store.Flush();
  };
  EXPECT_FALSE(store.WriteExclusive(update));
  EXPECT_EQ(runs, 0);
  ASSERT_TRUE(store.LastFailure());
  EXPECT_EQ(store.LastFailure()->file, ToU16(Path()));
  EXPECT_EQ(FromU16(store.LastFailure()->reason),
            "Another Folivra process kept the settings locked; saving is tried again later.");
  EXPECT_EQ(FileText(), "[Themes]\nselect=1\n");

  held.unlock();
  EXPECT_TRUE(store.WriteExclusive(update));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(store.LastFailure());
  EXPECT_EQ(QtSettingsStore(Path()).ReadInt("Themes", "select"), 2u);
}

// Saves into `folder` while `spoil` has made it unwritable, then again after `mend`: the failed flush says
// why as the system words it (`reason`), keeps the values in memory and leaves the file as it was, and the next
// flush after mending writes everything.
void FailThenRecover(const QString& folder, const char* reason, const std::function<void()>& spoil,
                     const std::function<void()>& mend) {
  const QString ini = folder + "/Folivra.ini";
  QtSettingsStore store(ini);
  // A good save first, so that there is a known file to compare with after the failed one.
  ASSERT_TRUE(store.WriteInt("Themes", "select", 1));
  ASSERT_TRUE(store.Flush());
  spoil();

  const std::vector<uint8_t> blob(3000, 0x5a);
  store.WriteInt("Themes", "select", 4);
  store.WriteBinary("store", "data", blob);
  EXPECT_FALSE(store.Flush());
  ASSERT_TRUE(store.LastFailure());
  EXPECT_EQ(store.LastFailure()->file, ToU16(ini));
  EXPECT_EQ(store.LastFailure()->reason, ToU16(QString::fromUtf8(reason)));
  EXPECT_EQ(store.ReadInt("Themes", "select"), 4u) << "kept in memory";
  // Read directly and not through a store, to see what is on the disk and not the values in
  // memory.
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Themes]\nselect=1\n") << "the file is as it was";
  EXPECT_FALSE(store.Flush()) << "a second try fails the same way";

  mend();
  store.WriteInt("Workspace", "ApplicationLook", 214);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.LastFailure());
  QtSettingsStore reopened(ini);
  EXPECT_EQ(reopened.ReadInt("Themes", "select"), 4u) << "what failed before is written with the next flush";
  EXPECT_EQ(reopened.ReadBinary("store", "data"), blob);
  EXPECT_EQ(reopened.ReadInt("Workspace", "ApplicationLook"), 214u);
}

TEST_F(QtSettingsStoreTest, AReadOnlyFolderFailsTheFlushUntilItIsWritableAgain) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const QString folder = m_dir.path();
  // Only the folder loses its write permission. The settings file can still be read for the
  // comparison, but the flush cannot create a file beside it. Mending also lets the temporary
  // folder be deleted at the end.
  FailThenRecover(
      folder, "Permission denied",
      [&] { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
      [&] { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
}

TEST_F(QtSettingsStoreTest, AFullDiskFailsTheFlushUntilThereIsRoomAgain) {
  testing::SmallDisk disk(m_dir.path().toStdString());
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  // The ASSERT in the first lambda leaves only that lambda: if filling fails, the test is marked
  // failed but FailThenRecover goes on.
  FailThenRecover(
      m_dir.path(), "No space left on device", [&] { ASSERT_TRUE(disk.Fill()); }, [&] { disk.Free(); });
}

}  // namespace
}  // namespace folivra
