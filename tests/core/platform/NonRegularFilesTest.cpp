// Paths that are not regular files: opening them for reading refuses at once, never waits.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace folivra
