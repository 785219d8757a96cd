// The reader answers --help and --version without a display.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace folivra {
namespace {

struct Answer {
  // Stays -1 when the pipe cannot be opened, a value that neither an exit code nor a signal gives.
  int status = -1;
  std::string out;
};

Answer RunReaderWithoutDisplay(const std::string& args) {
  // Standard error joins the pipe, so a complaint about a bad option lands in the same string as
  // the help.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(FOLIVRA_READER) + "' " + args + " 2>&1";
  Answer answer;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return answer;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) answer.out.append(buffer, n);
  const int status = ::pclose(pipe);
  // A reader ended by signal 11 gives 139, so a crash cannot pass for status 0.
  answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return answer;
}

TEST(ReaderCommandLine, HelpAndVersionNeedNoDisplay) {
  Answer help = RunReaderWithoutDisplay("--help");
  EXPECT_EQ(help.status, 0) << help.out;
  for (const char* listed : {"--help", "--version", "FILE.txt", "A reader for plain-text books."}) {
    EXPECT_NE(help.out.find(listed), std::string::npos) << listed << " in:\n" << help.out;
  }
  EXPECT_EQ(RunReaderWithoutDisplay("-platform offscreen -h").out, help.out) << "Qt's own options are let through";

  const Answer version = RunReaderWithoutDisplay("--version");
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 matches only at the very start, so a warning printed before the version
  // fails too.
  EXPECT_EQ(version.out.rfind("folivra ", 0), 0u) << version.out;

  // The unknown option wins over the --help after it: status 2, not the help with 0.
  const Answer wrong = RunReaderWithoutDisplay("--no-such-option --help");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.out.find("no-such-option"), std::string::npos) << wrong.out;
}

}  // namespace
}  // namespace folivra
