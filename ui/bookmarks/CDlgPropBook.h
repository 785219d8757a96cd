#pragma once
// The book dialog, "Properities": shows a book's name, path and position (a decimal integer); changes
// nothing.

#include <QDialog>

#include <cstdint>

class QLineEdit;

namespace folivra {

class CDlgPropBook : public QDialog {
  Q_OBJECT

 public:
  CDlgPropBook(const QString& name, const QString& path, int32_t position, QWidget* parent = nullptr);

  QLineEdit* Box(const char* objectName) const;

  QString m_name;
  QString m_path;
  int32_t m_position = 0;
};

}  // namespace folivra
