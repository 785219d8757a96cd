// Paths that are not regular files: opening them for reading refuses at once, never waits, and says why.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "platform/Files.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;

TEST(NonRegularFiles, APipeWithoutWriterIsRefusedWithoutWaiting) {
  std::string folder = (fs::temp_directory_path() / "folivra-fifo-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string pipe = folder + "/book.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  // Both ways of reading a file, on a thread of their own: a hang would last for ever, so after a generous
  // wait a writer releases the reader (as often as needed) and the test ends with a failure.
  std::atomic<bool> finished{false};
  bool opened = true;
  bool readWhole = true;
  std::thread reader([&] {
    ReadOnlyFile file;
    opened = file.Open(pipe);
    readWhole = ReadWholeFile(pipe).has_value();
    finished = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool returned = finished;
  while (!finished) {
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reader.join();
  EXPECT_TRUE(returned) << "opening the pipe waited for a writer";
  EXPECT_FALSE(opened);
  EXPECT_FALSE(readWhole);
  fs::remove_all(folder);
}

TEST(NonRegularFiles, DevicesAndFoldersAreRefused) {
  for (const char* path : {"/dev/zero", "/dev/null", "/dev/full", "/tmp", "/proc/self"}) {
    ReadOnlyFile file;
    ReadFailure failure;
    EXPECT_FALSE(file.Open(path, &failure)) << path;
    const bool folder = path[1] != 'd';
    EXPECT_EQ(failure, folder ? ReadFailure::FromErrno(EISDIR) : ReadFailure::NotAFile()) << path;
    EXPECT_FALSE(ReadWholeFile(path).has_value()) << path;
  }
  // A regular file still reads whole after the checks.
  std::string folder = (fs::temp_directory_path() / "folivra-plain-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string plain = folder + "/plain.txt";
  ASSERT_TRUE(WriteWholeFile(plain, "abc", 3));
  const auto bytes = ReadWholeFile(plain);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 3u);
  fs::remove_all(folder);
}

// What a command line is handed as a file: a shell's <(...) or /dev/stdin is a pipe whose writer may be slow.
TEST(NonRegularFiles, StreamsAreReadToTheirEndWithinTheLimit) {
  std::string folder = (fs::temp_directory_path() / "folivra-stream-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string pipe = folder + "/theme";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string sent;
  for (int i = 0; i < 30000; ++i) sent += static_cast<char>('a' + i % 26);
  // The writer opens the pipe after the reader and sends in small pieces with pauses between them.
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    for (size_t at = 0; fd >= 0 && at < sent.size(); at += 7000) {
      const size_t n = std::min<size_t>(7000, sent.size() - at);
      if (::write(fd, sent.data() + at, n) != static_cast<ssize_t>(n)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd >= 0) ::close(fd);
  });
  const auto got = ReadFileOrStream(pipe, 1 << 20);
  writer.join();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(std::string(got->begin(), got->end()), sent);

  const std::string plain = folder + "/plain";
  ASSERT_TRUE(WriteWholeFile(plain, "abcd", 4));
  struct Case {
    std::string path;
    uint64_t limit;
    bool read;
  } cases[] = {
      {plain, 4, true},        {plain, 3, false},
      {"/dev/null", 10, true}, {"/dev/zero", 100000, false},
      {folder, 100, false},    {folder + "/missing", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    EXPECT_EQ(ReadFileOrStream(c.path, c.limit).has_value(), c.read);
  }
  fs::remove_all(folder);
}

// A pipe is refused without being opened: a writer waiting on it is not let in to find nobody reading (its
// data would go to whoever reads next, or it would die of SIGPIPE).
TEST(NonRegularFiles, ARefusedPipeKeepsItsWriterWaiting) {
  std::string folder = (fs::temp_directory_path() / "folivra-waiting-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string pipe = folder + "/book.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> writerIn{false};
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);  // waits for a reader
    writerIn = true;
    if (fd >= 0) ::close(fd);
  });
  // Let the writer come to wait first: a reader that came and went before it would not let it in.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ReadFailure failure;
  ReadOnlyFile file;
  EXPECT_FALSE(file.Open(pipe, &failure));
  EXPECT_EQ(failure, ReadFailure::NotAFile());
  EXPECT_FALSE(ReadWholeFile(pipe).has_value());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(writerIn) << "the refusal opened the pipe";
  // The test's own reader lets the writer go.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (reader >= 0) ::close(reader);
  fs::remove_all(folder);
}

// Every refusal says why, as the system said it where the reading failed; nobody guesses afterwards.
TEST(NonRegularFiles, EachRefusalCarriesItsReason) {
  std::string folder = (fs::temp_directory_path() / "folivra-why-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  ASSERT_EQ(::symlink((folder + "/loop").c_str(), (folder + "/loop").c_str()), 0);
  const std::string big = folder + "/big";
  ASSERT_TRUE(WriteWholeFile(big, "0123456789", 10));
  const struct {
    std::string path;
    ReadFailure failure;
    const char* text;
  } cases[] = {
      {folder + "/missing", ReadFailure::FromErrno(ENOENT), "No such file or directory"},
      {folder + "/loop", ReadFailure::FromErrno(ELOOP), "Too many levels of symbolic links"},
      {folder + "/" + std::string(300, 'x'), ReadFailure::FromErrno(ENAMETOOLONG), "File name too long"},
      {folder + "/missing/below", ReadFailure::FromErrno(ENOENT), "No such file or directory"},
      {big + "/below", ReadFailure::FromErrno(ENOTDIR), "Not a directory"},
      {folder, ReadFailure::FromErrno(EISDIR), "Is a directory"},
      {"/dev/zero", ReadFailure::NotAFile(), "it is not a plain file (a pipe, a device or a socket)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 60));
    ReadFailure opened, whole, stream;
    ReadOnlyFile file;
    EXPECT_FALSE(file.Open(c.path, &opened));
    EXPECT_EQ(opened, c.failure);
    EXPECT_EQ(ReadFailureText(opened), c.text);
    EXPECT_FALSE(ReadWholeFile(c.path, 1 << 20, &whole));
    EXPECT_EQ(whole, c.failure);
    if (c.failure.kind == ReadFailure::Kind::System) {
      EXPECT_FALSE(ReadFileOrStream(c.path, 1 << 20, &stream));
      EXPECT_EQ(stream, c.failure);
    }
  }
  // Too large: the smallest size refused is told, for a file and for a stream alike.
  ReadFailure failure;
  EXPECT_FALSE(ReadWholeFile(big, 9, &failure));
  EXPECT_EQ(failure, ReadFailure::TooLarge(10));
  EXPECT_FALSE(ReadFileOrStream(big, 9, &failure));
  EXPECT_EQ(failure, ReadFailure::TooLarge(10));
  EXPECT_EQ(ReadFailureText(ReadFailure::TooLarge(uint64_t{1} << 31)), "it is 2 GiB or larger");
  EXPECT_EQ(ReadFailureText(ReadFailure::TooLarge(1000)), "it is 1000 bytes or larger");
  EXPECT_TRUE(ReadWholeFile(big, 10).has_value());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace folivra
