/*
 * Plays the boot animation as one coroutine plus a chain of tween completions, then gives way to
 * the home screen. Start parks the sushi and starts LoadingSequence, which drives both bars from
 * one elapsed time, kills the little fish near their end, bursts out the sushi and sends in the
 * big fish. The end of that swim calls ShowStage2, and the end of its background slide starts
 * HandOver, which waits for the game scene. Scene references are tested before use, so a missing
 * part drops its own effect and the chain still reaches the hand-over.
 */
#include "shell/LoadingScreen.h"

#include <algorithm>

#include "core/Config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/GameManager.h"
#include "shell/SFXManager.h"

using engine::Ease;
using engine::Tweens;

// ---- the bars ----

void LoadingSlider::OnCloned(const engine::CloneMap& map) {
    map.Remap(_fill);
    map.Remap(_handle);
}

void LoadingSlider::SetValue(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    engine::Image* fill = _fill.Get();
    if (!fill) return;
    fill->SetFillAmount(_value);
    // The handle rides the end of the fill.
    engine::GameObject* handle = _handle.Get();
    auto* rt = handle ? handle->GetComponent<engine::RectTransform>() : nullptr;
    auto* fillRt = fill->GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rt || !fillRt) return;
    // With a fill 400 wide centred on x 0 and a value of 0.25, the left bar's handle lands at -200
    // + 100 = -100 and the right bar's at 200 - 100 = 100. The sum takes the fill's anchored
    // position as its middle.
    const float w = fillRt->Size().x;
    const float x =
        fillRt->AnchoredPosition().x + (_fromRight ? w * 0.5f - w * _value : -w * 0.5f + w * _value);
    rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
}

// ---- the screen ----

void LoadingScreen::OnCloned(const engine::CloneMap& map) {
    map.Remap(_sliderLeft);
    map.Remap(_sliderRight);
    map.Remap(_bg);
    for (auto& s : _listSushi) map.Remap(s);
    for (auto& b : _listBone) map.Remap(b);
    map.Remap(_loadingBar);
    map.Remap(_canvasGroup);
    map.Remap(_uglyMtf);
    map.Remap(_blood);
}

void LoadingScreen::Start() {
    // The sushi wait at the spot where the little fish die, hidden, until they burst out.
    _listSushiPos.clear();
    for (const auto& sushi : _listSushi) {
        if (!sushi) {
            // An empty entry keeps _listSushiPos in step with _listSushi, because ShowSushi reads
            // both with the same index.
            _listSushiPos.push_back({});
            continue;
        }
        engine::Transform& t = sushi->GetTransform();
        _listSushiPos.push_back(t.LocalPosition());
        t.SetLocalPosition({0, 0, 0});
        sushi->SetActive(false);
    }
    StartCoroutine(LoadingSequence());
}

