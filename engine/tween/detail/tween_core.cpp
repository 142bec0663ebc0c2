/*
 * Advances tweens by elapsed time and moves a sequence's children to match. Advance spends the
 * delay, starts the tween through Begin, then hands a clipped elapsed time to MoveTo, which uses
 * Locate to split it into a loop and a position before writing a value or walking a timeline. A
 * sequence drives its children with NestedGoto rather than Advance, so they follow its clock in
 * both directions. Callbacks can kill a tween halfway, which is why _killed is tested again after
 * calls that may run them.
 */
#include "engine/tween/detail/tween_core.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace engine::detail {

// ---- TweenCore ----

int TweenCore::EffectiveLoops() const {
    if (_loops < 0) return _parent ? 1 : -1;  // a sequence could never get past a tween that loops forever
    return std::max(_loops, 1);
}

double TweenCore::Total() const {
    const double d = LoopDuration();
    if (d <= 0) return 0;  // nothing to loop over: done at once, even "forever"
    const int n = EffectiveLoops();
    return n < 0 ? std::numeric_limits<double>::infinity() : d * n;
}

// The walk starts at this tween itself, so a tween counts as its own ancestor.
bool TweenCore::IsAncestor(const TweenCore* other) const {
    for (const TweenCore* p = this; p; p = p->_parent)
        if (p == other) return true;
    return false;
}

// Splits elapsed time into a loop index and a position within it. With d = 2 and n = 3, e = 4
// gives loop 2 at 0, but e = 6 gives loop 2 at 2: the final end belongs to the last loop, not to
// the start of another.
void TweenCore::Locate(double e, int& loop, double& pos) const {
    const double d = LoopDuration();
    const int n = EffectiveLoops();
    if (d <= 0) {
        loop = n > 0 ? n - 1 : 0;
        pos = 0;
        return;
    }
    if (n > 0 && e >= d * n) {
        loop = n - 1;
        pos = d;
        return;
    }
    // Written as a negation so that NaN lands here too.
    if (!(e > 0)) {
        loop = 0;
        pos = 0;
        return;
    }
    // The cap keeps the cast in range and leaves room for the k + 1 in CompleteNow.
    const double k = std::min(std::floor(e / d), static_cast<double>(INT_MAX - 1));
    loop = static_cast<int>(k);
    pos = std::clamp(e - k * d, 0.0, d);
}

void TweenCore::Begin() {
    _started = true;
    _delayDone = true;
    Startup();
}

void TweenCore::Finish() {
    // Set before the callbacks, so a CompleteNow called from one of them returns at once.
    _completed = true;
    _atEnd = true;
    Fire(_onFinish);
    if (_killed) return;
    Fire(_onComplete);
    if (!_killed) KillNow(true);
}

void TweenCore::Advance(double step) {
    if (!_delayDone) {
        _delayElapsed += step;
        if (_delayElapsed < _delay) return;
        // Time beyond the delay is not lost: a delay of 1 with 0.9 elapsed and a step of 0.3 plays
        // the first 0.2.
        step = _delayElapsed - _delay;
        _delayElapsed = _delay;
        _delayDone = true;
    }
    if (!_started) {
        Begin();
        if (_killed) return;
    }
    const double total = Total();
    const double e = std::min(_elapsed + step, total);
    _elapsed = e;
    MoveTo(e);
    if (_killed) return;
    if (_pendingComplete) {
        _pendingComplete = false;
        CompleteNow();
        return;
    }
    Fire(_onUpdate);
    if (_killed) return;
    if (e >= total) Finish();
}

void TweenCore::CompleteNow() {
    if (_killed || _completed) return;
    if (_busy) {  // a callback of our own walk: finish once the walk is back
        _pendingComplete = true;
        return;
    }
    if (!_started) {
        Begin();
        if (_killed) return;
    }
    // Fixing the loop count makes Total finite. With d = 2 and 5 elapsed, k is 2, so _loops
    // becomes 3 and the tween ends at 6.
    if (EffectiveLoops() < 0) {  // forever: the current loop is the last
        int k;
        double p;
        Locate(_elapsed, k, p);
        _loops = k + 1;
    }
    const double total = Total();
    _elapsed = total;
    MoveTo(total);
    if (_killed) return;
    _pendingComplete = false;
    Fire(_onUpdate);
    if (_killed) return;
    Finish();
}

void TweenCore::KillNow(bool fireOnKill) {
    if (_killed) return;
    // Set before children and callbacks are reached, so a nested kill returns early and _onKill
    // cannot fire twice.
    _killed = true;
    ForEachChild([](TweenCore& c) { c.KillNow(false); });
    if (fireOnKill) Fire(_onKill);
}

void TweenCore::Kill(bool complete) {
    if (_killed) return;
    if (complete) {
        CompleteNow();
        if (_pendingComplete) return;  // asked from its own callback: it completes (and dies) right after
    }
    KillNow(true);
}

