/*
 * Finds a term in the book shown by two background jobs: one counts the hits, the other looks for
 * a single next or previous hit. Once a count fits the present term, options and text, Step
 * answers from its hits; until then it starts a search of its own. Results come back through the
 * mailbox to CountDone and StepDone, which refuse outdated ones by generation number and check the
 * text id. m_book keeps a text for later jobs to reuse, and m_lastHit links stepping with the
 * position shown in the status.
 */
#include "ui/find/FindBar.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "engine/PageLayout.h"
#include "ui/common/UiMailbox.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/common/Utf16.h"

namespace folivra {
namespace {

// A selection up to this long becomes the term when the bar opens.
constexpr size_t kLongestTermFromSelection = 100;
// Typing waits this long before counting, so that a fast typist does not start a count per key.
constexpr int kCountDelayMs = 150;

}  // namespace

FindBar::FindBar(ReaderViewBase& view, QWidget* parent) : QToolBar(parent), m_view(view) {
  m_mailbox = new UiMailbox(this);
  setObjectName(QStringLiteral("FindBar"));
  setWindowTitle(tr("Find"));
  setMovable(false);
  setFloatable(false);

  m_term = new QLineEdit(this);
  m_term->setObjectName(QStringLiteral("FindTerm"));
  m_term->setPlaceholderText(tr("Find"));
  m_term->setClearButtonEnabled(true);
  m_term->setMinimumWidth(220);
  // The bar sees the field's keys before the field does, which lets eventFilter take Enter and
  // Escape.
  m_term->installEventFilter(this);
  addWidget(m_term);
  addAction(tr("Previous"), this, [this] { Step(false); })->setToolTip(QStringLiteral("Shift+F3"));
  addAction(tr("Next"), this, [this] { Step(true); })->setToolTip(QStringLiteral("F3"));
  m_matchCase = new QCheckBox(tr("Match case"), this);
  m_foldWidth = new QCheckBox(tr("Full/half width alike"), this);
  m_foldWidth->setToolTip(tr("Full-width and half-width forms match each other"));
  addWidget(m_matchCase);
  addWidget(m_foldWidth);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("FindStatus"));
  m_status->setContentsMargins(8, 0, 8, 0);
  addWidget(m_status);
  auto* spacer = new QWidget(this);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  addWidget(spacer);
  addAction(tr("Close"), this, [this] {
    hide();
    m_view.setFocus();
  });

  m_countDelay = new QTimer(this);
  m_countDelay->setSingleShot(true);
  m_countDelay->setInterval(kCountDelayMs);
  connect(m_countDelay, &QTimer::timeout, this, &FindBar::StartCount);
  connect(m_term, &QLineEdit::textChanged, this, &FindBar::TermChanged);
  connect(m_matchCase, &QCheckBox::toggled, this, &FindBar::TermChanged);
  connect(m_foldWidth, &QCheckBox::toggled, this, &FindBar::TermChanged);
  // Another book shown: its hits are counted as the bar stands.
  connect(&m_view, &ReaderViewBase::placeChanged, this, [this] {
    const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
    // A count under way needs no restart here: CountDone compares the text ids itself and counts
    // again if the book has changed.
    if (!isVisible() || m_counting || !layout || Term().empty()) return;
    if (!m_count || m_count->textId != layout->TextId()) {
      m_note.clear();
      StartCount();
    }
  });
}

// The jobs post to this bar; they stop and are waited for before its members go.
FindBar::~FindBar() {
  m_countJob.Stop();
  m_stepJob.Stop();
}

SearchOptions FindBar::Options() const { return SearchOptions{m_matchCase->isChecked(), m_foldWidth->isChecked()}; }
std::u16string FindBar::Term() const { return ToU16(m_term->text()); }

void FindBar::Open() {
  const std::u16string selected = m_view.SelectedText();
  // A selection that is too long or spans lines leaves the former term in place.
  if (!selected.empty() && selected.size() <= kLongestTermFromSelection &&
      selected.find_first_of(u"\r\n") == std::u16string::npos) {
    m_term->setText(FromU16(selected));
  }
  show();
  m_term->setFocus();
  m_term->selectAll();
  // If the text set above differs from the old one, TermChanged has already set m_counting and the
  // delayed count will follow, so none is started here. With an empty term StartCount only
  // refreshes the status.
  if (!m_count && !m_counting) StartCount();
}