engine::Routine LoadingScreen::LoadingSequence() {
    // The steps add up to 3.6 s: bars 1.5, sushi delay 0.1, swim 1.0, background slide 1.0.
    _stage = 0;
    float elapsed = 0;
    float percent = 0;
    while (percent < 1) {
        if (LoadingSlider* s = _sliderLeft.Get()) s->SetValue(percent);
        if (LoadingSlider* s = _sliderRight.Get()) s->SetValue(percent);
        elapsed += engine::Time::DeltaTime();
        percent = std::clamp(elapsed / BAR_DURATION, 0.0f, 1.0f);
        // Falls at about 1.365 s (0.91 of 1.5). A long frame that jumps straight to 1 still passes
        // here before the loop ends, and _stage keeps it to one run.
        if (percent > FISH_DIE_AT && _stage == 0) {
            ShowFishDie();
            _stage = 1;
        }
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds(SUSHI_DELAY);
    ShowSushi();
    if (engine::GameObject* fish = _uglyMtf.Get()) {
        fish->SetActive(true);
        Tweens::DOLocalMove(fish->GetTransform(), FISH_EAT_AT, SWIM_DURATION)
            .SetEase(Ease::Linear)
            .OnComplete([this] {
                // The sushi vanish just as the fish reaches them; it then swims off during the
                // background slide, which also takes 1 s.
                ShowStage2();
                if (engine::GameObject* f = _uglyMtf.Get())
                    Tweens::DOLocalMove(f->GetTransform(), FISH_LEAVE_AT, SWIM_DURATION)
                        .SetEase(Ease::Linear)
                        .OnComplete([this] {
                            if (engine::GameObject* gone = _uglyMtf.Get()) gone->SetActive(false);
                        });
            });
    } else {
        // Without its fish the screen keeps the timeline all the same.
        engine::Tweens::Runner()
            .DelayedCall(SWIM_DURATION, [this] { ShowStage2(); })
            .SetTarget(GetGameObject());
    }
    // Counted from the start of the swim, so the sound comes 0.4 s before the fish arrives and the
    // sushi are hidden.
    co_await engine::WaitForSeconds(EAT_DELAY);
    SFXManager::Instance()->PlaySFX(Config::SOUND::EAT, 1.0f);
}

void LoadingScreen::ShowFishDie() {
    for (const auto& slider : {_sliderLeft, _sliderRight})
        if (slider && slider->_handle) slider->_handle->SetActive(false);
    if (engine::Image* blood = _blood.Get()) {
        engine::GameObject* obj = blood->GetGameObject();
        obj->SetActive(true);
        // The splash bursts and fades: the stand-in for its skeletal animation.
        obj->GetTransform().SetLocalScale({0.2f, 0.2f, 1});
        blood->SetAlpha(1);
        Tweens::DOScale(obj->GetTransform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
        Tweens::DOFade(*blood, 0.0f, 0.6f).SetDelay(0.7f);
    }
    SFXManager::Instance()->PlaySFX(Config::SOUND::SLASH, 1.0f);
    // Each completion captures its own reference rather than the raw image and tests it again,
    // since it runs 1.5 s later.
    for (const auto& bone : _listBone) {
        engine::Image* img = bone.Get();
        if (!img) continue;
        img->GetGameObject()->SetActive(true);
        Tweens::DOLocalMoveY(img->GetTransform(), BONE_RISE, BONE_RISE_TIME)
            .SetEase(Ease::OutCubic)
            .OnComplete([bone] {
                if (engine::Image* b = bone.Get()) Tweens::DOFade(*b, 0.0f, FADE_TIME);
            });
    }
    if (engine::AlphaGroup* bar = _loadingBar.Get()) Tweens::DOFade(*bar, 0.0f, FADE_TIME);
}

void LoadingScreen::ShowSushi() {
    for (size_t i = 0; i < _listSushi.size(); ++i) {
        engine::GameObject* sushi = _listSushi[i].Get();
        if (!sushi) continue;
        sushi->SetActive(true);
        Tweens::DOLocalMove(sushi->GetTransform(), _listSushiPos[i], SUSHI_TIME).SetEase(Ease::OutCubic);
    }
}

void LoadingScreen::ShowStage2() {
    for (const auto& sushi : _listSushi)
        if (sushi) sushi->SetActive(false);
    engine::GameObject* bg = _bg.Get();
    // With no background there is no slide to wait for, so the hand-over starts at once.
    if (!bg) {
        StartCoroutine(HandOver());
        return;
    }
    Tweens::DOLocalMoveY(bg->GetTransform(), BG_SLIDE_Y, FADE_TIME).SetEase(Ease::OutSine).OnComplete([this] {
        StartCoroutine(HandOver());
    });
}

engine::Routine LoadingScreen::HandOver() {
    // The home screen must exist before the screen goes: a slow load holds the last picture.
    if (GameManager* game = GameManager::Find(); game && !game->IsSceneLoaded())
        engine::Log::Info("===> Loading screen: waiting for the game scene");
    // Polled once a frame; nothing is held across the wait.
    while (true) {
        // Looked up anew each frame, because the manager may come or go during the wait; having
        // none ends the wait too.
        GameManager* game = GameManager::Find();
        if (!game || game->IsSceneLoaded()) break;
        co_await engine::NextFrame{};
    }
    _handedOver = true;
    if (engine::AlphaGroup* group = _canvasGroup.Get())
        Tweens::DOFade(*group, 0.0f, FADE_TIME).OnComplete([this] { engine::Destroy(GetGameObject()); });
    else
        engine::Destroy(GetGameObject());
    // Runs as the fade starts, not when it ends, so the home screen can show through the fading
    // picture.
    if (GameManager* gm = GameManager::Find()) gm->OnLoadingDone();
}
