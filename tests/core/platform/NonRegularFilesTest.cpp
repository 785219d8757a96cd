// Paths that are not regular files: opening them for reading refuses at once, never waits.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_FALSE(file.Open(path)) << path;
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

}  // namespace
}  // namespace folivra
