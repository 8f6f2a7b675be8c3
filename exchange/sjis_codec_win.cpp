/*
 * Converts between UTF-8 and Shift_JIS through the Windows code page 932 conversions, going
 * through a UTF-16 string that Widen builds in both directions. Pure ASCII text is appended
 * unchanged, because it reads the same in both encodings. Each conversion first asks the system
 * for the length, then converts into that much space at the end of out. As a result, out grows
 * only after the conversion is known to succeed.
 */
#include <windows.h>

#include <algorithm>

#include "exchange/sjis_codec.h"

namespace torvane::exchange {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::wstring Widen(UINT codePage, std::string_view text, bool& ok) {
    ok = true;
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS makes a malformed byte sequence fail with a length of zero instead of
    // becoming a replacement character, so bytes that are not text in the code page come back as
    // not ok.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) {
        ok = false;
        return {};
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

class WinSjisCodec : public ISjisCodec {
public:
    // Without WC_NO_BEST_FIT_CHARS Windows writes "e" for "é" and reports nothing.
    bool ToSjis(std::string_view utf8, std::string& out) const override {
        if (IsAscii(utf8)) {
            out.append(utf8);
            return true;
        }
        bool ok = false;
        const std::wstring wide = Widen(CP_UTF8, utf8, ok);
        if (!ok) return false;
        const int size = static_cast<int>(wide.size());
        BOOL usedDefault = FALSE;
        const int length =
            WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
        // usedDefault turns true when some character has no code page 932 form, and the whole text
        // is then refused with out untouched.
        if (length <= 0 || usedDefault) return false;
        const size_t start = out.size();
        // The second call writes straight into the grown string; its length was fixed by the first
        // call on the same input.
        out.resize(start + static_cast<size_t>(length));
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data() + start, length, nullptr, nullptr);
        return true;
    }

    bool ToUtf8(std::string_view sjis, std::string& out) const override {
        if (IsAscii(sjis)) {
            out.append(sjis);
            return true;
        }
        bool ok = false;
        const std::wstring wide = Widen(932, sjis, ok);
        if (!ok) return false;
        const int size = static_cast<int>(wide.size());
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
        if (length <= 0) return false;
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(length));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data() + start, length, nullptr, nullptr);
        return true;
    }
};

}  // namespace

const ISjisCodec& PlatformSjisCodec() {
    static const WinSjisCodec codec;
    return codec;
}

}  // namespace torvane::exchange
