#pragma once
// A font the form owns, made from a face name, a height in pixels at 96 dots per inch and a
// character set (the dialog manager ignores a template's character set), drawn at the
// resolution of the display its window is on.
#include <windows.h>

namespace torvane::win {

class Font {
public:
    Font() = default;
    // dpi 0: the system's, for a font made before its window.
    Font(const wchar_t* face, int pixelHeight, BYTE charSet = SHIFTJIS_CHARSET, int dpi = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT Handle() const { return font_; }
    int Dpi() const { return dpi_; }
    // Makes the font again for a window now at dpi. True when it changed: the caller gives the
    // new handle to its controls. The old one stays valid until the next change, so controls
    // still holding it never draw with a deleted font.
    bool SetDpi(int dpi);
    // Gives the font to a window and all its child controls.
    void ApplyTo(HWND window) const;

private:
    void Make();

    const wchar_t* face_ = nullptr;
    int pixelHeight_ = 0;
    BYTE charSet_ = DEFAULT_CHARSET;
    int dpi_ = 0;
    HFONT font_ = nullptr;
    HFONT retired_ = nullptr;
};

// The forms' font: "ＭＳ Ｐゴシック", 12 pixels, Shift_JIS.
inline constexpr wchar_t kFormFontFace[] = L"ＭＳ Ｐゴシック";
inline constexpr int kFormFontHeight = 12;

}  // namespace torvane::win
