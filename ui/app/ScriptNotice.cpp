// A book in a script whose letters join or run right to left is drawn letter by letter: the reader says so
// once as it opens, rather than leaving the reader to wonder at the lines.
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "engine/ScriptSupport.h"

namespace folivra {

void CMainFrame::NoteUnshapedScript() {
  const TextDocument& document = Document();
  if (!m_chrome || !document.HasText()) return;
  const std::string_view script = UnshapedScript(*document.text);
  if (script.empty()) return;
  const QString name = QString::fromUtf8(script.data(), static_cast<qsizetype>(script.size()));
  m_chrome->ShowStatus(
      tr("%1 is drawn letter by letter: shaping %1 (joined letters, right to left) is not supported yet.").arg(name),
      30000);
}

}  // namespace folivra