// Runs on the jobs' threads and so uses nothing but its arguments. Reuse asks for the very same
// layout object, not just an equal text id, so a new layout of the same text gets a new BookText.
std::shared_ptr<const BookText> FindBar::BookOf(std::shared_ptr<const BookText> book,
                                                const std::shared_ptr<const PageLayout>& layout) {
  if (book && book->Layout() == layout) return book;
  return BookText::OfLayout(layout);
}

// Null unless the stored hits belong to the text shown, the term and both options as they are now;
// callers need no check of their own. The pointer leads into m_count and is good only until that
// is reset or replaced.
const FindBar::Count* FindBar::CurrentCount() const {
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  if (!m_count || !layout || m_count->textId != layout->TextId()) return nullptr;
  if (m_count->term != Term() || !(m_count->options == Options())) return nullptr;
  return &*m_count;
}

void FindBar::TermChanged() {
  m_note.clear();
  m_count.reset();
  // Set before the delay has passed, so the status reads "Counting..." from the first key on.
  m_counting = !Term().empty();
  ++m_countGeneration;
  m_countJob.Stop();
  // Starting a running timer begins its delay anew, so the count waits for the last change.
  m_countDelay->start();
  ShowStatus();
}

void FindBar::StartCount() {
  // Open and a change of book come here directly; a delay still running would otherwise start the
  // same count a second time.
  m_countDelay->stop();
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  const std::u16string term = Term();
  const uint64_t generation = ++m_countGeneration;
  if (!layout || term.empty()) {
    m_counting = false;
    ShowStatus();
    return;
  }
  m_counting = true;
  ShowStatus();
  // Term and options are copied into the search here, so the worker does not read the widgets.
  auto search = std::make_shared<const TextSearch>(term, Options());
  QPointer<FindBar> self(this);
  m_countJob.Start([self, mailbox = m_mailbox, generation, search, layout, book = m_book](std::stop_token stop) {
    std::shared_ptr<const BookText> text = BookOf(book, layout);
    std::optional<std::vector<int32_t>> hits = search->All(*text, stop);
    // Without a result nothing is posted, and m_counting stays as the newer change or count has
    // set it.
    if (!hits) return;
    mailbox->Post([self, generation, text, hits = std::move(*hits)]() mutable {
      if (self) self->CountDone(generation, std::move(text), std::move(hits));
    });
  });
}

void FindBar::CountDone(uint64_t generation, std::shared_ptr<const BookText> book, std::vector<int32_t> hits) {
  if (generation != m_countGeneration) return;
  m_counting = false;
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  if (layout && layout->TextId() != book->Layout()->TextId()) {
    // Another book came while counting.
    StartCount();
    return;
  }
  m_book = book;
  // Term and options are read from the widgets again instead of coming with the result. This is
  // sound because TermChanged raises the generation at each change of them, so a result that gets
  // here was counted with these values.
  m_count = Count{Term(), Options(), book->Layout()->TextId(), std::move(hits)};
  ShowStatus();
  emit searched();
}

