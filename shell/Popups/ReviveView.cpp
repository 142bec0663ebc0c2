/*
 * Runs one offer as a countdown that ends in a single decision. StartTimer opens it, Update
 * carries the time left into the ring, the number and the decline button, and either OnRevived or
 * OnTimeOut closes it and reports to the arena through ReviveComplete. _isOfferOpen guards the
 * decision, while _isCountDown only says whether time is running, so an ad can hold the clock with
 * the offer still open.
 */
#include "shell/Popups/ReviveView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "arena/ArenaManager.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "services/AdsManager.h"
#include "services/AttributionManager.h"
#include "shell/GameManager.h"
#include "shell/SFXManager.h"

using engine::Log;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}

// Whole seconds, rounded up: "1" stays on screen until the very end.
std::string Seconds(float t) {
    // 2.1 shows as 3 and 0.2 as 1; a negative time counts as 0.
    return std::to_string(static_cast<int>(std::ceil(std::max(t, 0.0f))));
}

}  // namespace

void ReviveView::Awake() {
    Popup::Awake();
    if (engine::Button* b = _btnRevive.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickRevive(); });
    }
    if (engine::GameObject* obj = _btnNoThanks.Get()) {
        if (auto* b = obj->GetComponent<engine::Button>()) {
            b->RemoveAllListeners();
            // Declining takes the same path as running out of time.
            b->AddListener([this] { OnTimeOut(); });
        }
    }
}

void ReviveView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_lbTime);
    map.Remap(_lbKiller);
    map.Remap(_imgFlag);
    map.Remap(_rectFill);
    map.Remap(_layout);
    map.Remap(_btnNoThanks);
    map.Remap(_lbBtnRevive);
    map.Remap(_textSlayer);
    map.Remap(_btnRevive);
}

engine::Color ReviveView::BlendColor(engine::Color start, engine::Color end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    auto mix = [&](float a, float b) {
        const int a8 = byte(a);
        const int b8 = byte(b);
        // The mix is cut down, not rounded: red from 0.35 (89) to 0.92 (235) at t = 0.25 gives
        // 125.5, so 125. With t clamped the value stays within 0 to 255 and fits the cast.
        return static_cast<float>(static_cast<uint8_t>(a8 + (b8 - a8) * t)) / 255.0f;
    };
    return {mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a)};
}

void ReviveView::StartTimer(float time) {
    // A negative total would hand std::clamp in Update reversed bounds, which is undefined, and an
    // infinite one would never run out. With 0 the next Update ends the offer.
    if (!std::isfinite(time) || time < 0) {
        Log::Warning("ReviveView: offer time " + std::to_string(time) +
                     " is not a length; the offer ends at once");
        time = 0;
    }
    SetActive(_btnNoThanks, false);
    _timeLeft = _totalTime = time;
    _isCountDown = true;
    _isOfferOpen = true;
    if (engine::Text* lb = _lbTime.Get()) lb->SetText(Seconds(time));
    ShowFill(1);
    SetSlayerLine();
}

void ReviveView::SetSlayerLine() {
    // A challenge names no killer, so the arena is not asked and the rest of the row is left
    // alone.
    if (GameManager::CurrentGameMode() == Config::GAME_MODE::CHALLENGE) {
        SetActive(_textSlayer, false);
        if (engine::Text* lb = _lbBtnRevive.Get()) lb->SetText(TEXT_CONTINUE);
        return;
    }
    SetActive(_textSlayer, true);
    if (engine::Text* lb = _lbBtnRevive.Get()) lb->SetText(TEXT_REVENGE);
    ArenaManager* arena = ArenaManager::Find();
    if (!arena) GameLog::Warning("ReviveView crash. no ArenaManager to name the killer");
    const PlayerInfo* killer = arena ? arena->_playerKiller.get() : nullptr;
    if (arena && !killer) GameLog::Warning("ReviveView crash. the killer is unknown");
    if (engine::Text* lb = _lbKiller.Get()) lb->SetText(killer ? killer->name : "");
    // The boss, the monster and the sea mines carry no flag.
    bool hasFlag = killer && !killer->imgPath.empty();
    // A path without a picture is treated like no flag at all, so the sprite is only set to
    // something that exists.
    if (hasFlag && !engine::Resources::Current().Exists(killer->imgPath)) {
        Log::Warning("ReviveView: no flag picture at \"" + killer->imgPath + "\", the flag is hidden");
        hasFlag = false;
    }
    if (hasFlag)
        if (engine::Image* flag = _imgFlag.Get()) flag->SetSprite(killer->imgPath);
    SetActive(_imgFlag.Get(), hasFlag);
    // Comes last, because the length of the name and the presence of the flag both change how the
    // row is laid out.
    engine::LayoutRebuild::ForceRebuildLayout(_layout.Get());
}

