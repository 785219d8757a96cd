#include "ui/app/WindowCommands.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "ui/app/CMainFrame.h"
#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"

namespace folivra {

namespace {

constexpr int kZoomSteps[] = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500, 600, 800};

constexpr CommandInfo kWindowCommands[] = {
    {kCmdFullScreen, "Show the book on the whole screen", "Full screen", true},
    {kCmdLeaveFullScreen, "Leave the full screen", "Leave full screen", false},
    {kCmdZoomIn, "Show the pages larger", "Zoom in", false},
    {kCmdZoomOut, "Show the pages smaller", "Zoom out", false},
    {kCmdZoomActual, "Show the pages at their own size", "Actual size", false},
    {kCmdZoomFitWidth, "Fit the page's width to the window", "Fit width", true},
};

}  // namespace

int NextZoomStep(double zoom, bool in) {
  // A zoom a hair off a step (fit width) counts as that step.
  const double percent = zoom * 100.0;
  if (in) {
    for (const int step : kZoomSteps) {
      if (step > percent + 0.5) return step;
    }
    return std::end(kZoomSteps)[-1];
  }
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
    if (*it < percent - 0.5) return *it;
  }
  return kZoomSteps[0];
}

WindowCommands::WindowCommands(CMainFrame& frame, CommandRouter& router, SettingsStore& settings)
    : QObject(&frame), m_frame(frame), m_settings(settings) {
  router.Describe(kWindowCommands);
  const auto enabled = [](bool on, bool checked = false) { return CommandState{on, checked}; };
  router.On(
      kCmdFullScreen, [this] { SetFullScreen(!FullScreen()); }, [this, enabled] { return enabled(true, FullScreen()); });
  router.On(
      kCmdLeaveFullScreen, [this] { SetFullScreen(false); }, [this, enabled] { return enabled(FullScreen()); });
  ReaderViewBase* view = frame.View();
  router.On(
      kCmdZoomIn, [this, view] { SetZoom(NextZoomStep(view->Zoom(), true), false); },
      [view, enabled] { return enabled(view->Zoom() < 7.995); });
  router.On(
      kCmdZoomOut, [this, view] { SetZoom(NextZoomStep(view->Zoom(), false), false); },
      [view, enabled] { return enabled(view->Zoom() > 0.255); });
  router.On(
      kCmdZoomActual, [this] { SetZoom(100, false); },
      [view, enabled] { return enabled(view->FitWidth() || view->ZoomPercent() != 100); });
  router.On(
      kCmdZoomFitWidth, [this, view] { SetZoom(view->ZoomPercent(), !view->FitWidth()); },
      [view, enabled] { return enabled(true, view->FitWidth()); });

  const uint32_t percent = settings.ReadInt(keys::kWorkspaceSection, keys::kViewZoom).value_or(100);
  const bool fit = settings.ReadInt(keys::kWorkspaceSection, keys::kViewFitWidth).value_or(0) != 0;
  view->SetZoom(static_cast<int>(std::min<uint32_t>(percent, 1000)), fit);
}

bool WindowCommands::FullScreen() const { return m_frame.isFullScreen(); }

void WindowCommands::SetFullScreen(bool on) {
  if (on == FullScreen()) return;
  if (on) {
    // Only the pages: the bars and panes come back as they were.
    m_stateBefore = m_frame.saveState();
    m_wasMaximized = m_frame.isMaximized();
    for (QToolBar* bar : m_frame.findChildren<QToolBar*>()) bar->hide();
    for (QDockWidget* dock : m_frame.findChildren<QDockWidget*>()) dock->hide();
    m_frame.menuBar()->hide();
    m_frame.showFullScreen();
  } else {
    m_frame.menuBar()->show();
    m_frame.restoreState(m_stateBefore);
    if (m_wasMaximized) {
      m_frame.showMaximized();
    } else {
      m_frame.showNormal();
    }
  }
  m_frame.View()->setFocus();
}

void WindowCommands::SetZoom(int percent, bool fitWidth) {
  m_frame.View()->SetZoom(percent, fitWidth);
  StoreZoom();
}

void WindowCommands::StoreZoom() {
  ReaderViewBase* view = m_frame.View();
  m_frame.Saves().Save(
      QStringLiteral("zoom"),
      [this, view] {
        const bool written =
            m_settings.WriteInt(keys::kWorkspaceSection, keys::kViewZoom, static_cast<uint32_t>(view->ZoomPercent())) &&
            m_settings.WriteInt(keys::kWorkspaceSection, keys::kViewFitWidth, view->FitWidth() ? 1 : 0);
        return m_settings.Flush() && written;
      },
      SaveReporter::Notice::StatusOnly);
}

}  // namespace folivra
