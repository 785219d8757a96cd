#pragma once
// What the main frame needs of the reader view, its central widget. The frame routes every command to the
// view first (CommandTarget; the reader handles none of the frame's commands itself, so the defaults say
// no), then runs its own handlers, which call the operations below. The view emits commandStateChanged()
// whenever something that enables or checks a command changes (document, selection, tool, auto scroll), and
// placeChanged() whenever it scrolls.
//
// Pages are counted from 0; the tool is kToolHand (1) or kToolSelection (2).

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "ui/common/CommandTarget.h"

namespace folivra {

class PageLayout;
struct PageSnapshot;

class ReaderViewBase : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  explicit ReaderViewBase(QWidget* parent = nullptr);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // Shows a freshly loaded document in the snapshot the session laid it out in, from its start, and takes the
  // keyboard focus; an empty snapshot shows no document. The view shares the snapshot; it never lays out.
  virtual void OpenDocument(const PageSnapshot& snapshot) = 0;
  // Shows the same document in another snapshot (another theme): the reading place, the caret and the selection
  // stay on the same text. Nothing when no document is shown.
  virtual void ShowRelaid(const PageSnapshot& snapshot) = 0;
  // Shows no document. The frame calls it before it loads another file into the document.
  virtual void CloseDocument() = 0;
  // A laid-out document is shown.
  virtual bool HasDocument() const = 0;

  virtual int Tool() const = 0;
  virtual void SetTool(int tool) = 0;

  // Smooth scroll by four fifths of the client height, up or down.
  virtual void PageUp() = 0;
  virtual void PageDown() = 0;

  virtual bool AutoScroll() const = 0;
  virtual void SetAutoScroll(bool on) = 0;
  // The automatic scroll's speed in page pixels a second, and a pause that keeps it on without moving.
  virtual void SetAutoScrollSpeed(int /*pixelsPerSecond*/) {}
  virtual int AutoScrollSpeed() const { return 25; }
  virtual void SetAutoScrollPaused(bool /*paused*/) {}
  virtual bool AutoScrollPaused() const { return false; }

  // The page at the top of the window, and a jump to the top of a page (clamped: -1 goes to the start).
  virtual int TopPage() const = 0;
  virtual void GoToPage(int index) = 0;
  // How many pages the shown document has; 0 without one.
  virtual int PageCount() const { return 0; }

  // Where the reader is in the text: the offset, in UTF-16 units, that a bookmark keeps.
  virtual int32_t ReadingPosition() const = 0;
  // Scrolls the shown document so that the line at that offset is at the top; nothing without a document.
  virtual void ScrollToReadingPosition(int32_t /*position*/) {}

  // The zoom of the pages shown (not of the theme): a percentage, or the page's width fitted to the window.
  virtual void SetZoom(int /*percent*/, bool /*fitWidth*/) {}
  virtual int ZoomPercent() const { return 100; }
  virtual bool FitWidth() const { return false; }
  // The zoom in force, as a factor (with fit width, what fits now).
  virtual double Zoom() const { return 1.0; }
  // The colour around and between the pages (white unless the look follows the desktop's palette).
  virtual void SetSurround(QColor /*colour*/) {}
  // The layout shown, which searches and chapters map offsets with; null without a document.
  virtual std::shared_ptr<const PageLayout> ShownLayout() const { return {}; }
  // Selects the characters [offset, offset + length) and scrolls them into view, smoothly when they are near.
  virtual void ShowFound(int32_t /*offset*/, int32_t /*length*/) {}

  virtual bool HasSelection() const = 0;
  // The selected text; empty without a selection.
  virtual std::u16string SelectedText() const = 0;

  // The reader's context menu (owned by the frame); shown at the pointer on a context-menu request.
  void SetContextMenu(QMenu* menu);
  QMenu* ContextMenu() const { return m_contextMenu; }

 signals:
  void commandStateChanged();
  // The view moved or shows another document: the page at the top may have changed.
  void placeChanged();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPointer<QMenu> m_contextMenu;
};

}  // namespace folivra
