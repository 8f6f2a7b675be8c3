#include "app/display_scale.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(DisplayScaleTest, ScalesAndCarriesSizesRoundingToTheNearestPixel) {
    const struct {
        int value, fromDpi, toDpi, expected;
    } cases[] = {
        {3, 96, 96, 3},       {3, 96, 144, 5},      // 4.5 rounds up, as MulDiv does
        {-3, 96, 144, -5},    {1, 96, 120, 1},      // 1.25
        {635, 96, 192, 1270}, {186, 96, 168, 326},  // 325.5
        {279, 144, 96, 186},  {0, 96, 192, 0},
        {50, 0, 144, 50},     {50, 96, 0, 50},  // an unknown resolution leaves the size alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, RescaleDpi(c.value, c.fromDpi, c.toDpi))
            << c.value << " " << c.fromDpi << "->" << c.toDpi;
    }
    EXPECT_EQ(18, DisplayScale(144)(12));
    EXPECT_EQ(12, DisplayScale(0)(12));  // a window that reports none is drawn at 96
}

TEST(DisplayScaleTest, PicksTheImagesNotSmallerThanTheDisplayWants) {
    const struct {
        int dpi, percent;
    } cases[] = {{72, 100}, {96, 100}, {97, 150}, {120, 150}, {144, 150}, {168, 200}, {192, 200}, {288, 200}};
    for (const auto& c : cases) EXPECT_EQ(c.percent, ImagePercentForDpi(c.dpi)) << c.dpi;
}

}  // namespace
}  // namespace torvane
