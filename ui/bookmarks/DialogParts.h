#pragma once
// Pieces the bookmark dialogs share: their boxes and buttons, named after the controls they stand for.

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace folivra {

// A one-line box, read-only or not, of a given width in average characters.
inline QLineEdit* MakeBox(QWidget* parent, const char* objectName, const QString& text, bool readOnly, int chars) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setReadOnly(readOnly);
  box->setMinimumWidth(box->fontMetrics().averageCharWidth() * chars);
  return box;
}

// OK (default) and Cancel, wired to accept and reject.
inline QDialogButtonBox* MakeButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("1"));
  ok->setText(QStringLiteral("OK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setText(QStringLiteral("Cancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace folivra
