#pragma once
// The about box: the program's name, version and news as an HTML page.

#include <QDialog>

class QTextBrowser;

namespace folivra {

// The program's version, "major.minor.patch".
QString AppVersion();

class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // The page as shown: the HTML of the about page with the version filled in.
  static QString PageHtml();
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser = nullptr;
};

}  // namespace folivra
