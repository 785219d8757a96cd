#pragma once
// How common an ideograph is in everyday Chinese text: 2 for the few hundred most used, 1 for the rest of the
// three thousand or so that make up nearly all of it, 0 for any other character.

namespace folivra {

int HanziCommonness(char16_t c);

}  // namespace folivra
