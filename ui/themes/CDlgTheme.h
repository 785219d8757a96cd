#pragma once
// The theme editor: a name box, a tree of four pages ("Page", "Display", "Text", "Water Mark") and the shown
// page beside it. It edits a working copy of one theme; the pages store into it (in the order Display, Page,
// Text, Water Mark) whenever the user moves to another page and at OK. A page that refuses keeps its page shown.
// The caller takes the working theme after OK; otherwise it is destroyed with the editor.

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

#include "themes/Theme.h"

class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace folivra {

class CDlgForm;
class CDlgFormDisplay;
class CDlgFormMark;
class CDlgFormPage;
class CDlgFormText;
class FontCatalogue;

class CDlgTheme : public QDialog {
  Q_OBJECT

 public:
  // Page numbers, as the tree's items carry them.
  enum PageNumber { kPagePage = 0, kPageDisplay = 1, kPageText = 2, kPageMark = 3 };

  // `isNew`: the name can be typed; otherwise the name box is read-only. `theme` must not be null.
  CDlgTheme(std::unique_ptr<Theme> theme, bool isNew, const QString& name, FontCatalogue& catalogue,
            QWidget* parent = nullptr);
  ~CDlgTheme() override;

  // The working theme; after TakeTheme the editor owns none.
  Theme& WorkingTheme() { return *m_theme; }
  std::unique_ptr<Theme> TakeTheme() { return std::move(m_theme); }

  // OK: the name (at most 63 characters, never empty), then every page's store.
  void accept() override;

  // Moves to a page as a click on its tree item does; false when a page refused.
  bool ShowPage(int page);
  int CurrentPage() const;

  QLineEdit* NameBox() const { return m_nameBox; }
  QTreeWidget* Tree() const { return m_tree; }
  CDlgForm* Form(int page) const;
  CDlgFormPage* PageForm() const { return m_page; }
  CDlgFormDisplay* DisplayForm() const { return m_display; }
  CDlgFormText* TextForm() const { return m_text; }
  CDlgFormMark* MarkForm() const { return m_mark; }

 private:
  bool StorePages();
  void OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

  std::unique_ptr<Theme> m_theme;
  bool m_isNew;
  QLineEdit* m_nameBox = nullptr;
  QTreeWidget* m_tree = nullptr;
  QStackedWidget* m_frame = nullptr;
  CDlgFormDisplay* m_display = nullptr;
  CDlgFormPage* m_page = nullptr;
  CDlgFormText* m_text = nullptr;
  CDlgFormMark* m_mark = nullptr;
  bool m_reverting = false;
};

// The name a theme keeps of what the name box holds: its first 63 UTF-16 units, never half a surrogate pair.
QString ThemeNameFromBox(const QString& text);

}  // namespace folivra
