#pragma once
// "Convert to Images": writes every page of the open document, as the reader shows it, to numbered image files
// (folder + "/" + prefix + four-digit page number + extension) on a worker, with a progress bar. While a run goes
// on the inputs are disabled and "Close" reads "Cancel" and only asks the run to stop after the pages in hand.
// The end of a run is reported (finished, cancelled, or the file that could not be written and why) and the
// dialog stays open for another run.
// The dialog is not modal: each run converts a snapshot of what the reader shows when "Convert" is pressed (its
// layout and renderer), which the run holds, so the reader goes on scrolling, selecting, changing the theme or
// opening another book meanwhile. Closing the window during a run only hides it: the run goes on and tells its
// progress and end through signals (the frame shows them in the status bar). The dialog's destruction stops and
// waits for a run.

#include <QDialog>

#include <functional>

#include "convert/ConvertJob.h"
#include "convert/ConvertWorker.h"
#include "engine/PageSnapshot.h"
#include "ui/convert/ConvertMailbox.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace folivra {

class CEditBrowser;

class CDlgConvert : public QDialog {
  Q_OBJECT

 public:
  // `source` gives what the reader shows at the moment; an empty snapshot when no book is open.
  using SnapshotSource = std::function<PageSnapshot()>;
  explicit CDlgConvert(SnapshotSource source, QWidget* parent = nullptr);
  ~CDlgConvert() override;

  // Button 1: checks the inputs (each problem is a message; nothing starts) and starts a run.
  void OnConvert();
  // Button 2 and Escape: closes when idle, else asks the run to stop. The close box closes when idle and only
  // hides the dialog during a run.
  void reject() override;
  bool Running() const { return m_running; }

  QLineEdit* PrefixBox() const { return m_prefix; }
  CEditBrowser* FolderBox() const { return m_folder; }
  QComboBox* TypeList() const { return m_type; }
  QProgressBar* Progress() const { return m_progress; }
  QPushButton* ConvertButton() const { return m_convert; }
  QPushButton* CloseButton() const { return m_close; }

 signals:
  // Pages written so far during a run, from the reader's thread.
  void progressed(int written, int pages);
  // A run has ended and its message has been answered; `message` is what it said.
  void runEnded(ConvertOutcome outcome, const QString& message);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetRunning(bool running);
  // Shows what the run's threads left in the mailbox.
  Q_INVOKABLE void TakeMail();
  void OnRunEnded(const ConvertResult& result);

  SnapshotSource m_source;
  ImageType m_imageType = ImageType::Png;
  bool m_running = false;
  ConvertMailbox m_mailbox;
  ConvertJob m_job;

  QLineEdit* m_prefix = nullptr;
  CEditBrowser* m_folder = nullptr;
  QComboBox* m_type = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_convert = nullptr;
  QPushButton* m_close = nullptr;
};

}  // namespace folivra
