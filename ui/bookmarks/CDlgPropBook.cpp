/*
 * Fills its boxes from copies of the caller's values, so an open dialog does not depend on the
 * book still being in the tree; no box is read back.
 */
#include "ui/bookmarks/CDlgPropBook.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "ui/bookmarks/DialogParts.h"

namespace folivra {

CDlgPropBook::CDlgPropBook(const QString& name, const QString& path, int32_t position, QWidget* parent)
    : QDialog(parent), m_name(name), m_path(path), m_position(position) {
  setObjectName(QStringLiteral("315"));
  setWindowTitle(tr("Properities"));
  auto* form = new QFormLayout;
  form->addRow(tr("name:"), MakeBox(this, "1025", m_name, true, 20));
  form->addRow(tr("file path:"), MakeBox(this, "1026", m_path, true, 50));
  form->addRow(tr("position:"), MakeBox(this, "1031", QString::number(m_position), true, 11));
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(this));
}

// Null when no line edit below the dialog has this object name, so a mistyped id shows up as a
// null pointer.
QLineEdit* CDlgPropBook::Box(const char* objectName) const {
  return findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

}  // namespace folivra
