#pragma once
// The boot animation, 3.6 s on its own timeline whatever the scene load does: two bars fill towards
// each other, the two little fish on their ends meet and are slain (blood, bones flying up), their
// sushi bursts out, a big fish swims in and eats it, the background slides away and the screen
// fades to the home screen. It hands over to GameManager.OnLoadingDone at the end of the slide and
// destroys itself once faded.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {
class AlphaGroup;
class Image;
}  // namespace engine

// One of the two bars: a fill cut by the image fill amount, and a handle riding its end.
class LoadingSlider : public engine::Component {
public:
    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::GameObject> _handle;
    float _value = 0;
    bool _fromRight = false;  // the right bar fills from its right end towards the middle

    LoadingSlider() = default;
    LoadingSlider(const LoadingSlider&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void SetValue(float value);
};

class LoadingScreen : public engine::Component {
public:
    static constexpr float BAR_DURATION = 1.5f;  // game seconds the bars take to fill
    static constexpr float FISH_DIE_AT = 0.91f;  // share of the bars at which the little fish die
    static constexpr float SUSHI_DELAY = 0.1f;
    static constexpr float SWIM_DURATION = 1.0f;
    static constexpr float EAT_DELAY = 0.6f;
    static constexpr float BONE_RISE = 50.0f;
    static constexpr float BONE_RISE_TIME = 1.5f;
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float SUSHI_TIME = 1.0f;
    static constexpr float BG_SLIDE_Y = 900.0f;
    static constexpr engine::Vec3 FISH_EAT_AT{-31, -142, 0};
    static constexpr engine::Vec3 FISH_LEAVE_AT{1013, -879, 0};

    engine::Ref<LoadingSlider> _sliderLeft;
    engine::Ref<LoadingSlider> _sliderRight;
    int _stage = 0;  // 1 once the little fish have died
    engine::Ref<engine::GameObject> _bg;
    std::vector<engine::Ref<engine::GameObject>> _listSushi;
    std::vector<engine::Vec3> _listSushiPos;  // recorded at start
    std::vector<engine::Ref<engine::Image>> _listBone;
    engine::Ref<engine::AlphaGroup> _loadingBar;
    engine::Ref<engine::AlphaGroup> _canvasGroup;
    engine::Ref<engine::GameObject> _uglyMtf;  // the fish that swims across
    engine::Ref<engine::Image> _blood;

    LoadingScreen() = default;
    LoadingScreen(const LoadingScreen&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void Start() override;
    engine::Routine LoadingSequence();
    void ShowFishDie();
    void ShowSushi();
    void ShowStage2();

    // The hand-over ran (the slide ended and the game scene was ready).
    bool HandedOver() const { return _handedOver; }

private:
    engine::Routine HandOver();
    bool _handedOver = false;
};
