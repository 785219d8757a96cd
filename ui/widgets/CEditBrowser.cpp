/*
 * Pairs a read-only line edit with a browse button whose action depends on the mode. The Enable
 * methods pick the mode and show or hide the button; a click runs OnBrowse, which opens the
 * chooser for that mode. An accepted path goes into the edit, which holds the text and the
 * modified flag, and afterUpdate is emitted last, so listeners see both.
 */
#include "ui/widgets/CEditBrowser.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "ui/common/FileDialogs.h"

namespace folivra {

CEditBrowser::CEditBrowser(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  m_edit = new QLineEdit(this);
  m_edit->setReadOnly(true);
  m_button = new QToolButton(this);
  m_button->setText(QStringLiteral("..."));
  m_button->setToolTip(tr("Browse"));
  // The button can be reached with Tab, but a click on it does not take the focus.
  m_button->setFocusPolicy(Qt::TabFocus);
  // Stays hidden until one of the Enable methods shows it.
  m_button->hide();
  row->addWidget(m_edit, 1);
  row->addWidget(m_button);
  // Focus given to this widget goes to the edit.
  setFocusProxy(m_edit);
  // The box is often narrower than a path: the whole of it shows on hover.
  connect(m_edit, &QLineEdit::textChanged, m_edit, [this](const QString& text) { m_edit->setToolTip(text); });
  connect(m_button, &QToolButton::clicked, this, &CEditBrowser::OnBrowse);
}

void CEditBrowser::EnableFileBrowseButton(const QString& defaultExtension, const QString& filter) {
  m_mode = BrowseMode::File;
  m_defaultExtension = defaultExtension;
  m_filter = filter;
  m_button->show();
}

void CEditBrowser::EnableFolderBrowseButton() {
  m_mode = BrowseMode::Folder;
  m_button->show();
}

void CEditBrowser::EnableBrowseButton(bool enable) {
  // In Default mode the button shows, but a click opens no chooser.
  m_mode = enable ? BrowseMode::Default : BrowseMode::None;
  m_button->setVisible(enable);
}

QString CEditBrowser::text() const { return m_edit->text(); }

void CEditBrowser::setText(const QString& text) { m_edit->setText(text); }

bool CEditBrowser::IsModified() const { return m_edit->isModified(); }

void CEditBrowser::SetModified(bool modified) { m_edit->setModified(modified); }

QString CEditBrowser::InitialFileName(const QString& text) {
  if (text.isEmpty()) return QString();
  // The name part lies after the last folder separator and before the extension's dot.
  const qsizetype slash = text.lastIndexOf(u'/');
  QString name = text.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  // "/pics/a.png" has the name part "a" and is returned whole; "/pics/.png" has an empty one and
  // gives an empty string.
  return name.trimmed().isEmpty() ? QString() : text;
}

void CEditBrowser::OnBrowse() {
  switch (m_mode) {
    case BrowseMode::File: {
      const QString path = GetOpenFilePath(this, tr("Open"), InitialFileName(m_edit->text()), m_filter);
      if (!path.isEmpty() && path != m_edit->text()) {
        m_edit->setText(path);
        // Must follow setText, which clears the edit's modified flag.
        m_edit->setModified(true);
        emit afterUpdate();
      }
      break;
    }
    case BrowseMode::Folder: {
      const QString path = GetFolderPath(this, tr("Select image path"), QString());
      if (!path.isEmpty()) {
        m_edit->setText(path);
        m_edit->setModified(true);
        emit afterUpdate();
      }
      break;
    }
    case BrowseMode::None:
    case BrowseMode::Default:
      break;
  }
  if (parentWidget()) parentWidget()->update();
}

}  // namespace folivra
