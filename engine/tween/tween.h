#pragma once
// The tween runner: moves, scales, fades, rotations, shakes, sequences and delayed calls, advanced
// once a frame after LateUpdate. Game-time tweens follow the time scale; real-time ones do not, so
// a dialog still opens while the game is paused.
//
//   Tweens::DOScale(panel, 1.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([this] { ... });
//
// Handles are weak: a handle reads as dead once its tween finished or was killed. A tween whose
// target object is destroyed is dropped without touching the target again and without callbacks.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/tween/ease.h"
#include "engine/tween/fadeable.h"

namespace engine {

class Transform;
class TweenRunner;

namespace detail {
class TweenCore;
}

// Value types a generic tween can drive.
template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// What tweens and sequences share. The setters return the handle, so a tween reads as one line.
template <class Self>
class TweenControl {
public:
    Self& SetEase(Ease ease);  // sequences run on a linear timeline and ignore it
    Self& SetDelay(float seconds);
    // count -1 loops forever (inside a sequence, once).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    Self& SetUpdate(bool realTime);
    // The object the tween belongs to: TweenRunner::Kill finds it by this, and it dies with it.
    Self& SetTarget(Object* target);
    Self& OnComplete(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    // Runs when the tween is killed, and after OnComplete when it finishes (inside a sequence, only
    // when it is killed on its own).
    Self& OnKill(std::function<void()> fn);

    // With complete, the tween jumps to its end first (OnComplete runs).
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played past the delay; without loops, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // With loops, infinite for tweens that loop forever.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    const std::weak_ptr<detail::TweenCore>& Core() const { return _core; }

protected:
    TweenControl() = default;
    explicit TweenControl(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> Lock() const { return _core.lock(); }
    Self& Me() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenCore> _core;
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}

    // Runs from the given end value back to the current one (jumps there at once).
    Tween& From();
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The duration is taken as a speed in units per second (ignored inside a sequence).
    Tween& SetSpeedBased(bool speedBased = true);
};

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
    operator Tween() const { return Tween(_core); }

    // The sequence takes the tween over and drives it from then on.
    Sequence& Append(const Tween& tween);
    // Starts together with the last appended, joined or inserted tween.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atPosition, std::function<void()> fn);

private:
    void Place(double at, const Tween& tween, bool join);
};

class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Advances every tween: game-time tweens by dt, real-time ones by realDt.
    void Update(float dt, float realDt);
    // Drops every tween without callbacks.
    void Clear();
    // Reserves room up front; running past it is fine.
    void SetCapacity(int tweens, int sequences);

    // ---- transforms (the target is the transform's object) ----
    Tween DOMove(Transform& t, Vec3 to, float duration);
    Tween DOMoveX(Transform& t, float to, float duration);
    Tween DOMoveY(Transform& t, float to, float duration);
    Tween DOLocalMove(Transform& t, Vec3 to, float duration);
    Tween DOLocalMoveX(Transform& t, float to, float duration);
    Tween DOLocalMoveY(Transform& t, float to, float duration);
    Tween DOScale(Transform& t, float to, float duration);  // the same on all three axes
    Tween DOScale(Transform& t, Vec3 to, float duration);
    Tween DOScaleX(Transform& t, float to, float duration);
    Tween DOScaleY(Transform& t, float to, float duration);
    // Rotation about z in degrees, taken literally (370 turns a full round and 10 more).
    Tween DORotate(Transform& t, float toDegrees, float duration);
    Tween DOLocalRotate(Transform& t, float toDegrees, float duration);

    // Punches swing the local value out along `punch` and back, `vibrato` times a second, each
    // swing back `elasticity` as far as the one out; they end where they started.
    Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween DOPunchRotation(Transform& t, float punchDegrees, float duration, int vibrato = 10,
                          float elasticity = 1);
    // Shakes jump `vibrato` times a second in random directions (each turn within `randomness`
    // degrees of a reversal) up to `strength` away, fading out unless told otherwise; they end where
    // they started. Directions come from the engine's generator, so a seed replays them.
    Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
    Tween DOShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

