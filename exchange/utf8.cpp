/*
 * Checks, measures and decodes UTF-8 one character at a time, and names code points for messages.
 * FirstInvalidUtf8 does the full validation. Utf8Length and DecodeUtf8 expect text it has
 * accepted, and they guard only against running past the end.
 */
#include "exchange/utf8.h"

#include <cstdio>

namespace torvane::exchange {

size_t FirstInvalidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        // Lead bytes C0 and C1 could only start overlong two-byte forms, so the range starts at
        // C2. F4 is the highest lead byte that can reach U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2, code = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, code = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, code = c & 0x07, least = 0x10000;
        } else {
            return i;
        }
        if (i + length > n) return i;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return i;
            code = (code << 6) | (t & 0x3F);
        }
        // least refuses overlong forms: E0 80 80 decodes to 0, which is below 0x800, so the
        // position of E0 is returned.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

size_t Utf8Length(std::string_view text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A lead byte near the end is clipped to the bytes that are left, so a caller slicing the text
    // never runs past its end.
    return i + length <= text.size() ? length : text.size() - i;
}

char32_t DecodeUtf8(std::string_view character) {
    if (character.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(character[0]);
    if (c < 0x80) return c;
    char32_t code = c & (character.size() == 2 ? 0x1F : character.size() == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < character.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return code;
}

std::string CodePointName(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace torvane::exchange
