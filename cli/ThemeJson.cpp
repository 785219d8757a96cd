/*
 * Turns JSON text into theme values, all or nothing: the fields are read into a copy of the
 * caller's theme, which replaces the original only after the last check. The reader keeps the
 * first failure, and from then on its reads leave their targets as they are, so the list of fields
 * runs straight through and the error is looked at once, at its end. The font is settled after
 * that, because it needs the name, size and style already read.
 */
#include "ThemeJson.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdint>
#include <limits>

#include "fonts/FontCatalogue.h"

namespace folivra {

namespace {

class FieldReader {
 public:
  explicit FieldReader(const QJsonObject& object) : m_object(object) {}

  const std::string& Error() const { return m_error; }

  // Goes through Int64 with the present value as the start, so an absent or refused field comes
  // back unchanged and passes the range check; 3000000000 fits 64 bits but is refused here.
  void Int32(const char* name, int32_t& out) {
    int64_t value = out;
    Int64(name, value);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
      Fail(name, "is out of range");
      return;
    }
    out = static_cast<int32_t>(value);
  }

  void Int64(const char* name, int64_t& out) {
    const QJsonValue v = m_object.value(QLatin1String(name));
    // Null is not undefined: a key with null goes on to be refused, while an absent one keeps its
    // value.
    if (v.isUndefined() || !m_error.empty()) return;
    // Whole numbers within 64 bits are kept exactly; a fraction or an exponent is no integer here.
    const qint64 whole = v.toInteger(std::numeric_limits<qint64>::min());
    // The smallest 64-bit value doubles as the mark for no integer, so the double is compared too:
    // 1.5 yields the mark but differs from it and is refused, while -9223372036854775808 itself
    // equals it and passes.
    if (!v.isDouble() || (whole == std::numeric_limits<qint64>::min() && v.toDouble() != static_cast<double>(whole))) {
      Fail(name, "is not a whole number");
      return;
    }
    out = whole;
  }

  void String(const char* name, std::u16string& out, size_t capacity) {
    const QJsonValue v = m_object.value(QLatin1String(name));
    if (v.isUndefined() || !m_error.empty()) return;
    if (!v.isString()) {
      Fail(name, "is not a string");
      return;
    }
    std::u16string text = v.toString().toStdU16String();
    // Counts UTF-16 units, so a character outside the basic plane takes two.
    if (text.size() > capacity) {
      Fail(name, "is longer than " + std::to_string(capacity) + " characters");
      return;
    }
    out = std::move(text);
  }

  void Color(const char* name, ThemeColor& out) {
    const QJsonValue v = m_object.value(QLatin1String(name));
    if (v.isUndefined() || !m_error.empty()) return;
    if (!v.isObject()) {
      Fail(name, "is not a colour {\"blue\",\"green\",\"red\",\"alpha\"}");
      return;
    }
    const QJsonObject c = v.toObject();
    // All four parts are required. They are written as they pass, so a bad red leaves blue and
    // green already changed; the target must therefore be a copy that is dropped on failure.
    uint8_t* parts[] = {&out.blue, &out.green, &out.red, &out.alpha};
    const char* names[] = {"blue", "green", "red", "alpha"};
    for (int i = 0; i < 4; ++i) {
      const QJsonValue part = c.value(QLatin1String(names[i]));
      const qint64 n = part.toInteger(-1);
      if (!part.isDouble() || n < 0 || n > 255) {
        Fail(name, std::string("has no ") + names[i] + " from 0 to 255");
        return;
      }
      *parts[i] = static_cast<uint8_t>(n);
    }
  }

 private:
  void Fail(const char* name, const std::string& why) {
    if (m_error.empty()) m_error = std::string(name) + " " + why;
  }

  // Held by reference: the object must outlive the reader.
  const QJsonObject& m_object;
  std::string m_error;
};

}  // namespace

