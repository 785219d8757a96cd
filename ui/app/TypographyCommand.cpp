// "Typographic Line Breaking" under View: word breaks, punctuation rules and justified lines for every book,
// kept in the reader's own settings key (the themes' stored form is not touched), off until chosen.
#include "ui/app/CMainFrame.h"
#include "ui/common/CommandIds.h"
#include "platform/SettingsKeys.h"

namespace folivra {

namespace {

constexpr CommandInfo kTypographic{kCmdTypographic,
                                   QT_TRANSLATE_NOOP("Command",
                                                     "Break lines between words, keep punctuation off "
                                                     "line starts and justify lines"),
                                   QT_TRANSLATE_NOOP("Command", "Typographic Line Breaking"), true};

}  // namespace

void CMainFrame::RegisterTypographyCommand() {
  m_session.SetTypographic(m_settings.ReadInt(keys::kReaderSection, keys::kTypographicBreaking).value_or(0) != 0);
  m_router.Describe(kTypographic);
  m_router.On(
      kCmdTypographic,
      [this] {
        const bool on = !m_session.Typographic();
        m_session.SetTypographic(on);
        // The open book is laid out again at its place; one that does not fit goes back to how it was.
        if (const Theme* theme = m_session.SelectedTheme(); theme && !ApplyThemeWithinMemory(*theme, theme)) {
          m_session.SetTypographic(!on);
          return;
        }
        m_saves.Save(QStringLiteral("reader options"), [this, on] {
          const bool written = m_settings.WriteInt(keys::kReaderSection, keys::kTypographicBreaking, on ? 1 : 0);
          return m_settings.Flush() && written;
        });
      },
      [this] {
        return CommandState{true, m_session.Typographic()};
      });
}

}  // namespace folivra
