#pragma once
// The style glyphs are drawn in: a small value passed with every glyph request, never kept on a shared face.

namespace folivra {

// How glyphs are asked for. `vertical` asks for vertical forms (where the face has them) and turns the italic
// shear downward, whether or not the face has any.
struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool vertical = false;

  friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

}  // namespace folivra
