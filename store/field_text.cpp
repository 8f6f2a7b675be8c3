/*
 * Text helpers for user input: decoding UTF-16 code points, showing a character as U+XXXX, finding
 * the span an edit changed without splitting surrogate pairs, and checking a Shift-JIS folder
 * name.
 */
#include "store/field_text.h"

#include <algorithm>
#include <cstdio>

#include "store/sjis.h"

namespace torvane {

char32_t CodePointAt(std::u16string_view text, size_t at, size_t& length) {
    length = at < text.size() ? 1 : 0;
    if (length == 0) return 0;
    const char16_t high = text[at];
    // A lone high or low surrogate is returned as itself with length 1; past the end, length is 0
    // and 0 is returned.
    if (high >= 0xD800 && high <= 0xDBFF && at + 1 < text.size()) {
        const char16_t low = text[at + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            length = 2;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        }
    }
    return high;
}

std::string CharacterCode(char32_t character) {
    char text[16];
    // At least four hex digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

TextChange ChangedRange(std::u16string_view before, std::u16string_view now) {
    const size_t shorter = std::min(before.size(), now.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == now[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
    // Never half a pair at either end: a pair whose other half changed changed whole.
    const auto isLow = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (prefix > 0 && prefix < now.size() && isLow(now[prefix])) --prefix;
    size_t end = now.size() - suffix;
    if (end > prefix && end < now.size() && isLow(now[end])) ++end;
    return TextChange{prefix, end - prefix};
}

FolderNameFault CheckFolderName(std::string_view name) {
    bool blank = true;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A lead byte with a following byte is skipped as a pair, so a trail byte equal to a
        // backslash is not taken for one; a lead byte at the end is checked as a single byte.
        if (IsLeadByte(byte) && i + 1 < name.size()) {
            blank = false;
            ++i;
            continue;
        }
        if (byte == '\\') return FolderNameFault::Backslash;
        if (byte > ' ') blank = false;
    }
    return blank ? FolderNameFault::Empty : FolderNameFault::None;
}

}  // namespace torvane
