#include "app/CPagrixApp.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#include "app/CAboutDlg.h"
#include "app/CloseOnSignal.h"
#include "app/DrawnIcons.h"
#include "common/AppEvents.h"
#include "common/MessageBox.h"
#include "view/CChildView.h"

namespace folivra {

CPagrixApp::CPagrixApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(AppTitle());
  setOrganizationName(QStringLiteral("Lumora"));
  setApplicationVersion(AppVersion());
  setWindowIcon(AppIcon());
  setDesktopFileName(QStringLiteral("folivra"));
}

CPagrixApp::~CPagrixApp() {
  m_mainFrame.reset();
  m_settings.reset();
}

bool CPagrixApp::InitInstance() {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A reader for plain-text books."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A text file to open."),
                               QStringLiteral("[FILE.txt]"));
  if (!parser.parse(arguments())) {
    std::fprintf(stderr, "folivra: %s\n", qPrintable(parser.errorText()));
    m_exitCode = 2;
    return false;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return false;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    std::printf("folivra %s\n", qPrintable(AppVersion()));
    return false;
  }
  if (parser.positionalArguments().size() > 1) {
    std::fputs("folivra: give at most one file\n", stderr);
    m_exitCode = 2;
    return false;
  }

  RegisterAppEvents();
  m_settings = std::make_unique<QtSettingsStore>();
  m_mainFrame = std::make_unique<CMainFrame>(*m_settings, new CChildView);
  CloseOnTerminationSignals(m_mainFrame.get());
  m_mainFrame->show();
  // The frame has read the themes and book marks by now, so the report names everything found damaged.
  m_settings->KeepCopy();
  if (const QString damage = m_settings->DamageReport(); !damage.isEmpty()) {
    QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get(), damage] { ShowMessage(frame, damage); });
  }

  if (!parser.positionalArguments().isEmpty()) {
    const QString path = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    // Once the window is on screen, so that a message about the file has its parent.
    QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get(), path] { frame->OpenDocumentFile(path); });
  }
  return true;
}

}  // namespace folivra
