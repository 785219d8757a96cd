/*
 * Registers the window's commands with the router, each with an action and a function telling
 * whether it is enabled and checked. Zoom and speed actions pick the next step from a table, set
 * it on the view and then save what the view reports, so the view holds the value in force. The
 * constructor connects to the view first and then puts the stored speed and zoom back with the
 * view's signals blocked. Full screen keeps the layout in members on entering and uses them up on
 * leaving.
 */
#include "ui/app/WindowCommands.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"

namespace folivra {

namespace {

// Must stay in ascending order: NextSpeedStep takes the first match from either end, and the first
// and last entries decide when Slower and Faster are disabled.
constexpr int kSpeedSteps[] = {5, 10, 15, 20, 25, 35, 50, 70, 100, 140, 200, 280, 400, 560, 800};

// Ascending as well. The limits in the zoom commands' state functions are derived from the first
// and last entries, 25 and 800, and must change with them.
constexpr int kZoomSteps[] = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500, 600, 800};

constexpr CommandInfo kWindowCommands[] = {
    {kCmdFullScreen, QT_TRANSLATE_NOOP("Command", "Show the book on the whole screen"),
     QT_TRANSLATE_NOOP("Command", "Full screen"), true},
    {kCmdLeaveFullScreen, QT_TRANSLATE_NOOP("Command", "Leave the full screen"),
     QT_TRANSLATE_NOOP("Command", "Leave full screen"), false},
    {kCmdZoomIn, QT_TRANSLATE_NOOP("Command", "Show the pages larger"), QT_TRANSLATE_NOOP("Command", "Zoom in"), false},
    {kCmdZoomOut, QT_TRANSLATE_NOOP("Command", "Show the pages smaller"), QT_TRANSLATE_NOOP("Command", "Zoom out"),
     false},
    {kCmdZoomActual, QT_TRANSLATE_NOOP("Command", "Show the pages at their own size"),
     QT_TRANSLATE_NOOP("Command", "Actual size"), false},
    {kCmdZoomFitWidth, QT_TRANSLATE_NOOP("Command", "Fit the page's width to the window"),
     QT_TRANSLATE_NOOP("Command", "Fit width"), true},
    {kCmdScrollFaster, QT_TRANSLATE_NOOP("Command", "Scroll faster automatically"),
     QT_TRANSLATE_NOOP("Command", "Faster"), false},
    {kCmdScrollSlower, QT_TRANSLATE_NOOP("Command", "Scroll slower automatically"),
     QT_TRANSLATE_NOOP("Command", "Slower"), false},
    {kCmdScrollPause, QT_TRANSLATE_NOOP("Command", "Pause the automatic scroll or go on with it"),
     QT_TRANSLATE_NOOP("Command", "Pause"), true},
    {kCmdTextLarger, QT_TRANSLATE_NOOP("Command", "Make the text of the theme larger"),
     QT_TRANSLATE_NOOP("Command", "Larger text"), false},
    {kCmdTextSmaller, QT_TRANSLATE_NOOP("Command", "Make the text of the theme smaller"),
     QT_TRANSLATE_NOOP("Command", "Smaller text"), false},
};

}  // namespace

// The half percent of slack works both ways. At a zoom of 1.098 the percent is 109.8: zooming in
// looks for a step above 110.3 and gives 125, not 110. At 1.103, zooming out looks for one below
// 109.8 and gives 100.
int NextZoomStep(double zoom, bool in) {
  // A zoom a hair off a step (fit width) counts as that step.
  const double percent = zoom * 100.0;
  if (in) {
    for (const int step : kZoomSteps) {
      if (step > percent + 0.5) return step;
    }
    // No step is left above, so the largest one is the answer.
    return std::end(kZoomSteps)[-1];
  }
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
    if (*it < percent - 0.5) return *it;
  }
  return kZoomSteps[0];
}

// A speed between two steps moves to its neighbour: 30 becomes 35 when faster and 25 when slower.
// At either end the end step itself comes back.
int NextSpeedStep(int speed, bool faster) {
  if (faster) {
    for (const int step : kSpeedSteps) {
      if (step > speed) return step;
    }
    return std::end(kSpeedSteps)[-1];
  }
  for (auto it = std::rbegin(kSpeedSteps); it != std::rend(kSpeedSteps); ++it) {
    if (*it < speed) return *it;
  }
  return kSpeedSteps[0];
}

