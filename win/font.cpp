/*
 * Makes a GDI font from a face, a 96 DPI pixel height and a character set at a given resolution,
 * and remakes it when the resolution changes. SetDpi keeps the previous handle alive until the
 * next change, and the destructor frees both.
 */
#include "win/font.h"

#include "win/dpi.h"

namespace torvane::win {

Font::Font(const wchar_t* face, int pixelHeight, BYTE charSet, int dpi)
    : face_(face), pixelHeight_(pixelHeight), charSet_(charSet), dpi_(dpi > 0 ? dpi : WindowDpi(nullptr)) {
    Make();
}

Font::~Font() {
    if (font_) DeleteObject(font_);
    if (retired_) DeleteObject(retired_);
}

void Font::Make() {
    // A negative height asks for that character height in pixels, scaled to dpi_.
    font_ = CreateFontW(-ScaleForDpi(pixelHeight_, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charSet_,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face_);
}

bool Font::SetDpi(int dpi) {
    if (!face_ || dpi <= 0 || dpi == dpi_) return false;
    if (retired_) DeleteObject(retired_);
    retired_ = font_;
    dpi_ = dpi;
    Make();
    return true;
}

void Font::ApplyTo(HWND window) const {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
}

}  // namespace torvane::win
