// The "Encoding" submenu: the open book read again in the encoding the reader picks, near the same place, and
// the choice kept with the book's place so that it opens that way next time.
#include <QAction>
#include <QApplication>

#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "ui/common/CommandIds.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Utf16.h"
#include "platform/OutOfMemory.h"
#include "platform/TextEncodings.h"

namespace folivra {

namespace {

constexpr CommandInfo kAutomatic{kCmdEncodingAuto,
                                 QT_TRANSLATE_NOOP("Command", "Read the book in the encoding its bytes show"),
                                 QT_TRANSLATE_NOOP("Command", "Automatic"), true};

}  // namespace

void CMainFrame::RegisterEncodingCommands() {
  const auto encodings = TextEncodings();
  m_router.DescribeRange(kCmdEncodingFirst, kCmdEncodingFirst + static_cast<int>(encodings.size()) - 1, true);
  m_router.Describe(kAutomatic);
  const auto open = [this] { return m_wndView->HasDocument(); };
  m_router.On(
      kCmdEncodingAuto, [this] { OnChooseEncoding({}); },
      [this, open] {
        return CommandState{open(), open() && !Document().encodingChosen};
      });
  for (size_t i = 0; i < encodings.size(); ++i) {
    const std::string name(encodings[i].name);
    m_router.On(
        kCmdEncodingFirst + static_cast<int>(i), [this, name] { OnChooseEncoding(name); },
        [this, open, name] {
          return CommandState{open(), open() && Document().encodingChosen && Document().encoding == name};
        });
  }
}

void CMainFrame::OnChooseEncoding(const std::string& encoding) {
  if (!m_wndView->HasDocument()) return;
  const int32_t position = m_wndView->ReadingPosition();
  const QString path = FromU16(Document().path);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The view lets go of the old text's layout before the document takes the new text.
  m_wndView->CloseDocument();
  std::optional<int32_t> place;
  const Theme* theme = m_session.SelectedTheme();
  const bool fits = RanWithinMemory([&] {
    place = m_session.Reopen(encoding, position);
    if (place && theme) m_wndView->OpenDocument(m_session.LayOut(*theme));
  });
  QApplication::restoreOverrideCursor();
  if (!fits || !place) {
    m_wndView->CloseDocument();
    m_session.CloseDocument();
    ShowMessage(this,
                fits ? tr("Cannot read \"%1\" again.\n%2").arg(path, ReadFailureMessage(m_session.LastReadFailure()))
                     : tr("Cannot open \"%1\".\nThere is not enough memory for this book.").arg(path));
    updateCommands();
    return;
  }
  m_wndView->ScrollToReadingPosition(*place);
  m_reading.ChooseEncoding(encoding);
  m_reading.Moved(*place);
  SaveReading();
  NoteMissingCharacters();
  updateCommands();
}

void CMainFrame::ShowEncoding() {
  if (!m_chrome) return;
  const bool open = m_wndView->HasDocument();
  const TextDocument& document = Document();
  const QString name = open ? QString::fromStdString(document.encoding) : QString();
  // "Automatic" says what it found; the status bar says what the book is read in.
  if (QAction* automatic = m_chrome->CommandAction(kCmdEncodingAuto)) {
    automatic->setText(open && !document.encodingChosen
                           ? QCoreApplication::translate("Command", "&Automatic (%1)").arg(name)
                           : QCoreApplication::translate("Command", "&Automatic"));
  }
  m_chrome->ShowEncoding(name);
}

}  // namespace folivra
