// The program as installed with `cmake --install`: the files a desktop and a package need are there, and the
// installed converter finds its textures, also after the whole prefix was moved while the user's settings still
// name the textures where they were.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/CliRun.h"
#include "fonts/FontCatalogue.h"
#include "platform/CodePage.h"
#include "themes/ThemeList.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::CliCall;
using folivra::testing::CliRun;
using folivra::testing::ReadText;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;

const std::string kSample = std::string(FOLIVRA_SOURCE_DIR) + "/res/sample/lantern-keeper.txt";

bool Install(const std::string& prefix) {
  const std::string command =
      std::string("'") + CMAKE_COMMAND + "' --install '" + FOLIVRA_BUILD_DIR + "' --prefix '" + prefix + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

// The bytes of every page image in `folder`, in name order.
std::string Pages(const ScratchFolder& scratch, const std::string& folder) {
  std::string all;
  for (const std::string& name : scratch.Files(folder)) all += ReadText(scratch.File(folder + "/" + name));
  return all;
}

TEST(Install, TheTreeHoldsWhatADesktopNeedsAndMovesWithItsTextures) {
  ScratchFolder scratch("folivra-install");
  const std::string first = scratch.File("first");
  ASSERT_TRUE(Install(first));
  for (const char* path :
       {"bin/folivra", "bin/folivra-convert", "share/folivra/backgrounds/004.png",
        "share/folivra/sample/lantern-keeper.txt", "share/folivra/translations/folivra_zh_CN.qm",
        "share/folivra/translations/folivra_zh_TW.qm", "share/applications/org.lumora.Folivra.desktop",
        "share/metainfo/org.lumora.Folivra.metainfo.xml", "share/icons/hicolor/scalable/apps/folivra.svg",
        "share/icons/hicolor/16x16/apps/folivra.png", "share/icons/hicolor/256x256/apps/folivra.png",
        "share/man/man1/folivra.1", "share/man/man1/folivra-convert.1",
        "share/bash-completion/completions/folivra-convert", "share/doc/folivra/LICENSE",
        "share/doc/folivra/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(first + "/" + path)) << path;
  }

  // The pages of the build tree's converter under the built-in themes: textured pages.
  ScratchFolder noSettings;
  CliCall reference({"-q", "--pages", "1-2", "-o", scratch.File("reference"), kSample}, noSettings.Path());
  ASSERT_EQ(RunConvert(reference).status, 0);
  const std::string textured = Pages(scratch, "reference");
  ASSERT_FALSE(textured.empty());

  // The user's settings as the installed reader stored them: the textures under the first prefix.
  ScratchFolder home;
  {
    QtSettingsStore settings(QString::fromStdString(home.File("Lumora/Folivra.ini")));
    ThemeList themes;
    MakeBuiltInThemes(themes, TheFontCatalogue(), first + "/share/folivra/backgrounds/");
    ASSERT_TRUE(SaveThemes(themes, settings));
  }
  const std::string moved = scratch.File("moved");
  fs::rename(first, moved);
  CliCall installed({"-q", "--pages", "1-2", "-o", scratch.File("moved-pages"), kSample}, home.Path());
  installed.program = moved + "/bin/folivra-convert";
  CliRun run = RunConvert(installed);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Pages(scratch, "moved-pages") == textured) << "the moved install draws the same textured pages";

  // A texture found nowhere is told, and the pages still come.
  fs::remove(moved + "/share/folivra/backgrounds/004.png");
  installed.args[4] = scratch.File("lost-pages");
  run = RunConvert(installed);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("warning: the paper texture " + first + "/share/folivra/backgrounds/004.png cannot be read"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(scratch.Files("lost-pages").size(), 2u);

  // The moved reader finds its translations too: its help in Chinese, without a display.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE= LC_ALL=zh_CN.UTF-8 '" + moved + "/bin/folivra' --help";
  FILE* help = ::popen(command.c_str(), "r");
  ASSERT_NE(help, nullptr);
  std::string text;
  char buffer[4096];
  for (size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, help)) > 0;) text.append(buffer, n);
  EXPECT_EQ(::pclose(help), 0);
  EXPECT_NE(text.find("纯文本书籍阅读器"), std::string::npos) << text;
}

}  // namespace
}  // namespace folivra
