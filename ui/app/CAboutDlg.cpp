#include "ui/app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "ui/app/DrawnIcons.h"

// The page lives in a static library; its resource must be registered by name.
static void InitAboutResources() { Q_INIT_RESOURCE(app); }

namespace folivra {

QString AppVersion() { return QStringLiteral(FOLIVRA_VERSION); }

QString CAboutDlg::PageHtml() {
  InitAboutResources();
  QFile file(QStringLiteral(":/folivra/about.html"));
  QString html = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  if (html.isEmpty()) html = QStringLiteral("<h2>Folivra</h2><p>Version %VERSION%</p>");
  return html.replace(QStringLiteral("%VERSION%"), AppVersion());
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("320"));
  setWindowTitle(tr("About Folivra"));

  m_browser = new QTextBrowser(this);
  m_browser->setObjectName(QStringLiteral("321"));
  m_browser->setOpenExternalLinks(true);
  // The icon drawn for the screen the box is on, at twice the page's size so that it stays sharp at 2x.
  const qreal dpr = devicePixelRatioF();
  QImage icon = AppIcon().pixmap(QSize(64, 64), dpr).toImage();
  m_browser->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("folivra:icon")), icon);
  m_browser->setHtml(PageHtml());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  layout->addWidget(buttons);
  resize(500, 460);
}

}  // namespace folivra
