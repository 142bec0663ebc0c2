#pragma once
// A 2D affine frame, p' = M * p + o with M = [a b; c d]: the transforms compose these, the physics
// layer builds its shapes in them.
#include <cmath>

#include "engine/core/math.h"

namespace engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 o{};

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + o.x, c * p.x + d * p.y + o.y}; }
    Vec2 ApplyDir(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    Affine2D operator*(const Affine2D& r) const {
        Affine2D m;
        m.a = a * r.a + b * r.c;
        m.b = a * r.b + b * r.d;
        m.c = c * r.a + d * r.c;
        m.d = c * r.b + d * r.d;
        m.o = Apply(r.o);
        return m;
    }
    float Determinant() const { return a * d - b * c; }
    // The identity for a degenerate (zero-scale) frame.
    Affine2D Inverse() const {
        const float det = Determinant();
        Affine2D m;
        if (std::fabs(det) < 1e-12f) return m;
        const float inv = 1.0f / det;
        m.a = d * inv;
        m.b = -b * inv;
        m.c = -c * inv;
        m.d = a * inv;
        m.o = {-(m.a * o.x + m.b * o.y), -(m.c * o.x + m.d * o.y)};
        return m;
    }
    // Translation, rotation (degrees) and scale, applied scale first.
    static Affine2D FromTRS(Vec2 position, float degrees, Vec2 scale) {
        // Most objects are not turned; skip the trigonometry for them (same numbers either way).
        const float r = degrees * DEG2RAD;
        const float cs = degrees == 0.0f ? 1.0f : std::cos(r), sn = degrees == 0.0f ? 0.0f : std::sin(r);
        Affine2D m;
        m.a = cs * scale.x;
        m.b = -sn * scale.y;
        m.c = sn * scale.x;
        m.d = cs * scale.y;
        m.o = position;
        return m;
    }
    static Affine2D Rotation(float degrees) { return FromTRS({}, degrees, {1, 1}); }
};

}  // namespace engine
