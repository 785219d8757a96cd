#pragma once
// "New book": files a document as a book in a folder of the bookmark tree. The caller gives the tree, the
// document's path and its reading position; the user gives a name and picks a folder (none is picked at
// first). On OK the dialog inserts the book itself as the last child of that folder.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QTreeWidgetItem;

namespace folivra {

class CViewTree;

class CDlgNewBook : public QDialog {
  Q_OBJECT

 public:
  CDlgNewBook(CViewTree& tree, const QString& path, int32_t position, QWidget* parent = nullptr);

  QLineEdit* NameBox() const { return m_nameBox; }
  QComboBox* FolderList() const { return m_folderList; }
  // The book filed by OK; null before.
  QTreeWidgetItem* AddedItem() const { return m_added; }

  void accept() override;

  QString m_name;
  QString m_path;
  int32_t m_position = 0;

 private:
  void FillFolderList();

  CViewTree& m_tree;
  QLineEdit* m_nameBox = nullptr;
  QLineEdit* m_pathBox = nullptr;
  QLineEdit* m_positionBox = nullptr;
  QComboBox* m_folderList = nullptr;
  QTreeWidgetItem* m_added = nullptr;
};

}  // namespace folivra