WindowCommands::WindowCommands(CMainFrame& frame, CommandRouter& router, SettingsStore& settings)
    : QObject(&frame), m_frame(frame), m_settings(settings) {
  router.Describe(kWindowCommands);
  const auto enabled = [](bool on, bool checked = false) { return CommandState{on, checked}; };
  router.On(
      kCmdFullScreen, [this] { SetFullScreen(!FullScreen()); },
      [this, enabled] { return enabled(true, FullScreen()); });
  router.On(
      kCmdLeaveFullScreen, [this] { SetFullScreen(false); }, [this, enabled] { return enabled(FullScreen()); });
  ReaderViewBase* view = frame.View();
  // 7.995 is the last step less the half percent of slack: at 799.5 percent NextZoomStep asks for
  // a step above 800 and finds none, so the command is disabled from there on.
  router.On(
      kCmdZoomIn, [this, view] { SetZoom(NextZoomStep(view->Zoom(), true), false); },
      [view, enabled] { return enabled(view->Zoom() < 7.995); });
  // The same at the lower end: at 25.5 percent it asks for a step below 25, which the table does
  // not have.
  router.On(
      kCmdZoomOut, [this, view] { SetZoom(NextZoomStep(view->Zoom(), false), false); },
      [view, enabled] { return enabled(view->Zoom() > 0.255); });
  // Enabled at 100 percent too while the width is fitted, since choosing it also ends the fitting.
  router.On(
      kCmdZoomActual, [this] { SetZoom(100, false); },
      [view, enabled] { return enabled(view->FitWidth() || view->ZoomPercent() != 100); });
  // A toggle: the percent the view reports is passed along, and only the fitting is switched.
  router.On(
      kCmdZoomFitWidth, [this, view] { SetZoom(view->ZoomPercent(), !view->FitWidth()); },
      [view, enabled] { return enabled(true, view->FitWidth()); });

  router.On(
      kCmdScrollFaster, [this, view] { SetAutoScrollSpeed(NextSpeedStep(view->AutoScrollSpeed(), true)); },
      [view, enabled] { return enabled(view->AutoScrollSpeed() < std::end(kSpeedSteps)[-1]); });
  router.On(
      kCmdScrollSlower, [this, view] { SetAutoScrollSpeed(NextSpeedStep(view->AutoScrollSpeed(), false)); },
      [view, enabled] { return enabled(view->AutoScrollSpeed() > kSpeedSteps[0]); });
  // Can be chosen only while the automatic scroll runs, paused or not.
  router.On(
      kCmdScrollPause, [view] { view->SetAutoScrollPaused(!view->AutoScrollPaused()); },
      [view, enabled] { return enabled(view->AutoScroll(), view->AutoScrollPaused()); });
  router.On(
      kCmdTextLarger, [this] { m_frame.ChangeTextSize(kTextSizeStep); },
      [this, enabled] { return enabled(m_frame.Themes().Count() > 0); });
  router.On(
      kCmdTextSmaller, [this] { m_frame.ChangeTextSize(-kTextSizeStep); },
      [this, enabled] { return enabled(m_frame.Themes().Count() > 0); });
  connect(view, &ReaderViewBase::commandStateChanged, this, &WindowCommands::ShowAutoScroll);
  // What was kept from the last run; the frame's chrome is not there yet to hear of it.
  const QSignalBlocker quiet(view);
  // The stored number is capped while still unsigned; a huge value from the settings could
  // otherwise turn negative in the cast to int. Without a stored speed the view keeps its own.
  if (const auto speed = settings.ReadInt(keys::kWorkspaceSection, keys::kAutoScrollSpeed)) {
    view->SetAutoScrollSpeed(static_cast<int>(std::min<uint32_t>(*speed, 100000)));
  }

  // With nothing stored the pages open at 100 percent, not fitted. The cap of 1000 below guards
  // the cast in the same way.
  const uint32_t percent = settings.ReadInt(keys::kWorkspaceSection, keys::kViewZoom).value_or(100);
  const bool fit = settings.ReadInt(keys::kWorkspaceSection, keys::kViewFitWidth).value_or(0) != 0;
  view->SetZoom(static_cast<int>(std::min<uint32_t>(percent, 1000)), fit);
}

bool WindowCommands::FullScreen() const { return m_frame.isFullScreen(); }

