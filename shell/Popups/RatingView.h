#pragma once
// The rating offer after the results: five stars. The first tap lights the stars up to it, asks for
// the store's review prompt on five, and closes; closing in any way stops every later offer.
#include <vector>

#include "shell/Popup.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class RatingView : public Popup {
public:
    static constexpr int STAR_COUNT = 5;
    static constexpr engine::Color STAR_LIT{1, 1, 1, 1};
    static constexpr engine::Color STAR_DARK{0.42f, 0.47f, 0.58f, 1};

    bool _isRate = false;                                // a star was tapped during this run
    std::vector<engine::Ref<engine::Image>> _listStars;  // star i is lit for a rating above i
    std::vector<engine::Ref<engine::Button>> _starButtons;

    void OnShow() override { Popup::OnShow(); }
    // index 1 to 5.
    void OnClickStar(int index);
    void OnClickHide() override;
    // How many review prompts were asked for (the platform's prompt is a log line here).
    int _reviewPrompts = 0;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};
