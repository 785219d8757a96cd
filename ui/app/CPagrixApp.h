#pragma once
// The application object: the Qt application, the user's settings and the main frame, started in order by
// InitInstance(). The settings outlive the frame; the frame is destroyed before the application.

#include <QApplication>
#include <QString>

#include <memory>

#include "ui/app/CMainFrame.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/Translations.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {

class CPagrixApp final : public QApplication {
  Q_OBJECT

 public:
  CPagrixApp(int& argc, char** argv);
  ~CPagrixApp() override;

  // Reads the command line, builds and shows the main frame, opens the file named on the command line.
  // False ends the process with ExitCode().
  bool InitInstance();
  int ExitCode() const { return m_exitCode; }

  CMainFrame* MainFrame() const { return m_mainFrame.get(); }
  SettingsStore& Settings() { return *m_settings; }
  // The sample book beside the program (or where it is installed); empty when there is none.
  static QString SampleBook();

 private:
  std::unique_ptr<AppTranslations> m_translations;
  std::unique_ptr<QtSettingsStore> m_settings;
  std::unique_ptr<SingleInstance> m_instance;
  std::unique_ptr<CMainFrame> m_mainFrame;
  int m_exitCode = 0;
};

}  // namespace folivra
