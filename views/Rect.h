// A rectangle as the window code speaks of it: left, top, right, bottom in client pixels, with
// right and bottom exclusive, so a rectangle with left == right holds no point.
#pragma once

#include <cstdint>

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool Contains(std::int32_t x, std::int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
    friend bool operator==(const Rect &, const Rect &) = default;
};
