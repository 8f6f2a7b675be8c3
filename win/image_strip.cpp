/*
 * Loads a bitmap strip resource at the scale that suits a DPI and keeps it in one image list. The
 * constructor calls SetDpi, which turns the DPI into a percent and reloads only when that percent
 * changes. Load picks the resource by an id offset, falls back to the unscaled strip, and then
 * either creates the list or resizes the existing one before adding the images.
 */
#include "win/image_strip.h"

#include "app/display_scale.h"
#include "res/resource.h"

namespace torvane::win {

namespace {

HBITMAP LoadStrip(int id) {
    return static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

}  // namespace

ImageStrip::ImageStrip(int bitmapId, int size, int dpi) : bitmapId_(bitmapId), baseSize_(size), size_(size) {
    SetDpi(dpi);
}

ImageStrip::~ImageStrip() {
    if (list_) ImageList_Destroy(list_);
}

bool ImageStrip::SetDpi(int dpi) {
    const int percent = ImagePercentForDpi(dpi);
    // percent_ starts at 0, so the constructor's call loads the strip for any other percent; an
    // unchanged percent returns false without reloading.
    if (percent == percent_ || baseSize_ <= 0) return false;
    return Load(percent);
}

bool ImageStrip::Load(int percent) {
    const int offset = percent == 200 ? IDB_OFFSET_200 : percent == 150 ? IDB_OFFSET_150 : 0;
    // For example, a base size of 16 at 150 % gives 24-pixel images.
    int size = baseSize_ * percent / 100;
    HBITMAP bitmap = LoadStrip(bitmapId_ + offset);
    if (!bitmap && offset) {
        // A strip with no larger drawing: small images are better than none.
        bitmap = LoadStrip(bitmapId_);
        size = baseSize_;
    }
    if (!bitmap) return false;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    // The images are square and side by side, so a strip 48 pixels wide at size 16 holds 3.
    const int count = info.bmWidth / size;
    if (!list_) {
        list_ = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, count, 0);
    } else {
        // Empties the list; the handle the controls hold stays the same.
        ImageList_SetIconSize(list_, size, size);
    }
    ImageList_AddMasked(list_, bitmap, RGB(255, 0, 255));
    DeleteObject(bitmap);
    percent_ = percent;
    size_ = size;
    count_ = count;
    return true;
}

}  // namespace torvane::win