void WindowCommands::SetFullScreen(bool on) {
  // Entering twice would overwrite the kept layout with one whose bars are already hidden, and
  // leaving would then bring nothing back.
  if (on == FullScreen()) return;
  if (on) {
    // Only the pages: the bars and panes come back as they were.
    m_stateBefore = m_frame.saveState();
    // Has to be read before showFullScreen changes the window's state; leaving uses it to choose
    // between maximized and normal.
    m_wasMaximized = m_frame.isMaximized();
    for (QToolBar* bar : m_frame.findChildren<QToolBar*>()) bar->hide();
    for (QDockWidget* dock : m_frame.findChildren<QDockWidget*>()) dock->hide();
    m_frame.menuBar()->hide();
    // Noted before hiding, as the state from saveState covers tool bars and docks but not the
    // status bar.
    m_statusBarWasShown = m_frame.statusBar()->isVisible();
    m_frame.statusBar()->hide();
    m_frame.showFullScreen();
    // Esc is everybody's key (the find bar, dialogs); only in full screen does it leave it.
    m_leaveKey = new QShortcut(QKeySequence(Qt::Key_Escape), &m_frame, [this] { SetFullScreen(false); });
  } else {
    delete m_leaveKey;
    // The menu bar is not part of the saved state either, so it is shown by hand.
    m_frame.menuBar()->show();
    m_frame.statusBar()->setVisible(m_statusBarWasShown);
    m_frame.restoreState(m_stateBefore);
    if (m_wasMaximized) {
      m_frame.showMaximized();
    } else {
      m_frame.showNormal();
    }
  }
  // Keys go to the pages again after either change, whichever bar or pane had the focus before.
  m_frame.View()->setFocus();
}

// The view comes first: StoreZoom takes no value but reads the zoom back from the view.
void WindowCommands::SetZoom(int percent, bool fitWidth) {
  m_frame.View()->SetZoom(percent, fitWidth);
  StoreZoom();
}

void WindowCommands::SetAutoScrollSpeed(int speed) {
  ReaderViewBase* view = m_frame.View();
  view->SetAutoScrollSpeed(speed);
  // With the flag cleared, ShowAutoScroll leaves the status bar alone when nothing is scrolling;
  // when it is scrolling, the new speed is shown and the flag set again.
  m_autoShown = false;
  ShowAutoScroll();
  m_frame.Saves().Save(
      QStringLiteral("scroll speed"),
      [this, view] {
        // The speed is read when the function runs, not when it is made, so a later retry writes
        // the speed in force by then. The reporter may keep the function after a failure, so this
        // object and the view must still exist when it is retried.
        const bool written = m_settings.WriteInt(keys::kWorkspaceSection, keys::kAutoScrollSpeed,
                                                 static_cast<uint32_t>(view->AutoScrollSpeed()));
        // Flush stands first so that it runs even after a failed write; the save counts as done
        // only when both worked.
        return m_settings.Flush() && written;
      },
      SaveReporter::Notice::StatusOnly);
}

void WindowCommands::ShowAutoScroll() {
  const ReaderViewBase* view = m_frame.View();
  if (!view->AutoScroll()) {
    // Clears the text only if the scroll's own was shown, so stopping or an unrelated state change
    // does not wipe other messages.
    if (m_autoShown) m_frame.Chrome().ShowStatus(QString(), 1);
    m_autoShown = false;
    return;
  }
  m_autoShown = true;
  m_frame.Chrome().ShowStatus(view->AutoScrollPaused()
                                  ? QCoreApplication::translate("WindowCommands", "Auto scroll paused")
                                  : QCoreApplication::translate("WindowCommands", "Auto scroll: %1 pixels a second")
                                        .arg(view->AutoScrollSpeed()),
                              0);
}

void WindowCommands::StoreZoom() {
  ReaderViewBase* view = m_frame.View();
  m_frame.Saves().Save(
      QStringLiteral("zoom"),
      [this, view] {
        // If the percent cannot be written the fit flag is not tried, and the whole save is
        // reported as failed. A retry writes both again from the view.
        const bool written =
            m_settings.WriteInt(keys::kWorkspaceSection, keys::kViewZoom, static_cast<uint32_t>(view->ZoomPercent())) &&
            m_settings.WriteInt(keys::kWorkspaceSection, keys::kViewFitWidth, view->FitWidth() ? 1 : 0);
        return m_settings.Flush() && written;
      },
      SaveReporter::Notice::StatusOnly);
}

}  // namespace folivra
