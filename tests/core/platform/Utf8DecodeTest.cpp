#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/Memory.h"

namespace folivra {
namespace {

// The eight-byte ASCII path must agree with the byte-at-a-time path wherever a run of ASCII is broken.
TEST(Utf8Decode, StrictAndReplacingDecodersAgreeAroundAsciiRuns) {
  const std::string ascii = "0123456789abcdefghij";
  const struct {
    std::string inserted;
    std::u16string decoded;
    bool valid;
  } cases[] = {
      {"\xc3\xa9", u"\u00e9", true}, {"\xe4\xb8\xad", u"\u4e2d", true},    {"\xf0\x9f\x98\x80", u"\U0001F600", true},
      {"\xff", u"\ufffd", false},    {"\xe4\xb8", u"\ufffd\ufffd", false}, {"\xc0\x80", u"\ufffd\ufffd", false},
  };
  for (const auto& c : cases) {
    for (size_t at = 0; at <= ascii.size(); at += 3) {
      const std::string bytes = ascii.substr(0, at) + c.inserted + ascii.substr(at);
      const std::u16string expected = Utf8ToUtf16(ascii.substr(0, at)) + c.decoded + Utf8ToUtf16(ascii.substr(at));
      EXPECT_EQ(Utf8ToUtf16(bytes), expected) << at;
      const auto strict = ValidUtf8ToUtf16(bytes);
      EXPECT_EQ(strict.has_value(), c.valid) << at;
      EXPECT_EQ(IsValidUtf8(bytes), c.valid) << "the check without a copy agrees, " << at;
      if (strict) {
        EXPECT_EQ(*strict, expected) << at;
      }
    }
  }
  // A sequence cut by the end of the input.
  EXPECT_EQ(Utf8ToUtf16(ascii + "\xf0\x9f\x98"), Utf8ToUtf16(ascii) + u"\ufffd\ufffd\ufffd");
  EXPECT_FALSE(ValidUtf8ToUtf16(ascii + "\xf0\x9f\x98").has_value());
  EXPECT_FALSE(IsValidUtf8(ascii + "\xf0\x9f\x98"));
  // Surrogates and code points past U+10FFFF are not UTF-8 either.
  for (const char* bad : {"\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(IsValidUtf8(ascii + bad));
    EXPECT_EQ(IsValidUtf8(ascii + bad), ValidUtf8ToUtf16(ascii + bad).has_value());
  }
}

TEST(Utf8Decode, LargeBufferReservationKeepsContents) {
  std::u16string text = u"kept";
  ReserveLarge(text, size_t{8} << 20);
  EXPECT_EQ(text, u"kept");
  EXPECT_GE(text.capacity(), size_t{8} << 20);
  // Growing to the full reserved length writes through the buffer, and the new characters start
  // right after "kept".
  text.resize(size_t{8} << 20, u'x');
  EXPECT_EQ(text.substr(0, 5), u"keptx");
}

}  // namespace
}  // namespace folivra
