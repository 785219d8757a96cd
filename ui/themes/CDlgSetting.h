#pragma once
// The theme list dialog ("Setting"): the user creates, edits and deletes themes on copies and picks one.
// "select" ends it with OK: the caller then takes the list and the picked index; "cancel" throws every change
// away with the dialog. New and edited themes go through the theme editor, which works on a copy of its own.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "themes/ThemeList.h"

class QListWidget;
class QPushButton;

namespace folivra {

class CDlgTheme;
class FontCatalogue;

class CDlgSetting : public QDialog {
  Q_OBJECT

 public:
  // `themes` are the copies to work on; `selected` the index of the theme in use (-1: none); `capacity` the
  // slots already made for themes (at least the count; the list grows by 4 slots when it is full).
  CDlgSetting(std::vector<std::unique_ptr<Theme>> themes, int selected, int capacity, FontCatalogue& catalogue,
              QWidget* parent = nullptr);
  ~CDlgSetting() override;

  int Count() const { return static_cast<int>(m_themes.size()); }
  int Capacity() const { return m_capacity; }
  // The selected entry, -1 for none.
  int Selection() const { return m_selection; }
  const Theme* ThemeAt(int index) const;

  // The list with the selection (0 when none is selected); the dialog keeps nothing.
  ThemeList TakeThemes();

  // The buttons' actions.
  void OnNew();
  void OnEdit();
  void OnDelete();

  QListWidget* List() const { return m_list; }

  // How the editor is run; the dialog's own runs it modally. Tests may answer it instead.
  using EditorRunner = std::function<int(CDlgTheme& editor)>;
  void SetEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }

 private:
  void OnSelectionChanged();
  int RunEditor(CDlgTheme& editor);

  std::vector<std::unique_ptr<Theme>> m_themes;
  int m_capacity = 0;
  int m_selection = -1;
  FontCatalogue& m_catalogue;
  QListWidget* m_list = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_select = nullptr;
  EditorRunner m_runEditor;
};

}  // namespace folivra
