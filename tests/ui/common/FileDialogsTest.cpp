/*
 * Checks the translation of Windows filter strings into Qt's form and the hook that answers file
 * and folder requests in place of a dialog. The hook stays set until replaced, so a test that sets
 * one has to clear it.
 */
#include <gtest/gtest.h>

#include "ui/common/FileDialogs.h"

namespace folivra {
namespace {

TEST(FileDialogs, WindowsFiltersBecomeQtFilters) {
  // The patterns go in brackets after the label unless it already ends with the same text:
  // "Pictures" gains "(*.png *.bmp *.jpg)", "Bitmap(*.bmp)" stays. A label without a pattern
  // yields nothing.
  const struct {
    const char* windows;
    const char* qt;
  } cases[] = {
      {"Text files(*.txt)|*.txt|All files(*.*)|*.*||", "Text files(*.txt);;All files(*.*)"},
      {"Pictures|*.png;*.bmp;*.jpg||", "Pictures (*.png *.bmp *.jpg)"},
      {"Images (*.png;*.jpg)|*.png;*.jpg||", "Images (*.png;*.jpg) (*.png *.jpg)"},
      {"Bitmap(*.bmp)|*.bmp", "Bitmap(*.bmp)"},
      {"", ""},
      {"||", ""},
      {"Lonely", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QtFilterFromWindowsFilter(QString::fromUtf8(c.windows)).toStdString(), c.qt) << c.windows;
  }
}

TEST(FileDialogs, AHookAnswersInsteadOfADialog) {
  std::vector<FileDialogRequest> seen;
  SetFileDialogHook([&](const FileDialogRequest& r) {
    seen.push_back(r);
    return r.kind == FileDialogRequest::Kind::Folder ? QString("/srv/out") : QString("/srv/a.txt");
  });
  EXPECT_EQ(GetOpenFilePath(nullptr, "Open", "/srv/", "Text files(*.txt)|*.txt||"), "/srv/a.txt");
  EXPECT_EQ(GetFolderPath(nullptr, "Select image path", "/tmp"), "/srv/out");
  // Cleared before the test ends, because the hook holds a reference to the local seen.
  SetFileDialogHook({});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].startFolder, "/srv/");
  // The hook receives the filter already translated.
  EXPECT_EQ(seen[0].filter, "Text files(*.txt)");
  EXPECT_EQ(seen[1].caption, "Select image path");
}

}  // namespace
}  // namespace folivra
