#pragma once
// The house advertisements on screen: a full-screen card (one of the game's own promotions) with a
// countdown and a close button, and the banner strip along the bottom edge. An interstitial can be
// closed once its countdown has run out; a rewarded ad can be closed at any time but pays only
// when it was watched to the end. Countdowns run on real time, so an ad plays while the game is
// paused. The screen takes every tap while it is open.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class HouseAdView : public engine::Component {
public:
    enum class Kind { INTERSTITIAL, REWARDED };
    static constexpr int CREATIVE_COUNT = 3;
    static constexpr const char* TEXT_CLOSE_IN = "Close in ";
    static constexpr const char* TEXT_REWARD_IN = "Reward in ";
    static constexpr const char* TEXT_REWARD_GRANTED = "Reward granted!";

    engine::Ref<engine::GameObject> _screen;  // the full-screen card and its backdrop
    engine::Ref<engine::Image> _card;
    engine::Ref<engine::Image> _hero;
    engine::Ref<engine::Text> _lbLine;
    engine::Ref<engine::Text> _lbCountdown;
    engine::Ref<engine::Image> _progressFill;
    engine::Ref<engine::Button> _btnClose;
    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::Image> _bannerArt;
    engine::Ref<engine::Image> _bannerBack;

    // Builds the view on the platform canvas, hidden.
    static HouseAdView* Build();

    static std::string CreativeName(int index);
    // Every picture the view draws, for the content check.
    static std::vector<std::string> ArtPaths();
    static int CreativeIndex(const std::string& name);  // 0 for a name it does not know

    // Opens the card for `seconds` of real time. onWatched runs once when the time is up; onClosed
    // runs once when the player closes the card (after onWatched when both happen).
    void Open(Kind kind, int creative, float seconds, std::function<void()> onWatched,
              std::function<void()> onClosed);
    bool IsOpen() const;
    Kind CurrentKind() const { return _kind; }
    float TimeLeft() const { return _timeLeft; }
    bool Watched() const { return _watched; }
    // The close button.
    void OnClickClose();

    void ShowBanner(bool show, engine::Color background);
    bool IsBannerShown() const;

    void Update() override;

private:
    void ShowCountdown();
    void SetCreative(int creative);

    Kind _kind = Kind::INTERSTITIAL;
    float _timeLeft = 0;
    float _totalTime = 0;
    bool _watched = false;
    int _bannerCreative = 0;
    std::function<void()> _onWatched;
    std::function<void()> _onClosed;
};
