#pragma once
// What one document looks like under one theme: its layout and the renderer that draws it, both immutable and
// shared. Hold a snapshot to go on drawing the pages as they were (a conversion does) while the reader lays the
// document out anew or opens another one.

#include <memory>

#include "engine/PageLayout.h"
#include "engine/PageRenderer.h"

namespace folivra {

struct PageSnapshot {
  std::shared_ptr<const PageLayout> layout;
  std::shared_ptr<const PageRenderer> renderer;

  explicit operator bool() const { return layout && renderer; }
};

// The layout and renderer of a document under a theme, sharing one TextMetrics. A document without text lays
// out as empty text. `typographic`: the reader's typographic line breaking (TextMetrics), off by default.
PageSnapshot MakeSnapshot(const TextDocument& document, const Theme& theme, bool typographic = false);
// A theme applied to what `current` shows of `document`: the same layout with a new renderer when the theme
// changes nothing that places text and the text is the one laid out (see LayoutChanged), else a new layout.
PageSnapshot ApplyTheme(const PageSnapshot& current, const TextDocument& document, const Theme& theme,
                        bool typographic = false);

}  // namespace folivra
