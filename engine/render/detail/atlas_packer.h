#pragma once
// Places rectangles on an atlas page along a skyline (how far down the page each column is
// taken): each one goes where it reaches least far down, so pictures of mixed sizes arriving in any
// order still fill a page closely.
#include <cstddef>
#include <vector>

namespace engine {

class AtlasPacker {
public:
    AtlasPacker(int width, int height);

    // A place for a w x h rectangle, kept taken from then on; false when the page has no room.
    bool Place(int w, int h, int& x, int& y);
    // Pixels taken so far, and the page's size.
    long long UsedArea() const { return _used; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    struct Segment {
        int x, y, w;  // a stretch of the skyline: from x, w wide, filled up to y
    };
    // The lowest y a w x h rectangle starting at segment i can sit at, or -1 when it does not fit.
    int FitAt(std::size_t i, int w, int h) const;

    int _width, _height;
    long long _used = 0;
    std::vector<Segment> _skyline;
};

}  // namespace engine
