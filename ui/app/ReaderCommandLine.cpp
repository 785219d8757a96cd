/*
 * Defines the reader's options and answers help and version requests with a QCoreApplication
 * alone. AnswerWithoutDisplay first scans the raw arguments; only when an answer is due does it
 * create the application, drop the options meant for Qt's GUI classes and parse the rest with the
 * options from SetUpReaderOptions.
 */
#include "ui/app/ReaderCommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "ui/app/CAboutDlg.h"
#include "ui/app/Translations.h"
#include "ui/common/MessageBox.h"

namespace folivra {

void SetUpReaderOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QCoreApplication::translate("ReaderCommandLine", "A reader for plain-text books."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("files"),
      QCoreApplication::translate("ReaderCommandLine",
                                  "Text files: the first opens, the others go onto the recent list."),
      QStringLiteral("[FILE.txt...]"));
}

namespace {

// The options QGuiApplication and QApplication take out of the command line themselves, with a value or without.
bool IsGuiOption(const QString& arg, bool& takesValue) {
  static const char* const kWithValue[] = {
      "platform",     "platformpluginpath", "platformtheme", "plugin",       "display",  "style", "stylesheet",
      "session",      "qwindowgeometry",    "qwindowicon",   "qwindowtitle", "geometry", "title", "name",
      "qmljsdebugger"};
  static const char* const kAlone[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
  QString name = arg;
  while (name.startsWith(u'-')) name.remove(0, 1);
  // "-style=fusion" carries its value, so only that argument is dropped; "-style fusion" makes the
  // caller drop the next one too.
  const bool inlineValue = name.contains(u'=');
  name = name.section(u'=', 0, 0);
  for (const char* option : kWithValue) {
    if (name == QLatin1String(option)) {
      takesValue = !inlineValue;
      return true;
    }
  }
  takesValue = false;
  for (const char* option : kAlone) {
    if (name == QLatin1String(option)) return true;
  }
  return false;
}

}  // namespace

std::optional<int> AnswerWithoutDisplay(int argc, char** argv) {
  bool asked = false;
  // Arguments after "--" are file names, so "-- --help" asks for nothing.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    for (const char* option : {"-h", "--help", "-?", "-v", "--version"}) {
      if (std::strcmp(argv[i], option) == 0) asked = true;
    }
  }
  if (!asked) return std::nullopt;
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(AppTitle());
  QCoreApplication::setApplicationVersion(AppVersion());
  const AppTranslations translations;
  // QCoreApplication leaves the GUI options in the list, and the parser would refuse them as
  // unknown.
  QStringList args;
  const QStringList all = app.arguments();
  for (qsizetype i = 0; i < all.size(); ++i) {
    bool takesValue = false;
    // Index 0 is kept because parse() expects the program name first.
    if (i > 0 && all[i] != QLatin1String("--") && IsGuiOption(all[i], takesValue)) {
      if (takesValue) ++i;
      continue;
    }
    args << all[i];
  }
  QCommandLineParser parser;
  SetUpReaderOptions(parser);
  // parse() only reports a failure, which leaves the message and the exit status 2 to this
  // function; process() would end the program itself.
  if (!parser.parse(args)) {
    std::fprintf(stderr, "folivra: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  // When both are asked for, the version wins over the help.
  if (parser.isSet(QStringLiteral("version"))) {
    std::printf("folivra %s\n", qPrintable(AppVersion()));
    return 0;
  }
  std::fputs(qPrintable(parser.helpText()), stdout);
  return 0;
}

}  // namespace folivra
