#pragma once
// What the combo and event banners share: one image that shows the chosen banner picture, pops in,
// shakes while it stays, fades out and hides. Animations follow game time, so they slow down with
// the kill-cam.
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
