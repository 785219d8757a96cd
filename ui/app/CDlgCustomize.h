#pragma once
// Toolbar customisation: which commands the toolbar shows and in which order, with separators.
// The dialog offers every menu command that has a toolbar icon; the layout is a list of command ids
// where 0 stands for a separator.

#include <QDialog>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace folivra {

class CMainFrame;

class CDlgCustomize final : public QDialog {
  Q_OBJECT

 public:
  // `offered`: the commands that may go on the toolbar (each with its action on the frame).
  CDlgCustomize(const CMainFrame& frame, const std::vector<int>& offered, const std::vector<int>& layout,
                QWidget* parent = nullptr);

  // The layout as the user left it.
  std::vector<int> Layout() const;

  QListWidget* Commands() const { return m_commands; }
  QListWidget* Buttons() const { return m_buttons; }

  void AddSelected();
  void RemoveSelected();
  void AddSeparator();
  void MoveSelected(int delta);
  void ResetLayout();

 private:
  QListWidgetItem* MakeItem(int id) const;

  const CMainFrame& m_frame;
  QListWidget* m_commands = nullptr;
  QListWidget* m_buttons = nullptr;
};

}  // namespace folivra
