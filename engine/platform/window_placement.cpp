/*
 * Judges a window in two steps: its size against the displays, then how much of it would show on
 * one of them. The first failed step ends the check with a message; a window that passes gets the
 * default result, both flags true and no message.
 */
#include "engine/platform/window_placement.h"

#include <algorithm>

namespace engine {

namespace {
std::string Size(const WindowPlacement& p) {
    std::string s = std::to_string(p.width);
    s += 'x';
    s += std::to_string(p.height);
    return s;
}
}  // namespace

PlacementCheck CheckWindowPlacement(const WindowPlacement& p, const std::vector<Rect>& displays) {
    PlacementCheck check;
    float maxW = 0, maxH = 0;
    // Width and height peak separately, perhaps on different displays: 1920x1080 beside 1080x1920
    // allows up to 1920x1920.
    for (const Rect& d : displays) {
        maxW = std::max(maxW, d.w);
        maxH = std::max(maxH, d.h);
    }
    if (displays.empty()) maxW = maxH = static_cast<float>(MAX_WINDOW_SIDE);
    if (p.width < MIN_WINDOW_WIDTH || p.height < MIN_WINDOW_HEIGHT || static_cast<float>(p.width) > maxW ||
        static_cast<float>(p.height) > maxH) {
        check.sizeOk = false;
        check.positionOk = false;
        check.problem = "the window size ";
        check.problem += Size(p);
        check.problem += " does not fit any display";
        return check;
    }
    if (!p.hasPosition || displays.empty()) return check;
    const float x0 = static_cast<float>(p.x), y0 = static_cast<float>(p.y);
    const float x1 = x0 + static_cast<float>(p.width), y1 = y0 + static_cast<float>(p.height);
    for (const Rect& d : displays) {
        // The overlap is negative when the two lie apart. On a display spanning 0 to 1920, a
        // window at x 1850 shows 70, under the 120 needed. Overlaps with several displays are not
        // added up.
        const float w = std::min(x1, d.x + d.w) - std::max(x0, d.x);
        const float h = std::min(y1, d.y + d.h) - std::max(y0, d.y);
        if (w >= MIN_VISIBLE_WIDTH && h >= MIN_VISIBLE_HEIGHT) return check;
    }
    check.positionOk = false;
    check.problem = "the window place ";
    check.problem += std::to_string(p.x);
    check.problem += ',';
    check.problem += std::to_string(p.y);
    check.problem += " (";
    check.problem += Size(p);
    check.problem += ") is off every display";
    return check;
}

}  // namespace engine
