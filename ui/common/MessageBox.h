#pragma once
// Every message box of the reader goes through ShowMessage: one modal box, captioned with the program's
// title unless a caption is given. Tests install a hook (or a ScopedMessageCapture) to read the message
// and answer it instead of a box appearing.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

namespace folivra {

// The program's title, the caption of every message box that names no other.
QString AppTitle();

struct ShownMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Warning;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows the box and returns the button chosen (Escape or the close box give the escape button).
QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text,
                                        QMessageBox::Icon icon = QMessageBox::Warning,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        const QString& caption = QString());

// With a hook set, ShowMessage hands the message to it and returns its answer; no box is shown.
// An empty hook shows real boxes again.
using MessageHook = std::function<QMessageBox::StandardButton(const ShownMessage&)>;
void SetMessageHook(MessageHook hook);

// Collects every message shown while it lives and answers each with `answer` (or, when `answer` is
// NoButton, with the first of the box's buttons).
class ScopedMessageCapture {
 public:
  explicit ScopedMessageCapture(QMessageBox::StandardButton answer = QMessageBox::NoButton);
  ~ScopedMessageCapture();
  ScopedMessageCapture(const ScopedMessageCapture&) = delete;
  ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

  const std::vector<ShownMessage>& Messages() const { return m_messages; }

 private:
  std::vector<ShownMessage> m_messages;
};

}  // namespace folivra
