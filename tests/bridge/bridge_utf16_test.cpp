// Java's UTF-16 strings converted to real UTF-8.
#include <gtest/gtest.h>

#include "bridge/utf16.h"

namespace {

// U+07FF and U+0800 sit on either side of the step from two bytes to three. A surrogate without
// its partner becomes U+FFFD, the bytes ef bf bd. In D834 D834 DD1E only the first unit is
// replaced; the second must still pair with DD1E.
TEST(BridgeUtf16, EncodesEveryPlaneAndReplacesLoneSurrogates) {
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"", ""},
      {u"calling", "calling"},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {u"\u00e9", "\xc3\xa9"},
      {u"\u07ff\u0800", "\xdf\xbf\xe0\xa0\x80"},
      {u"\u2603", "\xe2\x98\x83"},
      {u"\uffff", "\xef\xbf\xbf"},
      {u"\U0001D11E", "\xf0\x9d\x84\x9e"},
      {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
      {std::u16string{0xD834}, "\xef\xbf\xbd"},
      {std::u16string{0xDD1E, 0xD834}, "\xef\xbf\xbd\xef\xbf\xbd"},
      {std::u16string{u'x', 0xD834, u'y'}, "x\xef\xbf\xbdy"},
      {std::u16string{0xD834, 0xD834, 0xDD1E}, "\xef\xbf\xbd\xf0\x9d\x84\x9e"},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(bridge::utf8_from_utf16(in), out);
}

}  // namespace
