#pragma once
// The frame's central widget until a reader view with a page engine is given to it: a white client area
// with no document, so every document command stays disabled.

#include "ui/common/ReaderViewBase.h"

namespace folivra {

class BlankReaderView final : public ReaderViewBase {
  Q_OBJECT

 public:
  explicit BlankReaderView(QWidget* parent = nullptr);

  void OpenDocument(const PageSnapshot&) override {}
  void ShowRelaid(const PageSnapshot&) override {}
  void CloseDocument() override {}
  bool HasDocument() const override { return false; }
  int Tool() const override { return m_tool; }
  void SetTool(int tool) override { m_tool = tool; }
  void PageUp() override {}
  void PageDown() override {}
  bool AutoScroll() const override { return false; }
  void SetAutoScroll(bool) override {}
  int TopPage() const override { return 0; }
  void GoToPage(int) override {}
  int32_t ReadingPosition() const override { return 0; }
  bool HasSelection() const override { return false; }
  std::u16string SelectedText() const override { return {}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_tool = 1;
};

}  // namespace folivra
