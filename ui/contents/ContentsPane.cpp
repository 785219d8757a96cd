/*
 * Lists the chapters of the book shown and follows the reading position through them. A new text
 * id or a new pattern leads to FindAgain, which empties the list and starts a search in the
 * background; the result returns through the mailbox to Found, which fills the list. Found refuses
 * a result whose generation or text id has been replaced. Rows of the list and entries of
 * m_chapters share their indexes, and marking, clicking and stepping depend on that.
 */
#include "ui/contents/ContentsPane.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdio>

#include "engine/PageLayout.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "positions/BookIdentity.h"
#include "ui/common/UiMailbox.h"
#include "ui/common/MessageBox.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/common/Utf16.h"

namespace folivra {

ContentsPane::ContentsPane(ReaderViewBase& view, SettingsStore& settings, std::function<QString()> documentPath,
                           QWidget* parent)
    : QDockWidget(tr("Contents"), parent), m_view(view), m_settings(settings), m_documentPath(std::move(documentPath)) {
  m_mailbox = new UiMailbox(this);
  setObjectName(QStringLiteral("Contents"));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("ContentsList"));
  m_list->setUniformItemSizes(true);
  setWidget(m_list);
  // Activation covers the keyboard and the next connection covers a single click; where one
  // gesture raises both, the second call scrolls to the same offset.
  connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { GoToChapter(m_list->row(item)); });
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { GoToChapter(m_list->row(item)); });
  // The book check comes first: it drops the former book's chapters, so MarkCurrent does not
  // compare a new position with old offsets.
  connect(&m_view, &ReaderViewBase::placeChanged, this, [this] {
    BookMaybeChanged();
    MarkCurrent();
  });
  // Found raises this same signal; the text id matches by then, so BookMaybeChanged returns at
  // once and no loop arises.
  connect(&m_view, &ReaderViewBase::commandStateChanged, this, &ContentsPane::BookMaybeChanged);
}

ContentsPane::~ContentsPane() { m_job.Stop(); }

void ContentsPane::ShowChapterIn(QStatusBar* bar) {
  m_statusBar = bar;
  MarkCurrent();
}

void ContentsPane::ShowChapterName(const QString& name) {
  // The field comes with the first chapter to name.
  if (!m_status && !name.isEmpty() && m_statusBar) {
    m_status = new QLabel(m_statusBar);
    m_status->setObjectName(QStringLiteral("ChapterStatus"));
    m_status->setMaximumWidth(320);
    m_statusBar->addPermanentWidget(m_status);
  }
  if (m_status) m_status->setText(name);
}

QString ContentsPane::StatusText() const { return m_status ? m_status->text() : QString(); }

// Gives "Book" and 16 hex digits padded with zeros, so a hash of 0x2a becomes
// "Book000000000000002a". That is 20 characters and the ending null, within the 32 bytes of the
// buffer. The key follows the path, so a moved book no longer finds its own pattern.
std::string ContentsPane::BookKey() const {
  // Paths hold characters a settings name cannot; their hash can.
  const QByteArray path = m_documentPath().toUtf8();
  const uint64_t hash =
      HashBookHead(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(path.constData()), path.size()));
  char key[32];
  std::snprintf(key, sizeof key, "Book%016llx", static_cast<unsigned long long>(hash));
  return key;
}

// The book's own entry wins whenever the store returns one, even an empty one, so a single book
// can use the built-in rules while a general pattern is set.
std::u16string ContentsPane::Pattern() const {
  if (m_view.HasDocument()) {
    if (auto own = m_settings.ReadString(keys::kChaptersSection, BookKey())) return *own;
  }
  return m_settings.ReadString(keys::kChaptersSection, keys::kChapterPattern).value_or(std::u16string());
}

bool ContentsPane::SetPattern(const std::u16string& pattern, bool thisBookOnly) {
  if (!pattern.empty() && !ChapterPattern::Make(pattern)) return false;
  if (thisBookOnly) {
    m_settings.WriteString(keys::kChaptersSection, BookKey(), pattern);
  } else {
    m_settings.WriteString(keys::kChaptersSection, keys::kChapterPattern, pattern);
  }
  // The pattern made above only served as a check. FindAgain reads the text back through
  // Pattern(), so it has to be stored before that call.
  m_settings.Flush();
  FindAgain();
  return true;
}

void ContentsPane::AskPattern() {
  QDialog dialog(this);
  dialog.setWindowTitle(tr("Chapter pattern"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(
      new QLabel(tr("A regular expression that finds chapter headings in short lines.\n"
                    "Empty: the headings found by the reader itself (Chapter 1, \u7b2c\u4e00\u7ae0, ...)."),
                 &dialog));
  auto* field = new QLineEdit(FromU16(Pattern()), &dialog);
  field->setObjectName(QStringLiteral("ChapterPatternField"));
  layout->addWidget(field);
  auto* own = new QCheckBox(tr("Only for this book"), &dialog);
  own->setChecked(m_settings.Contains(keys::kChaptersSection, BookKey()));
  layout->addWidget(own);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Capturing locals by reference works because exec() below does not return until the dialog
  // closes. A refused pattern leaves the dialog open with the text as typed.
  connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (SetPattern(ToU16(field->text()), own->isChecked())) {
      dialog.accept();
    } else {
      ShowMessage(&dialog, tr("This is not a regular expression the reader understands."));
    }
  });
  dialog.exec();
}

