/*
 * Checks the platform layer with real files, an in-memory settings store and a small in-memory
 * picture. The file test writes ten known bytes, reads them back whole and by position, then
 * removes the file and expects reading and opening to refuse. The settings and painting tests need
 * no disk or screen: they write to an object and read the result back from it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "platform/MemoryPaintTarget.h"
#include "platform/SettingsStore.h"

namespace folivra {
namespace {

// The process id keeps test processes that run at the same time from overwriting one another's
// files.
std::string TempPath(const char* name) {
  return testing::TempDir() + "folivra-" + std::to_string(::getpid()) + "-" + name;
}

TEST(Files, WholeAndPositionedReads) {
  const std::string path = TempPath("files.bin");
  const std::string content = "0123456789";
  ASSERT_TRUE(WriteWholeFile(path, content.data(), content.size()));

  const auto all = ReadWholeFile(path);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(std::string(all->begin(), all->end()), content);
  EXPECT_FALSE(ReadWholeFile(path, 9).has_value()) << "larger than the limit";

  ReadOnlyFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.Size(), 10u);
  char buf[8] = {};
  // Three bytes are left from offset 7, so ReadAt fills and reports those; ReadExactAt at 8 finds
  // two of the four it needs and refuses.
  EXPECT_EQ(file.ReadAt(7, buf, 8), 3u) << "short read at the end";
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_FALSE(file.ReadExactAt(8, buf, 4));
  EXPECT_TRUE(file.ReadExactAt(2, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "2345");
  std::remove(path.c_str());

  EXPECT_FALSE(ReadWholeFile(path).has_value());
  EXPECT_FALSE(file.Open(path));
  EXPECT_FALSE(file.Open(testing::TempDir())) << "a folder is not a file";
}

TEST(Files, ExecutableFolderEndsInSlash) {
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(IsDirectory(folder));
}

TEST(MemorySettingsStore, KeepsTypesAndRemovesSections) {
  MemorySettingsStore store;
  store.WriteInt("Themes", "", 5);
  store.WriteBinary("Themes", "0000", {1, 2, 3});
  store.WriteString("store", "path", u"/home/\u00e9");
  EXPECT_EQ(store.ReadInt("Themes", ""), 5u);
  EXPECT_EQ(store.ReadBinary("Themes", "0000"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(store.ReadString("store", "path"), u"/home/\u00e9");
  // A value of another type and a missing name both read as nothing, not as zero.
  EXPECT_FALSE(store.ReadInt("Themes", "0000").has_value()) << "a blob is not an integer";
  EXPECT_FALSE(store.ReadInt("Themes", "select").has_value());
  store.RemoveSection("Themes");
  EXPECT_EQ(store.CountIn("Themes"), 0u);
  EXPECT_EQ(store.CountIn("store"), 1u);
}

TEST(MemoryPaintTarget, DrawsBottomUpRowsUprightAndInverts) {
  // Two rows, bottom row first in memory: blue at the bottom, red on top.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
  PixelBlock block{1, 2, 32, 4, pixels, nullptr, false};
  MemoryPaintTarget target(3, 3, 0xFFFFFF);
  EXPECT_EQ(target.DrawPixels(1, 0, block), 2);
  EXPECT_EQ(target.At(1, 0), 0xFF0000u);
  EXPECT_EQ(target.At(1, 1), 0x0000FFu);
  target.InvertRect(0, 0, 2, 1);
  EXPECT_EQ(target.At(0, 0), 0x000000u);
  EXPECT_EQ(target.At(1, 0), 0x00FFFFu);
  // The rectangle starts left of the picture and reaches past its 3 by 3 pixels, so the fill has
  // to clip.
  target.FillRect(-5, 2, 10, 9, 0x123456);
  EXPECT_EQ(target.At(2, 2), 0x123456u);
}

}  // namespace
}  // namespace folivra
