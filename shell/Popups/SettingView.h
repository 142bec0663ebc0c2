#pragma once
// The settings of the home screen: the three mute switches the pause dialog also carries, the
// fullscreen switch (one setting with F11) and the keys of a match. Each key button opens the key
// prompt for its slot; the reset button puts every key back to its default.
#include <array>

#include "core/KeyBindings.h"
#include "shell/Popups/SwitchesView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SettingView : public SwitchesView {
public:
    engine::Ref<engine::Toggle> _tgFullscreen;  // on: fullscreen
    std::array<std::array<engine::Ref<engine::Button>, KeyBindings::SLOTS>, KeyBindings::COUNT> _btnKeys;
    std::array<std::array<engine::Ref<engine::Text>, KeyBindings::SLOTS>, KeyBindings::COUNT> _lbKeys;
    engine::Ref<engine::Button> _btnResetKeys;

    // Base opening, then the fullscreen switch and the key labels.
    void OnFadeIn() override;
    // The time scale is left alone: the home screen is never paused.
    void OnClickHide() override;

    void OnToggleFullscreen();
    // A key button: the prompt for that slot.
    void OnClickKey(int action, int slot);
    void OnClickResetKeys();
    // The key buttons show the bindings in play.
    void RefreshKeys();

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
    // The switch follows F11.
    void LateUpdate() override;
};
