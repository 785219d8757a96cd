#pragma once
// The "Contents" pane: the chapter headings of the open book in a list; choosing one scrolls the reader to it.
// The chapter being read is marked in the list and named in the status bar as the reader moves. Headings are
// found on a thread of their own whenever another book is shown or the pattern changes, so a large book never
// holds the window.
//
// The pattern: the built-in rules, or a regular expression the user gives for one book (by its path) or for
// every book, kept in the settings under "Chapters".

#include <QDockWidget>
#include <QPointer>
#include <QStatusBar>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chapters/ChapterFinder.h"
#include "search/BackgroundJob.h"

class QLabel;
class QListWidget;

namespace folivra {

class UiMailbox;

class ReaderViewBase;
class SettingsStore;

class ContentsPane final : public QDockWidget {
  Q_OBJECT

 public:
  // The view, the settings and what `documentPath` reads must outlive the pane.
  ContentsPane(ReaderViewBase& view, SettingsStore& settings, std::function<QString()> documentPath,
               QWidget* parent = nullptr);
  ~ContentsPane() override;

  // Names the chapter being read in this status bar from now on.
  void ShowChapterIn(QStatusBar* bar);

  // The chapters of the book shown, once found; empty before and without a book.
  const std::vector<Chapter>& Chapters() const { return m_chapters; }
  bool Searching() const { return m_searching; }
  // The chapter the reader is in; -1 before the first or without chapters.
  int32_t CurrentChapter() const;
  // Scrolls the reader to the start of a chapter.
  void GoToChapter(int32_t index);
  // The next chapter, or the one before; false when there is none.
  bool CanStep(bool forward) const;
  void Step(bool forward);

  // The pattern in force for the book shown, as stored: the book's own, else the general one; empty for the
  // built-in rules.
  std::u16string Pattern() const;
  // Asks for a pattern in a small dialog and stores it; finds the chapters again.
  void AskPattern();
  // Stores a pattern (empty: none) for the book shown or for every book; false when it is not a valid
  // regular expression (nothing is stored).
  bool SetPattern(const std::u16string& pattern, bool thisBookOnly);

  QListWidget* List() const { return m_list; }
  QString StatusText() const;

 signals:
  // The chapters of a book were found.
  void chaptersFound();

 private:
  // Starts finding the chapters when the book shown is not the one they were found for.
  void BookMaybeChanged();
  void FindAgain();
  void Found(uint64_t generation, uint64_t textId, std::vector<Chapter> chapters);
  void MarkCurrent();
  void ShowChapterName(const QString& name);
  std::string BookKey() const;

  ReaderViewBase& m_view;
  SettingsStore& m_settings;
  std::function<QString()> m_documentPath;
  QListWidget* m_list = nullptr;
  QPointer<QStatusBar> m_statusBar;
  QLabel* m_status = nullptr;
  std::vector<Chapter> m_chapters;
  uint64_t m_textId = 0;
  uint64_t m_generation = 0;
  bool m_searching = false;
  int32_t m_marked = -1;
  // Where the jobs hand their results to this thread; a child, so it outlives the jobs, which stop first.
  UiMailbox* m_mailbox = nullptr;
  BackgroundJob m_job;
};

}  // namespace folivra
