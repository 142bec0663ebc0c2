/*
 * Runs the win sequence as one coroutine started by OnShow. OnShow first hides the panel and
 * clears the animation left from an earlier showing, and the wait, the reveal and the hand-over to
 * the results follow in real time.
 */
#include "progression/WinView.h"

#include "core/UserData.h"
#include "engine/render/skeletal_animation.h"
#include "engine/ui/alpha_group.h"
#include "progression/LevelRule.h"
#include "services/AdsManager.h"
#include "shell/UIManager.h"

void WinView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_animation);
}

void WinView::OnShow() {
    Popup::OnShow();
    if (engine::AlphaGroup* panel = _panel.Get()) panel->SetAlpha(0);
    if (engine::SkeletalAnimation* anim = _animation.Get()) anim->ClearTrack(0);
    StartCoroutine(ShowWinEffect());
    const int level = UserData::_userLevel();
    // Level 7 logs "win_level_007" and level 42 "win_level_042"; from level 100 on nothing is
    // logged.
    if (level < 100)
        ProgressionEvents::LogEvent("win_level_0" + std::string(level < 10 ? "0" : "") +
                                    std::to_string(level));
}

engine::Routine WinView::ShowWinEffect() {
    co_await engine::WaitForSecondsRealtime(ANIMATION_DELAY);
    if (engine::SkeletalAnimation* anim = _animation.Get()) anim->PlayAnimation(0, ANIMATION, false);
    // One frame for the animation's first pose to apply before the panel becomes visible.
    co_await engine::NextFrame();
    if (engine::AlphaGroup* panel = _panel.Get()) panel->SetAlpha(1);
    co_await engine::WaitForSecondsRealtime(SHOW_TIME);
    OnClickHide();
    AdsManager::Instance()->ShowAdsInterstitial([] {
        if (UIManager* ui = UIManager::Find()) ui->ShowReplayView(true);
    });
}
