#include "ui/convert/CDlgConvert.h"

#include <utility>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/MessageBox.h"
#include "ui/widgets/CEditBrowser.h"

namespace folivra {

namespace {

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string ToUtf8(const QString& s) {
  const QByteArray bytes = s.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

CDlgConvert::CDlgConvert(SnapshotSource source, QWidget* parent) : QDialog(parent), m_source(std::move(source)) {
  setObjectName(QStringLiteral("313"));
  setWindowTitle(tr("Convert to Images"));

  m_prefix = new QLineEdit(this);
  m_prefix->setObjectName(QStringLiteral("1033"));
  m_prefix->setMinimumWidth(m_prefix->fontMetrics().averageCharWidth() * 22);
  m_folder = new CEditBrowser(this);
  m_folder->setObjectName(QStringLiteral("1032"));
  m_folder->EnableFolderBrowseButton();
  m_folder->setMinimumWidth(m_folder->fontMetrics().averageCharWidth() * 52);
  m_type = new QComboBox(this);
  m_type->setObjectName(QStringLiteral("1034"));
  m_type->addItems({QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg")});
  m_type->setCurrentIndex(0);
  m_type->setMinimumWidth(m_type->fontMetrics().averageCharWidth() * 24);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("1035"));
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_progress->setTextVisible(false);

  m_convert = new QPushButton(tr("Convert"), this);
  m_convert->setObjectName(QStringLiteral("1"));
  m_convert->setDefault(true);
  m_close = new QPushButton(tr("Close"), this);
  m_close->setObjectName(QStringLiteral("2"));
  m_close->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("prefix of images:"), this), 0, 0);
  grid->addWidget(m_prefix, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(tr("output path:"), this), 1, 0);
  grid->addWidget(m_folder, 1, 1);
  grid->addWidget(new QLabel(tr("image type:"), this), 2, 0);
  grid->addWidget(m_type, 2, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(tr("progress:"), this), 3, 0);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_convert);
  buttons->addWidget(m_close);
  auto* column = new QVBoxLayout(this);
  column->addLayout(grid);
  column->addWidget(m_progress);
  column->addSpacing(6);
  column->addLayout(buttons);

  connect(m_convert, &QPushButton::clicked, this, &CDlgConvert::OnConvert);
  connect(m_close, &QPushButton::clicked, this, &CDlgConvert::reject);
  m_prefix->setFocus();
}

CDlgConvert::~CDlgConvert() {
  // The worker may still post to this dialog until it has stopped; what it posted goes with the dialog.
  m_job.Cancel();
  m_job.Wait();
  QCoreApplication::removePostedEvents(this);
}

void CDlgConvert::OnConvert() {
  if (m_running) return;
  const QString prefix = m_prefix->text();
  if (prefix.isEmpty()) {
    ShowMessage(this, tr("The prefix name should not be empty!"));
    return;
  }
  for (const QChar c : prefix) {
    if (c == u'\\' || c == u'/' || c == u'*' || c == u'<' || c == u'>') {
      ShowMessage(this, tr("Invalid prefix name!"));
      return;
    }
  }
  if (m_folder->text().isEmpty()) {
    ShowMessage(this, tr("Invalid output path!"));
    return;
  }
  // What the reader shows now: the book and theme may have changed since the dialog was opened.
  PageSnapshot snapshot = m_source ? m_source() : PageSnapshot{};
  if (!snapshot) {
    ShowMessage(this, tr("There is no book to convert."));
    return;
  }
  m_imageType = static_cast<ImageType>(qBound(0, m_type->currentIndex(), 2));

  ConvertOptions options;
  options.folder = ToUtf8(m_folder->text());
  options.prefix = ToUtf8(prefix);
  options.type = m_imageType;

  // The worker's calls come from its threads: they leave their news in the mailbox and wake the dialog with a
  // queued call that carries nothing.
  ConvertCallbacks callbacks;
  callbacks.range = [this](int32_t pages) {
    m_mailbox.PostRange(pages);
    QMetaObject::invokeMethod(this, "TakeMail", Qt::QueuedConnection);
  };
  callbacks.progress = [this](int32_t written, int32_t pages) {
    m_mailbox.PostProgress(written, pages);
    QMetaObject::invokeMethod(this, "TakeMail", Qt::QueuedConnection);
  };
  m_mailbox.Take();
  SetRunning(true);
  const bool started =
      m_job.Start(std::move(snapshot), std::move(options), std::move(callbacks), [this](const ConvertResult& r) {
        m_mailbox.PostEnd(r);
        QMetaObject::invokeMethod(this, "TakeMail", Qt::QueuedConnection);
      });
  if (!started) {
    SetRunning(false);
    ShowMessage(this, tr("The conversion could not be started."));
  }
}

void CDlgConvert::SetRunning(bool running) {
  m_running = running;
  m_prefix->setEnabled(!running);
  m_convert->setEnabled(!running);
  m_close->setText(running ? tr("Cancel") : tr("Close"));
  m_folder->setEnabled(!running);
  m_type->setEnabled(!running);
  // Keyboard focus stays on something that still works: Escape and Enter then cancel.
  if (running) {
    m_close->setFocus();
  } else {
    m_convert->setFocus();
  }
}

void CDlgConvert::reject() {
  if (m_running) {
    m_job.Cancel();
    return;
  }
  QDialog::reject();
}

void CDlgConvert::closeEvent(QCloseEvent* event) {
  // The run goes on out of sight; "Cancel" (or Escape) is how it is stopped.
  if (m_running) {
    event->accept();
    return;
  }
  QDialog::closeEvent(event);
}

void CDlgConvert::TakeMail() {
  ConvertMailbox::Mail mail = m_mailbox.Take();
  if (mail.range) {
    m_progress->setRange(0, *mail.range > 0 ? *mail.range : 1);
    m_progress->setValue(0);
  }
  if (mail.written) {
    m_progress->setValue(*mail.written);
    emit progressed(*mail.written, mail.pages);
  }
  if (mail.end) OnRunEnded(*mail.end);
}

void CDlgConvert::OnRunEnded(const ConvertResult& result) {
  m_job.Wait();
  QString message;
  switch (result.outcome) {
    case ConvertOutcome::Finished:
      message = tr("Conversion finished.");
      break;
    case ConvertOutcome::Cancelled:
      message = tr("Conversion cancelled.");
      break;
    case ConvertOutcome::Failed:
      // Never "finished": the user learns which file is missing and why; the pages before it stay.
      message = tr("Cannot write \"%1\".\n%2\n%3 of %4 pages were written.")
                    // One call: a folder or prefix holding "%1" must not be taken for a place.
                    .arg(FromUtf8(result.failedFile), FromUtf8(result.reason), QString::number(result.pagesWritten),
                         QString::number(result.pages));
      break;
  }
  // A hidden dialog's end shows in the status bar; only a failure still asks to be read.
  if (isVisible()) {
    ShowMessage(this, message,
                result.outcome == ConvertOutcome::Failed ? QMessageBox::Warning : QMessageBox::Information);
  } else if (result.outcome == ConvertOutcome::Failed) {
    ShowMessage(parentWidget(), message);
  }
  SetRunning(false);
  emit runEnded(result.outcome, message);
}

}  // namespace folivra