// Here t counts from the child's start in the sequence, delay included. Unlike Finish, reaching
// the end leaves the child alive, so a later loop can play it again. Moving backward never starts
// a child.
void TweenCore::NestedGoto(double t, bool forward) {
    if (_killed) return;
    if (TargetLost()) {
        KillNow(false);
        return;
    }
    if (!_started) {
        if (!forward || t < _delay) return;
        Begin();
        if (_killed) return;
    }
    const double total = Total();
    const double e = std::clamp(t - _delay, 0.0, total);
    _elapsed = e;
    MoveTo(e);
    if (_killed) return;
    if (_pendingComplete) {
        _pendingComplete = false;
        CompleteNow();
        return;
    }
    Fire(_onUpdate);
    if (_killed) return;
    if (e >= total) {
        // The end callbacks fire once per arrival; _atEnd must be cleared by moving off the end or
        // rewinding before they can fire again.
        if (!_atEnd) {
            _atEnd = true;
            if (forward) {
                Fire(_onFinish);
                if (_killed) return;
                Fire(_onComplete);
            }
        }
    } else {
        _atEnd = false;
    }
}

void TweenCore::Rewind() {
    // A tween that has not started has no captured start value, so its target is left alone.
    if (_started) {
        _elapsed = 0;
        MoveTo(0);
    }
    _atEnd = false;
}

void TweenCore::JumpToEnd() {
    if (!_started) Begin();
    _elapsed = Total();
    MoveTo(_elapsed);
}

// ---- ValueCore ----

template <class T>
void ValueCore<T>::ApplyFrom() {
    // The input is where the tween starts and the current value is where it ends: at 10 with a
    // relative input of 3, it runs from 13 to 10. The guard matters because a second call would
    // read back the start just written.
    if (_started || _fromApplied) return;
    const T current = _getter();
    _start = _relative ? Add(current, _endInput) : _endInput;
    _end = current;
    _fromApplied = true;
    _setter(_start);
}

template <class T>
void ValueCore<T>::Startup() {
    // After ApplyFrom the getter would return the start value, so both ends are kept as captured
    // there.
    if (!_fromApplied) {
        _start = _getter();
        _end = _relative ? Add(_start, _endInput) : _endInput;
    }
    // Until here _duration holds a speed: a distance of 10 at speed 5 becomes 2. Running this
    // twice would divide again; Begin is called only while _started is false.
    if (_speedBased && !_parent) {
        const double speed = _duration;
        _duration = speed > 0 ? Magnitude(Sub(_end, _start)) / speed : 0.0;
    }
}

template <class T>
void ValueCore<T>::MoveTo(double e) {
    int k;
    double p;
    Locate(e, k, p);
    const double d = LoopDuration();
    float u = d > 0 ? static_cast<float>(p / d) : 1.0f;
    // Flipped before easing, so a mirrored loop retraces the same curve backward.
    if (Mirrored(k)) u = 1.0f - u;
    const float eased = EaseValue(_ease, u);
    T from = _start, to = _end;
    // Each loop starts where the previous one ended: from 0 to 10, loop 2 runs from 20 to 30.
    if (_loopType == LoopType::Incremental && k > 0) {
        const T shift = Mul(Sub(_end, _start), static_cast<float>(k));
        from = Add(from, shift);
        to = Add(to, shift);
    }
    _setter(Interpolate(from, to, eased));
}

// The member templates are defined in this source file, so the value types used elsewhere have to
// be instantiated here.
template class ValueCore<float>;
template class ValueCore<Vec2>;
template class ValueCore<Vec3>;
template class ValueCore<Color>;

// ---- OffsetPathCore ----

template <class T>
void OffsetPathCore<T>::MoveTo(double e) {
    int k;
    double p;
    Locate(e, k, p);
    const double d = LoopDuration();
    float u = d > 0 ? static_cast<float>(p / d) : 1.0f;
    if (Mirrored(k)) u = 1.0f - u;
    // An overshooting ease would index outside the points, hence the clamp.
    const float eased = std::clamp(EaseValue(_ease, u), 0.0f, 1.0f);
    // Needs at least two points. Five points make 4 segments, so eased 0.6 gives x = 2.4: segment
    // 2, fraction 0.4. At eased 1 the index stays at 3 with fraction 1.
    const size_t segments = _points.size() - 1;
    const float x = eased * static_cast<float>(segments);
    const size_t j = std::min(static_cast<size_t>(x), segments - 1);
    const T offset = Interpolate(_points[j], _points[j + 1], std::min(x - static_cast<float>(j), 1.0f));
    T v = Add(_origin, offset);
    if (_snapping) v = Snap(v);
    _setter(v);
}

template class OffsetPathCore<float>;
template class OffsetPathCore<Vec3>;

// ---- SequenceCore ----

double SequenceCore::LoopDuration() const {
    double d = _minDuration;
    for (const Item& it : _items) d = std::max(d, it.start + (it.tween ? it.tween->Span() : 0.0));
    return d;
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& fn) {
    std::vector<std::shared_ptr<TweenCore>> children;  // fn may add to this sequence
    children.reserve(_items.size());
    for (const Item& it : _items)
        if (it.tween) children.push_back(it.tween);
    for (auto& c : children) fn(*c);
}

