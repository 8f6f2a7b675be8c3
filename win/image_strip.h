#pragma once
// A bitmap resource of square images side by side, magenta (255, 0, 255) transparent, as the
// tool-bar and tree images are kept, as an image list for the controls and menus. Each strip is
// drawn at 100, 150 and 200 % (res/resource.h); the strip follows its window's resolution.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

namespace torvane::win {

class ImageStrip {
public:
    // size: one image's side at 96 DPI. An empty strip (no images) when the resource is missing.
    explicit ImageStrip(int bitmapId, int size = 16, int dpi = 96);
    ~ImageStrip();
    ImageStrip(const ImageStrip&) = delete;
    ImageStrip& operator=(const ImageStrip&) = delete;

    // Loads the drawing for dpi into the same image list, so every control and menu holding
    // the list keeps it; they must be told the new size (TB_SETIMAGELIST, TVM_SETIMAGELIST ...).
    // True when the images changed.
    bool SetDpi(int dpi);

    HIMAGELIST List() const { return list_; }
    int Count() const { return count_; }
    // One image's side in pixels, as drawn now.
    int Size() const { return size_; }

private:
    bool Load(int percent);

    int bitmapId_;
    int baseSize_;
    int percent_ = 0;
    int size_;
    int count_ = 0;
    HIMAGELIST list_ = nullptr;
};

}  // namespace torvane::win
