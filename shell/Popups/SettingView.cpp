/*
 * Adds the fullscreen switch and the key buttons to the switches of the base class. The device and
 * KeyBindings hold the real state, and the controls are copied from them: the switch on fading in
 * and in LateUpdate, the key labels through RefreshKeys, which KeyPromptView also calls after
 * binding a key.
 */
#include "shell/Popups/SettingView.h"

#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/UIManager.h"

void SettingView::Awake() {
    SwitchesView::Awake();
    if (engine::Toggle* t = _tgFullscreen.Get()) {
        t->RemoveAllListeners();
        t->AddListener([this](bool) { OnToggleFullscreen(); });
    }
    for (int a = 0; a < KeyBindings::COUNT; ++a)
        for (int s = 0; s < KeyBindings::SLOTS; ++s)
            if (engine::Button* b = _btnKeys[a][s].Get()) {
                b->RemoveAllListeners();
                // The action and slot are captured by value, so each button keeps its own pair
                // after the loops have ended.
                b->AddListener([this, a, s] { OnClickKey(a, s); });
            }
    if (engine::Button* b = _btnResetKeys.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickResetKeys(); });
    }
}

void SettingView::OnCloned(const engine::CloneMap& map) {
    SwitchesView::OnCloned(map);
    map.Remap(_tgFullscreen);
    for (auto& row : _btnKeys)
        for (auto& b : row) map.Remap(b);
    for (auto& row : _lbKeys)
        for (auto& t : row) map.Remap(t);
    map.Remap(_btnResetKeys);
}

void SettingView::OnFadeIn() {
    SwitchesView::OnFadeIn();
    // SetIsOn can call the listener; the flag makes OnToggleFullscreen ignore it, so opening the
    // settings neither sets the window mode nor plays a sound.
    _isInit = true;
    if (engine::Toggle* t = _tgFullscreen.Get()) t->SetIsOn(engine::Device::Current().IsFullscreen());
    _isInit = false;
    // The labels are read from the bindings, so these must be loaded first.
    KeyBindings::EnsureLoaded();
    RefreshKeys();
}

void SettingView::OnClickHide() {
    if (!_isAllowClick) return;
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}

void SettingView::OnToggleFullscreen() {
    engine::Toggle* t = _tgFullscreen.Get();
    if (_isInit || !t) return;
    // The switch has already flipped here, so IsOn is the mode asked for; if the window does not
    // follow, LateUpdate turns the switch back.
    engine::Device::Current().SetFullscreen(t->IsOn());
    PlayButtonSound();
}

void SettingView::LateUpdate() {
    engine::Toggle* t = _tgFullscreen.Get();
    if (!t) return;
    // F11 (or a window manager that said no) changes the window behind the switch's back.
    const bool fullscreen = engine::Device::Current().IsFullscreen();
    // Set without notifying, since the listener would send the mode to the device again and play
    // the button sound.
    if (t->IsOn() != fullscreen) t->SetIsOnWithoutNotify(fullscreen);
}

void SettingView::OnClickKey(int action, int slot) {
    if (!_isAllowClick) return;
    PlayButtonSound();
    if (UIManager* ui = UIManager::Find()) ui->ShowKeyPromptView(action, slot);
}

void SettingView::OnClickResetKeys() {
    if (!_isAllowClick) return;
    PlayButtonSound();
    KeyBindings::ResetToDefaults();
    RefreshKeys();
    if (UIManager* ui = UIManager::Find()) ui->ShowToast("Keys back to their defaults");
}

// Rewrites every label, because one binding can change two slots when keys are swapped.
void SettingView::RefreshKeys() {
    for (int a = 0; a < KeyBindings::COUNT; ++a)
        for (int s = 0; s < KeyBindings::SLOTS; ++s)
            if (engine::Text* t = _lbKeys[a][s].Get()) t->SetText(KeyBindings::SlotLabel(a, s));
}
