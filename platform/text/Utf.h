#pragma once
// Conversions between the UTF-8 text the game stores and the UTF-16 code units that shaping,
// measuring and character counting work in. Malformed input never fails: each bad sequence
// becomes U+FFFD.
#include <string>
#include <string_view>

namespace Engine {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace Engine