// With the bar hidden or the term empty it opens the bar first, which may take the selection as
// the term, and then goes on to search in the same call.
void FindBar::Step(bool forward) {
  if (!isVisible() || Term().empty()) {
    Open();
    if (Term().empty()) return;
  }
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  if (!layout) return;
  // From the hit shown while it is still the selection, else from the reader's place.
  const bool fromHit = m_lastHit >= 0 && m_lastHitTextId == layout->TextId() && m_view.HasSelection();
  const int32_t place = fromHit ? m_lastHit : m_view.ReadingPosition();
  // Forward searches include their starting offset, so the hit shown must be stepped over. With
  // hits at 10, 40 and 90 and 40 shown, forward starts at 41 and finds 90; backward looks below 40
  // and finds 10. From a mere reading position of 40, forward may land on 40 itself.
  const int32_t from = forward ? (fromHit ? place + 1 : place) : place;

  if (const Count* count = CurrentCount()) {
    const std::vector<int32_t>& hits = count->hits;
    if (hits.empty()) {
      Show(-1, false, forward);
      return;
    }
    if (forward) {
      // The binary search needs the hits in ascending order. Past the last hit it goes round to
      // the first: from 91 with hits 10, 40 and 90 it shows 10 and reports the wrap. Backward from
      // 10 goes round to 90 likewise.
      const auto it = std::lower_bound(hits.begin(), hits.end(), from);
      Show(it == hits.end() ? hits.front() : *it, it == hits.end(), forward);
    } else {
      const auto it = std::lower_bound(hits.begin(), hits.end(), from);
      Show(it == hits.begin() ? hits.back() : it[-1], it == hits.begin(), forward);
    }
    emit searched();
    return;
  }

  // Steps are numbered apart from counts, so a count that starts meanwhile does not make this
  // answer outdated, while a newer background step does.
  const uint64_t generation = ++m_stepGeneration;
  auto search = std::make_shared<const TextSearch>(Term(), Options());
  QPointer<FindBar> self(this);
  m_stepJob.Start(
      [self, mailbox = m_mailbox, generation, search, layout, book = m_book, from, forward](std::stop_token stop) {
        std::shared_ptr<const BookText> text = BookOf(book, layout);
        const TextSearch::Result r = forward ? search->Next(*text, from, stop) : search->Previous(*text, from, stop);
        if (r.status == TextSearch::Status::Stopped) return;
        mailbox->Post([self, generation, text, r, forward] {
          if (self) self->StepDone(generation, text, r, forward);
        });
      });
}

void FindBar::StepDone(uint64_t generation, std::shared_ptr<const BookText> book, TextSearch::Result result,
                       bool forward) {
  if (generation != m_stepGeneration) return;
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  // The book changed while the search ran.
  if (!layout || layout->TextId() != book->Layout()->TextId()) return;
  // Keeps the text the step has built, so that the next job on this layout need not build it
  // again.
  if (!m_book || m_book->Layout() != book->Layout()) m_book = book;
  Show(result.status == TextSearch::Status::Found ? result.offset : -1, result.wrapped, forward);
  emit searched();
}

// A negative offset means no hit; m_lastHit then keeps its value, and a later step can still start
// from the hit shown before.
void FindBar::Show(int32_t offset, bool wrapped, bool forward) {
  if (offset < 0) {
    m_note = tr("Not found");
    ShowStatus();
    return;
  }
  m_note = wrapped ? (forward ? tr("went on from the start") : tr("went on from the end")) : QString();
  m_lastHit = offset;
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  // An offset means nothing in another text, so Step uses m_lastHit only while this id matches the
  // layout shown.
  m_lastHitTextId = layout ? layout->TextId() : 0;
  m_view.ShowFound(offset, static_cast<int32_t>(m_term->text().size()));
  ShowStatus();
}

// No value means the count is not known yet, which differs from a finished count of 0.
std::optional<size_t> FindBar::HitCount() const {
  const Count* count = CurrentCount();
  if (!count) return std::nullopt;
  return count->hits.size();
}

QString FindBar::StatusText() const { return m_status->text(); }

void FindBar::ShowStatus() {
  QString text;
  if (const Count* count = CurrentCount()) {
    const std::vector<int32_t>& hits = count->hits;
    const auto it = std::lower_bound(hits.begin(), hits.end(), m_lastHit);
    // With hits at 10, 40 and 90 and the last hit at 40, the index is 1 and the status reads "2 of
    // 3". If the last hit is not among them, it reads "3 hits".
    const bool onHit = m_lastHit >= 0 && it != hits.end() && *it == m_lastHit;
    if (hits.empty()) {
      text = tr("Not found");
    } else if (onHit) {
      text = tr("%1 of %2").arg(it - hits.begin() + 1).arg(hits.size());
    } else {
      text = hits.size() == 1 ? tr("1 hit") : tr("%1 hits").arg(hits.size());
    }
  } else if (m_counting) {
    text = tr("Counting...");
  }
  // The comparison keeps "Not found" from appearing twice when count and note agree; otherwise the
  // two are joined, as in "1 of 3, went on from the start".
  if (!m_note.isEmpty() && m_note != text) text = text.isEmpty() ? m_note : text + QStringLiteral(", ") + m_note;
  m_status->setText(text);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_term && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Step(!(key->modifiers() & Qt::ShiftModifier));
      // Returning true ends the key's handling here, so the field does not act on it as well.
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      hide();
      m_view.setFocus();
      return true;
    }
  }
  return QToolBar::eventFilter(watched, event);
}

}  // namespace folivra
