/*
 * Works through the dialogs after a match without a player, frame by frame. PlayResults adds a
 * ResultsPilot to the engine and ticks until _done is set or the frame budget runs out. Update
 * checks for an ad, then the unlock dialog, the rating and the results, and presses at most one
 * button a frame. The first one found open ends the turn, so what lies behind it is left alone.
 */
#include "progression/ResultsPilot.h"

#include <cmath>

#include "core/GameLog.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "progression/EndGameView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "services/AdsManager.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "shell/Popup.h"
#include "shell/Popups/RatingView.h"
#include "shell/UIManager.h"

namespace {

bool Active(const engine::GameObject* obj) {
    return obj && obj->ActiveInHierarchy();
}

bool Active(const engine::Ref<engine::GameObject>& obj) {
    return Active(obj.Get());
}

bool Active(const engine::Ref<engine::Button>& button) {
    return button && Active(button->GetGameObject());
}

template <class T>
bool Open(const T* dialog) {
    return dialog && dialog->GetGameObject()->ActiveInHierarchy();
}

void Press(const engine::Ref<engine::GameObject>& obj) {
    if (engine::GameObject* o = obj.Get())
        if (auto* b = o->GetComponent<engine::Button>()) b->Click();
}

void Press(const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.Get()) b->Click();
}

}  // namespace

void ResultsPilot::Update() {
    if (_done) return;
    UIManager* ui = UIManager::Find();
    if (!ui) return;
    // A house ad on screen is watched to its end and then closed, as a player does.
    if (LocalServices* host = LocalServices::Find())
        if (HouseAdView* ad = host->Ads().View(); ad && ad->IsOpen()) {
            // A rewarded ad is over once it has been watched, another kind as soon as its close
            // button shows.
            const bool over =
                ad->CurrentKind() == HouseAdView::Kind::REWARDED ? ad->Watched() : Active(ad->_btnClose);
            if (over && Active(ad->_btnClose)) Press(ad->_btnClose);
            return;
        }
    // Any other advertisement has the player's attention until it closes.
    if (AdsManager* ads = AdsManager::Find(); ads && ads->_isShowingAds) return;
    EndGameView* results = ui->_endGameView.Get();
    const bool resultsOpen = Open(results);
    if (resultsOpen) _sawResults = true;

    if (UnlockView* unlock = ui->_unlockView.Get(); Open(unlock)) {
        if (!unlock->_isAllowClick) return;
        if (Active(unlock->_btnClaim)) {
            // One ad for the item; when none comes, it waits in the shop.
            if (!_claimTried) {
                _claimTried = true;
                ++_claims;
                Press(unlock->_btnClaim);
            } else {
                ++_putOff;
                Press(unlock->_btnClose);
            }
        } else {
            Press(unlock->_btnConfirm);
        }
        return;
    }
    // Reached only while no unlock dialog is open, so the next one gets its own try at claiming.
    _claimTried = false;

    if (Popup* rating = ui->_ratingView.Get(); Open(rating)) {
        if (rating->_isAllowClick) Press(rating->_btnClose);
        return;
    }
    // Until the results have been seen open, their absence means they are still to come, not that
    // they were left.
    if (!_sawResults) return;
    if (resultsOpen) {
        if (results->IsCounting()) {
            // The time scale tells whether skipping is already in effect; without this test the
            // button would be pressed again every frame.
            if (Active(results->_btnSkip) && engine::Time::TimeScale() < EndGameView::SKIP_TIME_SCALE)
                Press(results->_btnSkip);
            return;
        }
        // _leaving keeps Home from being pressed a second time while the dialog is still open.
        if (!results->_isAllowClick || _leaving) return;
        _leaving = true;
        Press(results->_btnHome);
        return;
    }
    _done = true;
}

bool PlayResults(engine::Engine& engine, double maxSeconds) {
    if (!UIManager::Find()) return false;
    engine::GameObject* obj = engine.CreateGameObject("ResultsPilot");
    ResultsPilot* pilot = obj->AddComponent<ResultsPilot>();
    constexpr float FRAME = 1.0f / 60.0f;
    // The budget counts frames, not clock time: 120 s gives 7200 frames.
    const int64_t maxFrames = static_cast<int64_t>(std::ceil(maxSeconds / FRAME));
    int64_t f = 0;
    for (; !pilot->_done && f < maxFrames; ++f) engine.Tick(FRAME);
    // Read before Destroy, since the pilot goes with its object.
    const bool done = pilot->_done;
    if (!done)
        GameLog::Warning("PlayResults: the results were still open after " + std::to_string(maxSeconds) +
                         " s");
    engine::Destroy(obj);
    engine.Tick(FRAME);
    return done;
}
