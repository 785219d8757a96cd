// Characters no installed font has are drawn as boxes: the reader names them once, with a font to install.
#include "engine/MissingCharacters.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"

namespace folivra {

void CMainFrame::NoteMissingCharacters() {
  const PageSnapshot& snapshot = m_session.Snapshot();
  if (!m_chrome || !snapshot.layout) return;
  // Control characters (a stray NUL) show as U+FFFD: said once for each text read.
  const TextDocument& document = Document();
  if (document.controlsReplaced > 0 && document.textId != m_controlsNotedFor) {
    m_controlsNotedFor = document.textId;
    m_chrome->ShowStatus(tr("The file holds %1 control characters (such as NUL); they are shown as \uFFFD")
                             .arg(static_cast<qulonglong>(document.controlsReplaced)),
                         30000);
  }
  const std::vector<char32_t> missing = snapshot.layout->MissingCharacters();
  if (missing.empty()) return;
  const QString note =
      tr("No installed font has %1 (%2); install e.g. %3")
          .arg(QString::fromStdString(CharactersOf(missing)), QString::fromStdString(CodePointList(missing)),
               QString::fromLatin1(FontPackageFor(missing.front())));
  if (note == m_missingNote) return;
  m_missingNote = note;
  m_chrome->ShowStatus(note, 30000);
}

}  // namespace folivra
