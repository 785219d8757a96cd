// The fold tables, built from the ranges of the code charts: most capitals are a fixed distance from their small
// letters or alternate with them, capital first.

#include "search/TextFold.h"

#include <array>
#include <memory>
#include <mutex>

namespace folivra {
namespace {

using Table = std::array<char16_t, 65536>;

// Capital at every even (or odd, `oddCapital`) unit of [first, last], its small letter right after it.
void Alternating(Table& t, int first, int last, bool oddCapital = false) {
  for (int c = first; c < last; ++c) {
    if ((c % 2 == 1) == oddCapital) t[c] = static_cast<char16_t>(c + 1);
  }
}

// Capitals [first, last] a fixed distance below their small letters.
void Shifted(Table& t, int first, int last, int distance) {
  for (int c = first; c <= last; ++c) t[c] = static_cast<char16_t>(c + distance);
}

void AddCaseFolding(Table& t) {
  // Latin.
  Shifted(t, 'A', 'Z', 0x20);
  Shifted(t, 0x00C0, 0x00DE, 0x20);
  t[0x00D7] = 0x00D7;  // the multiplication sign sits among the capitals
  t[0x00B5] = 0x03BC;  // micro sign: mu
  Alternating(t, 0x0100, 0x012F);
  t[0x0130] = 'i';
  Alternating(t, 0x0132, 0x0137);
  Alternating(t, 0x0139, 0x0148, true);
  Alternating(t, 0x014A, 0x0177);
  t[0x0178] = 0x00FF;
  Alternating(t, 0x0179, 0x017E, true);
  t[0x017F] = 's';  // long s
  t[0x01C4] = t[0x01C5] = 0x01C6;
  t[0x01C7] = t[0x01C8] = 0x01C9;
  t[0x01CA] = t[0x01CB] = 0x01CC;
  Alternating(t, 0x01CD, 0x01DC, true);
  Alternating(t, 0x01DE, 0x01EF);
  t[0x01F1] = t[0x01F2] = 0x01F3;
  Alternating(t, 0x01F4, 0x01F5);
  Alternating(t, 0x01F8, 0x021F);
  Alternating(t, 0x0222, 0x0233);
  Alternating(t, 0x0246, 0x024F);
  Alternating(t, 0x1E00, 0x1E95);
  t[0x1E9E] = 0x00DF;  // capital sharp s
  Alternating(t, 0x1EA0, 0x1EFF);

  // Greek.
  t[0x0386] = 0x03AC;
  Shifted(t, 0x0388, 0x038A, 0x25);
  t[0x038C] = 0x03CC;
  Shifted(t, 0x038E, 0x038F, 0x3F);
  Shifted(t, 0x0391, 0x03A1, 0x20);
  Shifted(t, 0x03A3, 0x03AB, 0x20);
  t[0x03C2] = 0x03C3;  // final sigma
  Alternating(t, 0x03D8, 0x03EF);
  t[0x03F4] = 0x03B8;
  t[0x03F7] = 0x03F8;
  t[0x03F9] = 0x03F2;
  t[0x03FA] = 0x03FB;
  // Polytonic capitals stand eight below their small letters in the rows that have both.
  for (int row : {0x1F00, 0x1F10, 0x1F20, 0x1F30, 0x1F40, 0x1F60, 0x1F80, 0x1F90, 0x1FA0}) {
    Shifted(t, row + 8, row + 15, -8);
  }
  t[0x1F4E] = 0x1F4E;
  t[0x1F4F] = 0x1F4F;
  for (int c : {0x1F59, 0x1F5B, 0x1F5D, 0x1F5F}) t[c] = static_cast<char16_t>(c - 8);
  Shifted(t, 0x1FB8, 0x1FB9, -8);
  Shifted(t, 0x1FD8, 0x1FD9, -8);
  Shifted(t, 0x1FE8, 0x1FE9, -8);

  // Cyrillic.
  Shifted(t, 0x0400, 0x040F, 0x50);
  Shifted(t, 0x0410, 0x042F, 0x20);
  Alternating(t, 0x0460, 0x0481);
  Alternating(t, 0x048A, 0x04BF);
  t[0x04C0] = 0x04CF;
  Alternating(t, 0x04C1, 0x04CE, true);
  Alternating(t, 0x04D0, 0x052F);
}

void AddWidthFolding(Table& t) {
  for (int c = 0xFF01; c <= 0xFF5E; ++c) t[c] = t[c - 0xFF01 + 0x21];
  t[0x3000] = ' ';
  t[0xFF5F] = 0x2985;
  t[0xFF60] = 0x2986;
  t[0xFF61] = 0x3002;
  t[0xFF62] = 0x300C;
  t[0xFF63] = 0x300D;
  t[0xFF64] = 0x3001;
  t[0xFF65] = 0x30FB;
  // Half-width katakana FF66-FF9D in their order, then the two sound marks.
  static constexpr char16_t kKatakana[] =
      u"\u30F2\u30A1\u30A3\u30A5\u30A7\u30A9\u30E3\u30E5\u30E7\u30C3\u30FC\u30A2\u30A4\u30A6\u30A8\u30AA\u30AB"
      u"\u30AD\u30AF\u30B1\u30B3\u30B5\u30B7\u30B9\u30BB\u30BD\u30BF\u30C1\u30C4\u30C6\u30C8\u30CA\u30CB\u30CC"
      u"\u30CD\u30CE\u30CF\u30D2\u30D5\u30D8\u30DB\u30DE\u30DF\u30E0\u30E1\u30E2\u30E4\u30E6\u30E8\u30E9\u30EA"
      u"\u30EB\u30EC\u30ED\u30EF\u30F3\u309B\u309C";
  for (int i = 0; i < 58; ++i) t[0xFF66 + i] = kKatakana[i];
  static constexpr char16_t kSigns[] = u"\u00A2\u00A3\u00AC\u00AF\u00A6\u00A5\u20A9";
  for (int i = 0; i < 7; ++i) t[0xFFE0 + i] = kSigns[i];
}

std::unique_ptr<Table> MakeTable(uint32_t flags) {
  auto t = std::make_unique<Table>();
  for (int c = 0; c < 65536; ++c) (*t)[c] = static_cast<char16_t>(c);
  if (flags & kFoldCase) AddCaseFolding(*t);
  // Width folding first maps a full-width letter to its ASCII letter, whose case folding then applies.
  if (flags & kFoldWidth) AddWidthFolding(*t);
  return t;
}

}  // namespace

const char16_t* FoldTable(uint32_t flags) {
  static std::once_flag once[4];
  static std::unique_ptr<Table> tables[4];
  const uint32_t i = flags & 3;
  std::call_once(once[i], [i] { tables[i] = MakeTable(i); });
  return tables[i]->data();
}

}  // namespace folivra
