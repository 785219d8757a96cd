#pragma once
// The reader's command line. --help and --version are answered before the GUI starts, so that they work
// without a display (over ssh, in a package's build, from a script).

#include <QCommandLineParser>

#include <optional>

namespace folivra {

// Adds the reader's options and its file argument to `parser`.
void SetUpReaderOptions(QCommandLineParser& parser);

// When the command line asks for --help or --version, prints the answer on standard output (an error on
// standard error) and returns the exit status, with no display opened. Otherwise nothing is printed and the
// result is empty: the reader starts.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv);

}  // namespace folivra
