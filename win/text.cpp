/*
 * Converts between Shift_JIS bytes and UTF-16 through code page 932, and finds characters that
 * Shift_JIS cannot hold. Each conversion measures its output with a first call and fills it with a
 * second. ToSjisExactly adds WC_NO_BEST_FIT_CHARS and the default-character flag, so that a lossy
 * conversion fails instead of substituting. FindUnstorable runs a binary search over prefixes
 * using ToSjisExactly, and UnstorableMessage turns the character it finds into the text shown to
 * the user.
 */
#include "win/text.h"

#include <windows.h>

#include <string_view>

#include "store/field_text.h"

namespace torvane::win {

namespace {
constexpr UINT kCodePage = 932;
}

std::wstring ToWide(const std::string& sjis) {
    // A zero-length input makes the conversion call fail, so empty text returns early.
    if (sjis.empty()) return {};
    const int n = MultiByteToWideChar(kCodePage, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kCodePage, 0, sjis.data(), static_cast<int>(sjis.size()), out.data(), n);
    return out;
}

std::string ToSjis(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool ToSjisExactly(const std::wstring& wide, std::string& sjis) {
    if (wide.empty()) {
        sjis.clear();
        return true;
    }
    BOOL usedDefault = FALSE;
    const int size = static_cast<int>(wide.size());
    const int n =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    // A failed or lossy conversion returns false before sjis is touched.
    if (n <= 0 || usedDefault) return false;
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), n, nullptr, nullptr);
    sjis = std::move(out);
    return true;
}

// The shortest beginning of the text that fails to convert ends with the character: found in
// a few conversions even in a memo of megabytes.
bool FindUnstorable(const std::wstring& wide, char32_t& character) {
    std::string ignored;
    if (ToSjisExactly(wide, ignored)) return false;
    // The empty prefix always converts, so good = 0 starts valid; the loop keeps good converting
    // and bad failing.
    size_t good = 0;  // a beginning that converts
    size_t bad = wide.size();  // one that does not
    // With 10 units and an unstorable unit at index 6: middle 5 converts, so good = 5; middle 7
    // fails, so bad = 7; middle 6 converts, so good = 6; the loop stops with bad = 7 and at = 6.
    while (bad - good > 1) {
        const size_t middle = good + (bad - good) / 2;
        (ToSjisExactly(wide.substr(0, middle), ignored) ? good : bad) = middle;
    }
    // A surrogate pair fails only whole: it may begin one unit before the end.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
    size_t at = bad - 1;
    size_t length = 0;
    // If CodePointAt reports a value of 0x10000 or more starting at at - 1, a pair begins there,
    // so at steps back to report the whole character.
    if (at > 0 && CodePointAt(text, at - 1, length) >= 0x10000) --at;
    character = CodePointAt(text, at, length);
    return true;
}

std::wstring UnstorableMessage(char32_t character) {
    std::wstring shown;
    if (character >= 0x10000) {
        // Encodes the character back into a UTF-16 pair: 0x20000 gives 0xD840 followed by 0xDC00.
        shown += static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
        shown += static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
        shown += static_cast<wchar_t>(character);
    }
    return L"「" + shown + L"」(" + ToWide(CharacterCode(character)) +
           L") はデータファイルに保存できない文字です。\r\nこの文字は入力できません";
}

std::string GetWindowTextSjis(void* hwnd) {
    const HWND h = static_cast<HWND>(hwnd);
    const int len = GetWindowTextLengthW(h);
    // One extra unit leaves room for the terminating null.
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    const int got = GetWindowTextW(h, text.data(), len + 1);
    // Resizing to the count actually copied drops the null and any shortfall.
    text.resize(static_cast<size_t>(got));
    return ToSjis(text);
}

void SetWindowTextSjis(void* hwnd, const std::string& sjis) {
    SetWindowTextW(static_cast<HWND>(hwnd), ToWide(sjis).c_str());
}

}  // namespace torvane::win
