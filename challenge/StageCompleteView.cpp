/*
 * Runs the banner as a timed sequence: OnShow makes the panel invisible and clears the animation
 * track, then ShowWinEffect waits, starts the animation, reveals the panel and at last closes it
 * through OnClickHide.
 */
#include "challenge/StageCompleteView.h"

#include "engine/render/skeletal_animation.h"
#include "engine/ui/alpha_group.h"

void StageCompleteView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_animation);
}

void StageCompleteView::OnShow() {
    Popup::OnShow();
    if (engine::AlphaGroup* panel = _panel.Get()) panel->SetAlpha(0);
    if (engine::SkeletalAnimation* anim = _animation.Get()) anim->ClearTrack(0);
    StartCoroutine(ShowWinEffect());
}

engine::Routine StageCompleteView::ShowWinEffect() {
    co_await engine::WaitForSecondsRealtime(ANIMATION_DELAY);
    if (engine::SkeletalAnimation* anim = _animation.Get()) anim->PlayAnimation(0, ANIMATION, false);
    // The panel stays at alpha 0 until the frame after the animation was started.
    co_await engine::NextFrame();
    if (engine::AlphaGroup* panel = _panel.Get()) panel->SetAlpha(1);
    co_await engine::WaitForSecondsRealtime(SHOW_TIME);
    OnClickHide();
}

void StageCompleteView::OnClickHide() {
    if (!_isAllowClick) return;
    OnFadeOut([this] { AllowClickAndHide(); });
}
