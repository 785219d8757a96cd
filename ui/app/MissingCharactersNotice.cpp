// Characters no installed font has are drawn as boxes: the reader names them once, with a font to install.
#include "engine/MissingCharacters.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"

namespace folivra {

void CMainFrame::NoteMissingCharacters() {
  const PageSnapshot& snapshot = m_session.Snapshot();
  if (!m_chrome || !snapshot.layout) return;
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
