#pragma once
// Walking UTF-8 text character by character.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvane::exchange {

// The position of the first byte that is not part of well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included), or npos.
size_t FirstInvalidUtf8(std::string_view text);
// The length of the character at i of well-formed text (1 to 4).
size_t Utf8Length(std::string_view text, size_t i);
// The code point of one well-formed character.
char32_t DecodeUtf8(std::string_view character);
// "U+000A".
std::string CodePointName(char32_t code);

}  // namespace torvane::exchange
