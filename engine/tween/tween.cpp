/*
 * Builds tweens and sequences, configures them through chained handles and steps them once per
 * Update. Each factory wraps a getter and setter, a path or a list of items in a core; Add puts
 * that core in the shared _active list and returns a handle, whose calls do nothing once the core
 * is gone. Placing a tween in a sequence sets its _parent, and from then on the runner skips it
 * and leaves the driving to the sequence. Killed and adopted cores stay in the list until Compact
 * runs, which waits while an Update is on the stack, so indices hold while callbacks run.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/detail/tween_core.h"

namespace engine {

using detail::MakeCallback;
using detail::OffsetPathCore;
using detail::SequenceCore;
using detail::TweenCore;
using detail::ValueCore;

namespace {

// Durations, delays and positions: negative or not-a-number values are logged and taken as 0.
double Sanitize(float v, const char* what) {
    // Not-a-number fails the first test, as every comparison with it is false; the second one is
    // there for infinity.
    if (v >= 0 && std::isfinite(v)) return v;
    Log::Warning(std::string("Tween: ") + what + " " + std::to_string(v) + " is not valid, taken as 0");
    return 0;
}

// Vibrato counts segments per second: 10 over 0.5 seconds gives 5. At least 2 are made so that one
// point lies between the two zero ends, and 10000 caps the size of the list. The duration arrives
// here before Add has sanitized it, hence the floor at 0.
int Segments(float duration, int vibrato) {
    const double n = static_cast<double>(std::max(vibrato, 1)) * std::max(duration, 0.0f);
    return std::clamp(static_cast<int>(n), 2, 10000);
}

// Zero at both ends; in between, each point turns roughly back on the last one.
std::vector<Vec3> ShakePoints(RandomGenerator& rng, float duration, Vec3 strength, int vibrato,
                              float randomness, bool fadeOut) {
    // n segments need n + 1 points. The loop below leaves out 0 and n, which keeps both ends at
    // zero.
    const int n = Segments(duration, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vec3> points(static_cast<size_t>(n) + 1);
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 1; i < n; ++i) {
        // With randomness 0 the direction flips by exactly 180 degrees, so the shake stays on one
        // line; at 180 the next point may lie in any direction.
        if (i > 1) angle = angle - 180.0f + rng.Range(-randomness, randomness);
        // Strength falls evenly towards the end: with 5 segments the inner points get 0.8, 0.6,
        // 0.4 and 0.2 of it.
        const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        const Vec2 dir = Rotate({1, 0}, angle);
        // The z offset is always 0, whatever strength.z holds.
        points[static_cast<size_t>(i)] = {dir.x * strength.x * fade, dir.y * strength.y * fade, 0};
    }
    return points;
}

// The one-axis counterpart of ShakePoints: the sides strictly alternate, and randomness varies the
// size of a swing instead of its direction. At 90 the spread is 0.5, so each swing gets between
// half and all of its faded strength.
std::vector<float> ShakeAngles(RandomGenerator& rng, float duration, float strength, int vibrato,
                               float randomness, bool fadeOut) {
    const int n = Segments(duration, vibrato);
    const float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    std::vector<float> points(static_cast<size_t>(n) + 1, 0.0f);
    // Only the side of the first swing is random.
    float sign = rng.Value() < 0.5f ? 1.0f : -1.0f;
    for (int i = 1; i < n; ++i) {
        const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        points[static_cast<size_t>(i)] = sign * strength * fade * rng.Range(1.0f - spread, 1.0f);
        sign = -sign;
    }
    return points;
}

// Odd points swing along the punch, even ones against it, scaled by elasticity. A punch of 10 with
// 4 segments and elasticity 0.5 gives 0, 7.5, -2.5, 2.5, 0. With elasticity 0 the even points fall
// back to the origin without crossing it.
template <class T>
std::vector<T> PunchPoints(T punch, float duration, int vibrato, float elasticity) {
    const int n = Segments(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<T> points(static_cast<size_t>(n) + 1, T{});
    for (int i = 1; i < n; ++i) {
        const float fade = static_cast<float>(n - i) / static_cast<float>(n);
        points[static_cast<size_t>(i)] = detail::Mul(punch, (i % 2 == 1) ? fade : -fade * elasticity);
    }
    return points;
}

// The owner serves as the tween's target: Kill and IsTweening match against it, and Update drops
// the tween once it is gone.
Object* OwnerOf(Transform& t) {
    return t.Owner();
}

}  // namespace

// ---- TweenControl ----

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
    // A sequence ignores this and keeps the Linear its constructor sets.
    if (auto c = Lock(); c && !c->IsSequence()) c->_ease = ease;
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
    if (auto c = Lock()) c->_delay = Sanitize(seconds, "delay");
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int count, LoopType type) {
    if (auto c = Lock()) {
        // Any negative count becomes -1, forever; 0 is raised to one loop.
        c->_loops = count < 0 ? -1 : std::max(count, 1);
        c->_loopType = type;
    }
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(bool realTime) {
    if (auto c = Lock()) c->_realTime = realTime;
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(Object* target) {
    if (auto c = Lock()) {
        // The flag is kept apart from the reference so that a lost target can be told from none at
        // all. Passing null unties the tween, and it then no longer ends with an object.
        c->_hasTarget = target != nullptr;
        c->_target.Reset(target);
    }
    return Me();
}

// There is one slot per event: a second call replaces the first function, and an empty function
// clears the slot. The same goes for OnUpdate and OnKill.
template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
    if (auto c = Lock()) c->_onComplete = MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
    if (auto c = Lock()) c->_onUpdate = MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnKill(std::function<void()> fn) {
    if (auto c = Lock()) c->_onKill = MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) {
    if (auto c = Lock()) c->Kill(complete);
}

template <class Self>
void TweenControl<Self>::Complete() {
    if (auto c = Lock()) c->CompleteNow();
}

template <class Self>
void TweenControl<Self>::Pause() {
    if (auto c = Lock()) c->_paused = true;
}

template <class Self>
void TweenControl<Self>::Play() {
    if (auto c = Lock()) c->_paused = false;
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
    // A live core is not enough: a killed one can stay in the runner's list until the next
    // Compact, so the flag has to be tested too.
    auto c = Lock();
    return c && !c->_killed;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
    // Looks at this tween's own pause flag only. A tween inside a paused sequence still reports
    // true, as does one waiting out its delay.
    auto c = Lock();
    return c && !c->_killed && !c->_paused;
}

template <class Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0;
    // The delay is not part of either result. With loops of 2 seconds and 5 seconds elapsed, this
    // returns 5 and the code below returns 1, the position within the third loop.
    if (includeLoops) return static_cast<float>(c->_elapsed);
    int k;
    double p;
    c->Locate(c->_elapsed, k, p);
    return static_cast<float>(p);
}

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0;
    // Infinite with includeLoops for a top-level tween that loops forever. For a speed-based tween
    // that has not started, _duration still holds the speed.
    return static_cast<float>(includeLoops ? c->Total() : c->LoopDuration());
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
    auto c = Lock();
    if (!c) return 0;
    const double d = c->LoopDuration();
    const int n = c->EffectiveLoops();
    // Loops without length cannot be divided by, so either none or all of them are done. An
    // endless tween at its end counts as one.
    if (d <= 0) return c->_atEnd ? std::max(n, 1) : 0;
    const double k = std::floor(c->_elapsed / d);
    // The end of the last loop must not count beyond n. An endless tween is capped at 2e9 before
    // the cast, which still fits an int.
    return n > 0 ? std::min(static_cast<int>(k), n) : static_cast<int>(std::min(k, 2e9));
}

// The member templates are defined here and not in the header, so each handle type has to be
// instantiated here to link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// ---- Tween ----

Tween& Tween::From() {
    // Only value tweens override this and the next two calls; on punches, shakes and delayed calls
    // they have no effect.
    if (auto c = Lock()) c->ApplyFrom();
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Lock()) c->SetRelative(relative);
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto c = Lock()) c->SetSpeedBased(speedBased);
    return *this;
}

// ---- Sequence ----

void Sequence::Place(double at, const Tween& tween, bool join) {
    // The cast relies on CreateSequence being where sequence handles get their SequenceCore. A
    // null pointer passes through it unchanged.
    auto seq = std::static_pointer_cast<SequenceCore>(Lock());
    // A dead sequence is skipped silently, while a child that cannot be added is logged.
    if (!seq || seq->_killed) return;
    auto child = tween.Core().lock();
    if (!child || child->_killed) {
        Log::Warning("Sequence: the tween to add is no longer alive");
        return;
    }
    // A child has a single parent pointer and a single playhead, so two sequences cannot both
    // drive it.
    if (child->_parent) {
        Log::Warning("Sequence: the tween to add already belongs to a sequence");
        return;
    }
    // A ring of parents would make walks down the children, such as HasNested, recurse without
    // end.
    if (seq->IsAncestor(child.get())) {
        Log::Warning("Sequence: a sequence cannot hold itself");
        return;
    }
    // Join lines up with the tween placed last: after A at 0 to 2 and B appended at 2, a joined C
    // starts at 2 as well.
    if (join) at = seq->_lastStart;
    // Must come before the move below, which empties child. The item then shares ownership, so the
    // child survives when Compact drops it from the runner's list.
    child->_parent = seq.get();
    seq->_items.push_back({at, std::move(child), nullptr});
    seq->_lastStart = at;
}

Sequence& Sequence::Append(const Tween& tween) {
    // The length is read before the child goes in, so the new tween starts where the sequence has
    // ended so far.
    if (auto c = Lock()) Place(c->LoopDuration(), tween, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Place(0, tween, true);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    Place(Sanitize(atPosition, "insert position"), tween, false);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    auto seq = std::static_pointer_cast<SequenceCore>(Lock());
    auto child = tween.Core().lock();
    if (!seq || !child) {
        Place(0, tween, false);  // logs what is wrong
        return *this;
    }
    // Place returns nothing, so an unchanged count is how a refusal shows; the older items must
    // then stay where they are.
    const size_t before = seq->_items.size();
    // Taken once, delay and loops included. Changing the child's delay, duration or loops
    // afterwards does not move the other items again.
    const double shift = child->Span();
    Place(0, tween, false);
    if (seq->_items.size() == before) return *this;
    // The new item sits last in the list although it starts at 0, so list order is not time order.
    // Only the older ones move: a tween at 2 goes to 3 when a one-second tween is prepended.
    // _lastStart stays 0, so a following Join runs beside the prepended tween.
    for (size_t i = 0; i < before; ++i) seq->_items[i].start += shift;
    // Zero means no interval was ever added; otherwise the minimum length moves along to keep the
    // gap at the end.
    if (seq->_minDuration > 0) seq->_minDuration += shift;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval has no item of its own and is stored as a minimum length: after 2 seconds of
    // tweens, an interval of 1 makes it 3.
    if (auto seq = std::static_pointer_cast<SequenceCore>(Lock()))
        seq->_minDuration = seq->LoopDuration() + Sanitize(seconds, "interval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto seq = std::static_pointer_cast<SequenceCore>(Lock())) {
        const double shift = Sanitize(seconds, "interval");
        // Measured before the items move, or the shift would be counted twice.
        const double d = seq->LoopDuration();
        for (auto& it : seq->_items) it.start += shift;
        seq->_minDuration = d + shift;
        // Keeps a later Join beside the same tween as before.
        seq->_lastStart += shift;
    }
    return *this;
}

// Callbacks take no time and leave _lastStart alone, so a Join after one still lines up with the
// last tween.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto seq = std::static_pointer_cast<SequenceCore>(Lock()))
        seq->_items.push_back({seq->LoopDuration(), nullptr, MakeCallback(std::move(fn))});
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    // Placed at the front of the list, ahead of other items at time 0; nothing has to shift, as a
    // callback has no length.
    if (auto seq = std::static_pointer_cast<SequenceCore>(Lock()))
        seq->_items.insert(seq->_items.begin(), {0.0, nullptr, MakeCallback(std::move(fn))});
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
    if (auto seq = std::static_pointer_cast<SequenceCore>(Lock()))
        seq->_items.push_back(
            {Sanitize(atPosition, "callback position"), nullptr, MakeCallback(std::move(fn))});
    return *this;
}

// ---- TweenRunner ----

TweenRunner::TweenRunner() = default;

// Marks the cores dead without callbacks, so that handles outliving the runner report them
// inactive.
TweenRunner::~TweenRunner() {
    Clear();
}

void TweenRunner::Update(float dt, float realDt) {
    // A depth counter and not a flag: if a callback calls Update again, only the outermost call
    // may shrink the list.
    ++_updating;
    // Tweens started by callbacks join the list behind us and run from the next frame.
    const size_t n = _active.size();
    // Indices are used because a callback that starts a tween may reallocate the list, which would
    // invalidate iterators.
    for (size_t i = 0; i < n && i < _active.size(); ++i) {
        // A copy, as a reference into the list would dangle after such a reallocation.
        std::shared_ptr<TweenCore> c = _active[i];
        if (c->_killed || c->_parent || c->_paused) continue;
        // Checked before Advance, so the getter and setter are not called on an object that is
        // gone.
        if (c->TargetLost()) {
            c->KillNow(false);
            continue;
        }
        const float step = c->_realTime ? realDt : dt;
        // Written as a negation so that not-a-number is skipped along with zero and negative
        // steps. When dt is 0, tweens in real time still move by realDt.
        if (!(step > 0.0f)) continue;
        c->Advance(step);
    }
    --_updating;
    if (_updating == 0) Compact();
}

void TweenRunner::Clear() {
    // No OnKill runs here. During an Update the cores are only marked, and its closing Compact
    // removes them.
    for (size_t i = 0; i < _active.size(); ++i) _active[i]->KillNow(false);
    if (_updating == 0) _active.clear();
}

void TweenRunner::Compact() {
    // Adopted tweens can go as well as dead ones, since the items of their sequence hold them.
    std::erase_if(_active, [](const std::shared_ptr<TweenCore>& c) { return c->_killed || c->_parent; });
}

void TweenRunner::SetCapacity(int tweens, int sequences) {
    if (tweens < 0 || sequences < 0) {
        Log::Warning("Tween: capacity " + std::to_string(tweens) + "/" + std::to_string(sequences) +
                     " is not valid, ignored");
        return;
    }
    // Both kinds share one list, so the counts add up: 200 and 50 reserve 250. It sets no limit
    // and never shrinks the list.
    _active.reserve(static_cast<size_t>(tweens) + static_cast<size_t>(sequences));
}

RandomGenerator& TweenRunner::Rng() {
    // A generator given to the runner comes first, then the current engine's; the runner's own
    // lets shakes be built when no engine is current.
    if (_random) return *_random;
    if (Engine::HasCurrent()) return Engine::Current().GetRandom();
    return _fallbackRandom;
}

Tween TweenRunner::Add(std::shared_ptr<TweenCore> core, float duration, Object* target) {
    // Every factory passes through here, so this is where durations are checked. The tweened value
    // is not read yet; that waits until the delay has passed.
    core->_duration = Sanitize(duration, "duration");
    if (target) {
        core->_hasTarget = true;
        core->_target.Reset(target);
    }
    // The handle has to be made first, as the next line moves core away.
    Tween handle(core);
    _active.push_back(std::move(core));
    return handle;
}

Tween TweenRunner::DOMove(Transform& t, Vec3 to, float duration) {
    // The functions capture a bare pointer, which does not keep the transform alive. Passing its
    // owner as the target is what ends the tween in time. The other transform tweens follow the
    // same pattern.
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<Vec3>>([p] { return p->Position(); },
                                                 [p](Vec3 v) { p->SetPosition(v); }, to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOMoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->Position().x; },
                                                  [p](float v) {
                                                      // The position is read afresh on every write and
                                                      // only x is replaced, so a tween on y can run on the
                                                      // same transform at the same time.
                                                      Vec3 pos = p->Position();
                                                      pos.x = v;
                                                      p->SetPosition(pos);
                                                  },
                                                  to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->Position().y; },
                                                  [p](float v) {
                                                      Vec3 pos = p->Position();
                                                      pos.y = v;
                                                      p->SetPosition(pos);
                                                  },
                                                  to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOLocalMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<Vec3>>([p] { return p->LocalPosition(); },
                                                 [p](Vec3 v) { p->SetLocalPosition(v); }, to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOLocalMoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->LocalPosition().x; },
                                                  [p](float v) {
                                                      Vec3 pos = p->LocalPosition();
                                                      pos.x = v;
                                                      p->SetLocalPosition(pos);
                                                  },
                                                  to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOLocalMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->LocalPosition().y; },
                                                  [p](float v) {
                                                      Vec3 pos = p->LocalPosition();
                                                      pos.y = v;
                                                      p->SetLocalPosition(pos);
                                                  },
                                                  to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOScale(Transform& t, float to, float duration) {
    // Scales z too, unlike DOShakeScale, which leaves z as it is.
    return DOScale(t, Vec3{to, to, to}, duration);
}

Tween TweenRunner::DOScale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<Vec3>>([p] { return p->LocalScale(); },
                                                 [p](Vec3 v) { p->SetLocalScale(v); }, to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOScaleX(Transform& t, float to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->LocalScale().x; },
                                                  [p](float v) {
                                                      Vec3 s = p->LocalScale();
                                                      s.x = v;
                                                      p->SetLocalScale(s);
                                                  },
                                                  to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOScaleY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->LocalScale().y; },
                                                  [p](float v) {
                                                      Vec3 s = p->LocalScale();
                                                      s.y = v;
                                                      p->SetLocalScale(s);
                                                  },
                                                  to),
               duration, OwnerOf(t));
}

Tween TweenRunner::DORotate(Transform& t, float toDegrees, float duration) {
    // The angle is tweened as a plain number, with no search for the shorter way round: from 350
    // to 10 it turns back through 180.
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->Rotation(); },
                                                  [p](float v) { p->SetRotation(v); }, toDegrees),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOLocalRotate(Transform& t, float toDegrees, float duration) {
    Transform* p = &t;
    return Add(std::make_shared<ValueCore<float>>([p] { return p->LocalRotation(); },
                                                  [p](float v) { p->SetLocalRotation(v); }, toDegrees),
               duration, OwnerOf(t));
}

Tween TweenRunner::DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    // Offsets are added to the local position captured at the start, and the path ends on a zero
    // offset, so the transform returns there.
    Transform* p = &t;
    Tween tw = Add(std::make_shared<OffsetPathCore<Vec3>>(
                       [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); },
                       PunchPoints(punch, duration, vibrato, elasticity), false),
                   duration, OwnerOf(t));
    // The points are evenly spaced in time and already fade by themselves; the default OutQuad
    // would rush the early swings and drag out the late ones.
    return tw.SetEase(Ease::Linear);
}

Tween TweenRunner::DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    // The punch is added to the scale, not multiplied: 0.2 on a scale of 1 with 4 segments peaks
    // at 1.15.
    Transform* p = &t;
    Tween tw = Add(std::make_shared<OffsetPathCore<Vec3>>(
                       [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); },
                       PunchPoints(punch, duration, vibrato, elasticity), false),
                   duration, OwnerOf(t));
    return tw.SetEase(Ease::Linear);
}

Tween TweenRunner::DOPunchRotation(Transform& t, float punchDegrees, float duration, int vibrato,
                                   float elasticity) {
    Transform* p = &t;
    Tween tw = Add(std::make_shared<OffsetPathCore<float>>(
                       [p] { return p->LocalRotation(); }, [p](float v) { p->SetLocalRotation(v); },
                       PunchPoints(punchDegrees, duration, vibrato, elasticity), false),
                   duration, OwnerOf(t));
    return tw.SetEase(Ease::Linear);
}

Tween TweenRunner::DOShakePosition(Transform& t, float duration, float strength, int vibrato,
                                   float randomness, bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

Tween TweenRunner::DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                                   bool snapping, bool fadeOut) {
    Transform* p = &t;
    // The random points are drawn once, when the tween is created, so each loop repeats the same
    // shake and creation order decides which random numbers it gets.
    Tween tw = Add(std::make_shared<OffsetPathCore<Vec3>>(
                       [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); },
                       ShakePoints(Rng(), duration, strength, vibrato, randomness, fadeOut), snapping),
                   duration, OwnerOf(t));
    return tw.SetEase(Ease::Linear);
}

Tween TweenRunner::DOShakeRotation(Transform& t, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
    Transform* p = &t;
    Tween tw = Add(std::make_shared<OffsetPathCore<float>>(
                       [p] { return p->LocalRotation(); }, [p](float v) { p->SetLocalRotation(v); },
                       ShakeAngles(Rng(), duration, strength, vibrato, randomness, fadeOut), false),
                   duration, OwnerOf(t));
    return tw.SetEase(Ease::Linear);
}

Tween TweenRunner::DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
    Transform* p = &t;
    Tween tw = Add(
        std::make_shared<OffsetPathCore<Vec3>>(
            [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); },
            ShakePoints(Rng(), duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut), false),
        duration, OwnerOf(t));
    return tw.SetEase(Ease::Linear);
}

Tween TweenRunner::DOFade(IFadeable& fadeable, float to, float duration) {
    // The target is found by a cross-cast to Object. A fadeable that is not an Object yields null,
    // so its fade has no target: killing by object will not find it, and it must be killed through
    // its handle or KillAll before the fadeable goes away.
    IFadeable* f = &fadeable;
    return Add(std::make_shared<ValueCore<float>>([f] { return f->GetAlpha(); },
                                                  [f](float v) { f->SetAlpha(v); }, to),
               duration, dynamic_cast<Object*>(f));
}

// The identity wrappers keep the functions out of type deduction. T comes from endValue alone,
// which allows plain lambdas to be passed.
template <TweenValue T>
Tween TweenRunner::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    // Calling an empty std::function throws, so this is refused at once and not on a later frame.
    if (!getter || !setter) {
        Log::Warning("Tween: To needs both a getter and a setter, nothing tweened");
        return Tween();
    }
    // With no target, the tween is not tied to any object until SetTarget is called.
    return Add(std::make_shared<ValueCore<T>>(std::move(getter), std::move(setter), endValue), duration,
               nullptr);
}

// These are the four types the value helpers are written for; another type needs its own helpers
// and a line here.
template Tween TweenRunner::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenRunner::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenRunner::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenRunner::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence TweenRunner::CreateSequence() {
    // The duration is 0 because a sequence's length comes from its items and intervals. It is in
    // the runner's list at once and starts with the next Update unless paused.
    return Sequence(Add(std::make_shared<SequenceCore>(), 0, nullptr).Core());
}

Tween TweenRunner::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
    auto core = std::make_shared<detail::WaitCore>();
    // The function goes into its own slot, so a caller's OnComplete does not replace it. The wait
    // is the tween's duration, not its delay, so SetDelay adds to it.
    core->_onFinish = MakeCallback(std::move(fn));
    core->_realTime = realTime;
    core->_ease = Ease::Linear;
    return Add(std::move(core), seconds, nullptr);
}

namespace {
// Kills the matching tweens inside a sequence and leaves the sequence itself running. A nested
// sequence that matches counts as one and is not searched further, since its children die with it.
int KillNested(TweenCore& parent, Object* target, bool complete) {
    int count = 0;
    parent.ForEachChild([&](TweenCore& c) {
        if (c._killed) return;
        if (c.Targets(target)) {
            ++count;
            c.Kill(complete);
        } else {
            count += KillNested(c, target, complete);
        }
    });
    return count;
}

bool HasNested(TweenCore& parent, const Object* target) {
    bool found = false;
    parent.ForEachChild([&](TweenCore& c) {
        // ForEachChild cannot stop early, so found is tested first to skip the remaining work.
        if (!found && !c._killed && (c.Targets(target) || HasNested(c, target))) found = true;
    });
    return found;
}
}  // namespace

int TweenRunner::Kill(Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    // The size is fixed up front so that tweens started by callbacks of this kill are not killed
    // too.
    const size_t n = _active.size();
    // The size is tested again because outside an Update such a callback may itself kill or clear,
    // which shrinks the list.
    for (size_t i = 0; i < n && i < _active.size(); ++i) {
        std::shared_ptr<TweenCore> c = _active[i];
        if (c->_killed || c->_parent) continue;
        if (c->Targets(target)) {
            ++count;
            c->Kill(complete);
        } else if (c->IsSequence()) {
            // The sequence has another target or none, but tweens inside it may still match.
            count += KillNested(*c, target, complete);
        }
    }
    if (_updating == 0) Compact();
    return count;
}

int TweenRunner::Kill(Transform& t, bool complete) {
    return Kill(OwnerOf(t), complete);
}

void TweenRunner::KillAll(bool complete) {
    const size_t n = _active.size();
    for (size_t i = 0; i < n && i < _active.size(); ++i) {
        std::shared_ptr<TweenCore> c = _active[i];
        // Nested tweens are left to their sequence, whose kill covers them.
        if (c->_killed || c->_parent) continue;
        c->Kill(complete);
    }
    if (_updating == 0) Compact();
}

bool TweenRunner::IsTweening(Object* target) const {
    if (!target) return false;
    for (const auto& c : _active) {
        if (c->_killed || c->_parent) continue;
        // Paused and delayed tweens count as well.
        if (c->Targets(target) || (c->IsSequence() && HasNested(*c, target))) return true;
    }
    return false;
}

// Only top-level flags matter, as Update picks the step by them; a nested tween runs on its
// sequence's clock.
bool TweenRunner::AnyRunsInRealTime() const {
    for (const auto& c : _active)
        if (!c->_killed && !c->_parent && !c->_paused && c->_realTime) return true;
    return false;
}

// A sequence counts as one, whatever it holds, and paused tweens are included. Dead entries still
// waiting for Compact are not.
int TweenRunner::ActiveCount() const {
    return static_cast<int>(std::count_if(_active.begin(), _active.end(),
                                          [](const auto& c) { return !c->_killed && !c->_parent; }));
}

// ---- Tweens ----

TweenRunner& Tweens::Runner() {
    // Looked up on every call and not stored, so the result follows whichever engine is current;
    // one has to be.
    return Engine::Current().Tweens();
}

}  // namespace engine
