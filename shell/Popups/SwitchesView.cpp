/*
 * Links three toggles to the profile in both directions. Opening the dialog copies the profile
 * into the toggles with _isInit raised, and the handlers return early while it is up; after that,
 * each handler writes its setting and then gives its own feedback. SwitchLook is separate and
 * reads its toggle to choose sprites.
 */
#include "shell/Popups/SwitchesView.h"

#include "core/UserData.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/SFXManager.h"

void SwitchesView::Awake() {
    Popup::Awake();
    const auto wire = [](const engine::Ref<engine::Toggle>& toggle, auto handler) {
        if (engine::Toggle* t = toggle.Get()) {
            // Clearing first leaves one handler per toggle even if this runs again. The handlers
            // ignore the bool passed in and read the toggle themselves.
            t->RemoveAllListeners();
            t->AddListener([handler](bool) { handler(); });
        }
    };
    wire(_tgMusic, [this] { OnToggleMusic(); });
    wire(_tgSound, [this] { OnToggleSound(); });
    wire(_tgVibrate, [this] { OnToggleVibrate(); });
}

void SwitchesView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_tgMusic);
    map.Remap(_tgSound);
    map.Remap(_tgVibrate);
}

void SwitchesView::OnFadeIn() {
    Popup::OnFadeIn();
    _isInit = true;
    SetToggleState();
}

void SwitchesView::SetToggleState() {
    // Any stored value other than 1 shows as muted.
    if (engine::Toggle* t = _tgMusic.Get()) t->SetIsOn(UserData::_isEnableMusic() != 1);
    if (engine::Toggle* t = _tgSound.Get()) t->SetIsOn(UserData::_isEnableSound() != 1);
    if (engine::Toggle* t = _tgVibrate.Get()) t->SetIsOn(UserData::_isEnableVibration() != 1);
    _isInit = false;
}

void SwitchesView::OnToggleMusic() {
    engine::Toggle* t = _tgMusic.Get();
    if (_isInit || !t) return;
    // Written before the call below, because PlayBgMusic(true) reads the profile and starts
    // nothing while it still says off.
    UserData::_isEnableMusic(t->IsOn() ? 0 : 1);
    SFXManager::Instance()->PlayBgMusic(!t->IsOn());
}

void SwitchesView::OnToggleSound() {
    engine::Toggle* t = _tgSound.Get();
    if (_isInit || !t) return;
    UserData::_isEnableSound(t->IsOn() ? 0 : 1);
    if (!t->IsOn()) PlayButtonSound();
}

void SwitchesView::OnToggleVibrate() {
    engine::Toggle* t = _tgVibrate.Get();
    if (_isInit || !t) return;
    UserData::_isEnableVibration(t->IsOn() ? 0 : 1);
    if (!t->IsOn()) engine::Device::Current().Vibrate(SWITCH_VIBRATION_MS);
}

void SwitchLook::OnCloned(const engine::CloneMap& map) {
    map.Remap(_toggle);
    map.Remap(_face);
    map.Remap(_icon);
}

void SwitchLook::Apply() {
    const engine::Toggle* t = _toggle.Get();
    // Without a toggle the sprites stay as they are.
    if (!t) return;
    const bool muted = t->IsOn();
    if (engine::Image* face = _face.Get()) face->SetSprite(muted ? _faceMuted : _faceOn);
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(muted ? _iconMuted : _iconOn);
}
