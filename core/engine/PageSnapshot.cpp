/*
 * Builds the layout and renderer pair for a theme, and saves breaking the text into lines again
 * when a theme change leaves every line in place.
 */
#include "engine/PageSnapshot.h"

namespace folivra {

PageSnapshot MakeSnapshot(const TextDocument& document, const Theme& theme, bool typographic) {
  std::shared_ptr<const TextMetrics> metrics = TextMetrics::Make(theme, typographic);
  PageSnapshot snapshot;
  snapshot.layout = Layout(document, metrics);
  snapshot.renderer = PageRenderer::Make(std::move(metrics));
  return snapshot;
}

PageSnapshot ApplyTheme(const PageSnapshot& current, const TextDocument& document, const Theme& theme,
                        bool typographic) {
  // An empty `current` fails the first test, so its null layout and renderer are never read.
  if (current && current.layout->Metrics().Typographic() == typographic &&
      !LayoutChanged(theme, current.renderer->AppliedTheme(), document.textId, current.layout->TextId())) {
    return PageSnapshot{current.layout, PageRenderer::Make(TextMetrics::Make(theme, typographic))};
  }
  return MakeSnapshot(document, theme, typographic);
}

}  // namespace folivra
