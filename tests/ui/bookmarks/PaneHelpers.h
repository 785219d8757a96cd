#pragma once
// Helpers for the bookmark pane tests: the tree as text, items by label, answering modal dialogs.

#include <QApplication>
#include <QTimer>
#include <QTreeWidgetItem>

#include <functional>
#include <string>

#include "bookmarks/CTxtNode.h"
#include "ui/bookmarks/CViewTree.h"

namespace folivra::testing_ui {

// Folders as label{children}, books as label<path|position>; '+' after an expanded item, '?' when the
// label or the picture does not match the node.
inline void DescribeItem(const CViewTree& tree, QTreeWidgetItem* item, std::string& out) {
  const CTxtNode* node = tree.NodeOf(item);
  out += item->text(0).toStdString();
  if (!node || QString::fromStdU16String(node->m_name) != item->text(0) || item->icon(0).isNull()) out += '?';
  if (item->isExpanded()) out += '+';
  if (const CTxtBook* book = tree.BookOf(item)) {
    out += "<" + QString::fromStdU16String(book->m_path).toStdString() + "|" + std::to_string(book->m_position) + ">";
    return;
  }
  out += '{';
  for (int i = 0; i < item->childCount(); ++i) {
    if (i) out += ',';
    DescribeItem(tree, item->child(i), out);
  }
  out += '}';
}

inline std::string Describe(const CViewTree& tree) {
  std::string out;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    if (i) out += " | ";
    DescribeItem(tree, tree.topLevelItem(i), out);
  }
  return out;
}

inline QTreeWidgetItem* FindItem(const CViewTree& tree, const QString& label) {
  const QList<QTreeWidgetItem*> found = tree.findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// Runs `fn` on the modal dialog of type Dlg as soon as it is up; `fn` must close it.
template <typename Dlg>
void WhenModal(std::function<void(Dlg*)> fn) {
  QTimer::singleShot(0, [fn] {
    Dlg* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
    if (!dlg) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dlg*>(w); d && d->isVisible()) dlg = d;
    }
    if (dlg) {
      fn(dlg);
    } else if (QWidget* other = QApplication::activeModalWidget()) {
      other->close();  // not the dialog expected: close it so the test fails instead of hanging
    }
  });
}

}  // namespace folivra::testing_ui
