#pragma once
// The reading window's own commands: full screen (F11, Esc leaves it), the view's zoom (Ctrl++ / Ctrl+- /
// Ctrl+0 and "Fit width", kept in the settings), the automatic scroll's speed (+ / - and a pause, kept, shown
// in the status bar while it scrolls), the text's size (Ctrl+] / Ctrl+[) and quitting with Ctrl+Q.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QShortcut>

namespace folivra {

class CMainFrame;
class CommandRouter;
class SettingsStore;

// The zoom steps, in percent; zooming in or out goes to the next one from the zoom in force.
int NextZoomStep(double zoom, bool in);
// The speed steps of the automatic scroll, in page pixels a second.
int NextSpeedStep(int speed, bool faster);
// How much Ctrl+] and Ctrl+[ change the font size, in pixels.
inline constexpr int kTextSizeStep = 2;

class WindowCommands final : public QObject {
 public:
  // Registers the commands with the router and gives the view the stored zoom. The frame, the router and the
  // settings must outlive it; it is the frame's child.
  WindowCommands(CMainFrame& frame, CommandRouter& router, SettingsStore& settings);

  bool FullScreen() const;
  void SetFullScreen(bool on);
  void SetZoom(int percent, bool fitWidth);
  void SetAutoScrollSpeed(int speed);

 private:
  void StoreZoom();
  // The status bar tells the speed while the automatic scroll runs.
  void ShowAutoScroll();

  CMainFrame& m_frame;
  SettingsStore& m_settings;
  // The bars and panes as they were before full screen hid them.
  QByteArray m_stateBefore;
  bool m_wasMaximized = false;
  bool m_statusBarWasShown = true;
  bool m_autoShown = false;
  QPointer<QShortcut> m_leaveKey;
};

}  // namespace folivra
