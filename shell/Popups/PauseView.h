#pragma once
// The pause dialog of a match: the three mute switches, home and resume. The arena sets time scale
// 0 before opening it; closing (the close or resume button) gives the match its time back before
// the fade, so the fade itself can run. Home ends the match and shows the home screen.
#include "shell/Popups/SwitchesView.h"

namespace engine {
class Button;
}

class PauseView : public SwitchesView {
public:
    engine::Ref<engine::Button> _btnHome;    // wired to OnClickHome
    engine::Ref<engine::Button> _btnResume;  // wired to OnClickHide

    void OnClickHome();
    void OnClickHide() override;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};
