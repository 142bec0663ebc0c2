#pragma once
// A window's size and place on the desktop, and whether a kept one still fits the displays there
// are now (a monitor unplugged, a resolution lowered, a tampered setting).
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool hasPosition = false;
    int x = 0;  // top-left corner on the desktop
    int y = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct PlacementCheck {
    bool sizeOk = true;
    bool positionOk = true;
    std::string problem;  // a line saying what was wrong, empty when nothing
};

// The smallest window the game opens; a window must show at least this much of itself on some
// display to count as on screen.
constexpr int MIN_WINDOW_WIDTH = 320;
constexpr int MIN_WINDOW_HEIGHT = 180;
constexpr int MIN_VISIBLE_WIDTH = 120;
constexpr int MIN_VISIBLE_HEIGHT = 60;
// Without any display known, sizes above this are absurd.
constexpr int MAX_WINDOW_SIDE = 16384;

// A size is absurd below the smallest window or above the largest display; a position is off
// screen when too little of the window would lie on any display. A position is only judged with a
// sane size. Displays are desktop areas: x, y their top-left corner, y down.
PlacementCheck CheckWindowPlacement(const WindowPlacement& placement, const std::vector<Rect>& displays);

}  // namespace engine
