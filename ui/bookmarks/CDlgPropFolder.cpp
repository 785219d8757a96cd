/*
 * Runs one name box in two modes fixed at construction: the flag decides both whether the box can
 * be edited and whether accept() insists on a name.
 */
#include "ui/bookmarks/CDlgPropFolder.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "bookmarks/CTxtNode.h"
#include "ui/bookmarks/DialogParts.h"
#include "ui/common/MessageBox.h"

namespace folivra {

CDlgPropFolder::CDlgPropFolder(const QString& name, bool newFolder, QWidget* parent)
    : QDialog(parent), m_name(name), m_newFolder(newFolder) {
  setObjectName(QStringLiteral("314"));
  setWindowTitle(tr("Properties"));
  m_nameBox = MakeBox(this, "1025", m_name, !m_newFolder, 20);
  m_nameBox->setMaxLength(static_cast<int>(kMaxNameLength));
  auto* form = new QFormLayout;
  form->addRow(tr("name:"), m_nameBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(this));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDlgPropFolder::accept() {
  m_name = m_nameBox->text();
  // Returning before QDialog::accept() keeps the dialog open. In properties mode an empty name
  // passes, since the user could not correct it.
  if (m_newFolder && m_name.isEmpty()) {
    ShowMessage(this, tr("The name should not be empty."));
    return;
  }
  QDialog::accept();
}

}  // namespace folivra
