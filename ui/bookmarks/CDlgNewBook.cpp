/*
 * Asks for a new book mark's name and folder, starting from the path and position it is given, and
 * adds it to the tree. The folder list is filled once, at construction, with each entry carrying
 * its tree item. Accepting checks the input and creates the book; when something is wrong it shows
 * a message and leaves the dialog open.
 */
#include "ui/bookmarks/CDlgNewBook.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "bookmarks/BookmarkEdits.h"
#include "ui/bookmarks/CViewTree.h"
#include "ui/bookmarks/DialogParts.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Utf16.h"

namespace folivra {

CDlgNewBook::CDlgNewBook(CViewTree& tree, const QString& path, int32_t position, QWidget* parent)
    : QDialog(parent), m_path(path), m_position(position), m_tree(tree) {
  setObjectName(QStringLiteral("316"));
  setWindowTitle(tr("New book"));
  m_nameBox = MakeBox(this, "1025", m_name, false, 20);
  // Limits typing to the longest name allowed, so accept() need only check for an empty one.
  m_nameBox->setMaxLength(static_cast<int>(kMaxNameLength));
  m_pathBox = MakeBox(this, "1026", m_path, true, 50);
  m_positionBox = MakeBox(this, "1031", QString::number(m_position), true, 11);
  m_folderList = new QComboBox(this);
  m_folderList->setObjectName(QStringLiteral("1027"));
  m_folderList->setEditable(false);
  m_folderList->setMinimumWidth(m_folderList->fontMetrics().averageCharWidth() * 40);

  auto* form = new QFormLayout;
  form->addRow(tr("name:"), m_nameBox);
  form->addRow(tr("file path:"), m_pathBox);
  form->addRow(tr("position:"), m_positionBox);
  form->addRow(tr("folder:"), m_folderList);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(this));

  FillFolderList();
}

void CDlgNewBook::FillFolderList() {
  m_folderList->clear();
  for (const FolderEntry& entry : ListFolders(m_tree)) {
    const QString text = FromU16(entry.text);
    // The item's pointer travels as an integer in the entry's data, and accept() turns it back. It
    // is valid only as long as the tree keeps that item.
    m_folderList->addItem(text, QVariant::fromValue(reinterpret_cast<quintptr>(CViewTree::ToQt(entry.item))));
  }
  // Adding entries selects the first by itself; clearing that makes the user choose a folder.
  m_folderList->setCurrentIndex(-1);
}

void CDlgNewBook::accept() {
  // The index is -1 until a folder is chosen, and the folder is checked before the name.
  const int chosen = m_folderList->currentIndex();
  if (chosen < 0) {
    ShowMessage(this, tr("You should select a folder."));
    return;
  }
  m_name = m_nameBox->text();
  m_path = m_pathBox->text();
  // Text that is not a number gives position 0.
  m_position = static_cast<int32_t>(m_positionBox->text().toLong());
  if (m_name.isEmpty()) {
    ShowMessage(this, tr("The Name should not be empty!"));
    return;
  }
  // The tree cannot change while this modal dialog runs, so the folder's item is still the one listed.
  auto* folder = reinterpret_cast<QTreeWidgetItem*>(m_folderList->itemData(chosen).value<quintptr>());
  m_added = m_tree.NewBook(folder, m_name, m_path, m_position);
  if (!m_added) {
    // A cut path would name another file; a folder's further child would be lost at the next save.
    ShowMessage(this, PathFitsBook(ToU16(m_path))
                          ? tr("This folder holds as many book marks as can be kept. Choose another folder.")
                          : tr("The file path is too long to be kept in the book marks."));
    return;
  }
  m_tree.viewport()->update();
  // Reached only once the book is in the tree, so an accepted dialog means m_added is set.
  QDialog::accept();
}

}  // namespace folivra
