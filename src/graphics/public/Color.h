// Colours as the program names them, in the layout of the pixel buffers (0x00RRGGBB).
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return (TColor{red} << 16) | (TColor{green} << 8) | TColor{blue};
}

constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clBlack = RGB(0, 0, 0);
// One fixed colour, whatever the desktop theme, so that tests and screenshots can read it.
constexpr TColor clBtnFace = RGB(240, 240, 240);
constexpr TColor clWindowText = RGB(0, 0, 0);
