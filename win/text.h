#pragma once
// Record text is Shift_JIS bytes; Win32 controls are Unicode. Conversions happen here, with
// code page 932 named explicitly so the result never depends on the thread's code page.
#include <string>

namespace torvane::win {

std::wstring ToWide(const std::string& sjis);
std::string ToSjis(const std::wstring& wide);
// As ToSjis, but false (and sjis untouched) when a character has no Shift_JIS code and would
// become "?" or a look-alike.
bool ToSjisExactly(const std::wstring& wide, std::string& sjis);
// The first character of the text that has no Shift_JIS code (a surrogate pair whole); false
// when every one has.
bool FindUnstorable(const std::wstring& wide, char32_t& character);
// What the user is told when such a character was typed or pasted: the character itself and its
// code, for a character that shows nothing of its own (a no-break space, a combining mark).
std::wstring UnstorableMessage(char32_t character);
// The text of a window or control, as Shift_JIS.
std::string GetWindowTextSjis(void* hwnd);
void SetWindowTextSjis(void* hwnd, const std::string& sjis);

}  // namespace torvane::win