void SequenceCore::RewindChildren() {
    // Last to first, so when several children write the same target, the earliest one's start
    // value is what remains.
    for (size_t i = _items.size(); i-- > 0;) {
        auto c = _items[i].tween;
        if (c && !c->_killed) c->Rewind();
    }
}

void SequenceCore::JumpChildrenToEnd() {
    for (size_t i = 0; i < _items.size(); ++i) {
        auto c = _items[i].tween;
        if (c && !c->_killed) c->JumpToEnd();
    }
}

// Resets the position directly instead of walking back, so the sequence's own item callbacks do
// not fire.
void SequenceCore::Rewind() {
    RewindChildren();
    _loop = 0;
    _pos = 0;
    _elapsed = 0;
    _fresh = true;
    _atEnd = false;
}

void SequenceCore::JumpToEnd() {
    if (!_started) Begin();
    JumpChildrenToEnd();
    _loop = std::max(EffectiveLoops(), 1) - 1;
    _pos = LoopDuration();
    _elapsed = Total();
    _fresh = false;
}

// Walks from the stored loop and position to the new ones, one loop at a time. With d = 2, going
// from loop 0 at 1.5 to e = 4.5 covers 1.5 to 2, then 0 to 2, then 0 to 0.5.
void SequenceCore::MoveTo(double e) {
    _busy = true;
    const double d = LoopDuration();
    if (d <= 0) {
        if (_fresh) Walk(0, 0);  // callbacks only: they all run at once
        _busy = false;
        return;
    }
    int k;
    double p;
    Locate(e, k, p);
    while (!_killed) {
        if (_loop == k) {
            Span(_loop, _pos, p);
            _pos = p;
            break;
        }
        if (_loop < k) {
            Span(_loop, _pos, d);
            if (_killed) break;
            ++_loop;
            _pos = 0;
            // A Yoyo loop turns round where the children already stand; other loop types must put
            // them back first.
            if (_loopType != LoopType::Yoyo) {
                RewindChildren();
                _fresh = true;
            }
        } else {
            Span(_loop, _pos, 0);
            if (_killed) break;
            --_loop;
            _pos = d;
            if (_loopType != LoopType::Yoyo) JumpChildrenToEnd();
        }
    }
    _busy = false;
}

// Turns loop positions into timeline times: with d = 2, a mirrored loop going from 0 to 0.5 walks
// from 2 to 1.5.
void SequenceCore::Span(int loop, double p0, double p1) {
    if (Mirrored(loop)) {
        const double d = LoopDuration();
        Walk(d - p0, d - p1);
    } else {
        Walk(p0, p1);
    }
}

void SequenceCore::Walk(double a, double b) {
    const bool forward = b >= a;
    // Steps exclude their starting point, so items at time 0 need this flag to run when a loop
    // begins.
    bool fresh = _fresh && forward && a == 0;
    _fresh = false;
    if (a == b && !fresh) return;
    // Stop at every start and end in between, so whatever happens first runs first even in a long
    // frame (or a Complete()).
    const double lo = std::min(a, b), hi = std::max(a, b);
    std::vector<double> cuts;
    for (const Item& it : _items) {
        const double s = it.start, end = s + (it.tween ? it.tween->Span() : 0.0);
        if (s > lo && s < hi) cuts.push_back(s);
        if (end > lo && end < hi) cuts.push_back(end);
    }
    if (forward)
        std::sort(cuts.begin(), cuts.end());
    else
        std::sort(cuts.begin(), cuts.end(), std::greater<>());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.push_back(b);
    double prev = a;
    for (double x : cuts) {
        StepItems(prev, x, forward, fresh);
        if (_killed) return;
        fresh = false;
        prev = x;
    }
}

void SequenceCore::StepItems(double a, double b, bool forward, bool fresh) {
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item item = _items[i];  // a copy: a callback may add to this sequence
        if (item.callback) {
            const double at = item.start;
            // Each step includes its end but not its start, so a callback at 1 fires going from
            // 0.5 to 1 and not again from 1 to 2. The same holds backward.
            const bool due = forward ? ((a < at && at <= b) || (fresh && at == a)) : (b <= at && at < a);
            if (due) Fire(item.callback);
        } else {
            TweenCore& c = *item.tween;
            if (c._killed) continue;
            const double s = item.start, span = c.Span(), end = s + span;
            if (forward) {
                // A child already passed is not driven again; the fresh case admits a zero-length
                // child sitting exactly at the start.
                if (b >= s && (a < end || (fresh && a == s && span == 0)))
                    c.NestedGoto(std::clamp(b - s, 0.0, span), true);
            } else {
                if (a > s && b < end && c._started) c.NestedGoto(std::clamp(b - s, 0.0, span), false);
            }
        }
        if (_killed) return;
    }
}

}  // namespace engine::detail
