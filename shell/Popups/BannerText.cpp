#include "shell/Popups/BannerText.h"

#include <string>

#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

using engine::Ease;
using engine::Tweens;

void BannerText::Awake() {
    if (engine::Image* img = _imgCombo.Get()) _restPosition = img->GetTransform().LocalPosition();
}

void BannerText::OnCloned(const engine::CloneMap& map) {
    map.Remap(_imgCombo);
}

bool BannerText::SetBanner(int idText, const char* who) {
    engine::Image* img = _imgCombo.Get();
    if (!img || !HasBanner(idText)) {
        GameLog::Warning(std::string(who) + " crash. no banner " + std::to_string(idText));
        return false;
    }
    img->SetSprite(_listTextCombo[static_cast<size_t>(idText)]);
    img->SetNativeSize();
    return true;
}

void BannerText::StopTweens() {
    engine::Image* img = _imgCombo.Get();
    if (!img) return;
    Tweens::Kill(img);                  // fades
    Tweens::Kill(img->GetTransform());  // pop and shake
    // A shake cut short would leave the banner off its place for the next one.
    img->GetTransform().SetLocalPosition(_restPosition);
}

void BannerText::StopAllAnimation() {
    StopTweens();
    GetGameObject()->SetActive(false);
}

void BannerText::DoShake() {
    engine::Image* img = _imgCombo.Get();
    if (!img) return;
    Tweens::DOShakePosition(img->GetTransform(), SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO,
                            SHAKE_RANDOMNESS, true, true)
        .OnComplete([this] { DoShake(); });
}

void BannerText::PlayBanner(float hold, float fade) {
    engine::Image* img = _imgCombo.Get();
    if (!img) return;
    StopTweens();
    img->SetAlpha(0);
    img->GetTransform().SetLocalScale({0, 0, 0});
    Tweens::DOScale(img->GetTransform(), 1.0f, POP_DURATION).SetEase(Ease::InCubic);
    Tweens::DOFade(*img, 1.0f, POP_DURATION).SetEase(Ease::InCubic).OnComplete([this, hold, fade] {
        DoShake();
        if (engine::Image* shown = _imgCombo.Get())
            Tweens::DOFade(*shown, 0.0f, fade).SetEase(Ease::OutSine).SetDelay(hold).OnComplete([this] {
                StopAllAnimation();
            });
    });
}