// Runs at each move of the reader, so it only compares ids; 0 stands for no layout. A new layout
// with the same text id starts no search.
void ContentsPane::BookMaybeChanged() {
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  const uint64_t textId = layout ? layout->TextId() : 0;
  if (textId == m_textId) return;
  FindAgain();
}

void ContentsPane::FindAgain() {
  const std::shared_ptr<const PageLayout> layout = m_view.ShownLayout();
  // Stop cannot call back a result already posted to the mailbox; the new number makes Found
  // refuse it.
  const uint64_t generation = ++m_generation;
  m_job.Stop();
  m_chapters.clear();
  m_list->clear();
  m_marked = -1;
  m_textId = layout ? layout->TextId() : 0;
  m_searching = layout != nullptr;
  // Without chapters the current one is -1, equal to m_marked, so this call only clears the name
  // in the status bar.
  MarkCurrent();
  if (!layout) return;
  // Made here so that the worker touches neither the settings nor the view. If Make gives nothing,
  // FindChapters gets a null pointer.
  std::optional<ChapterPattern> pattern = ChapterPattern::Make(Pattern());
  QPointer<ContentsPane> self(this);
  const uint64_t textId = m_textId;
  // The job holds the layout itself, so the text stays alive for the search even when the view
  // moves on to another book.
  m_job.Start(
      [self, mailbox = m_mailbox, generation, textId, layout, pattern = std::move(pattern)](std::stop_token stop) {
        const std::shared_ptr<const BookText> book = BookText::OfLayout(layout);
        std::optional<std::vector<Chapter>> chapters = FindChapters(*book, pattern ? &*pattern : nullptr, stop);
        if (!chapters) return;
        mailbox->Post([self, generation, textId, chapters = std::move(*chapters)]() mutable {
          if (self) self->Found(generation, textId, std::move(chapters));
        });
      });
}

void ContentsPane::Found(uint64_t generation, uint64_t textId, std::vector<Chapter> chapters) {
  if (generation != m_generation || textId != m_textId) return;
  m_searching = false;
  m_chapters = std::move(chapters);
  m_list->setUpdatesEnabled(false);
  for (const Chapter& c : m_chapters) m_list->addItem(FromU16(c.title));
  m_list->setUpdatesEnabled(true);
  MarkCurrent();
  emit chaptersFound();
  // Next and previous chapter may have become possible.
  emit m_view.commandStateChanged();
}

int32_t ContentsPane::CurrentChapter() const {
  if (m_chapters.empty() || !m_view.HasDocument()) return -1;
  return ChapterAt(m_chapters, m_view.ReadingPosition());
}

// The name is set at each call, before the early return, so a status bar given later is filled
// although the marked row has not changed.
void ContentsPane::MarkCurrent() {
  const int32_t current = CurrentChapter();
  ShowChapterName(current >= 0 ? FromU16(m_chapters[static_cast<size_t>(current)].title) : QString());
  if (current == m_marked) return;
  if (m_marked >= 0 && m_marked < m_list->count()) {
    QFont font = m_list->item(m_marked)->font();
    font.setBold(false);
    m_list->item(m_marked)->setFont(font);
  }
  m_marked = current;
  if (current >= 0 && current < m_list->count()) {
    QListWidgetItem* item = m_list->item(current);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    // Selecting a row from code raises neither itemClicked nor itemActivated, so marking does not
    // scroll the reader.
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
  }
}

void ContentsPane::GoToChapter(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_chapters.size())) return;
  m_view.ScrollToReadingPosition(m_chapters[static_cast<size_t>(index)].offset);
  MarkCurrent();
}

// Before the first chapter the current one is -1, so forward leads to index 0. With chapters at
// 100 and 500, position 100 has nothing behind it, while 130 can still go back to 100.
bool ContentsPane::CanStep(bool forward) const {
  if (m_chapters.empty()) return false;
  const int32_t current = CurrentChapter();
  if (forward) return current + 1 < static_cast<int32_t>(m_chapters.size());
  return current > 0 || (current == 0 && m_view.ReadingPosition() > m_chapters[0].offset);
}

void ContentsPane::Step(bool forward) {
  if (!CanStep(forward)) return;
  const int32_t current = CurrentChapter();
  if (forward) {
    GoToChapter(current + 1);
    return;
  }
  // Back from inside a chapter goes to its start, from its start to the one before.
  const bool atStart = m_view.ReadingPosition() <= m_chapters[static_cast<size_t>(current)].offset;
  // With chapters at 100 and 500, position 620 goes to 500 and position 500 goes to 100. CanStep
  // has refused the start of chapter 0, so the index does not drop below 0.
  GoToChapter(atStart ? current - 1 : current);
}

}  // namespace folivra
