/*
 * Draws the house ads and runs their countdown and callbacks. Build creates the full-screen card
 * and the banner once, both hidden, and later calls just refill and toggle them. Open stores the
 * kind, time and two callbacks; Update counts down and fires the watched callback; OnClickClose
 * hides the card and fires the closed one. Callbacks are moved out of their fields before they
 * run, so each runs at most once and may itself open another ad. The banner keeps its own state,
 * apart from the card's.
 */
#include "services/local/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/local/PlatformUI.h"

using namespace engine;
using PlatformUI::Label;
using PlatformUI::Node;
using PlatformUI::Picture;

namespace {

// One promotion. The name does double duty: it is the key CreativeIndex looks up and the ending of
// the card and banner picture paths, so renaming it also changes which pictures are loaded.
struct Creative {
    const char* name;
    const char* hero;  // the picture on the card's left half
    const char* line;
    const char* action;
};

// The game's own promotions.
constexpr Creative CREATIVES[HouseAdView::CREATIVE_COUNT] = {
    {"challenge", "Sprites/Fishes/14_lionfish",
     "Thirty stages, three legendary blades. Can you clear them all?", "PLAY NOW"},
    {"wheel", "Sprites/UI/Wheel/wheel", "A free spin every day: heads, trails and surprises.", "SPIN NOW"},
    {"blades", "Sprites/Weapons/9/2", "Twenty blade families, each with three levels to grow into.",
     "SHOP NOW"},
};

constexpr Color BACKDROP{0.01f, 0.03f, 0.09f, 0.94f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK{0.10f, 0.11f, 0.23f, 1};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 CARD_SIZE{1400, 760};

// Indexes the table directly, so i must already be in range; 1 gives "Sprites/Ads/card_wheel".
std::string CardSprite(int i) {
    return std::string("Sprites/Ads/card_") + CREATIVES[i].name;
}

std::string BannerSprite(int i) {
    return std::string("Sprites/Ads/banner_") + CREATIVES[i].name;
}

}  // namespace

// Lists the ad tag and then three pictures per promotion, ten paths with three promotions.
std::vector<std::string> HouseAdView::ArtPaths() {
    std::vector<std::string> out = {"Sprites/Ads/ad_tag"};
    for (int i = 0; i < CREATIVE_COUNT; ++i) {
        out.push_back(CardSprite(i));
        out.push_back(BannerSprite(i));
        out.emplace_back(CREATIVES[i].hero);
    }
    return out;
}

// Wraps any index into the table. The remainder of a negative number is negative in C++, so the
// count is added and the remainder taken again: -1 becomes 2 ("blades"), and 3 becomes 0
// ("challenge").
std::string HouseAdView::CreativeName(int index) {
    return CREATIVES[((index % CREATIVE_COUNT) + CREATIVE_COUNT) % CREATIVE_COUNT].name;
}

int HouseAdView::CreativeIndex(const std::string& name) {
    for (int i = 0; i < CREATIVE_COUNT; ++i)
        if (name == CREATIVES[i].name) return i;
    return 0;
}

HouseAdView* HouseAdView::Build() {
    GameObject* root = CreateUiObject("HouseAds", PlatformUI::Canvas());
    root->GetComponent<RectTransform>()->StretchToParent();
    auto* view = root->AddComponent<HouseAdView>();

    // ---- the banner strip, under the full-screen card ----
    GameObject* banner = Node("Banner", root, {0.5f, 0}, {1100, 130}, {0, 68});
    auto* bannerBack = banner->AddComponent<Image>();
    // Transparent until ShowBanner supplies a colour, and no raycast target, so the strip's
    // background does not catch taps meant for the game.
    bannerBack->SetColor({0, 0, 0, 0});
    bannerBack->SetRaycastTarget(false);
    view->_bannerBack = bannerBack;
    Image* art = Picture("Art", banner, BannerSprite(0), CENTRE, {1100, 130}, {0, 0});
    art->SetPreserveAspect(false);
    view->_bannerArt = art;
    banner->SetActive(false);
    view->_banner = banner;
    // ---- the full-screen card ----
    GameObject* screen = CreateUiObject("Screen", root);
    screen->GetComponent<RectTransform>()->StretchToParent();
    auto* backdrop = screen->AddComponent<Image>();
    backdrop->SetColor(BACKDROP);  // takes every tap: the game underneath waits
    view->_screen = screen;

    Image* card = Picture("Card", screen, CardSprite(0), CENTRE, CARD_SIZE, {0, 10});
    card->SetPreserveAspect(false);
    view->_card = card;
    GameObject* c = card->GetGameObject();
    view->_hero = Picture("Hero", c, CREATIVES[0].hero, CENTRE, {520, 420}, {-380, -40});
    Text* line = Label("Line", c, CREATIVES[0].line, 40, INK, CENTRE, {640, 220}, {300, -20});
    line->SetWrap(true);
    view->_lbLine = line;
    Image* action = Picture("Action", c, "Sprites/UI/button_green", CENTRE, {420, 120}, {300, -210});
    action->SetPreserveAspect(false);
    // SetCreative finds this label by the names "Action" and "LbAction"; renaming either object
    // would leave the button text stuck on the first promotion's.
    Label("LbAction", action->GetGameObject(), CREATIVES[0].action, 50, WHITE, CENTRE, {380, 90}, {0, 6});
    Image* tag = Picture("AdTag", c, "Sprites/Ads/ad_tag", {0, 1}, {110, 60}, {90, -60});
    tag->SetPreserveAspect(false);

    // Watched so far, along the card's bottom edge.
    Image* back = Picture("ProgressBack", c, "Sprites/UI/progress_back", {0.5f, 0}, {1200, 40}, {0, 40});
    back->SetPreserveAspect(false);
    Image* fill = Picture("ProgressFill", c, "Sprites/UI/progress_fill", {0.5f, 0}, {1200, 40}, {0, 40});
    fill->SetPreserveAspect(false);
    // The filled type lets ShowCountdown reveal the bar from a 0 to 1 amount instead of resizing
    // it.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    view->_progressFill = fill;

    // Countdown and close, above the card's top-right corner.
    view->_lbCountdown = Label("LbCountdown", screen, "", 40, WHITE, {1, 1}, {420, 70}, {-360, -60});
    Image* closeImg = Picture("BtnClose", screen, "Sprites/UI/icon_close", {1, 1}, {110, 110}, {-90, -70});
    closeImg->SetRaycastTarget(true);
    auto* close = closeImg->GetGameObject()->AddComponent<Button>();
    close->SetTargetGraphic(closeImg);
    close->SetPressedScale(0.9f);
    close->AddListener([view] { view->OnClickClose(); });
    view->_btnClose = close;
    screen->SetActive(false);

    return view;
}

void HouseAdView::SetCreative(int creative) {
    // The trip through the name wraps the index: 4 becomes "wheel", which is found at 1. This
    // relies on the names in the table being unique.
    const int i = CreativeIndex(CreativeName(creative));
    if (Image* img = _card.Get()) img->SetSprite(CardSprite(i));
    if (Image* img = _hero.Get()) img->SetSprite(CREATIVES[i].hero);
    if (Text* t = _lbLine.Get()) t->SetText(CREATIVES[i].line);
    if (Image* img = _card.Get())
        if (GameObject* action = img->GetGameObject()->FindChild("Action"))
            if (GameObject* lb = action->FindChild("LbAction"))
                if (auto* t = lb->GetComponent<Text>()) t->SetText(CREATIVES[i].action);
}

void HouseAdView::Open(Kind kind, int creative, float seconds, std::function<void()> onWatched,
                       std::function<void()> onClosed) {
    if (IsOpen()) {
        // The ad on screen ends first, so its closed event is never lost.
        Log::Warning("HouseAdView: a new ad replaces the one on screen");
        // Zero time and the rewarded kind get past the check in OnClickClose that keeps an
        // unfinished interstitial open. The old ad's closed callback runs here, before the new
        // ad's fields are stored, and its watched callback is dropped.
        _timeLeft = 0;
        _kind = Kind::REWARDED;
        OnClickClose();
    }
    _kind = kind;
    // NaN, infinite and negative lengths become 0. Such an ad counts as watched on the next
    // Update.
    _totalTime = _timeLeft = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    _watched = false;
    _onWatched = std::move(onWatched);
    _onClosed = std::move(onClosed);
    SetCreative(creative);
    // Later siblings draw on top, so the ad covers views opened earlier on the same canvas.
    GetGameObject()->SetAsLastSibling();
    if (GameObject* s = _screen.Get()) s->SetActive(true);
    ShowCountdown();
}

bool HouseAdView::IsOpen() const {
    const GameObject* s = _screen.Get();
    return s && s->ActiveSelf();
}

void HouseAdView::ShowCountdown() {
    const bool running = _timeLeft > 0;
    // Rounded up, so 4.2 seconds left reads 5 and the label does not show 0 while time remains.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(_timeLeft)));
    if (Text* t = _lbCountdown.Get()) {
        if (_kind == Kind::INTERSTITIAL)
            t->SetText(running ? TEXT_CLOSE_IN + seconds : "");
        else
            t->SetText(running ? TEXT_REWARD_IN + seconds : TEXT_REWARD_GRANTED);
    }
    // An interstitial is closed only once its time is up; a rewarded ad any time, for no reward.
    if (Button* b = _btnClose.Get()) b->GetGameObject()->SetActive(_kind == Kind::REWARDED || !running);
    // The share watched so far: 5 seconds left of 20 fills 0.75. A zero-length ad shows a full
    // bar, which also avoids dividing by zero.
    if (Image* fill = _progressFill.Get())
        fill->SetFillAmount(_totalTime > 0 ? 1 - _timeLeft / _totalTime : 1);
}

void HouseAdView::Update() {
    if (!IsOpen()) return;
    // The countdown runs on real time behind a stopped game: the window must not rest meanwhile.
    if (_timeLeft > 0) engine::Engine::Current().KeepAwake();
    if (_timeLeft > 0) _timeLeft = std::max(0.0f, _timeLeft - Time::UnscaledDeltaTime());
    if (_timeLeft <= 0 && !_watched) {
        // Set before the callback runs, so later frames at zero time do not pay again.
        _watched = true;
        std::function<void()> fn = std::move(_onWatched);
        _onWatched = nullptr;
        // Refreshed before the callback, so the granted text or the close button is already up
        // when the reward is handled.
        ShowCountdown();
        if (fn) fn();
        // The callback may have closed this ad or opened another, so nothing more is done with the
        // state this frame.
        return;
    }
    ShowCountdown();
}

void HouseAdView::OnClickClose() {
    if (!IsOpen()) return;
    // The button is hidden during an interstitial's countdown, but this is a public method, so the
    // rule is checked here too.
    if (_kind == Kind::INTERSTITIAL && _timeLeft > 0) return;
    // Hidden before the closed callback runs; if that callback opens the next ad, Open then sees
    // no ad on screen and does not take its replacement path.
    if (GameObject* s = _screen.Get()) s->SetActive(false);
    _onWatched = nullptr;  // closed early: no reward
    std::function<void()> fn = std::move(_onClosed);
    _onClosed = nullptr;
    if (fn) fn();
}

void HouseAdView::ShowBanner(bool show, Color background) {
    // Applied on every call, so a strip already on screen can change its background without
    // changing its promotion.
    if (Image* b = _bannerBack.Get()) b->SetColor(background);
    GameObject* banner = _banner.Get();
    if (!banner) return;
    // Advances only on the step from hidden to shown. The counter starts at 0, so the first strip
    // shows promotion 1 ("wheel"), then 2, then 0.
    if (show && !banner->ActiveSelf()) {
        // A new promotion each time the strip comes back.
        _bannerCreative = (_bannerCreative + 1) % CREATIVE_COUNT;
        if (Image* art = _bannerArt.Get()) art->SetSprite(BannerSprite(_bannerCreative));
    }
    banner->SetActive(show);
}

bool HouseAdView::IsBannerShown() const {
    const GameObject* b = _banner.Get();
    return b && b->ActiveSelf();
}
