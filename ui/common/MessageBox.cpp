/*
 * Builds each message once, with its caption and buttons filled in, then either gives it to the
 * hook or shows it as a modal box. The scoped capture is such a hook, recording messages until it
 * is destroyed.
 */
#include "ui/common/MessageBox.h"

namespace folivra {

namespace {

MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

// Walks the button bits from the lowest up, so "first" means lowest value, not position in the
// box: for Ok and Cancel it gives Ok.
QMessageBox::StandardButton FirstButton(QMessageBox::StandardButtons buttons) {
  for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
    if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit))) {
      return static_cast<QMessageBox::StandardButton>(bit);
    }
  }
  return QMessageBox::NoButton;
}

}  // namespace

QString AppTitle() { return QStringLiteral("Folivra"); }

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, const QString& caption) {
  // Done before the hook is asked, so a hook too sees at least one button.
  if (buttons == QMessageBox::NoButton) buttons = QMessageBox::Ok;
  ShownMessage message{caption.isEmpty() ? AppTitle() : caption, text, icon, buttons};
  if (Hook()) return Hook()(message);

  QMessageBox box(message.icon, message.caption, message.text, message.buttons, parent);
  // Plain text: file names and reasons come from outside and must not be read as markup.
  box.setTextFormat(Qt::PlainText);
  const int result = box.exec();
  return static_cast<QMessageBox::StandardButton>(result);
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

ScopedMessageCapture::ScopedMessageCapture(QMessageBox::StandardButton answer) {
  // The hook holds a pointer to this object, so it must not stay installed after the object is
  // gone.
  SetMessageHook([this, answer](const ShownMessage& message) {
    m_messages.push_back(message);
    return answer == QMessageBox::NoButton ? FirstButton(message.buttons) : answer;
  });
}

// Leaves no hook set, whatever was installed before the capture.
ScopedMessageCapture::~ScopedMessageCapture() { SetMessageHook({}); }

}  // namespace folivra
