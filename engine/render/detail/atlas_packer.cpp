#include "engine/render/detail/atlas_packer.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height) : _width(width), _height(height) {
    _skyline.push_back({0, 0, width});
}

int AtlasPacker::FitAt(size_t i, int w, int h) const {
    const int x = _skyline[i].x;
    if (x + w > _width) return -1;
    int y = 0;
    for (size_t j = i; j < _skyline.size() && _skyline[j].x < x + w; ++j) {
        y = std::max(y, _skyline[j].y);
        if (y + h > _height) return -1;
    }
    return y;
}

bool AtlasPacker::Place(int w, int h, int& outX, int& outY) {
    if (w <= 0 || h <= 0 || w > _width || h > _height) return false;
    size_t best = _skyline.size();
    int bestEnd = 0, bestY = 0;
    for (size_t i = 0; i < _skyline.size(); ++i) {
        const int y = FitAt(i, w, h);
        if (y < 0) continue;
        // The one reaching least far down; on a tie the leftmost.
        if (best == _skyline.size() || y + h < bestEnd) {
            best = i;
            bestEnd = y + h;
            bestY = y;
        }
    }
    if (best == _skyline.size()) return false;
    const int x = _skyline[best].x;
    // The new stretch covers [x, x + w); what it covers of the stretches after it is cut away.
    _skyline.insert(_skyline.begin() + static_cast<std::ptrdiff_t>(best), {x, bestEnd, w});
    size_t j = best + 1;
    while (j < _skyline.size() && _skyline[j].x < x + w) {
        const int cut = x + w - _skyline[j].x;
        if (cut >= _skyline[j].w) {
            _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        _skyline[j].x += cut;
        _skyline[j].w -= cut;
        break;
    }
    // Neighbours at the same height become one stretch.
    for (size_t k = 0; k + 1 < _skyline.size();) {
        if (_skyline[k].y == _skyline[k + 1].y) {
            _skyline[k].w += _skyline[k + 1].w;
            _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(k + 1));
        } else {
            ++k;
        }
    }
    _used += static_cast<long long>(w) * h;
    outX = x;
    outY = bestY;
    return true;
}

}  // namespace engine
