#pragma once
// Plain 2D geometry for the physics layer: affine frames, circle and convex-quad shapes, and exact
// overlap / nearest-point tests. Queries and trigger checks use these rather than Box2D's contact
// skin, so "touching" means the shapes really meet.
#include <algorithm>
#include <cmath>

#include "engine/core/affine.h"
#include "engine/core/math.h"

namespace engine {

// World-space bounding box.
struct Bounds2D {
    Vec2 min{}, max{};
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    Vec2 Extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// A circle, or a convex quad with its corners counter-clockwise.
struct Shape2D {
    bool isCircle = true;
    Vec2 center{};
    float radius = 0;
    Vec2 points[4]{};

    static Shape2D Circle(Vec2 center, float radius);
    // A box of the given size around `offset`, seen through `frame` (rotation, scale, mirror, skew
    // all allowed). A box thinner than minEdge in either direction turns into a circle around its
    // centre, so later stages never see a flat polygon.
    static Shape2D Box(const Affine2D& frame, Vec2 offset, Vec2 size, float minEdge);

    // The same shape moved by a rigid motion (rotation by cos/sin, then translation).
    Shape2D Moved(Vec2 translation, float cosAngle, float sinAngle) const;
    Bounds2D GetBounds() const;
    bool IsFinite() const;
    // True when every number lies within eps (relative to the size of the numbers) of the other's.
    bool NearlyEquals(const Shape2D& o, float eps) const;
};

// Shapes that touch count as overlapping.
bool ShapesOverlap(const Shape2D& a, const Shape2D& b);
// Nearest point of the shape's area to p; p itself when inside.
Vec2 ClosestPointOnShape(const Shape2D& s, Vec2 p);
bool ShapeContains(const Shape2D& s, Vec2 p);

// ---- inline members: the physics step moves and measures every shape riding a body ----

inline Shape2D Shape2D::Moved(Vec2 t, float cs, float sn) const {
    auto move = [&](Vec2 p) { return Vec2{cs * p.x - sn * p.y + t.x, sn * p.x + cs * p.y + t.y}; };
    Shape2D s = *this;
    s.center = move(center);
    if (!isCircle)
        for (Vec2& p : s.points) p = move(p);
    return s;
}

inline Bounds2D Shape2D::GetBounds() const {
    if (isCircle) return {center - Vec2{radius, radius}, center + Vec2{radius, radius}};
    Bounds2D b{points[0], points[0]};
    for (const Vec2& p : points) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

inline bool Shape2D::NearlyEquals(const Shape2D& o, float eps) const {
    if (isCircle != o.isCircle) return false;
    auto near = [eps](float x, float y) {
        return std::fabs(x - y) <= eps * (1.0f + std::max(std::fabs(x), std::fabs(y)));
    };
    auto nearV = [&](Vec2 x, Vec2 y) { return near(x.x, y.x) && near(x.y, y.y); };
    if (isCircle) return nearV(center, o.center) && near(radius, o.radius);
    for (int i = 0; i < 4; ++i)
        if (!nearV(points[i], o.points[i])) return false;
    return true;
}

}  // namespace engine