void ReviveView::ShowFill(float ratio) {
    engine::Image* fill = _rectFill.Get();
    if (!fill) return;
    fill->SetFillAmount(ratio);
    // The blend runs against the fill: a full ring has t = 0 and the start colour, a quarter ring
    // t = 0.75 and mostly the end colour.
    fill->SetColor(BlendColor(_startColor, _endColor, 1 - ratio));
}

void ReviveView::Update() {
    if (!_isCountDown) return;
    _timeLeft = std::clamp(_timeLeft - engine::Time::DeltaTime(), 0.0f, _totalTime);
    // With 5 seconds in total and 2 left the ring is 0.4 full. A total of 0 shows an empty ring
    // instead of dividing by zero.
    ShowFill(_totalTime > 0 ? _timeLeft / _totalTime : 0);
    if (engine::Text* lb = _lbTime.Get()) lb->SetText(Seconds(_timeLeft));
    // An offer no longer than NO_THANKS_TIME shows the button from its first update.
    if (_timeLeft <= NO_THANKS_TIME) SetActive(_btnNoThanks, true);
    if (_timeLeft <= 0) OnTimeOut();
}

void ReviveView::OnClickRevive() {
    if (!_isOfferOpen) return;  // decided already; the dialog is on its way out
    AdsManager* ads = AdsManager::Instance();
    if (!ads->CheckAdsReward()) {
        // Only the toast: the countdown goes on.
        ads->ShowAdsRewarded(nullptr, nullptr);
        return;
    }
    _isCountDown = false;  // held while the ad plays
    AttributionManager::Instance()->SendEvent("af_rewarded_ad_eligible", "OnClickButton", "BtnRevived");
    // The ad may outlive the dialog; the handles read as none then.
    engine::Ref<ReviveView> self(this);
    ads->ShowAdsRewarded(
        [self] {
            if (ReviveView* v = self.Get()) v->OnRevived();
        },
        // Fires after a reward too, when the dialog is already hidden: then it changes nothing.
        [self] {
            // After an ad without a reward the countdown goes on where it was held: 1.8 seconds
            // left are still 1.8.
            if (ReviveView* v = self.Get()) v->_isCountDown = true;
        });
    PlayButtonSound();
}

void ReviveView::OnRevived() {
    // The offer is closed and the dialog hidden before the arena hears of it, so nothing that
    // ReviveComplete sets off can lead to a second decision.
    _isOfferOpen = false;
    // This way out skips the fade and its AllowClickAndHide, so clicks are given back here.
    _isAllowClick = true;
    GetGameObject()->SetActive(false);
    if (ArenaManager* arena = ArenaManager::Find())
        arena->ReviveComplete(true);
    else
        GameLog::Warning("ReviveView crash. no ArenaManager to revive the player");
}

void ReviveView::OnTimeOut() {
    if (!_isOfferOpen) return;  // one decision per offer, however many taps
    _isOfferOpen = false;
    _isCountDown = false;
    // OnClickHide does nothing while clicks are off, so in that case the fade is started directly.
    if (_isAllowClick)
        OnClickHide();
    else
        OnFadeOut([this] { AllowClickAndHide(); });  // still opening: the offer is over anyway
    // The arena is told right away and does not wait for the fade to end.
    if (ArenaManager* arena = ArenaManager::Find())
        arena->ReviveComplete(false);
    else
        GameLog::Warning("ReviveView crash. no ArenaManager to end the match");
    SFXManager::Instance()->PlaySFX(Config::SOUND::LOSE, 1.0f);
}

// Only takes the dialog off the screen; deciding the offer and telling the arena is the work of
// OnTimeOut.
void ReviveView::OnClickHide() {
    if (!_isAllowClick) return;
    OnFadeOut([this] { AllowClickAndHide(); });
}