bool LooksLikeJson(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

std::string ReadThemeJson(std::string_view text, Theme& theme, FontCatalogue& catalogue) {
  QJsonParseError parseError{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &parseError);
  if (document.isNull()) return "no JSON (" + parseError.errorString().toStdString() + ")";
  if (!document.isObject()) return "the JSON is not an object";
  const QJsonObject object = document.object();
  // Must name each field read below, and m_face, or a file that uses the field would be refused.
  static const char* const kKnown[] = {
      "m_texturePath", "m_name",          "m_tabWidth",     "m_paragraphBlanks", "m_pageWidth",
      "m_pageHeight",  "m_pageNumberPos", "m_face",         "m_faceName",        "m_fontStyle",
      "m_fontSize",    "m_horzScale",     "m_textColor",    "m_lineSpacing",     "m_marginLeft",
      "m_marginTop",   "m_marginRight",   "m_marginBottom", "m_pageGap",         "m_backColor",
      "m_lineColor",   "m_lineWidth",     "m_markPath",     "m_markX",           "m_markY"};
  for (const QString& key : object.keys()) {
    bool known = false;
    for (const char* name : kKnown) known = known || key == QLatin1String(name);
    if (!known) return "unknown field \"" + key.toStdString() + "\"";
  }

  Theme t = theme;
  FieldReader r(object);
  r.String("m_texturePath", t.m_texturePath, kThemePathMax);
  r.String("m_name", t.m_name, kThemeNameMax);
  r.Int32("m_tabWidth", t.m_tabWidth);
  int32_t blanks = static_cast<int32_t>(t.m_paragraphBlanks);
  r.Int32("m_paragraphBlanks", blanks);
  // Any number but 0, so 7 or -1 as well as 1, gives TwoEm.
  t.m_paragraphBlanks = blanks != 0 ? ParagraphIndent::TwoEm : ParagraphIndent::None;
  r.Int32("m_pageWidth", t.m_pageWidth);
  r.Int32("m_pageHeight", t.m_pageHeight);
  int32_t corner = static_cast<int32_t>(t.m_pageNumberPos);
  r.Int32("m_pageNumberPos", corner);
  t.m_pageNumberPos = PageNumberCornerFromStored(corner);
  r.String("m_faceName", t.m_faceName, kThemeFaceNameMax);
  // Read at 64 bits, since Int32 would refuse styles from 2147483648 up. The cast below would turn
  // 4294967296 into 0, so the wide value is kept and tested before the theme is handed over.
  int64_t style = t.m_fontStyle;
  r.Int64("m_fontStyle", style);
  t.m_fontStyle = static_cast<uint32_t>(style);
  r.Int32("m_fontSize", t.m_fontSize);
  r.Int64("m_horzScale", t.m_horzScale);
  r.Color("m_textColor", t.m_textColor);
  r.Int64("m_lineSpacing", t.m_lineSpacing);
  r.Int32("m_marginLeft", t.m_marginLeft);
  r.Int32("m_marginTop", t.m_marginTop);
  r.Int32("m_marginRight", t.m_marginRight);
  r.Int32("m_marginBottom", t.m_marginBottom);
  r.Int32("m_pageGap", t.m_pageGap);
  r.Color("m_backColor", t.m_backColor);
  r.Color("m_lineColor", t.m_lineColor);
  r.Int64("m_lineWidth", t.m_lineWidth);
  r.String("m_markPath", t.m_markPath, kThemePathMax);
  r.Int32("m_markX", t.m_markX);
  r.Int32("m_markY", t.m_markY);
  if (!r.Error().empty()) return r.Error();
  if (style < 0 || style > 0xffffffff) return "m_fontStyle is out of range";

  // As a stored theme finds its face: by name, or the code page's default without one.
  const std::u16string faceName = t.m_faceName;
  // The name is viewed from a copy, because the call may change t.m_faceName while it reads it.
  SetThemeFont(catalogue, t, faceName.empty() ? std::nullopt : std::optional<std::u16string_view>(faceName),
               t.m_fontSize, t.m_fontStyle);
  if (faceName.empty()) t.m_faceName = faceName;
  // The very face printed, when this machine has it.
  const QJsonValue face = object.value(QLatin1String("m_face"));
  if (face.isObject()) {
    const QJsonObject f = face.toObject();
    const QJsonValue index = f.value(QLatin1String("index"));
    // An m_face without a file string and a number, or one the catalogue does not have, is passed
    // over and the face found by name stays.
    if (f.value(QLatin1String("file")).isString() && index.isDouble()) {
      if (FontFace* exact = catalogue.FaceForFile(f.value(QLatin1String("file")).toString().toStdString(),
                                                  static_cast<int>(index.toInteger()))) {
        t.m_face = exact;
      }
    }
  } else if (!face.isUndefined() && !face.isNull()) {
    return "m_face is neither an object nor null";
  }
  theme = std::move(t);
  return "";
}

}  // namespace folivra
