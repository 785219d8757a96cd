/*
 * Turns a theme into its stored bytes and back. WriteThemeBlob and ReadThemeBlob go through the
 * fields in the same order with no tags between them, so a change to one must be matched in the
 * other. The reader fills a copy of the caller's theme, then finds the face, and hands the result
 * over only at the end.
 */
#include "themes/ThemeBlob.h"

#include <cmath>
#include <cstring>

namespace folivra {
namespace {

// Splits values by shifts, low byte first, so the bytes do not depend on the machine's byte order.
class BlobWriter {
 public:
  void U16(uint32_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Color(ThemeColor c) { U32(c.Word()); }
  void Float(int64_t fixed) {
    // A float keeps 24 significant bits, so a long fixed-point value may lose its lowest ones. 1.5
    // is stored as 00 00 C0 3F.
    const float f = static_cast<float>(FixedToDouble(fixed));
    uint32_t bits;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void String(const std::u16string& s, size_t capacity) {
    // Stops at a zero inside the string too: the reader would take it for the end and read the
    // rest as the next fields.
    for (size_t i = 0; i < s.size() && i < capacity && s[i] != 0; ++i) U16(s[i]);
    U16(0);
  }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

// Reads fields off the blob; every read checks the remaining length and fails rather than read past it.
class BlobReader {
 public:
  BlobReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

  size_t Consumed() const { return m_pos; }
  bool AtEnd() const { return m_pos >= m_length; }

  bool U16(uint32_t& v) {
    // m_pos never passes m_length, so the subtraction cannot wrap, whereas adding to m_pos could.
    if (m_length - m_pos < 2) return false;
    v = m_bytes[m_pos] | uint32_t{m_bytes[m_pos + 1]} << 8;
    m_pos += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (m_length - m_pos < 4) return false;
    const uint8_t* b = m_bytes + m_pos;
    v = b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    m_pos += 4;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool Color(ThemeColor& c) {
    uint32_t u;
    if (!U32(u)) return false;
    c = ThemeColor::FromWord(u);
    return true;
  }
  // A single-precision float of pixels into fixed point, truncated toward zero.
  bool Float(int64_t& fixed) {
    uint32_t bits;
    if (!U32(bits)) return false;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    const double v = static_cast<double>(f) * static_cast<double>(kOne);
    // The limit is 2^63, the first value too large for int64_t; converting it, an infinity or a
    // NaN would be undefined.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2233720368547758e18) return false;
    fixed = static_cast<int64_t>(v);
    return true;
  }
  bool String(std::u16string& s, size_t capacity) {
    // Collected aside, so a failed read leaves `s` as it was.
    std::u16string out;
    for (;;) {
      uint32_t unit;
      if (!U16(unit)) return false;
      if (unit == 0) break;
      // Checked after the terminator test, so a full string passes: with capacity 63, 63 units and
      // a zero are read, but a 64th non-zero unit fails.
      if (out.size() == capacity) return false;
      out += static_cast<char16_t>(unit);
    }
    s = std::move(out);
    return true;
  }

 private:
  const uint8_t* m_bytes;
  size_t m_length;
  size_t m_pos = 0;
};

}  // namespace

// The four strings take at most 128 + 520 + 128 + 520 bytes with their terminators and the other
// fields 76, which gives kThemeBlobMax, 1372. A new field has to raise that constant.
std::vector<uint8_t> WriteThemeBlob(const Theme& t) {
  BlobWriter w;
  w.String(t.m_name, kThemeNameMax);
  w.String(t.m_texturePath, kThemePathMax);
  w.U16(static_cast<uint32_t>(t.m_tabWidth) & 0xFFFF);
  w.U16(static_cast<uint32_t>(t.m_paragraphBlanks));
  w.I32(t.m_pageWidth);
  w.I32(t.m_pageHeight);
  w.String(t.m_faceName, kThemeFaceNameMax);
  w.U32(t.m_fontStyle);
  w.I32(t.m_fontSize);
  // Stored as the low 32 bits of the fixed-point number, not as a float like the line spacing;
  // kMaxThemeScale, 64 * kOne, fits.
  w.U32(static_cast<uint32_t>(static_cast<uint64_t>(t.m_horzScale)));
  w.Color(t.m_textColor);
  w.Float(t.m_lineSpacing);
  w.I32(t.m_marginLeft);
  w.I32(t.m_marginTop);
  w.I32(t.m_marginRight);
  w.I32(t.m_marginBottom);
  w.I32(t.m_pageGap);
  w.Color(t.m_backColor);
  w.Color(t.m_lineColor);
  w.Float(t.m_lineWidth);
  w.I32(static_cast<int32_t>(t.m_pageNumberPos));
  w.String(t.m_markPath, kThemePathMax);
  w.I32(t.m_markX);
  w.I32(t.m_markY);
  return w.Take();
}

bool ReadThemeBlob(const uint8_t* bytes, size_t length, Theme& theme, FontCatalogue& catalogue) {
  // A null pointer counts as an empty blob, so the first read fails and the answer is false.
  BlobReader r(bytes, bytes ? length : 0);
  // Starting from the caller's values lets a shorter blob keep the defaults for the fields it
  // lacks.
  Theme t = theme;
  uint32_t tab, blanks, style, scale;
  if (!r.String(t.m_name, kThemeNameMax) || !r.String(t.m_texturePath, kThemePathMax) || !r.U16(tab) ||
      !r.U16(blanks) || !r.I32(t.m_pageWidth) || !r.I32(t.m_pageHeight) || !r.String(t.m_faceName, kThemeFaceNameMax) ||
      !r.U32(style) || !r.I32(t.m_fontSize) || !r.U32(scale)) {
    return false;
  }
  t.m_tabWidth = static_cast<int32_t>(tab);
  t.m_paragraphBlanks = blanks != 0 ? ParagraphIndent::TwoEm : ParagraphIndent::None;
  t.m_fontStyle = style;
  t.m_horzScale = static_cast<int64_t>(scale);  // the upper half stays 0
  if (!r.Color(t.m_textColor) || !r.Float(t.m_lineSpacing) || !r.I32(t.m_marginLeft) || !r.I32(t.m_marginTop) ||
      !r.I32(t.m_marginRight) || !r.I32(t.m_marginBottom) || !r.I32(t.m_pageGap) || !r.Color(t.m_backColor) ||
      !r.Color(t.m_lineColor) || !r.Float(t.m_lineWidth)) {
    return false;
  }
  // A blob may end here or after the corner, but not in between: one to three bytes left over make
  // the corner's read fail.
  if (!r.AtEnd()) {
    int32_t corner = 0;
    if (!r.I32(corner)) return false;
    t.m_pageNumberPos = PageNumberCornerFromStored(corner);
    if (!r.AtEnd()) {
      if (!r.String(t.m_markPath, kThemePathMax) || !r.I32(t.m_markX) || !r.I32(t.m_markY)) return false;
    }
  }
  // The face is looked up only once the whole blob has proved sound.
  const std::u16string faceName = t.m_faceName;
  // The view points into the local copy because SetThemeFont assigns t.m_faceName.
  SetThemeFont(catalogue, t, faceName.empty() ? std::nullopt : std::optional<std::u16string_view>(faceName),
               t.m_fontSize, t.m_fontStyle);
  // SetThemeFont has filled in the default face's family name. Emptying it again keeps the theme
  // on the default face when it is next stored and read, and keeps its bytes unchanged for the
  // merge.
  if (faceName.empty()) t.m_faceName = faceName;
  theme = std::move(t);
  return true;
}

}  // namespace folivra
