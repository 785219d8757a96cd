#pragma once
// The reading window's own commands: full screen (F11, Esc leaves it), the view's zoom (Ctrl++ / Ctrl+- /
// Ctrl+0 and "Fit width", kept in the settings), and quitting with Ctrl+Q.

#include <QByteArray>
#include <QObject>

namespace folivra {

class CMainFrame;
class CommandRouter;
class SettingsStore;

// The zoom steps, in percent; zooming in or out goes to the next one from the zoom in force.
int NextZoomStep(double zoom, bool in);

class WindowCommands final : public QObject {
 public:
  // Registers the commands with the router and gives the view the stored zoom. The frame, the router and the
  // settings must outlive it; it is the frame's child.
  WindowCommands(CMainFrame& frame, CommandRouter& router, SettingsStore& settings);

  bool FullScreen() const;
  void SetFullScreen(bool on);
  void SetZoom(int percent, bool fitWidth);

 private:
  void StoreZoom();

  CMainFrame& m_frame;
  SettingsStore& m_settings;
  // The bars and panes as they were before full screen hid them.
  QByteArray m_stateBefore;
  bool m_wasMaximized = false;
};

}  // namespace folivra
