// Positions and sizes of controls are kept in twips, 15 to a screen pixel.
#pragma once

#include <cmath>

namespace zent::ui {

constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) {
    // Round to the nearest pixel, halves away from zero, for negative values too.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace zent::ui