    // ---- anything else ----
    // Alpha of a sprite, image, text or group; the target is the fadeable's object.
    Tween DOFade(IFadeable& fadeable, float to, float duration);
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration);
    Sequence CreateSequence();
    Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

    // ---- control ----
    // Kills every tween and sequence with that target, and tweens with it inside sequences.
    // Returns how many were killed.
    int Kill(Object* target, bool complete = false);
    int Kill(Transform& t, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(Object* target) const;
    // Live tweens and sequences at the top level (those inside a sequence are not counted).
    int ActiveCount() const;
    // Whether one of them moves on real time (it plays on while the time scale is 0).
    bool AnyRunsInRealTime() const;

    // Where shakes draw their directions; defaults to the current engine's generator.
    void SetRandom(RandomGenerator* random) { _random = random; }

private:
    friend class Sequence;
    Tween Add(std::shared_ptr<detail::TweenCore> core, float duration, Object* target);
    void Compact();
    RandomGenerator& Rng();

    std::vector<std::shared_ptr<detail::TweenCore>> _active;
    int _updating = 0;
    RandomGenerator* _random = nullptr;
    RandomGenerator _fallbackRandom;
};

// Static access to the current engine's runner, the way game code starts tweens.
class Tweens {
public:
    static TweenRunner& Runner();

    static Tween DOMove(Transform& t, Vec3 to, float duration) { return Runner().DOMove(t, to, duration); }
    static Tween DOMoveX(Transform& t, float to, float duration) { return Runner().DOMoveX(t, to, duration); }
    static Tween DOMoveY(Transform& t, float to, float duration) { return Runner().DOMoveY(t, to, duration); }
    static Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
        return Runner().DOLocalMove(t, to, duration);
    }
    static Tween DOLocalMoveX(Transform& t, float to, float duration) {
        return Runner().DOLocalMoveX(t, to, duration);
    }
    static Tween DOLocalMoveY(Transform& t, float to, float duration) {
        return Runner().DOLocalMoveY(t, to, duration);
    }
    static Tween DOScale(Transform& t, float to, float duration) { return Runner().DOScale(t, to, duration); }
    static Tween DOScale(Transform& t, Vec3 to, float duration) { return Runner().DOScale(t, to, duration); }
    static Tween DOScaleX(Transform& t, float to, float duration) {
        return Runner().DOScaleX(t, to, duration);
    }
    static Tween DOScaleY(Transform& t, float to, float duration) {
        return Runner().DOScaleY(t, to, duration);
    }
    static Tween DORotate(Transform& t, float toDegrees, float duration) {
        return Runner().DORotate(t, toDegrees, duration);
    }
    static Tween DOLocalRotate(Transform& t, float toDegrees, float duration) {
        return Runner().DOLocalRotate(t, toDegrees, duration);
    }
    static Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1) {
        return Runner().DOPunchPosition(t, punch, duration, vibrato, elasticity);
    }
    static Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1) {
        return Runner().DOPunchScale(t, punch, duration, vibrato, elasticity);
    }
    static Tween DOPunchRotation(Transform& t, float punchDegrees, float duration, int vibrato = 10,
                                 float elasticity = 1) {
        return Runner().DOPunchRotation(t, punchDegrees, duration, vibrato, elasticity);
    }
    static Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true) {
        return Runner().DOShakePosition(t, duration, strength, vibrato, randomness, snapping, fadeOut);
    }
    static Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true) {
        return Runner().DOShakePosition(t, duration, strength, vibrato, randomness, snapping, fadeOut);
    }
    static Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                                 float randomness = 90, bool fadeOut = true) {
        return Runner().DOShakeRotation(t, duration, strength, vibrato, randomness, fadeOut);
    }
    static Tween DOShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true) {
        return Runner().DOShakeScale(t, duration, strength, vibrato, randomness, fadeOut);
    }
    static Tween DOFade(IFadeable& fadeable, float to, float duration) {
        return Runner().DOFade(fadeable, to, duration);
    }
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return Runner().To<T>(std::move(getter), std::move(setter), endValue, duration);
    }
    static Sequence CreateSequence() { return Runner().CreateSequence(); }
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = false) {
        return Runner().DelayedCall(seconds, std::move(fn), realTime);
    }
    static int Kill(Object* target, bool complete = false) { return Runner().Kill(target, complete); }
    static int Kill(Transform& t, bool complete = false) { return Runner().Kill(t, complete); }
    static void KillAll(bool complete = false) { Runner().KillAll(complete); }
    static bool IsTweening(Object* target) { return Runner().IsTweening(target); }
    static void SetCapacity(int tweens, int sequences) { Runner().SetCapacity(tweens, sequences); }
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;
extern template Tween TweenRunner::To<float>(std::function<float()>, std::function<void(float)>, float,
                                             float);
extern template Tween TweenRunner::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
extern template Tween TweenRunner::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
extern template Tween TweenRunner::To<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                             float);

}  // namespace engine
