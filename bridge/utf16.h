#pragma once
// Java strings are UTF-16; the game's texts are UTF-8.
#include <string>
#include <string_view>

namespace bridge {

// Real UTF-8 (U+0000 as one zero byte, pairs as one four-byte sequence); a lone surrogate
// becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

}  // namespace bridge
