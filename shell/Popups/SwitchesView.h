#pragma once
// What the pause and the settings dialogs share: three mute switches for music, sound effects and
// vibration, kept in the profile. A switch is on when its setting is off. Opening the dialog sets
// the switches from the profile without writing it or playing anything; a change by the player is
// written at once.
#include <string>

#include "shell/Popup.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

class SwitchesView : public Popup {
public:
    static constexpr int SWITCH_VIBRATION_MS = 300;  // the buzz that says vibration is back on

    engine::Ref<engine::Toggle> _tgMusic;
    engine::Ref<engine::Toggle> _tgSound;
    engine::Ref<engine::Toggle> _tgVibrate;
    bool _isInit = false;  // the switches are being set from the profile

    // Base opening, then the switches from the profile.
    void OnFadeIn() override;
    void SetToggleState();
    void OnToggleMusic();
    void OnToggleSound();
    void OnToggleVibrate();

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// How one switch looks: for a mute switch a blue face with its icon while the setting is on, a red
// face with the struck-out icon while it is muted (other switches set their own faces and icons).
// It follows its toggle every frame.
class SwitchLook : public engine::Component {
public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Image> _face;
    engine::Ref<engine::Image> _icon;
    std::string _iconOn;                                     // the setting is on (the switch is off)
    std::string _iconMuted;                                  // the setting is off
    std::string _faceOn = "Sprites/UI/button_round_blue";    // the toggle is off
    std::string _faceMuted = "Sprites/UI/button_round_red";  // the toggle is on

    SwitchLook() = default;
    SwitchLook(const SwitchLook&) = default;
    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};
