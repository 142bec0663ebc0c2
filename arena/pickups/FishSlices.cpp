/*
 * Plays the remains of a dead fish as one timed chain and then destroys the object. Start launches
 * ShowBone, which waits, shows both sprites and starts their tweens; the skeleton's sinking tween
 * ends in FadeOut, and that fade ends in CleanUp. The end of a session calls CleanUp directly,
 * whatever stage the chain has reached.
 */
#include "arena/pickups/FishSlices.h"

#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

void FishSlices::OnCloned(const engine::CloneMap& map) {
    map.Remap(_bone);
    map.Remap(_boneFade);
    // A copied flag would claim a subscription the new object does not have, and OnEnable would
    // then skip it.
    _subscribed = false;
}

// Subscribed from creation: a match may end before the first frame of remains left in it.
void FishSlices::OnEnable() {
    if (_subscribed) return;
    EventManager::Instance()->onSessionEnd.Subscribe(this, &FishSlices::CleanUp);
    _subscribed = true;
}

void FishSlices::OnDisable() {
    Unsubscribe();
}

void FishSlices::Start() {
    StartCoroutine(ShowBone());
}

void FishSlices::Unsubscribe() {
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &FishSlices::CleanUp);
    _subscribed = false;
}

// Game time: the remains freeze with a pause and slow down in the kill-cam.
engine::Routine FishSlices::ShowBone() {
    co_await engine::WaitForSeconds(SHOW_DELAY);
    if (!_bone || !_boneFade) {
        GameLog::Warning("FishSlices crash. a bone sprite is missing: " + GetGameObject()->Name());
        CleanUp();
        co_return;
    }
    _bone->GetGameObject()->SetActive(true);
    _boneFade->GetGameObject()->SetActive(true);
    engine::Transform& ghost = _boneFade->GetTransform();
    engine::Tweens::DOLocalMoveY(ghost, FADE_Y, DRIFT_TIME).SetEase(engine::Ease::InOutSine);
    engine::Tweens::DOScale(ghost, FADE_SCALE, DRIFT_TIME).SetEase(engine::Ease::InOutSine);
    engine::Tweens::DOFade(*_boneFade, 0.0f, DRIFT_TIME);
    // The chain hangs on this tween, so an undisturbed run lasts 0.2 + 3 + 1 = 4.2 seconds.
    engine::Tweens::DOLocalMoveY(_bone->GetTransform(), BONE_Y, DRIFT_TIME)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this] { FadeOut(); });
}

void FishSlices::FadeOut() {
    if (!_bone) {
        CleanUp();
        return;
    }
    engine::Tweens::DOFade(*_bone, 0.0f, FADE_OUT_TIME).OnComplete([this] { CleanUp(); });
}

void FishSlices::CleanUp() {
    // The tween callbacks hold a bare this, so the tweens are killed before the object is
    // destroyed.
    if (_bone) engine::Tweens::Kill(_bone->GetGameObject());
    if (_boneFade) engine::Tweens::Kill(_boneFade->GetGameObject());
    Unsubscribe();
    engine::Destroy(GetGameObject());
}
