#pragma once
// Inner workings of the tween runner: one core per tween or sequence, shared by the runner (or the
// sequence driving it) and watched weakly by handles.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine::detail {

// Held through a shared pointer so a callback may replace or kill its own tween while it runs.
using Callback = std::shared_ptr<std::function<void()>>;

inline Callback MakeCallback(std::function<void()> fn) {
    return fn ? std::make_shared<std::function<void()>>(std::move(fn)) : nullptr;
}

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // ---- setup ----
    Ease _ease = DEFAULT_EASE;
    double _duration = 0;  // one loop (a speed for speed-based tweens until they start)
    double _delay = 0;
    int _loops = 1;  // -1: forever
    LoopType _loopType = LoopType::Restart;
    bool _realTime = false;
    bool _paused = false;
    bool _hasTarget = false;
    Ref<Object> _target;
    Callback _onComplete, _onUpdate, _onKill;
    Callback _onFinish;  // the call of a delayed call, before OnComplete

    // ---- state ----
    TweenCore* _parent = nullptr;  // the sequence driving this one
    bool _killed = false;
    bool _completed = false;
    bool _started = false;
    bool _delayDone = false;
    bool _atEnd = false;
    bool _busy = false;             // inside its own MoveTo (sequences fire callbacks there)
    bool _pendingComplete = false;  // Complete() asked for from one of those callbacks
    double _delayElapsed = 0;
    double _elapsed = 0;  // past the delay, over all loops

    virtual bool IsSequence() const { return false; }
    virtual double LoopDuration() const { return _duration; }
    int EffectiveLoops() const;
    double Total() const;  // infinite when looping forever at the top level
    double Span() const { return _delay + Total(); }
    bool TargetLost() const { return _hasTarget && !_target; }
    bool Targets(const Object* o) const { return o && _hasTarget && _target.Get() == o; }
    bool IsAncestor(const TweenCore* other) const;
    // Loop index and position within it of elapsed time e; the very end reads as the end of the last loop.
    void Locate(double e, int& loop, double& pos) const;
    bool Mirrored(int loop) const { return _loopType == LoopType::Yoyo && (loop & 1); }

    // Top level.
    void Advance(double step);
    void CompleteNow();
    // Marks this and everything it drives dead; only this one's OnKill runs, if asked.
    void KillNow(bool fireOnKill);
    // Kill as callers ask for it: with complete, the end state and OnComplete come first.
    void Kill(bool complete);
    // Driven by a sequence: t is the local time including this tween's delay.
    void NestedGoto(double t, bool forward);
    // Back to the start state without callbacks (a restarting sequence loop).
    virtual void Rewind();
    // To the end state without callbacks (a sequence loop played backwards).
    virtual void JumpToEnd();
    virtual void ForEachChild(const std::function<void(TweenCore&)>& /*fn*/) {}

    virtual void ApplyFrom() {}
    virtual void SetRelative(bool /*relative*/) {}
    virtual void SetSpeedBased(bool /*speedBased*/) {}

    static void Fire(const Callback& cb) {
        if (cb) {
            Callback keep = cb;
            (*keep)();
        }
    }

protected:
    // Captures start values, the first time the playhead passes the delay.
    virtual void Startup() {}
    // Puts the driven value (or children) where elapsed time e says.
    virtual void MoveTo(double e) = 0;
    void Begin();
    void Finish();
};

// ---- value helpers for the four tweenable types ----
inline float Add(float a, float b) {
    return a + b;
}
inline Vec2 Add(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 Add(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float Sub(float a, float b) {
    return a - b;
}
inline Vec2 Sub(Vec2 a, Vec2 b) {
    return a - b;
}
inline Vec3 Sub(Vec3 a, Vec3 b) {
    return a - b;
}
inline Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Mul(float a, float s) {
    return a * s;
}
inline Vec2 Mul(Vec2 a, float s) {
    return a * s;
}
inline Vec3 Mul(Vec3 a, float s) {
    return a * s;
}
inline Color Mul(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
inline float Magnitude(float a) {
    return std::fabs(a);
}
inline float Magnitude(Vec2 a) {
    return a.Length();
}
inline float Magnitude(Vec3 a) {
    return a.Length();
}
inline float Magnitude(Color a) {
    return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a);
}
inline float Snap(float a) {
    return std::round(a);
}
inline Vec3 Snap(Vec3 a) {
    return {std::round(a.x), std::round(a.y), std::round(a.z)};
}
// Unclamped, so back and elastic curves overshoot; exact at both ends.
template <class T>
T Interpolate(T from, T to, float t) {
    if (t == 0.0f) return from;
    if (t == 1.0f) return to;
    return Add(from, Mul(Sub(to, from), t));
}

// A value read and written through functions: moves, scales, rotations, fades, generic tweens.
template <class T>
class ValueCore : public TweenCore {
public:
    ValueCore(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue), _endInput(endValue) {}

    void ApplyFrom() override;
    void SetRelative(bool relative) override { _relative = relative; }
    void SetSpeedBased(bool speedBased) override { _speedBased = speedBased; }

protected:
    void Startup() override;
    void MoveTo(double e) override;

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{}, _end{}, _endInput{};
    bool _relative = false, _speedBased = false, _fromApplied = false;
};

// An offset walked from a captured origin through fixed points and back to it: punches and shakes.
template <class T>
class OffsetPathCore : public TweenCore {
public:
    OffsetPathCore(std::function<T()> getter, std::function<void(T)> setter, std::vector<T> points,
                   bool snapping)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _points(std::move(points)),
          _snapping(snapping) {}

protected:
    void Startup() override { _origin = _getter(); }
    void MoveTo(double e) override;

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    std::vector<T> _points;  // offsets, the first and the last are zero
    T _origin{};
    bool _snapping;
};

// Nothing to drive: a delayed call is its duration and a callback.
class WaitCore : public TweenCore {
protected:
    void MoveTo(double /*e*/) override {}
};

class SequenceCore : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or
        Callback callback;
    };

    SequenceCore() { _ease = Ease::Linear; }
    bool IsSequence() const override { return true; }
    double LoopDuration() const override;
    void Rewind() override;
    void JumpToEnd() override;
    void ForEachChild(const std::function<void(TweenCore&)>& fn) override;

    double _minDuration = 0;  // intervals
    double _lastStart = 0;    // where Join places a tween
    std::vector<Item> _items;

protected:
    void MoveTo(double e) override;

private:
    void Span(int loop, double p0, double p1);
    void Walk(double a, double b);
    void RewindChildren();
    void JumpChildrenToEnd();
    void StepItems(double a, double b, bool forward, bool fresh);

    int _loop = 0;
    double _pos = 0;
    bool _fresh = true;  // at the start of a pass that has not begun: things at time 0 are still due
};

}  // namespace engine::detail
