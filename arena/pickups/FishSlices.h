#pragma once
// The bones left where a fish died: after a moment the skeleton sinks while its ghost drifts up,
// grows smaller and fades; then the skeleton fades too and the remains are gone.
#include "engine/core/engine.h"

namespace engine {
class SpriteRenderer;
}

class FishSlices : public engine::Component {
public:
    static constexpr float SHOW_DELAY = 0.2f;  // seconds of game time
    static constexpr float DRIFT_TIME = 3.0f;
    static constexpr float BONE_Y = -0.5f;
    static constexpr float FADE_Y = 0.5f;
    static constexpr float FADE_SCALE = 0.8f;
    static constexpr float FADE_OUT_TIME = 1.0f;

    engine::Ref<engine::SpriteRenderer> _bone;
    engine::Ref<engine::SpriteRenderer> _boneFade;

    FishSlices() = default;
    FishSlices(const FishSlices&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    engine::Routine ShowBone();
    void FadeOut();
    void CleanUp();

private:
    void Unsubscribe();
    bool _subscribed = false;
};
