/*
 * Runs the list merge on small lists written as text. Items turns a case's base, mine and theirs
 * into nested MergeItems through the recursive Parse, MergeLists joins the three, and Text writes
 * the outcome in the same notation, so that one string comparison covers order, values and
 * children. The base is what tells a removal from an addition: a key missing on one side was
 * removed there if the base has it, and added by the other side if not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ThreeWayMerge.h"

namespace folivra {
namespace {

// Items written as "key" or "key=value"; a folder's children in brackets: "f[a,b]".
std::vector<MergeItem> Parse(const std::u16string& text, size_t& at) {
  // Reads one level of the list and leaves a closing ']' to the caller. The position is shared
  // down the recursion, so reading goes on where the inner level stopped.
  std::vector<MergeItem> items;
  while (at < text.size() && text[at] != u']') {
    MergeItem item;
    while (at < text.size() && text[at] != u',' && text[at] != u'[' && text[at] != u']' && text[at] != u'=') {
      item.key += text[at++];
    }
    // A value runs to the next ',' or ']' and would swallow a '[', so an item is written with a
    // value or with children, not both.
    if (at < text.size() && text[at] == u'=') {
      ++at;
      while (at < text.size() && text[at] != u',' && text[at] != u']') item.value.push_back(static_cast<uint8_t>(text[at++]));
    }
    if (at < text.size() && text[at] == u'[') {
      ++at;
      item.children = Parse(text, at);
      // In "f[a,b],g" the inner call stops at the bracket; stepping over it lets the outer loop
      // see the comma before g.
      ++at;  // ']'
    }
    items.push_back(std::move(item));
    if (at < text.size() && text[at] == u',') ++at;
  }
  return items;
}

std::vector<MergeItem> Items(const std::u16string& text) {
  size_t at = 0;
  return Parse(text, at);
}

// Writes a list back in the notation Parse reads; an empty value or child list leaves no mark.
std::u16string Text(const std::vector<MergeItem>& items) {
  std::u16string text;
  for (const MergeItem& item : items) {
    if (!text.empty()) text += u',';
    text += item.key;
    if (!item.value.empty()) {
      text += u'=';
      for (uint8_t b : item.value) text += static_cast<char16_t>(b);
    }
    if (!item.children.empty()) text += u'[' + Text(item.children) + u']';
  }
  return text;
}

struct MergeCase {
  const char* what;
  std::u16string base, mine, theirs, merged;
};

TEST(ThreeWayMergeTest, KeepsTheChangesOfBothSides) {
  const MergeCase cases[] = {
      {"only mine changed: mine, order and all", u"a,b,c", u"c,a,b", u"a,b,c", u"c,a,b"},
      {"only theirs changed", u"a,b", u"a,b", u"b,a,x", u"b,a,x"},
      {"both added at the end: theirs first", u"a", u"a,m", u"a,t", u"a,t,m"},
      {"mine added in the middle", u"a,b", u"a,m,b", u"a,b,t", u"a,m,b,t"},
      {"mine added at the front", u"a", u"m,a", u"a,t", u"m,a,t"},
      {"I removed one they kept", u"a,b,c", u"a,c", u"a,b,c,t", u"a,c,t"},
      {"they removed one I kept", u"a,b,c", u"a,b,c,m", u"a,c", u"a,c,m"},
      {"both removed the same", u"a,b", u"a,m", u"a", u"a,m"},
      {"my changed value wins", u"a=1,b=1", u"a=2,b=1,m", u"a=3,b=3", u"a=2,b=3,m"},
      {"their changed value stays", u"a=1", u"a=1,m", u"a=3", u"a=3,m"},
      {"both added the same key: one item", u"a", u"a,x=1", u"a,x=2", u"a,x=1"},
      {"renamed by me: old gone, new there", u"a,b", u"a,B", u"a,b,t", u"a,t,B"},
      // Keys begin with their kind (F folder, B book): an item of the same kind, value and children is a rename.
      {"renamed by me while they added inside it: theirs kept in mine", u"Fold[a],g", u"Fnew[a],g", u"Fold[a,t],g",
       u"Fnew[a,t],g"},
      {"renamed by me, untouched by them: at its place", u"Fa,Fb,Fc", u"Fa,Fr,Fc", u"Fa,Fb,Fc,Ft", u"Fa,Fr,Fc,Ft"},
      {"a book I renamed keeps the value they gave it", u"Bx=1,By=2", u"Bz=1,By=2", u"Bx=5,By=2", u"Bz=5,By=2"},
      {"removed and another added, not alike: no rename", u"Fold[a],g", u"Fnew[b],g", u"Fold[a,t],g", u"Fnew[b],g"},
      {"equal keys told apart by order", u"d,d", u"d,d,d", u"d", u"d,d"},
      {"children merged inside a folder both kept", u"f[a]", u"f[a,m]", u"f[a,t],g", u"f[a,t,m],g"},
      {"a folder they removed is gone with my additions to it", u"f[a],g", u"f[a,m],g,x", u"g", u"g,x"},
  };
  for (const MergeCase& c : cases) {
    EXPECT_EQ(Text(MergeLists(Items(c.base), Items(c.mine), Items(c.theirs))), c.merged) << c.what;
  }
}

}  // namespace
}  // namespace folivra
