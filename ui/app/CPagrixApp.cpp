#include "ui/app/CPagrixApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#include "ui/app/CAboutDlg.h"
#include "ui/app/CloseOnSignal.h"
#include "ui/app/ReaderCommandLine.h"
#include "ui/app/DrawnIcons.h"
#include "ui/common/AppEvents.h"
#include "ui/common/MessageBox.h"
#include "platform/Files.h"
#include "platform/SettingsKeys.h"
#include "ui/view/CChildView.h"

namespace folivra {

CPagrixApp::CPagrixApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(AppTitle());
  setOrganizationName(QStringLiteral("Lumora"));
  setApplicationVersion(AppVersion());
  setWindowIcon(AppIcon());
  setDesktopFileName(QStringLiteral("org.lumora.Folivra"));
  m_translations = std::make_unique<AppTranslations>();
}

CPagrixApp::~CPagrixApp() {
  m_instance.reset();
  m_mainFrame.reset();
  m_settings.reset();
  m_translations.reset();
}

bool CPagrixApp::InitInstance() {
  QCommandLineParser parser;
  SetUpReaderOptions(parser);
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
  QStringList files;
  for (const QString& file : parser.positionalArguments()) files << QFileInfo(file).absoluteFilePath();

  RegisterAppEvents();
  m_settings = std::make_unique<QtSettingsStore>();
  // A reader already open on these settings takes the files and comes to the front; this process ends.
  m_instance = std::make_unique<SingleInstance>(m_settings->FilePath());
  if (m_instance->HandOverOrListen(files)) return false;
  // Nothing stored yet, neither themes nor places: the first start ever, which shows the sample book.
  const bool firstStart = !m_settings->Contains(keys::kThemesSection, keys::kThemesCount) &&
                          !m_settings->Contains(keys::kReadingSection, keys::kReadingPositions);
  m_mainFrame = std::make_unique<CMainFrame>(*m_settings, new CChildView);
  CloseOnTerminationSignals(m_mainFrame.get());
  m_mainFrame->show();
  // The frame has read the themes and book marks by now, so the report names everything found damaged.
  const bool copied = m_settings->KeepCopy();
  if (const QString damage = m_settings->DamageReport(); !damage.isEmpty()) {
    // With the file as it was kept beside it, the themes read from it are written back whole: the next start
    // finds them sound instead of telling the same damage again.
    if (copied) m_mainFrame->StoreThemes();
    QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get(), damage] { ShowMessage(frame, damage); });
  }

  connect(m_instance.get(), &SingleInstance::filesReceived, m_mainFrame.get(), &CMainFrame::OpenHandedOver);
  if (!files.isEmpty()) {
    // Once the window is on screen, so that a message about the file has its parent.
    QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get(), files] { frame->OpenFiles(files); });
  } else {
    const QString sample = firstStart ? SampleBook() : QString();
    QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get(), sample] { frame->OpenLastBook(sample); });
  }
  return true;
}

QString CPagrixApp::SampleBook() {
  const QString exe = QString::fromStdString(ExecutableFolder());
  for (const QString& folder : {exe + QStringLiteral("sample/"), exe + QStringLiteral("../share/folivra/sample/")}) {
    const QFileInfoList books = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (!books.isEmpty()) return books.first().absoluteFilePath();
  }
  return {};
}

}  // namespace folivra
