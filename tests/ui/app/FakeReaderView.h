#pragma once
// A reader view whose state the test sets directly, recording what the frame asks of it.

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "ui/common/ReaderViewBase.h"
#include "engine/PageSnapshot.h"
#include "themes/Theme.h"

namespace folivra {

class FakeReaderView final : public ReaderViewBase {
 public:
  void OpenDocument(const PageSnapshot& snapshot) override {
    RunOutOfMemoryIn(snapshot);
    hasDocument = static_cast<bool>(snapshot);
    shown = snapshot;
    calls.push_back("OpenDocument");
  }
  void ShowRelaid(const PageSnapshot& snapshot) override {
    if (!hasDocument) return;
    RunOutOfMemoryIn(snapshot);
    shown = snapshot;
    calls.push_back("ShowRelaid");
  }
  void CloseDocument() override {
    hasDocument = false;
    shown = PageSnapshot{};
    calls.push_back("CloseDocument");
  }
  bool HasDocument() const override { return hasDocument; }
  int Tool() const override { return tool; }
  void SetTool(int t) override { tool = t; }
  void PageUp() override { calls.push_back("PageUp"); }
  void PageDown() override { calls.push_back("PageDown"); }
  bool AutoScroll() const override { return autoScroll; }
  void SetAutoScroll(bool on) override { autoScroll = on; }
  int TopPage() const override { return topPage; }
  void GoToPage(int index) override { calls.push_back("GoToPage " + std::to_string(index)); }
  int32_t ReadingPosition() const override { return readingPosition; }
  void SetSurround(QColor colour) override { surround = colour; }
  bool HasSelection() const override { return !selection.empty(); }
  std::u16string SelectedText() const override { return selection; }

  // Showing a snapshot in a theme named in outOfMemoryIn fails as a layout that does not fit would.
  void RunOutOfMemoryIn(const PageSnapshot& snapshot) const {
    if (!snapshot) return;
    const std::u16string& name = snapshot.renderer->AppliedTheme().m_name;
    if (std::find(outOfMemoryIn.begin(), outOfMemoryIn.end(), name) != outOfMemoryIn.end()) throw std::bad_alloc();
  }

  // Commands the view takes itself, ahead of the frame.
  bool OnCommand(int id) override {
    for (int own : ownCommands) {
      if (own == id) {
        calls.push_back("own " + std::to_string(id));
        return true;
      }
    }
    return false;
  }
  bool OnUpdateCommand(int id, CommandState& state) override {
    for (int own : ownCommands) {
      if (own == id) {
        state = CommandState{true, false};
        return true;
      }
    }
    return false;
  }

  // The theme the shown snapshot was drawn in.
  const Theme& ShownTheme() const { return shown.renderer->AppliedTheme(); }

  bool hasDocument = false;
  int tool = 1;
  bool autoScroll = false;
  int topPage = 0;
  int32_t readingPosition = 0;
  std::u16string selection;
  QColor surround;
  // What the frame last gave the view to show.
  PageSnapshot shown;
  std::vector<int> ownCommands;
  std::vector<std::string> calls;
  // Laying a document out in a theme of one of these names runs out of memory, as the engine's containers would.
  std::vector<std::u16string> outOfMemoryIn;
};

}  // namespace folivra
