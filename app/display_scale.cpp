/*
 * Scales layout sizes between resolutions, rounding to nearest, and picks the image set for a
 * resolution.
 */
#include "app/display_scale.h"

#include <cstdint>

namespace torvane {

int RescaleDpi(int value, int fromDpi, int toDpi) {
    if (fromDpi <= 0 || toDpi <= 0) return value;
    // Widened so value times DPI cannot overflow: 10 to 120 DPI gives 1248/96 = 13.
    const int64_t product = static_cast<int64_t>(value) * toDpi;
    const int64_t half = fromDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / fromDpi : (product - half) / fromDpi);
}

int ScaleForDpi(int value, int dpi) {
    return RescaleDpi(value, kDesignDpi, dpi);
}

int ImagePercentForDpi(int dpi) {
    if (dpi <= kDesignDpi) return 100;
    if (dpi <= kDesignDpi * 3 / 2) return 150;
    return 200;
}

}  // namespace torvane
