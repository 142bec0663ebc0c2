#pragma once
// Easing curves and loop kinds for the tween runner.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when nobody asked for a curve.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

enum class LoopType {
    Restart,      // every loop runs from the start again
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop continues from where the last one ended
};

// Eased progress for t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1, so tweens land on
// their end values; back and elastic curves leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
