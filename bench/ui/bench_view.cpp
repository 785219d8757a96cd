// Frame time of the reader view with a whole novel open: the sample book repeated to about 2 MB, laid out with
// the selected built-in theme (texture included). Each frame is one scroll step and a synchronous repaint of
// the window, as the smooth-scroll and auto-scroll timers do it; pages render only as they enter the cache.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (e.g. xcb under Xvfb, which adds the
// copy to the X server).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "platform/Files.h"
#include "themes/ThemeList.h"
#include "ui/view/CChildView.h"
#include "ui/view/QtPaintTarget.h"

namespace folivra {
namespace {

// 2 MB of UTF-16 unless FOLIVRA_BENCH_UNITS asks for another size.
size_t NovelUnits() {
  const char* units = std::getenv("FOLIVRA_BENCH_UNITS");
  return units && *units ? static_cast<size_t>(std::strtoull(units, nullptr, 10)) : size_t{1} << 20;
}

struct Reader {
  TextDocument document;
  ThemeList themes;
  CChildView view;

  Reader() {
    BuildFontCatalogue();
    MakeBuiltInThemes(themes, TheFontCatalogue(), BuiltInTextureFolder(ExecutableFolder()));
    TextDocument sample;
    Load(sample, u"" FOLIVRA_SAMPLE_BOOK);
    const std::u16string chapter = sample.text.value_or(u"A line of text.\n");
    std::u16string text;
    const size_t units = NovelUnits();
    text.reserve(units + chapter.size());
    while (text.size() < units) text += chapter;
    document.text = std::move(text);
    document.textId = 1;
    view.resize(1000, 800);
    view.show();
    QApplication::processEvents();
    view.OpenDocument(MakeSnapshot(document, *themes.Selected()));
    view.repaint();
  }
};

// Made on first use, gone before the application.
std::unique_ptr<Reader> g_reader;

Reader& TheReader() {
  if (!g_reader) g_reader = std::make_unique<Reader>();
  return *g_reader;
}

// One frame per iteration: scroll by the step (wrapping to the top at the end) and repaint the client area.
// Also reports the slowest frame, which is the one that renders a page entering the cache.
void ScrollFrames(benchmark::State& state, int step) {
  Reader& r = TheReader();
  r.view.GoToPage(0);
  const int end = r.view.Viewport().DocHeight() - r.view.ClientSize().height();
  int64_t slowest = 0;
  const uint64_t rendersBefore = r.view.Viewport().CacheRenderCount();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const int y = r.view.Viewport().ScrollY() + step;
    r.view.Viewport().SetScrollY(y > end ? 0 : y);
    r.view.repaint();
    slowest = std::max<int64_t>(slowest, t.nsecsElapsed());
  }
  state.counters["slowest_ms"] = static_cast<double>(slowest) / 1e6;
  state.counters["pages_rendered"] = static_cast<double>(r.view.Viewport().CacheRenderCount() - rendersBefore);
  state.counters["pages"] = static_cast<double>(r.view.Viewport().Layout()->Pages().size());
}

void BM_PaintFromCache(benchmark::State& state) { ScrollFrames(state, 0); }

// The viewport's part of a frame alone: the client area painted from the cache into an image of the window's
// format, without the widget machinery around it.
void BM_ViewportPaintOnly(benchmark::State& state) {
  Reader& r = TheReader();
  r.view.GoToPage(3);
  const QSize client = r.view.ClientSize();
  QImage window(client, QImage::Format_RGB32);
  QImage scratch;
  for (auto _ : state) {
    QPainter painter(&window);
    QtPaintTarget target(painter, PageRect{PagePx(0), PagePx(0), PagePx(client.width()), PagePx(client.height())},
                         &scratch);
    r.view.Viewport().Paint(target, r.view.Selection());
  }
}
void BM_AutoScrollFrame(benchmark::State& state) { ScrollFrames(state, 1); }
void BM_SmoothScrollFrame(benchmark::State& state) { ScrollFrames(state, 100); }

// A whole smooth page-down: PageDown and its timer ticks, each tick with its repaint; time per page-down.
void BM_PageDown(benchmark::State& state) {
  Reader& r = TheReader();
  r.view.GoToPage(0);
  const int end = r.view.Viewport().DocHeight() - r.view.ClientSize().height();
  int ticks = 0;
  for (auto _ : state) {
    if (r.view.Viewport().ScrollY() >= end) r.view.GoToPage(0);
    r.view.PageDown();
    while (r.view.IsTimerRunning(ViewTimer::SmoothScroll)) {
      r.view.OnTimer(ViewTimer::SmoothScroll);
      r.view.repaint();
      ++ticks;
    }
  }
  state.counters["ticks_per_page_down"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}

// Opening the novel: layout with the theme, the page cache for the window, and the first repaint.
void BM_OpenNovel(benchmark::State& state) {
  Reader& r = TheReader();
  for (auto _ : state) {
    r.view.OpenDocument(MakeSnapshot(r.document, *r.themes.Selected()));
    r.view.repaint();
  }
  state.counters["utf16_units"] = static_cast<double>(r.document.text->size());
}

BENCHMARK(BM_OpenNovel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ViewportPaintOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folivra

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  folivra::g_reader.reset();
  return 0;
}
