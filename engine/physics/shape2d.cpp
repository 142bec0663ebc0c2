/*
 * Builds circles and boxes and answers containment, closest-point and overlap questions about
 * them. A box is stored as four counter-clockwise corners, an order the containment test depends
 * on, so the box builder restores it for mirrored frames and turns degenerate boxes into circles.
 * Overlap picks its test by the two kinds: summed radii, closest point on the box, or separating
 * axes. Shapes that just touch count as overlapping.
 */
#include "engine/physics/shape2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Shape2D Shape2D::Circle(Vec2 center, float radius) {
    Shape2D s;
    s.isCircle = true;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape2D Shape2D::Box(const Affine2D& frame, Vec2 offset, Vec2 size, float minEdge) {
    // Absolute values make a negative size describe the same box as a positive one.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const Vec2 c0 = frame.Apply(offset + Vec2{-hx, -hy});
    const Vec2 c1 = frame.Apply(offset + Vec2{hx, -hy});
    const Vec2 c3 = frame.Apply(offset + Vec2{-hx, hy});
    const Vec2 e1 = c1 - c0, e2 = c3 - c0;
    const float l1 = e1.Length(), l2 = e2.Length();
    // The cross product is the signed area, negative for a mirrored frame. Divided by the longest
    // side it gives the thickness, which catches skewed boxes whose sides are both long: edges (4,
    // 0) and (4, 0.001) have area 0.004, so they are only 0.001 thick.
    const float area = Vec2::Cross(e1, e2);
    const float longest = std::max(l1, l2);
    // Thin in some direction (zero scale, flat skew): keep a circle that still marks the spot.
    if (l1 < minEdge || l2 < minEdge || std::fabs(area) < minEdge * longest)
        return Circle(frame.Apply(offset), 0.5f * longest);
    Shape2D s;
    s.isCircle = false;
    s.center = frame.Apply(offset);
    // An affine frame keeps opposite sides parallel, so the fourth corner follows from the other
    // three.
    const Vec2 c2 = c1 + e2;
    if (area > 0) {
        s.points[0] = c0, s.points[1] = c1, s.points[2] = c2, s.points[3] = c3;
    } else {  // mirrored: keep the corners counter-clockwise
        s.points[0] = c0, s.points[1] = c3, s.points[2] = c2, s.points[3] = c1;
    }
    return s;
}

bool Shape2D::IsFinite() const {
    auto ok = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    if (!ok(center) || !std::isfinite(radius)) return false;
    if (!isCircle)
        for (const Vec2& p : points)
            if (!ok(p)) return false;
    return true;
}

namespace {

Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 ab = b - a;
    const float len2 = ab.SqrLength();
    // Both ends coincide, and dividing by the zero length below would give NaN.
    if (len2 <= 0) return a;
    // Clamping keeps the result between the ends: from (0, 0) to (4, 0), the point (6, 3) gives 24
    // / 16 = 1.5, cut to 1, so the answer is (4, 0).
    const float t = std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// A point is inside when it lies left of or on all four edges, which holds only for convex corners
// in counter-clockwise order. The mask wraps corner 3 back to corner 0.
bool QuadContains(const Shape2D& s, Vec2 p) {
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = s.points[i], b = s.points[(i + 1) & 3];
        if (Vec2::Cross(b - a, p - a) < 0) return false;
    }
    return true;
}

// Returns a point on the outline even when p is inside, so callers that want p itself test
// containment first.
Vec2 ClosestOnQuadEdge(const Shape2D& s, Vec2 p) {
    Vec2 best = s.points[0];
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i < 4; ++i) {
        const Vec2 q = ClosestOnSegment(s.points[i], s.points[(i + 1) & 3], p);
        const float d = (q - p).SqrLength();
        if (d < bestD) bestD = d, best = q;
    }
    return best;
}

// Separating-axis test over the edge normals of both quads.
bool QuadsOverlap(const Shape2D& a, const Shape2D& b) {
    auto separated = [](const Shape2D& axes, const Shape2D& x, const Shape2D& y) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 e = axes.points[(i + 1) & 3] - axes.points[i];
            // The normal is left unnormalized: both quads are projected on it, so its length
            // scales both ranges alike and the comparison stands.
            const Vec2 n{-e.y, e.x};
            float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
            for (const Vec2& p : x.points) {
                const float d = Vec2::Dot(n, p);
                minX = std::min(minX, d), maxX = std::max(maxX, d);
            }
            for (const Vec2& p : y.points) {
                const float d = Vec2::Dot(n, p);
                minY = std::min(minY, d), maxY = std::max(maxY, d);
            }
            if (maxX < minY || maxY < minX) return true;
        }
        return false;
    };
    // Both sets of normals are needed, since a gap may show only along an edge direction of the
    // other quad.
    return !separated(a, a, b) && !separated(b, a, b);
}

}  // namespace

bool ShapeContains(const Shape2D& s, Vec2 p) {
    if (s.isCircle) return (p - s.center).SqrLength() <= s.radius * s.radius;
    return QuadContains(s, p);
}

Vec2 ClosestPointOnShape(const Shape2D& s, Vec2 p) {
    if (s.isCircle) {
        const Vec2 d = p - s.center;
        const float len = d.Length();
        // For a radius of zero or more, this also catches a point at the centre, where the
        // division below would be by zero.
        if (len <= s.radius) return p;
        return s.center + d * (s.radius / len);
    }
    if (QuadContains(s, p)) return p;
    return ClosestOnQuadEdge(s, p);
}

bool ShapesOverlap(const Shape2D& a, const Shape2D& b) {
    if (a.isCircle && b.isCircle) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrLength() <= r * r;
    }
    if (a.isCircle != b.isCircle) {
        const Shape2D& circle = a.isCircle ? a : b;
        const Shape2D& quad = a.isCircle ? b : a;
        // A centre inside the quad comes back unchanged, so the distance is zero and a circle
        // wholly within a box overlaps it.
        const Vec2 q = ClosestPointOnShape(quad, circle.center);
        return (q - circle.center).SqrLength() <= circle.radius * circle.radius;
    }
    return QuadsOverlap(a, b);
}

}  // namespace engine
