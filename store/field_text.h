#pragma once
// What the windows refuse before it reaches a record, decided apart from them: a character the
// data file cannot hold is named to the user, and a folder name must survive the round trip
// through a record's category path.
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

// The character starting at text[at] (a surrogate pair read whole; a lone surrogate is itself)
// and, in `length`, how many code units it takes.
char32_t CodePointAt(std::u16string_view text, size_t at, size_t& length);

// "U+20AC": how a message names a character the user may not be able to see (a combining mark,
// a no-break space).
std::string CharacterCode(char32_t character);

// Where `now` differs from `before`: the characters now[first, first + length) replaced the
// rest of before, a surrogate pair counted whole. What a keystroke or a paste put in.
struct TextChange {
    size_t first = 0;
    size_t length = 0;
};
TextChange ChangedRange(std::u16string_view before, std::u16string_view now);

enum class FolderNameFault { None, Empty, Backslash };

// A folder name (Shift_JIS) that a category path cannot carry: an empty or blank one vanishes
// from the path, and a "\" splits it into two folders. A "\" that is the second byte of a
// double-byte character is part of that character.
FolderNameFault CheckFolderName(std::string_view name);

}  // namespace torvane
