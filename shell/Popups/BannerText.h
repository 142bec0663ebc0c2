#pragma once
// What the combo and event banners share: one image that shows the chosen banner picture, pops in,
// shakes while it stays, fades out and hides. Animations follow game time, so they slow down with
// the kill-cam.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {
class Image;
}

class BannerText : public engine::Component {
public:
    static constexpr float POP_DURATION = 0.2f;
    static constexpr float SHAKE_DURATION = 0.1f;
    static constexpr float SHAKE_STRENGTH = 5.0f;
    static constexpr int SHAKE_VIBRATO = 5;
    static constexpr float SHAKE_RANDOMNESS = 90.0f;

    std::vector<std::string> _listTextCombo;  // banner pictures by banner id
    engine::Ref<engine::Image> _imgCombo;     // shows the chosen banner
    float _preferredY = 0;                    // BannerLayout: its height when it may (from the middle)
    bool _placed = false;                     // placed since it was last shown

    bool HasBanner(int idText) const {
        return idText >= 0 && static_cast<size_t>(idText) < _listTextCombo.size();
    }
    // Stops every animation of the banner image and hides the banner.
    void StopAllAnimation();
    // One shake of the banner image; it starts the next when it completes.
    void DoShake();

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    // Sets picture idText at its own size; false (logged) when there is no such banner.
    bool SetBanner(int idText, const char* who);
    // Pops in, shakes, and after `hold` fades out over `fade`.
    void PlayBanner(float hold, float fade);

private:
    void StopTweens();

    engine::Vec3 _restPosition{};  // where the image sits between shakes
};

// Keeps the match's banners apart and off the player's fish. Each showing banner stands at its own
// height when that is clear of the fish and of the banners above it in rank, else at the nearest
// height that is, between the controls and the clock; it moves only when the fish or a banner of
// higher rank comes into its way. Texts and timings are the banners'.
class BannerLayout : public engine::Component {
public:
    static constexpr float LOWEST = 30.0f;    // canvas y a banner's lower edge stays above
    static constexpr float HIGHEST = 940.0f;  // ...and its upper edge below (the clock's plate)
    static constexpr float GAP = 12.0f;       // between a banner and what it keeps clear of

    std::vector<engine::Ref<BannerText>> _banners;  // highest rank first
    // The canvas rect to keep clear (the player's fish and its tag); none when there is nothing.
    std::function<std::optional<engine::Rect>()> _keepClear;

    void LateUpdate() override;
    // The canvas rect a banner covers where it stands.
    static engine::Rect RectOf(const BannerText& banner);

private:
    // The lists of one layout pass, kept for their room.
    std::vector<engine::Rect> _keep;
    std::vector<std::pair<float, float>> _blocked;
    std::vector<float> _candidates;
};
