/*
 * Runs the opening and closing of a dialog around two flags. An opening works only at rest: it
 * clears _isAllowClick, puts the dialog in its closed look with Reset, and lets the scale tween's
 * completion set the flag again. Both closings go through StartClosing, which hides the object
 * before it calls back. A dialog without panel or mask takes the same path without tweens, so it
 * still opens, closes and calls back.
 */
#include "shell/Popup.h"

#include <string>
#include <utility>

#include "core/Config.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/SFXManager.h"

using engine::Ease;
using engine::Tweens;

void Popup::Awake() {
    if (engine::Button* b = _btnClose.Get()) {
        // Clearing first means that a second Awake call leaves one listener, not two.
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickHide(); });
    }
}

void Popup::OnCloned(const engine::CloneMap& map) {
    map.Remap(_rectTransform);
    map.Remap(_mask);
    map.Remap(_panel);
    map.Remap(_btnClose);
}

engine::Transform* Popup::PanelTransform() const {
    engine::AlphaGroup* panel = _panel.Get();
    return panel ? &panel->GetTransform() : nullptr;
}

bool Popup::HasParts(const char* operation) const {
    if (_panel && _mask) return true;
    engine::Log::Warning("Popup: dialog '" + GetGameObject()->Name() + "' has no " +
                         (_panel ? "mask" : "panel") + ", " + operation + " skips its animation");
    return false;
}

void Popup::Reset() {
    if (engine::Image* mask = _mask.Get()) mask->SetAlpha(0);
    if (engine::AlphaGroup* panel = _panel.Get()) {
        panel->SetAlpha(0);
        panel->GetTransform().SetLocalScale({0, 0, 0});
    }
    engine::Transform& t = GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* rt = _rectTransform.Get()) rt->StretchToParent();
}

void Popup::OnShow() {
    if (!_isAllowClick) return;
    _isAllowClick = false;
    Reset();
    GetGameObject()->SetAsLastSibling();
    if (!HasParts("OnShow")) {
        _isAllowClick = true;  // nothing to animate: it is simply open
        return;
    }
    // Reset left the panel transparent, and this opening animates only its scale, so it must be
    // opaque from the start.
    _panel->SetAlpha(1);
    Tweens::DOScale(*PanelTransform(), 1.0f, SHOW_DURATION)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([this] { _isAllowClick = true; });
    Tweens::DOFade(*_mask, _targetAlpha, SHOW_DURATION).SetUpdate(true);
}

void Popup::OnFadeIn() {
    if (!_isAllowClick) return;
    _isAllowClick = false;
    Reset();
    if (!HasParts("OnFadeIn")) {
        _isAllowClick = true;
        return;
    }
    // Starts from 1.5 instead of the 0 that Reset left; the alpha stays at 0 for the fade below.
    PanelTransform()->SetLocalScale({ZOOM_SCALE, ZOOM_SCALE, ZOOM_SCALE});
    Tweens::DOScale(*PanelTransform(), 1.0f, FADE_IN_DURATION)
        .SetEase(Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([this] { _isAllowClick = true; });
    Tweens::DOFade(*_panel, 1.0f, FADE_IN_DURATION).SetUpdate(true);
    Tweens::DOFade(*_mask, _targetAlpha, FADE_IN_DURATION).SetUpdate(true);
}

void Popup::OnClickHide() {
    // Only the close button is held back while the dialog animates; OnHide and OnFadeOut make no
    // such test for their callers.
    if (!_isAllowClick) return;
    OnHide([this] { AllowClickAndHide(); });
}

void Popup::OnHide(std::function<void()> callBack) {
    StartClosing(false, std::move(callBack));
}

void Popup::OnFadeOut(std::function<void()> callBack) {
    StartClosing(true, std::move(callBack));
}

void Popup::StartClosing(bool zoom, std::function<void()> callBack) {
    _isAllowClick = false;
    _isClosing = true;
    // The flags are restored and the object hidden before callBack runs, so a callBack that opens
    // this dialog again passes the test in OnShow or OnFadeIn.
    auto finish = [this, callBack = std::move(callBack)] {
        _isAllowClick = true;
        _isClosing = false;
        GetGameObject()->SetActive(false);
        if (callBack) callBack();
    };
    if (!HasParts(zoom ? "OnFadeOut" : "OnHide")) {
        // Here callBack runs before OnHide or OnFadeOut returns.
        finish();
        return;
    }
    // The sequence keeps game time on purpose: a dialog closed while paused waits for the game.
    engine::Sequence seq = Tweens::CreateSequence();
    if (zoom) {
        seq.Insert(0, Tweens::DOScale(*PanelTransform(), ZOOM_SCALE, CLOSE_DURATION).SetEase(Ease::OutSine));
        // The zoom ends at scale 1.5, so the panel has to fade to disappear; the shrink below ends
        // at 0 and needs no fade.
        seq.Insert(0, Tweens::DOFade(*_panel, 0.0f, CLOSE_DURATION));
    } else {
        seq.Insert(0, Tweens::DOScale(*PanelTransform(), 0.0f, CLOSE_DURATION).SetEase(Ease::InBack));
    }
    seq.Insert(0, Tweens::DOFade(*_mask, 0.0f, CLOSE_DURATION));
    // Dies with the dialog, so the completion never reaches a destroyed one.
    seq.SetTarget(GetGameObject()).OnComplete(std::move(finish));
}

void Popup::AllowClickAndHide() {
    _isAllowClick = true;
    _isClosing = false;
    GetGameObject()->SetActive(false);
}

void Popup::PlayButtonSound() {
    SFXManager::Instance()->PlaySFX(Config::SOUND::BUTTON, 1.0f);
}
