#pragma once
// The folder dialog, "Properties": names a new folder (new mode, the name box editable and an empty name
// refused) or shows a folder's name (properties mode, read-only; OK changes nothing).

#include <QDialog>

class QLineEdit;

namespace folivra {

class CDlgPropFolder : public QDialog {
  Q_OBJECT

 public:
  CDlgPropFolder(const QString& name, bool newFolder, QWidget* parent = nullptr);

  QLineEdit* NameBox() const { return m_nameBox; }
  void accept() override;

  QString m_name;
  bool m_newFolder = false;

 private:
  QLineEdit* m_nameBox = nullptr;
};

}  // namespace folivra
