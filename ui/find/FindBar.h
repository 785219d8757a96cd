#pragma once
// The find bar: a bar along the bottom of the main window with the term, next and previous, the folding
// options and what the search found ("3 of 120", a note when it went round the end of the book). Never modal:
// the reader scrolls and selects while it is open. Enter and Shift+Enter step forwards and backwards; Escape
// closes it.
//
// Searching runs off the UI thread: the count of every hit starts a moment after the term changes (a new term
// stops the search before it), and a step that cannot use the counted hits yet searches on its own thread, so
// a book of 100 MB never holds the window. A hit becomes the view's selection, scrolled into view.

#include <QToolBar>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/BackgroundJob.h"
#include "search/BookText.h"
#include "search/TextSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace folivra {

class UiMailbox;

class ReaderViewBase;

class FindBar final : public QToolBar {
  Q_OBJECT

 public:
  // The view must outlive the bar.
  FindBar(ReaderViewBase& view, QWidget* parent = nullptr);
  ~FindBar() override;

  // Shows the bar with the keyboard focus in the term, taking a short selection of the view as the term.
  void Open();
  // The next (or previous) hit from the last one found, or from the reader's place; opens the bar without a
  // term.
  void Step(bool forward);

  QLineEdit* TermField() const { return m_term; }
  QCheckBox* MatchCaseBox() const { return m_matchCase; }
  QCheckBox* FoldWidthBox() const { return m_foldWidth; }
  // What the bar says about the search.
  QString StatusText() const;
  // The hits of the term counted last; none while counting or without a term.
  std::optional<size_t> HitCount() const;
  // The last hit shown; -1 for none.
  int32_t LastHit() const { return m_lastHit; }

 signals:
  // A search of the bar ended (a count or a step), for those who wait for it.
  void searched();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Count {
    std::u16string term;
    SearchOptions options;
    uint64_t textId = 0;
    std::vector<int32_t> hits;
  };

  SearchOptions Options() const;
  std::u16string Term() const;
  // The book of the layout shown, made on the calling thread when `book` is not of that layout.
  static std::shared_ptr<const BookText> BookOf(std::shared_ptr<const BookText> book,
                                                const std::shared_ptr<const PageLayout>& layout);
  void TermChanged();
  void StartCount();
  void CountDone(uint64_t generation, std::shared_ptr<const BookText> book, std::vector<int32_t> hits);
  void StepDone(uint64_t generation, std::shared_ptr<const BookText> book, TextSearch::Result result, bool forward);
  void Show(int32_t offset, bool wrapped, bool forward);
  void ShowStatus();
  const Count* CurrentCount() const;

  ReaderViewBase& m_view;
  QLineEdit* m_term = nullptr;
  QCheckBox* m_matchCase = nullptr;
  QCheckBox* m_foldWidth = nullptr;
  QLabel* m_status = nullptr;
  QTimer* m_countDelay = nullptr;

  std::shared_ptr<const BookText> m_book;
  std::optional<Count> m_count;
  bool m_counting = false;
  uint64_t m_countGeneration = 0;
  uint64_t m_stepGeneration = 0;
  int32_t m_lastHit = -1;
  uint64_t m_lastHitTextId = 0;
  QString m_note;
  // Where the jobs hand their results to this thread; a child, so it outlives the jobs, which stop first.
  UiMailbox* m_mailbox = nullptr;
  BackgroundJob m_countJob;
  BackgroundJob m_stepJob;
};

}  // namespace folivra
