// Colours as packed values (red in the low byte, blue in the third), and the system colours
// that a control shows until the program gives it a colour of its own.
#pragma once

#include <cstdint>

namespace zent::ui {

using Color = std::uint32_t;

constexpr Color Rgb(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr Color kBlack = 0;
constexpr Color kRed = 255;
constexpr Color kGreen = 65280;
constexpr Color kYellow = 65535;
constexpr Color kCyan = 16776960;
constexpr Color kWhite = 16777215;

// System colours carry the top bit; the low byte names the system colour.
constexpr Color kSystemColorFlag = 0x80000000u;
constexpr Color kButtonFace = 0x8000000Fu;
constexpr Color kButtonText = 0x80000012u;
constexpr Color kWindowBackground = 0x80000005u;
constexpr Color kWindowText = 0x80000008u;

constexpr bool IsSystemColor(Color color) { return (color & kSystemColorFlag) != 0; }

// The packed value a system colour stands for; a plain colour comes back unchanged.
Color ResolveColor(Color color);

constexpr int RedOf(Color color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(Color color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int BlueOf(Color color) { return static_cast<int>((color >> 16) & 0xFF); }

}  // namespace zent::ui
