#pragma once
// Layout sizes are given in pixels of a 96 dots-per-inch display; a window on a display of
// another resolution (125 %, 150 %, 200 % scaling) draws them at its own. The arithmetic lives
// here, apart from any window, so that rounding and the choice of images are tested natively.
namespace torvane {

inline constexpr int kDesignDpi = 96;

// value x dpi / 96, rounded to the nearest pixel (halves away from zero), as MulDiv rounds.
int ScaleForDpi(int value, int dpi);
// A size measured at fromDpi, carried to toDpi: a user's splitter position when the window moves
// to another display.
int RescaleDpi(int value, int fromDpi, int toDpi);
// Which drawing of the images to use (100, 150 or 200 per cent): the nearest one that is not
// smaller than the display wants, up to the largest drawn. 125 % takes the 150 % pictures
// rather than blurring the 100 % ones upwards.
int ImagePercentForDpi(int dpi);

// One window's scale: sizes for 96 DPI in, pixels out.
class DisplayScale {
public:
    explicit DisplayScale(int dpi = kDesignDpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
    int Dpi() const { return dpi_; }
    int operator()(int value) const { return ScaleForDpi(value, dpi_); }

private:
    int dpi_;
};

}  // namespace torvane
